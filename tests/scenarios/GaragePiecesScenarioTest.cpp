// Scripted runs of the garage's chooser of worlds and of the small pieces on
// its pages: the chooser pages through every built world of the catalogue
// with its name and where it is in the list, by its arrows and by the
// keyboard (Left, Right, Return, Escape); the MORE GAMES page opens, for each
// tile pressed, that title's store page and nothing else; the car's figures on
// the carousel's card follow the car in view and what it owns.
//
// Every run starts past the first race, so the intro goes to the garage
// (at 2 s). The camera comes to rest on car 0 (the Mustang) by 3 s; at
// 1280 x 720 its body is under (660, 400).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScenarioRun.h"
#include "content/worlds/WorldCatalogue.h"
#include "game/services/NativeFunctions.h"

namespace scenario {
namespace {

using apptest::countEvents;
using apptest::eventsOf;

constexpr const char* kOpenChooser = "at 3.0 tap 660 400\n";

class GaragePieces : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        setPref("_firstRace_", "int", "0");
    }
    // The chooser's titles of the built worlds, in the catalogue's order.
    static std::vector<std::string> builtTitles() {
        std::vector<std::string> out;
        for (const content::worlds::WorldEntry& w : content::worlds::worldCatalogue())
            if (w.built()) out.emplace_back(w.title);
        return out;
    }
    static std::vector<std::string> urlsOf(const Trace& trace) {
        std::vector<std::string> out;
        for (const nlohmann::json& e : eventsOf(trace, "url")) out.push_back(e["url"].get<std::string>());
        return out;
    }
    static std::vector<std::string> loads(const Trace& trace) {
        std::vector<std::string> out;
        for (const nlohmann::json& e : eventsOf(trace, "scene"))
            if (e["action"] == "load") out.push_back(e["name"].get<std::string>());
        return out;
    }
};

TEST_F(GaragePieces, TheChooserPagesThroughEveryBuiltWorldAndSaysWhereItIs) {
    const std::vector<std::string> titles = builtTitles();
    ASSERT_GE(titles.size(), 2u);
    const size_t n = titles.size();
    // Right through every card and back round to the first, then one step left to the last.
    std::string script = kOpenChooser;
    double t = 3.3;
    for (size_t i = 0; i < n; ++i, t += 0.2) script += "at " + std::to_string(t) + " press RightScene\n";
    script += "at " + std::to_string(t) + " press LeftScene\n";
    const Trace trace = play(script, t + 0.5);

    std::vector<std::string> names{titles[0]}, counters{"1 / " + std::to_string(n)};
    for (size_t i = 1; i <= n; ++i) {
        names.push_back(titles[i % n]);
        counters.push_back(std::to_string(i % n + 1) + " / " + std::to_string(n));
    }
    names.push_back(titles[n - 1]);
    counters.push_back(std::to_string(n) + " / " + std::to_string(n));
    EXPECT_EQ(textsOf(trace, "WorldChooser/Card/SceneName"), names);
    EXPECT_EQ(textsOf(trace, "WorldChooser/Card/SceneCounter"), counters);
    // Each card's line of description is the catalogue's, never empty.
    for (const std::string& info : textsOf(trace, "WorldChooser/Card/SceneInfo")) EXPECT_FALSE(info.empty());
    EXPECT_EQ(countEvents(trace, "log", "level", "error"), 0);
}

