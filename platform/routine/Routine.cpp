/*
 * Holds the suspending half of the routine awaitables. Each await_suspend records in the awaiting
 * routine's promise what it waits for, and RoutineScheduler tests that record once per frame. When
 * an awaited routine ends, control passes straight to its parent.
 */
#include "platform/routine/Routine.h"

#include <charconv>

#include "platform/time/Time.h"

namespace engine {

double secondsAsWritten(float seconds) {
    // The shortest text that reads back as the same float, read as a double.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, seconds);
    double value = seconds;
    if (written.ec == std::errc{}) std::from_chars(text, written.ptr, value);
    return value;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    std::coroutine_handle<> parent = h.promise().parent;
    if (parent) {
        auto typed = Handle::from_address(parent.address());
        // Cut the link before the parent goes on: the scheduler follows child links to find what
        // to resume, and would otherwise reach the ended routine.
        typed.promise().child = {};
        return parent;
    }
    return std::noop_coroutine();
}

namespace {
void setWait(Routine::Handle h, RoutineWait::Kind kind, double until) {
    RoutineWait& w = h.promise().wait;
    w.kind = kind;
    // Applies to every kind, so waiting 0 seconds or on a condition already true still skips to
    // the next frame.
    w.notBeforeFrame = Time::frameCount() + 1;
    w.until = until;
    w.condition = nullptr;
}
}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const noexcept { setWait(h, RoutineWait::Kind::Frame, 0.0); }

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    setWait(h, RoutineWait::Kind::ScaledTime, Time::timeAsDouble() + secondsAsWritten(seconds));
}

void WaitUntilGameTime::await_suspend(Routine::Handle h) const noexcept {
    setWait(h, RoutineWait::Kind::ScaledTime, moment);
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
    setWait(h, RoutineWait::Kind::RealTime, Time::unscaledTimeAsDouble() + secondsAsWritten(seconds));
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    setWait(h, RoutineWait::Kind::Condition, 0.0);
    h.promise().wait.condition = std::move(condition);
}

}  // namespace engine
