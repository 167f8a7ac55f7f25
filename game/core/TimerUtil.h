// Pausing and releasing game time through the engine's global time scale,
// and a simple countdown timer in scaled game time.
#pragma once

#include <string>

namespace game {

class TimerUtil {
public:
    float timerStopTime = 0.0f;  // (s) scaled game time at which the timer ends; 0 = not running

    // Freezes physics, animation and scaled waits (time scale 0).
    static void pause();
    // Lets game time run again (time scale 1).
    static void release();
    static void stopTime();

    void reset() { timerStopTime = 0.0f; }
    // Starts the timer unless one is running; false when one was.
    bool startTimer(float timerTime);
    // True once game time is past the stop time; a true answer resets the timer.
    bool isTimeFinished();

    // "mm:ss", or "h:mm:ss" from an hour on; negative times show as 00:00.
    static std::string timeToString(float time);
};

}  // namespace game