TEST_F(GaragePieces, TheKeyboardStepsTheChooserClosesItAndStarts) {
    const std::vector<std::string> titles = builtTitles();
    ASSERT_GE(titles.size(), 2u);
    const Trace trace = play(std::string(kOpenChooser) +
                                 "at 3.3 key Right 0.05\n"
                                 "at 3.6 key Left 0.05\n"
                                 "at 3.9 key Left 0.05\n"
                                 "at 4.2 key Escape 0.05\n"
                                 "at 4.5 dump ui\n"
                                 "at 5.0 tap 660 400\n"
                                 "at 5.3 key Return 0.05\n",
                             8);
    EXPECT_EQ(textsOf(trace, "WorldChooser/Card/SceneName"),
              (std::vector<std::string>{titles[0], titles[1], titles[0], titles.back()}));
    // Escape closed the chooser and brought back the carousel's page.
    EXPECT_TRUE(shownAtLastDump(trace, "WorldChooser/Card/StartGame").empty());
    EXPECT_FALSE(shownAtLastDump(trace, "GarageMenu/MainPage/NextCar").empty());
    // Return started the world shown.
    const std::vector<std::string> loaded = loads(trace);
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), "game"), loaded.end()) << "Return started nothing";
    EXPECT_EQ(countEvents(trace, "log", "text", "Startgame"), 1);
}

TEST_F(GaragePieces, EachMoreGamesTileOpensItsOwnStorePageAndNothingElse) {
    using game::NativeFunctions;
    const std::string tile = "GarageCanvas/GarageMenu/MoreGamesPage/Card/Promoted_";
    // Opening the page opens nothing; each press, one link.
    const std::vector<size_t> pressed{1, 0, 9, 4};
    std::string script = "at 3.0 click MoreGamesButton\nat 3.3 dump ui\n";
    double t = 3.5;
    for (size_t i : pressed) {
        const std::string id(NativeFunctions::promotedAppIds[i]);
        script += "at " + std::to_string(t += 0.3) + " click " + tile + id + "\n";
    }
    const Trace trace = play(script, t + 0.5);

    EXPECT_EQ(shownAtLastDump(trace, "MoreGamesPage/Card/Promoted_" + std::string(NativeFunctions::promotedAppIds[0]))
                  .size(),
              1u);
    std::vector<std::string> expected;
    for (size_t i : pressed)
        expected.push_back("market://details?id=com.drivewright." + std::string(NativeFunctions::promotedAppIds[i]));
    EXPECT_EQ(urlsOf(trace), expected);
    for (size_t i : pressed) {
        const std::string id(NativeFunctions::promotedAppIds[i]);
        EXPECT_EQ(countEvents(trace, "analytics", "name", "link_clicked_" + id), 1) << id;
    }
    // The page's title is in the title bar while it is up.
    const std::vector<std::string> titles = textsOf(trace, "TitleBar/MenuName");
    EXPECT_NE(std::find(titles.begin(), titles.end(), "MORE GAMES"), titles.end());
}

TEST_F(GaragePieces, TheCarsFiguresFollowTheCarInViewAndWhatItOwns) {
    const char* kEngine = "MainPage/CarFigures/Engine/Number";
    const char* kSpeed = "MainPage/CarFigures/Speed/Number";
    const Trace plain = play("at 3.0 click NextCar\nat 5.0 dump ui\n", 5.5);
    const std::vector<std::string> engine = textsOf(plain, kEngine), speed = textsOf(plain, kSpeed);
    ASSERT_FALSE(engine.empty());
    ASSERT_FALSE(speed.empty());
    // Another car, other figures (the first two cars of the ring differ in class).
    EXPECT_TRUE(engine.size() > 1 || speed.size() > 1) << "the figures did not change with the car";

    // The Mustang with its engine and turbo upgrades bought in full (in a store of its own, which
    // opens on it) shows the four tenths they give on top of its class.
    setPref("_firstRace_", "int", "0", "upgraded");
    setPref("Mustang_enginePower", "float", "1", "upgraded");
    setPref("Mustang_turboPower", "float", "1", "upgraded");
    const Trace upgraded = play("at 2.8 dump ui\n", 3, {}, "upgraded");
    const std::vector<std::string> engineUp = textsOf(upgraded, kEngine);
    ASSERT_FALSE(engineUp.empty());
    EXPECT_EQ(std::stoi(engineUp.back()), std::stoi(engine.front()) + 40);

}

}  // namespace
}  // namespace scenario
