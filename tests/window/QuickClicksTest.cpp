// Quick clicks in the real window: each press and release is sent at once
// (xdotool's click), so both reach the game between two frames, as a fast
// mouse click or a touchpad tap does. Every control must still act: the
// driving screen's pause button and CONTINUE, and in the garage a tuning page
// button, a disk arrow, BACK, the world chooser's arrows and START.
//
// The pixels are the scene code's positions (content/scenes/) in the
// 1280 x 720 window, where the canvas has scale 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "WindowTest.h"

namespace {

using windowtest::Event;
using windowtest::Screenshot;
using namespace std::chrono_literals;

// The pause card's gold title "PAUSED" (kAccent, 245 196 64), 44 px high at
// the top of the 520 x 440 card in the middle of the screen. Matched closely:
// the test ground's orange ramp up the road shows in the same place, 40 off.
int pausedTitlePixels(const Screenshot& shot) {
    return shot.count(540, 160, 200, 50, [](const unsigned char* p) { return windowtest::near(p, 245, 196, 64, 20); });
}

class QuickClicks : public windowtest::WindowTest {};

TEST_F(QuickClicks, PauseAndContinueOnTheDrivingScreen) {
    startGame(windowtest::quickStart());
    ASSERT_TRUE(started());
    // After the countdown, so that the pause does not fall into it.
    ASSERT_TRUE(waitFor(windowtest::phaseIs("Playing"), "the countdown's end", 40s));

    click(52, 52);  // the pause button "II", top left
    ASSERT_TRUE(waitFor(windowtest::timeScaleIs(0.0), "game time held by the pause button"));
    EXPECT_TRUE(waitForPicture("paused", [](const Screenshot& s) { return pausedTitlePixels(s) > 300; },
                               "the pause card"));

    click(640, 270);  // CONTINUE, 90 px above the card's middle
    ASSERT_TRUE(waitFor(windowtest::timeScaleIs(1.0), "game time running again after CONTINUE"));
    EXPECT_TRUE(waitForPicture("continued", [](const Screenshot& s) { return pausedTitlePixels(s) < 20; },
                               "the driving screen without the pause card"));
}

// The garage's title bar names the screen in any letter case.
windowtest::Match garageTitle() {
    return [](const Event& e) {
        if (e.value("type", "") != "text" || !e.value("path", "").ends_with("TitleBar/MenuName")) return false;
        std::string text = e.value("text", "");
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text == "garage";
    };
}

TEST_F(QuickClicks, ThroughTheTuningScreenTheWorldChooserAndStart) {
    setPref("_firstRace_", "int", "0");  // past the first drive: the intro opens the garage
    startGame();
    ASSERT_TRUE(started());
    ASSERT_TRUE(waitFor(windowtest::sceneIs("active", "garage"), "the garage", 40s));
    ASSERT_TRUE(waitFor(windowtest::textOf("MainPage/NameArea/Text"), "the name plate of the car in view"));

    // The first car's TUNE sign, left of the car in view (a sign in the
    // showroom, reached by a ray from the camera, not a UI control), once the
    // camera has come to rest in front of the car.
    ASSERT_TRUE(waitForPicture("garage", [](const Screenshot& s) {
        return s.count(345, 340, 100, 40, [](const unsigned char* p) { return windowtest::near(p, 216, 172, 58); }) > 2000;
    }, "the TUNE sign left of the car in view"));
    click(393, 362);
    ASSERT_TRUE(waitFor(windowtest::textIs("Mustang", "TitleBar/MenuName"), "the tuning screen for the Mustang"));

    // DISKS & TYRES, the fourth button of the tuning page on the left.
    click(226, 342);
    ASSERT_TRUE(waitFor(windowtest::textOf("TyreAndDiskPage/Panel/ChooserArea/Disks/BlockHolder/InfoBlock/Name/Text"),
                        "the disk and tyre page"));

    // The disk list's down arrow tries the next disk on.
    click(74, 494);
    ASSERT_TRUE(waitFor(windowtest::prefsWritten("Mustang_disk_index", 1), "the next disk chosen"));

    // BACK twice: to the tuning page, then out to the garage.
    click(120, 670);
    ASSERT_TRUE(waitFor(windowtest::soundPlayed("buttonClick2"), "BACK's click"));
    click(120, 670);
    ASSERT_TRUE(waitFor(garageTitle(), "the garage again after the second BACK"));

    // A tap on the car in view opens the world chooser on its first world.
    click(640, 400);
    ASSERT_TRUE(waitFor(windowtest::textIs("THE ISLAND", "WorldChooser/Card/SceneName"), "the world chooser"));
    click(1186, 396);  // the right arrow
    ASSERT_TRUE(waitFor(windowtest::textIs("THE DESERT", "WorldChooser/Card/SceneName"), "the next world"));
    click(94, 396);  // the left arrow
    ASSERT_TRUE(waitFor(windowtest::textIs("THE ISLAND", "WorldChooser/Card/SceneName"), "the first world again"));

    click(990, 613);  // START
    ASSERT_TRUE(waitFor(windowtest::sceneIs("load", "game"), "the driving scene after START"));
}

}  // namespace
