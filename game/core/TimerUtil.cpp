/*
 * Keeps one bit per holder in a shared mask and derives the engine's time scale from it: 0 while a
 * bit is set, 1 when none is. Pausing, releasing and the scene change edit the mask first and then
 * apply it. The countdown is separate and per object: it compares scaled game time with a stored
 * stop time, so it stands still while time is held.
 */
#include "game/core/TimerUtil.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/time/Time.h"

namespace game {

using engine::Time;

namespace {
constexpr std::uint32_t bit(TimeHolder h) { return 1u << static_cast<unsigned>(h); }
}  // namespace

std::string_view timeHolderName(TimeHolder holder) {
    switch (holder) {
        case TimeHolder::PauseMenu: return "pause menu";
        case TimeHolder::Advert: return "advert";
        case TimeHolder::JobPanel: return "job panel";
        case TimeHolder::Countdown: return "countdown";
        case TimeHolder::GateTransfer: return "gate transfer";
        case TimeHolder::RunEnded: return "end of the run";
        case TimeHolder::Count: break;
    }
    return "?";
}

void TimerUtil::apply() {
    // Pause menu and advert together make the mask 3; releasing the pause menu leaves 2, so the
    // scale stays 0.
    const float scale = s_holds != 0 ? 0.0f : 1.0f;
    if (Time::timeScale() != scale) Time::setTimeScale(scale);
}

void TimerUtil::pause(TimeHolder holder) {
    s_holds |= bit(holder);
    apply();
}

void TimerUtil::release(TimeHolder holder) {
    s_holds &= ~bit(holder);
    apply();
}

bool TimerUtil::isHeld(TimeHolder holder) { return (s_holds & bit(holder)) != 0; }

bool TimerUtil::isHeldBesides(TimeHolder holder) { return (s_holds & ~bit(holder)) != 0; }

bool TimerUtil::anyHold() { return s_holds != 0; }

void TimerUtil::releaseSceneHolds() {
    // Masking keeps the advert's bit only if it was already set; it does not create a hold.
    s_holds &= bit(TimeHolder::Advert);
    apply();
}

void TimerUtil::resetForTests() { s_holds = 0; }

bool TimerUtil::startTimer(float timerTime) {
    if (timerStopTime != 0.0f) return false;
    timerStopTime = Time::time() + timerTime;
    return true;
}

bool TimerUtil::isTimeFinished() {
    // An idle timer has stop time 0, so it too answers true once game time is above 0.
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
        // For 3725 s, 1 hour is taken off and the remaining 125 s give 2 minutes: 1:02:05.
        minutes = static_cast<long>(std::floor((time - 3600.0f * static_cast<float>(hours)) / 60.0f));
        text = fmt::format("{}:", hours);
    }
    return text + fmt::format("{:02}:{:02}", minutes, seconds);
}

}  // namespace game
