// Scripted runs of the garage: the carousel stores each selection at once;
// the garage opens on the stored car (a quick start's car is for its run
// only) and stores nothing by itself; a tap on a car's body opens the world
// chooser (and a second one is ignored), a tap on its TUNE sign asks for the
// tuning screen, a tap on nothing or on a neighbour at the screen's edge
// changes nothing; the world chooser wraps both ways and remembers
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
#include "content/worlds/WorldCatalogue.h"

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

TEST_F(GarageScenario, TheGarageOpensOnTheStoredCarAndStoresNothingByItself) {
    const std::vector<std::string> cars = carsInTheRing();
    ASSERT_GE(cars.size(), 4u);
    struct Case {
        const char* what;
        std::string stored;  // "" for no stored selection
        std::string opensOn;
    };
    const Case cases[] = {
        {"a car of the ring", cars[2], cars[2]},
        {"the ring's last car", cars.back(), cars.back()},
        {"a name the ring does not hold", "NoSuchCar", cars[0]},
        {"nothing stored", "", cars[0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string data = std::string("data-") + std::to_string(&c - cases);
        pastTheFirstRace(data);
        if (!c.stored.empty()) setPref("Memory_SelectedVehicleName", "string", c.stored, data);
        // At rest on the opening car by 6 s (the way round the ring is longer than to car 0); then a tap
        // on the car in the middle drives that one.
        const Trace trace = play(std::string("at 5.9 dump ui\n") + "at 6.0 " + kTapCarBody + "\n", 6.5, {}, data);
        const std::vector<std::string> names = textsOf(trace, "MainPage/NameArea/Text");
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.front(), c.opensOn);
        const std::vector<nlohmann::json> plate = shownAtLastDump(trace, "MainPage/NameArea/Text");
        ASSERT_EQ(plate.size(), 1u);
        EXPECT_EQ(plate[0]["text"], c.opensOn);
        // Opening wrote nothing; the tap stored the car in view, once.
        EXPECT_EQ(writesOf(trace, "Memory_SelectedVehicleName"), std::vector<nlohmann::json>{c.opensOn});
        EXPECT_EQ(countEvents(trace, "log", "text", "START GAME"), 1);
    }
}

TEST_F(GarageScenario, AQuickStartDrivesItsCarAndTheGarageKeepsTheStoredOne) {
    const std::vector<std::string> cars = carsInTheRing();
    ASSERT_GE(cars.size(), 3u);
    pastTheFirstRace();
    setPref("Memory_SelectedVehicleName", "string", cars[2]);
    const Trace trace = play(
        "at 4.0 find Player\n"
        "at 4.5 press Pause\n"
        "at 5.0 press BackToGarage\n"
        "at 9.0 dump ui\n",
        9.5, quickStart("testground", "Raptor"));
    const std::vector<nlohmann::json> found = eventsOf(trace, "found");
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(found[0]["items"].size(), 1u);
    EXPECT_EQ(found[0]["items"][0]["name"], "Raptor(Clone)");
    const std::vector<nlohmann::json> plate = shownAtLastDump(trace, "MainPage/NameArea/Text");
    ASSERT_EQ(plate.size(), 1u) << "not back in the garage";
    EXPECT_EQ(plate[0]["text"], cars[2]);
    EXPECT_TRUE(writesOf(trace, "Memory_SelectedVehicleName").empty());
}

TEST_F(GarageScenario, OnlyTheCarTheNamePlateNamesAnswersATap) {
    const std::vector<std::string> cars = carsInTheRing();
    pastTheFirstRace();
    // With car 0 in view, the ring's last car shows at the left edge (its
    // body under (120, 420)) and car 1's TUNE sign at the right (1200, 370).
    const Trace trace = play(
        "at 3.0 tap 120 420\n"
        "at 3.3 tap 1200 370\n"
        "at 3.6 dump ui\n"
        "at 3.8 click PreviousCar\n"
        "at 6.5 " + std::string(kTapCarBody) + "\n",
        7);
    const std::vector<nlohmann::json> dumps = eventsOf(trace, "ui");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_TRUE(shownAt(dumps[0], kMainPage)) << "a tap on a neighbour left the carousel";
    EXPECT_FALSE(shownAt(dumps[0], kChooser));
    const std::vector<std::string> titles = textsOf(trace, "TitleBar/MenuName");
    EXPECT_EQ(std::find(titles.begin(), titles.end(), cars.at(1)), titles.end()) << "car 1's tuning opened";
    // Turned to it, the neighbour answers: the only selection stored is the carousel's, then the tap's.
    EXPECT_EQ(writesOf(trace, "Memory_SelectedVehicleName"), (std::vector<nlohmann::json>{cars.back(), cars.back()}));
    EXPECT_EQ(countEvents(trace, "log", "text", "START GAME"), 1);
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
    // The chooser's cards are the built worlds, in the catalogue's order.
    std::vector<std::string> titles;
    for (const content::worlds::WorldEntry& w : content::worlds::worldCatalogue())
        if (w.built()) titles.emplace_back(w.title);
    ASSERT_GE(titles.size(), 2u);
    const int last = static_cast<int>(titles.size()) - 1;
    setPref("_scene_index", "int", std::to_string(last));  // the last world
    const std::string open = std::string("at 3.0 ") + kTapCarBody + "\n";
    Trace trace = play(open +
                           "at 3.3 press RightScene\n"
                           "at 3.5 press LeftScene\n"
                           "at 3.7 press LeftScene\n"
                           "at 4.0 press BackScene\n"
                           "at 4.5 " + kTapCarBody + "\n",
                       5);
    // Right from the last wraps to the first, left from the first back to the last, then one before it.
    EXPECT_EQ(textsOf(trace, "WorldChooser/Card/SceneName"),
              (std::vector<std::string>{titles[static_cast<size_t>(last)], titles[0], titles[static_cast<size_t>(last)],
                                        titles[static_cast<size_t>(last - 1)]}));
    EXPECT_EQ(writesOf(trace, "_scene_index"), (std::vector<nlohmann::json>{0, last, last - 1}));
    EXPECT_EQ(countEvents(trace, "sound", "clip", "buttonClick2"), 4);
    EXPECT_EQ(countEvents(trace, "log", "text", "START GAME"), 2) << "back from the chooser, the cars answer taps again";

    // The next start opens on the world last shown.
    trace = play(open, 3.5);
    EXPECT_EQ(textsOf(trace, "WorldChooser/Card/SceneName"), std::vector<std::string>{titles[static_cast<size_t>(last - 1)]});

    // A remembered world the list does not hold (a damaged store) opens the first one.
    setPref("_scene_index", "int", std::to_string(titles.size() + 5));
    trace = play(open, 3.5);
    EXPECT_EQ(textsOf(trace, "WorldChooser/Card/SceneName"), std::vector<std::string>{titles[0]});
}

TEST_F(GarageScenario, StartGameDrivesTheChosenCarInTheChosenWorldAndTheGarageButtonComesBack) {
    pastTheFirstRace();
    const std::string tap = kTapCarBody;
    // Car 1 in the desert; back, where the garage opens on car 1 again; a tap drives it in the world remembered.
    const Trace trace = play(
        "at 3.0 click NextCar\n"
        "at 5.5 " + tap + "\n" +
        "at 6.0 press RightScene\n"
        "at 6.3 press StartGame\n"
        // Each start shows the advert card for 3 s first; the countdown follows it.
        "at 12.5 find Player\n"
        "at 13.0 press Pause\n"
        "at 13.5 press BackToGarage\n"
        // The way round to car 1 is longer than to car 0: at rest by 5 s.
        "at 19.0 dump ui\n"
        "at 19.2 " + tap + "\n" +
        "at 19.5 press StartGame\n"
        "at 25.5 find Player\n"
        "at 26.0 press Pause\n"
        "at 26.5 press BackToGarage\n"
        "at 30.0 dump ui\n",
        30.5);
    EXPECT_EQ(loads(trace),
              (std::vector<std::string>{"intro", "garage", "game", "desert", "garage", "game", "desert", "garage"}));
    const std::vector<nlohmann::json> found = eventsOf(trace, "found");
    ASSERT_EQ(found.size(), 2u);
    const std::vector<std::string> cars = carsInTheRing();
    for (size_t i = 0; i < found.size(); ++i) {
        const nlohmann::json& items = found[i]["items"];
        ASSERT_EQ(items.size(), 1u) << i;
        EXPECT_EQ(items[0]["name"], cars.at(1) + "(Clone)");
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
    EXPECT_NEAR(shown[1], 19.5, 0.05);
    // Back in the garage, on its main page with the driven car's name; the selection was stored once, by the carousel.
    const std::vector<nlohmann::json> dumps = eventsOf(trace, "ui");
    ASSERT_EQ(dumps.size(), 2u);
    for (const nlohmann::json& dump : dumps) {
        EXPECT_TRUE(shownAt(dump, kMainPage));
        EXPECT_FALSE(shownAt(dump, kChooser));
        for (const nlohmann::json& item : dump["items"]) {
            if (item["path"].get<std::string>().ends_with("MainPage/NameArea/Text")) {
                EXPECT_EQ(item["text"], cars.at(1));
            }
        }
    }
    for (const nlohmann::json& value : writesOf(trace, "Memory_SelectedVehicleName")) EXPECT_EQ(value, cars.at(1));
    EXPECT_EQ(eventsOf(trace, "timescale").back()["value"], 1.0) << "the garage is not left frozen";
}

TEST_F(GarageScenario, TheBestTopSpeedIsRecordedWhileDrivingAndTheGarageShowsIt) {
    // A drive on the test ground with the Mustang, back to the garage and into its tuning screen.
    const auto drive = [](double gasSeconds) {
        return "at 3.0 hold \"Gas Pedal\" " + std::to_string(gasSeconds) + "\n" +
               "at 7.5 press Pause\n"
               "at 8.0 press BackToGarage\n"
               "at 12.0 " + kTapTuneSign + "\n" +
               "at 13.0 dump ui\n";
    };
    const auto bestOnTheSpeedometer = [](const Trace& trace) {
        long best = 0;
        for (const std::string& text : textsOf(trace, "UIPage/Speedometer")) best = std::max(best, std::stol(text));
        return best;
    };
    const auto topSpeedShown = [](const Trace& trace) {
        const std::vector<nlohmann::json> shown = shownAtLastDump(trace, "Stats/MaxSpeed/Value");
        return shown.size() == 1 ? shown[0]["text"].get<std::string>() : std::string("(not shown)");
    };
    struct Case {
        const char* units;
        const char* suffix;
        double toKmh;  // the record's figure per speedometer figure
    };
    for (const Case& c : {Case{"KMH", " K/PH", 1.0}, Case{"MPH", " M/PH", 3.6 / 2.237}}) {
        SCOPED_TRACE(c.units);
        const std::string data = std::string("data-") + c.units;
        pastTheFirstRace(data);
        setPref("player_first_run", "int", "1", data);  // past the install, which sets km/h
        setPref("SpeedUnits", "string", c.units, data);
        const Trace trace = play(drive(4.0), 13.5, quickStart("testground", "Mustang"), data);
        const long best = bestOnTheSpeedometer(trace);
        ASSERT_GT(best, 50) << "the car did not get going";
        const std::vector<nlohmann::json> records = writesOf(trace, "Mustang_maxSpeed_");
        ASSERT_EQ(records.size(), 1u) << "one write for the run's best";
        EXPECT_NEAR(records[0].get<double>(), static_cast<double>(best) * c.toKmh, 1.0);
        EXPECT_EQ(topSpeedShown(trace), std::to_string(best) + c.suffix);

        // A slower drive keeps the record.
        const Trace slower = play(drive(1.0), 13.5, quickStart("testground", "Mustang"), data);
        EXPECT_LT(bestOnTheSpeedometer(slower), best);
        EXPECT_TRUE(writesOf(slower, "Mustang_maxSpeed_").empty());
        EXPECT_EQ(topSpeedShown(slower), std::to_string(best) + c.suffix);
    }
}

TEST_F(GarageScenario, TheDrivenCarCarriesTheWheelsStoredForItInTheGarage) {
    // The same loop with and without a larger wheel stored for the car: it
    // stands higher by the difference of the radii. The Mustang's own tyre
    // (type 1) has a wheel of 0.43 m, its largest (type 5 at the largest
    // size) 0.48 m; a radius past that (an edited store) is driven at 0.48 m,
    // the wheel its arches are cut for.
    const std::string script = std::string("at 3.0 ") + kTapCarBody + "\n" +
                               "at 3.5 press StartGame\n"  // the advert card, then the countdown
                               "at 10.0 probe\n"
                               "at 10.0 find Player\n";
    struct Case {
        const char* data;
        const char* storedRadius;  // "" for none
        double lift;               // (m) over the plain car
    };
    double plainHeight = 0.0;
    for (const Case& c : {Case{"plain", "", 0.0}, Case{"largest", "0.48", 0.05}, Case{"beyond", "0.6", 0.05}}) {
        SCOPED_TRACE(c.data);
        pastTheFirstRace(c.data);
        if (*c.storedRadius) setPref("Mustangwheel_radius", "float", c.storedRadius, c.data);
        const Trace trace = play(script, 10.5, {}, c.data);
        const std::vector<nlohmann::json> found = eventsOf(trace, "found");
        ASSERT_EQ(found.size(), 1u);
        ASSERT_EQ(found[0]["items"].size(), 1u);
        EXPECT_EQ(found[0]["items"][0]["name"], "Mustang(Clone)");
        const std::vector<nlohmann::json> probes = eventsOf(trace, "probe");
        ASSERT_EQ(probes.size(), 1u);
        EXPECT_EQ(probes[0]["grounded"], 4);
        const double height = probes[0]["pos"][1].get<double>();
        if (!*c.storedRadius) plainHeight = height;
        EXPECT_NEAR(height - plainHeight, c.lift, 0.01);
    }
}

}  // namespace
}  // namespace scenario
