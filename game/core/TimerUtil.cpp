#include "game/core/TimerUtil.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/time/Time.h"

namespace game {

using engine::Time;

void TimerUtil::pause() {
    if (Time::timeScale() != 0.0f) Time::setTimeScale(0.0f);
}

void TimerUtil::release() {
    if (Time::timeScale() != 1.0f) Time::setTimeScale(1.0f);
}

void TimerUtil::stopTime() { Time::setTimeScale(0.0f); }

bool TimerUtil::startTimer(float timerTime) {
    if (timerStopTime != 0.0f) return false;
    timerStopTime = Time::time() + timerTime;
    return true;
}

bool TimerUtil::isTimeFinished() {
    if (Time::time() > timerStopTime) {
        timerStopTime = 0.0f;
        return true;
    }
    return false;
}

std::string TimerUtil::timeToString(float time) {
    if (!(time > 0.0f)) time = 0.0f;  // negative and NaN times read as zero
    time = std::min(time, 359999999.0f);  // 99999:59:59 at most, so the counts fit their integers
    long minutes = static_cast<long>(std::floor(time / 60.0f));
    const long seconds = static_cast<long>(std::floor(std::fmod(time, 60.0f)));
    std::string text;
    if (minutes > 59) {
        const long hours = static_cast<long>(std::floor(time / 3600.0f));
        minutes = static_cast<long>(std::floor((time - 3600.0f * static_cast<float>(hours)) / 60.0f));
        text = fmt::format("{}:", hours);
    }
    return text + fmt::format("{:02}:{:02}", minutes, seconds);
}

}  // namespace game
