#include "platform/tween/Timeline.h"

#include <algorithm>

#include "platform/time/Time.h"

namespace engine {

Timeline& Timeline::at(float seconds, std::function<void()> fn) {
    Entry e{seconds, std::move(fn)};
    auto it = std::upper_bound(m_events.begin(), m_events.end(), seconds,
                               [](float t, const Entry& x) { return t < x.time; });
    m_events.insert(it, std::move(e));
    return *this;
}

void Timeline::restart() {
    m_next = 0;
    m_elapsed = 0.0f;
}

void Timeline::update() {
    m_elapsed += Time::deltaTime();
    while (m_next < m_events.size() && m_events[m_next].time <= m_elapsed + 1e-6f) {
        // Copy: the callback may add events or tear the timeline down.
        auto fn = m_events[m_next].fn;
        ++m_next;
        fn();
        if (!isAlive()) return;
    }
}

}  // namespace engine
