// Scripted runs of the garage: the carousel stores each selection at once;
// a tap on a car's body opens the world chooser (and a second one is
// ignored), a tap on its TUNE sign asks for the tuning screen, a tap on
// nothing changes nothing; the world chooser wraps both ways and remembers
// the last world; the whole loop from the garage into the chosen world with
// the chosen car and back, with the interstitial on every second transition;
// and the driven car carrying the tuning stored for it in the garage.
//
// Every run starts past the first race, so the intro goes to the garage
// (at 2 s). The camera comes to rest on car 0 by 3 s; at 1280 x 720 its body
// is under (660, 400) and its TUNE sign under (395, 360).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ScenarioRun.h"
#include "content/Content.h"
#include "content/scenes/garage/GarageBuild.h"

namespace scenario {
namespace {

using apptest::countEvents;
using apptest::eventsOf;

constexpr const char* kTapCarBody = "tap 660 400";
constexpr const char* kTapTuneSign = "tap 395 360";

class GarageScenario : public ScenarioTest {
protected:
    // The garage on every run of this data folder.
    void pastTheFirstRace(const std::string& dataDir = "data") { setPref("_firstRace_", "int", "0", dataDir); }

    static std::vector<std::string> carsInTheRing() {
        content::registerContent();
        return content::garagescene::showroomCars();
    }
};

// The values written to a key, in order.
std::vector<nlohmann::json> writesOf(const Trace& trace, const std::string& key) {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& e : eventsOf(trace, "prefs"))
        if (e["key"] == key) out.push_back(e["value"]);
    return out;
}

std::vector<double> timesOfWrites(const Trace& trace, const std::string& key) {
    std::vector<double> out;
    for (const nlohmann::json& e : eventsOf(trace, "prefs"))
        if (e["key"] == key) out.push_back(e["t"].get<double>());
    return out;
}

// "load game", "load desert", … (loads only), in trace order.
std::vector<std::string> loads(const Trace& trace) {
    std::vector<std::string> out;
    for (const nlohmann::json& e : eventsOf(trace, "scene"))
        if (e["action"] == "load") out.push_back(e["name"].get<std::string>());
    return out;
}

bool shownAt(const nlohmann::json& dump, const std::string& path) {
    for (const nlohmann::json& item : dump["items"])
        if (item["path"] == path) return true;
    return false;
}

constexpr const char* kChooser = "GarageCanvas/WorldChooser/Card/StartGame";
constexpr const char* kMainPage = "GarageCanvas/GarageMenu/MainPage/NextCar";

TEST_F(GarageScenario, TheCarouselStoresEachSelectionAtOnceAndWrapsRoundTheRing) {
    const std::vector<std::string> cars = carsInTheRing();
    ASSERT_GE(cars.size(), 3u);
    pastTheFirstRace();
    // Two steps forward and one back queued while travelling; then back over car 0 to the last car.
    const Trace trace = play(
        "at 3.0 click NextCar\n"
        "at 3.1 click NextCar\n"
        "at 3.2 click PreviousCar\n"
        "at 6.0 click PreviousCar\n"
        "at 9.0 click PreviousCar\n"
        "at 12.0 dump ui\n",
        12.5);
    const std::vector<nlohmann::json> expected{cars[1], cars[2], cars[1], cars[0], cars.back()};
    EXPECT_EQ(writesOf(trace, "Memory_SelectedVehicleName"), expected);
    // Stored in the frame of the press, long before the camera arrives (a leg takes about 1.5 s).
    const std::vector<double> at = timesOfWrites(trace, "Memory_SelectedVehicleName");
    ASSERT_EQ(at.size(), 5u);
    for (auto [i, asked] : {std::pair{0, 3.0}, {1, 3.1}, {2, 3.2}, {3, 6.0}, {4, 9.0}})
        EXPECT_NEAR(at[static_cast<size_t>(i)], asked, 0.05) << i;
    EXPECT_EQ(countEvents(trace, "sound", "clip", "carChangeSound"), 5);

    // The name plate follows the carousel and shows the car at rest.
    std::vector<std::string> names = textsOf(trace, "MainPage/NameArea/Text");
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), cars[0]) << "the garage opens on car 0";
    EXPECT_EQ(names.back(), cars.back());
    const std::vector<nlohmann::json> plate = shownAtLastDump(trace, "MainPage/NameArea/Text");
    ASSERT_EQ(plate.size(), 1u);
    EXPECT_EQ(plate[0]["text"], cars.back());
}

