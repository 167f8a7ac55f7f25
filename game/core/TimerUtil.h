// Holding and letting go of game time through the engine's global time scale,
// and a simple countdown timer in scaled game time.
//
// Several things stop game time, and they overlap: the pause menu, an advert,
// a job panel, the countdown at the start of a run, a gate transfer, the end
// of a run. Each holds time in its own name; time runs (scale 1) only when
// nobody holds it any more, so one holder letting go never starts time under
// another (an advert closing does not end the pause the player asked for,
// "GO!" does not start the car under the pause menu).
//
// Holds belong to the scene that made them, except an advert's, which stays up
// across a scene change: a new scene lets go of every hold but the advert's
// (releaseSceneHolds) before it makes its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

enum class TimeHolder : std::uint8_t {
    PauseMenu,     // the player paused
    Advert,        // an interstitial covers the screen
    JobPanel,      // the take-a-job page, or a delivery's result
    Countdown,     // from the car's placing until "GO!"
    GateTransfer,  // the car is being moved to the next world
    RunEnded,      // the run is over (a few seconds after the crash)
    Count
};

std::string_view timeHolderName(TimeHolder holder);

class TimerUtil {
public:
    float timerStopTime = 0.0f;  // (s) scaled game time at which the timer ends; 0 = not running

    // Stops game time in the holder's name (time scale 0). Holding twice is holding once.
    static void pause(TimeHolder holder);
    // Takes the holder's hold away; time runs again (scale 1) once nobody holds it.
    static void release(TimeHolder holder);
    static bool isHeld(TimeHolder holder);
    // Whether anyone but the given holder holds time.
    static bool isHeldBesides(TimeHolder holder);
    static bool anyHold();
    // Lets go of every hold but the advert's: the start of a new scene.
    static void releaseSceneHolds();
    // The end of a run: time stops for good, until the next scene.
    static void stopTime() { pause(TimeHolder::RunEnded); }
    // Forgets every hold without touching the time scale; for tests.
    static void resetForTests();

    void reset() { timerStopTime = 0.0f; }
    // Starts the timer unless one is running; false when one was.
    bool startTimer(float timerTime);
    // True once game time is past the stop time; a true answer resets the timer.
    bool isTimeFinished();

    // "mm:ss", or "h:mm:ss" from an hour on; negative times show as 00:00.
    static std::string timeToString(float time);

private:
    static void apply();
    static inline std::uint32_t s_holds = 0;  // one bit per TimeHolder
};

}  // namespace game
