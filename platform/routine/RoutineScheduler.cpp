#include "platform/routine/RoutineScheduler.h"

#include <algorithm>

#include "platform/time/Time.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() = default;

RoutineId RoutineScheduler::start(Component* owner, Routine routine, bool isTimedCall) {
    if (!routine.valid() || routine.done()) return 0;
    const RoutineId id = ++m_nextId;
    m_entries.push_back(Entry{id, owner, std::move(routine), isTimedCall, false});
    // The entry may move when the routine starts others; find it again by id afterwards.
    const RoutineId outer = m_running;
    m_running = id;
    m_entries.back().routine.handle().resume();
    m_running = outer;
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->id != id) continue;
        if (it->routine.done() || it->stopped) {
            // Read before compacting: that removes the entry.
            const bool ended = it->routine.done();
            it->stopped = true;
            m_needsCompact = true;
            if (m_running == 0) compact();
            return ended ? 0 : id;
        }
        return id;
    }
    return id;
}

void RoutineScheduler::stop(RoutineId id) {
    for (Entry& e : m_entries) {
        if (e.id != id || e.stopped) continue;
        e.stopped = true;
        m_needsCompact = true;
    }
    if (m_running == 0) compact();
}

void RoutineScheduler::stopAll(const Component* owner, bool onlyTimedCalls) {
    bool any = false;
    for (Entry& e : m_entries) {
        if (e.owner != owner || e.stopped) continue;
        if (onlyTimedCalls && !e.timedCall) continue;
        e.stopped = true;
        any = true;
    }
    if (any) {
        m_needsCompact = true;
        if (m_running == 0) compact();
    }
}

bool RoutineScheduler::isRunning(RoutineId id) const {
    for (const Entry& e : m_entries) {
        if (e.id == id) return !e.stopped && !e.routine.done();
    }
    return false;
}

size_t RoutineScheduler::count() const {
    size_t n = 0;
    for (const Entry& e : m_entries) n += (!e.stopped && !e.routine.done()) ? 1 : 0;
    return n;
}

bool RoutineScheduler::waitOver(const RoutineWait& w) {
    if (Time::frameCount() < w.notBeforeFrame) return false;
    switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::Frame:
            return true;
        case RoutineWait::Kind::ScaledTime:
            return Time::timeAsDouble() >= w.until - 1e-9;
        case RoutineWait::Kind::RealTime:
            return Time::unscaledTimeAsDouble() >= w.until - 1e-9;
        case RoutineWait::Kind::Condition:
            return !w.condition || w.condition();
    }
    return true;
}

void RoutineScheduler::resumeLeaf(Entry& e) {
    Routine::Handle leaf = e.routine.handle();
    while (leaf.promise().child) leaf = leaf.promise().child;
    if (!waitOver(leaf.promise().wait)) return;
    leaf.promise().wait = RoutineWait{};
    m_running = e.id;
    leaf.resume();
    m_running = 0;
}

void RoutineScheduler::tick() {
    // Routines started during this tick wait at least for the next frame, so
    // iterating by index over a growing vector is safe and sees them harmlessly.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].stopped || m_entries[i].routine.done()) continue;
        const RoutineId id = m_entries[i].id;
        // resumeLeaf may start routines (reallocating the vector); index again after.
        Entry& e = m_entries[i];
        resumeLeaf(e);
        Entry& after = m_entries[i];
        if (after.id == id && after.routine.done()) {
            after.stopped = true;
            m_needsCompact = true;
        }
    }
    compact();
}

void RoutineScheduler::compact() {
    if (!m_needsCompact) return;
    m_needsCompact = false;
    // Move the dead entries out first: destroying a coroutine frame runs its
    // locals' destructors, which may stop or start other routines.
    std::vector<Entry> dead;
    auto it = std::stable_partition(m_entries.begin(), m_entries.end(),
                                    [](const Entry& e) { return !e.stopped; });
    dead.assign(std::make_move_iterator(it), std::make_move_iterator(m_entries.end()));
    m_entries.erase(it, m_entries.end());
    dead.clear();
}

}  // namespace engine