TEST_F(GarageScenario, ATapOnACarsBodyOpensTheWorldChooserAndASecondTapIsIgnored) {
    pastTheFirstRace();
    const Trace trace = play(std::string("at 3.0 ") + kTapCarBody + "\n" +
                                 "at 3.5 dump ui\n"
                                 "at 4.0 " + kTapCarBody + "\n" +
                                 "at 4.5 dump ui\n",
                             5);
    EXPECT_EQ(countEvents(trace, "log", "text", "START GAME"), 1);
    EXPECT_EQ(writesOf(trace, "Memory_SelectedVehicleName"), std::vector<nlohmann::json>{"Mustang"});
    const std::vector<nlohmann::json> dumps = eventsOf(trace, "ui");
    ASSERT_EQ(dumps.size(), 2u);
    for (const nlohmann::json& dump : dumps) {
        EXPECT_TRUE(shownAt(dump, kChooser)) << "the world chooser is not up";
        EXPECT_FALSE(shownAt(dump, kMainPage)) << "the carousel's page is still up";
    }
    EXPECT_EQ(textsOf(trace, "WorldChooser/Card/SceneName"), std::vector<std::string>{"THE ISLAND"});
    EXPECT_EQ(loads(trace), (std::vector<std::string>{"intro", "garage"})) << "nothing started";
}

TEST_F(GarageScenario, ATapOnACarsTuneSignAsksForTheTuningScreenAndStartsNothing) {
    pastTheFirstRace();
    const Trace trace = play(std::string("at 3.0 ") + kTapTuneSign + "\n" + "at 3.5 dump ui\n", 4);
    const std::vector<std::string> titles = textsOf(trace, "TitleBar/MenuName");
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Mustang"), titles.end()) << "the title is the car, without \"Customize\"";
    EXPECT_EQ(countEvents(trace, "log", "text", "START GAME"), 0);
    EXPECT_TRUE(shownAtLastDump(trace, "WorldChooser/Card/StartGame").empty());
    EXPECT_TRUE(writesOf(trace, "Memory_SelectedVehicleName").empty());
}

TEST_F(GarageScenario, ATapOnNothingChangesNothing) {
    pastTheFirstRace();
    // The showroom's wall, between the cars and above the controls.
    const Trace trace = play(
        "at 3.0 dump ui\n"
        "at 3.1 tap 300 200\n"
        "at 3.6 dump ui\n",
        4);
    const std::vector<nlohmann::json> dumps = eventsOf(trace, "ui");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["items"], dumps[1]["items"]);
    for (const nlohmann::json& e : trace) {
        if (e["t"].get<double>() < 3.1 || e["type"] == "ui" || e["type"] == "end") continue;
        if (e["type"] == "scene" && e["action"] == "unload") continue;  // the run's end
        if (e["type"] == "log" && e["text"].get<std::string>().find("IMPORTANT") != std::string::npos) continue;
        if (e["type"] == "log" && e["text"] == "WARNING DISBALING BEFORE ENABLING") continue;
        ADD_FAILURE() << "after the tap: " << e.dump();
    }
}

TEST_F(GarageScenario, TheWorldChooserWrapsBothWaysAndRemembersTheLastWorld) {
    pastTheFirstRace();
    setPref("_scene_index", "int", "1");  // the last of the two worlds
    const std::string open = std::string("at 3.0 ") + kTapCarBody + "\n";
    Trace trace = play(open +
                           "at 3.3 press RightScene\n"
                           "at 3.5 press LeftScene\n"
                           "at 3.7 press LeftScene\n"
                           "at 4.0 press BackScene\n"
                           "at 4.5 " + kTapCarBody + "\n",
                       5);
    EXPECT_EQ(textsOf(trace, "WorldChooser/Card/SceneName"),
              (std::vector<std::string>{"THE DESERT", "THE ISLAND", "THE DESERT", "THE ISLAND"}));
    EXPECT_EQ(writesOf(trace, "_scene_index"), (std::vector<nlohmann::json>{0, 1, 0}));
    EXPECT_EQ(countEvents(trace, "sound", "clip", "buttonClick2"), 4);
    EXPECT_EQ(countEvents(trace, "log", "text", "START GAME"), 2) << "back from the chooser, the cars answer taps again";

    // The next start opens on the world last shown.
    trace = play(open, 3.5);
    EXPECT_EQ(textsOf(trace, "WorldChooser/Card/SceneName"), std::vector<std::string>{"THE ISLAND"});

    // A remembered world the list does not hold (a damaged store) opens the first one.
    setPref("_scene_index", "int", "7");
    trace = play(open, 3.5);
    EXPECT_EQ(textsOf(trace, "WorldChooser/Card/SceneName"), std::vector<std::string>{"THE ISLAND"});
}

