// The keyboard steers in the real window with the on-screen steering wheel
// chosen: D and A held through X turn the steering, which the screen shows
// twice: the small steering indicator beside the speedometer (every control
// type has it; it turns with the value the car steers by) and the wheel's own
// top mark; let go, both stand straight again.
#include <gtest/gtest.h>

#include "WindowTest.h"

namespace {

using windowtest::Screenshot;
using namespace std::chrono_literals;

bool gold(const unsigned char* p) { return windowtest::near(p, 245, 196, 64); }

// Where the gold marks stand, by the gold pixels around their places at rest
// and at full lock either way.
enum class Mark { Straight, Right, Left, Unclear };

// The indicator: a 44 px ring centred 170 px left of the screen's middle and
// 60 px above its bottom; its mark turns 70 degrees at full lock.
Mark indicator(const Screenshot& s) {
    const int top = s.count(464, 632, 12, 20, gold);
    const int right = s.count(477, 644, 18, 18, gold);
    const int left = s.count(445, 644, 18, 18, gold);
    if (top > 20 && right < 5 && left < 5) return Mark::Straight;
    if (right > 20 && left < 5) return Mark::Right;
    if (left > 20 && right < 5) return Mark::Left;
    return Mark::Unclear;
}

// The wheel: 240 px, centred 180 px from the left and 150 px above the bottom;
// its top mark stands at the rim, a quarter turn round at full lock.
Mark wheel(const Screenshot& s) {
    const int top = s.count(166, 452, 28, 32, gold);
    const int right = s.count(266, 556, 34, 28, gold);
    const int left = s.count(60, 556, 34, 28, gold);
    if (top > 80 && right < 10 && left < 10) return Mark::Straight;
    if (right > 80 && top < 10 && left < 10) return Mark::Right;
    if (left > 80 && top < 10 && right < 10) return Mark::Left;
    return Mark::Unclear;
}

auto shows(Mark m) {
    return [m](const Screenshot& s) { return indicator(s) == m && wheel(s) == m; };
}

class KeyboardSteering : public windowtest::WindowTest {};

TEST_F(KeyboardSteering, DAndATurnTheWheelControlType) {
    setPref("player_first_run", "int", "1");  // else the first start sets the default control type
    setPref("ControlType", "string", "SWheel");
    startGame(windowtest::quickStart());
    ASSERT_TRUE(started());
    ASSERT_TRUE(waitFor(windowtest::phaseIs("Playing"), "the countdown's end", 40s));
    ASSERT_TRUE(waitForPicture("straight", shows(Mark::Straight), "the steering straight"));

    keyDown("d");
    EXPECT_TRUE(waitForPicture("d-held", shows(Mark::Right), "a right turn while D is held"));
    keyUp("d");
    keyDown("a");
    EXPECT_TRUE(waitForPicture("a-held", shows(Mark::Left), "a left turn while A is held"));
    keyUp("a");
    EXPECT_TRUE(waitForPicture("let-go", shows(Mark::Straight), "the steering straight again"));
}

}  // namespace
