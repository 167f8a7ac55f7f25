// Back from a drive in the real window: the garage opens on the car that was
// driven and stores nothing by itself. The player turns the carousel to the
// second car, drives it from the world chooser, pauses and goes back to the
// garage with quick clicks and a held W, as at a desktop.
//
// The pixels are the scene code's positions (content/scenes/) in the
// 1280 x 720 window, where the canvas has scale 1.
#include <gtest/gtest.h>

#include <string>

#include "WindowTest.h"

namespace {

using windowtest::Event;
using windowtest::Screenshot;
using namespace std::chrono_literals;

constexpr const char* kNamePlate = "MainPage/NameArea/Text";

class GarageReturn : public windowtest::WindowTest {
protected:
    // Waits until two pictures of the window in a row are the same: the
    // carousel's camera has come to rest (an unchanged garage is not redrawn).
    bool waitUntilStill(const std::string& name) {
        Screenshot previous;
        return waitForPicture(
            name,
            [&previous](const Screenshot& shot) {
                const bool same = !previous.empty() && shot.rgb == previous.rgb;
                previous = shot;
                return same;
            },
            "the garage's camera at rest", 20s);
    }
};

TEST_F(GarageReturn, TheGarageOpensOnTheCarJustDriven) {
    setPref("_firstRace_", "int", "0");        // the intro opens the garage
    setPref("player_first_run", "int", "1");  // no first-start settings over the test's own
    startGame();
    ASSERT_TRUE(started());
    ASSERT_TRUE(waitFor(windowtest::sceneIs("active", "garage"), "the garage", 40s));
    const std::optional<Event> first = waitFor(windowtest::textOf(kNamePlate), "the first car named");
    ASSERT_TRUE(first);

    click(918, 658);  // the carousel's right arrow, beside the name plate
    const std::optional<Event> second = waitFor(windowtest::textOf(kNamePlate), "the second car named");
    ASSERT_TRUE(second);
    const std::string driven = second->value("text", "");
    ASSERT_NE(driven, first->value("text", ""));
    ASSERT_TRUE(waitUntilStill("second-car"));
    click(660, 400);  // its body
    ASSERT_TRUE(waitFor(windowtest::textIs("THE ISLAND", "WorldChooser/Card/SceneName"), "the world chooser"));
    click(990, 613);  // START
    ASSERT_TRUE(waitFor(windowtest::phaseIs("Playing"), "the countdown's end", 60s));

    keyDown("w");
    const auto moving = [](const Event& e) {
        return e.value("type", "") == "text" && e.value("path", "").ends_with("UIPage/Speedometer") &&
               std::stol(e.value("text", "0")) >= 20;
    };
    const bool drove = waitFor(moving, "the car under way").has_value();
    keyUp("w");
    ASSERT_TRUE(drove);
    click(52, 52);  // the pause button
    ASSERT_TRUE(waitFor(windowtest::timeScaleIs(0.0), "the pause"));
    click(640, 421);  // GARAGE
    ASSERT_TRUE(waitFor(windowtest::sceneIs("active", "garage"), "the garage again", 40s));
    const size_t returned = events().size();

    const std::optional<Event> plate = waitFor(windowtest::textOf(kNamePlate), "the name plate after the return");
    ASSERT_TRUE(plate);
    EXPECT_EQ(plate->value("text", ""), driven) << "the garage opened on another car than the one driven";
    ASSERT_TRUE(waitUntilStill("back-in-the-garage"));
    for (size_t i = returned; i < events().size(); ++i) {
        const Event& e = events()[i];
        EXPECT_FALSE(e.value("type", "") == "prefs" && e.value("key", "") == "Memory_SelectedVehicleName")
            << "the selection changed by itself: " << e.dump();
    }
}

}  // namespace