TEST_F(GarageScenario, StartGameDrivesTheChosenCarInTheChosenWorldAndTheGarageButtonComesBack) {
    pastTheFirstRace();
    const std::string tap = kTapCarBody;
    // Car 1 in the desert; back; then car 0 (the garage opens on it again) in the world remembered.
    const Trace trace = play(
        "at 3.0 click NextCar\n"
        "at 5.5 " + tap + "\n" +
        "at 6.0 press RightScene\n"
        "at 6.3 press StartGame\n"
        // Each start shows the advert card for 3 s first; the countdown follows it.
        "at 12.5 find Player\n"
        "at 13.0 press Pause\n"
        "at 13.5 press BackToGarage\n"
        "at 16.5 dump ui\n"
        "at 16.7 " + tap + "\n" +
        "at 17.0 press StartGame\n"
        "at 23.0 find Player\n"
        "at 23.5 press Pause\n"
        "at 24.0 press BackToGarage\n"
        "at 27.0 dump ui\n",
        27.5);
    EXPECT_EQ(loads(trace),
              (std::vector<std::string>{"intro", "garage", "game", "desert", "garage", "game", "desert", "garage"}));
    const std::vector<nlohmann::json> found = eventsOf(trace, "found");
    ASSERT_EQ(found.size(), 2u);
    const std::vector<std::string> cars = carsInTheRing();
    for (auto [i, car] : {std::pair{0, cars.at(1)}, {1, cars.at(0)}}) {
        const nlohmann::json& items = found[static_cast<size_t>(i)]["items"];
        ASSERT_EQ(items.size(), 1u) << i;
        EXPECT_EQ(items[0]["name"], car + "(Clone)");
        EXPECT_GT(items[0]["pos"][0].get<double>(), 1500.0) << "not in the desert: " << items[0].dump();
    }
    // Each drive counts in; the garage puts the phase back.
    std::vector<std::string> phases;
    for (const nlohmann::json& e : eventsOf(trace, "phase")) phases.push_back(e["phase"]);
    EXPECT_EQ(phases, (std::vector<std::string>{"NotStarted", "Started", "Playing", "NotStarted", "Started", "Playing",
                                                "NotStarted"}));
    EXPECT_EQ(std::count(phases.begin(), phases.end(), "Playing"), 2);
    // The interstitial on every second transition: start, (return), start, (return).
    std::vector<double> shown;
    for (const nlohmann::json& e : eventsOf(trace, "ad"))
        if (e["action"] == "show") shown.push_back(e["t"].get<double>());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NEAR(shown[0], 6.3, 0.05);
    EXPECT_NEAR(shown[1], 17.0, 0.05);
    // Back in the garage, on its main page with the car's name.
    const std::vector<nlohmann::json> dumps = eventsOf(trace, "ui");
    ASSERT_EQ(dumps.size(), 2u);
    for (const nlohmann::json& dump : dumps) {
        EXPECT_TRUE(shownAt(dump, kMainPage));
        EXPECT_FALSE(shownAt(dump, kChooser));
    }
    const std::vector<nlohmann::json> plate = shownAtLastDump(trace, "MainPage/NameArea/Text");
    ASSERT_EQ(plate.size(), 1u);
    EXPECT_EQ(plate[0]["text"], cars.at(0));
    EXPECT_EQ(eventsOf(trace, "timescale").back()["value"], 1.0) << "the garage is not left frozen";
}

TEST_F(GarageScenario, TheDrivenCarCarriesTheWheelsStoredForItInTheGarage) {
    // The same loop with and without a larger wheel stored for the car: it
    // stands higher by the difference of the radii.
    const std::string script = std::string("at 3.0 ") + kTapCarBody + "\n" +
                               "at 3.5 press StartGame\n"  // the advert card, then the countdown
                               "at 10.0 probe\n"
                               "at 10.0 find Player\n";
    double height[2] = {0.0, 0.0};
    for (int tuned = 0; tuned < 2; ++tuned) {
        const std::string data = tuned ? "tuned" : "plain";
        pastTheFirstRace(data);
        if (tuned) setPref("Mustangwheel_radius", "float", "0.6", data);
        const Trace trace = play(script, 10.5, {}, data);
        const std::vector<nlohmann::json> found = eventsOf(trace, "found");
        ASSERT_EQ(found.size(), 1u);
        ASSERT_EQ(found[0]["items"].size(), 1u);
        EXPECT_EQ(found[0]["items"][0]["name"], "Mustang(Clone)");
        const std::vector<nlohmann::json> probes = eventsOf(trace, "probe");
        ASSERT_EQ(probes.size(), 1u);
        EXPECT_EQ(probes[0]["grounded"], 4) << data;
        height[tuned] = probes[0]["pos"][1].get<double>();
    }
    // The Mustang's own tyre (type 1) has a wheel of 0.43 m.
    EXPECT_NEAR(height[1] - height[0], 0.6 - 0.43, 0.03);
}

}  // namespace
}  // namespace scenario
