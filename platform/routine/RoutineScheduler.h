// Runs the waiting routines and timed calls of every component.
//
// Routines are kept in the order they were started and resumed in that order,
// once per frame (step 4 of the frame), when their wait is over.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/routine/Routine.h"

namespace engine {

class Component;

using RoutineId = std::uint32_t;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait and keeps it if it did not end
    // there. Returns 0 when it ended at once.
    RoutineId start(Component* owner, Routine routine, bool isTimedCall = false);
    void stop(RoutineId id);
    // Stops every routine of the owner (or only its timed calls).
    void stopAll(const Component* owner, bool onlyTimedCalls = false);
    bool isRunning(RoutineId id) const;
    size_t count() const;

    // Resumes every routine whose wait is over.
    void tick();

private:
    struct Entry {
        RoutineId id = 0;
        Component* owner = nullptr;
        Routine routine;
        bool timedCall = false;
        bool stopped = false;
    };
    void resumeLeaf(Entry& e);
    static bool waitOver(const RoutineWait& w);
    void compact();

    std::vector<Entry> m_entries;
    RoutineId m_nextId = 0;
    RoutineId m_running = 0;  // the routine on the call stack, if any
    bool m_needsCompact = false;
};

}  // namespace engine
