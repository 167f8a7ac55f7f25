#include "platform/tween/Timeline.h"

#include <algorithm>

#include "platform/time/Time.h"

namespace engine {

Timeline& Timeline::at(float seconds, std::function<void()> fn) {
    Entry e{seconds, secondsAsWritten(seconds), std::move(fn)};
    auto it = std::upper_bound(m_events.begin(), m_events.end(), seconds,
                               [](float t, const Entry& x) { return t < x.time; });
    // An event added during a play among those already fired counts as fired,
    // so that the next one to fire stays the same.
    const bool alreadyPassed = static_cast<size_t>(it - m_events.begin()) < m_next;
    m_events.insert(it, std::move(e));
    if (alreadyPassed) ++m_next;
    return *this;
}

void Timeline::restart() {
    m_next = 0;
    m_elapsed = 0.0f;
    m_startTime = Time::timeAsDouble();
}

void Timeline::update() {
    // Measured on the game clock rather than summed frame by frame, so that a
    // long play does not drift late.
    const double elapsed = Time::timeAsDouble() - m_startTime;
    m_elapsed = static_cast<float>(elapsed);
    while (m_next < m_events.size() && m_events[m_next].due <= elapsed + 1e-9) {
        // Copy: the callback may add events or tear the timeline down.
        auto fn = m_events[m_next].fn;
        ++m_next;
        fn();
        if (!isAlive()) return;
    }
}

}  // namespace engine
