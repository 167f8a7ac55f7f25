// Plays a headless script into the game: before each frame, the commands
// that are due act on the touch registry, the input state, the UI event
// system or the scene, and their findings go to the trace.
#pragma once

#include <vector>

#include "backend/headless/Script.h"
#include "platform/ui/EventSystem.h"

namespace app {

class ScriptPlayer {
public:
    ScriptPlayer(backend::Script script, engine::EventSystem& events);

    // Runs what is due at the given unscaled time (before the frame that starts then).
    void beforeFrame(double now);
    bool quitRequested() const { return m_quit; }

private:
    void run(const backend::ScriptCommand& c, double now);
    void error(const backend::ScriptCommand& c, const std::string& text);
    void find(const backend::ScriptCommand& c);
    void dumpUi();
    void click(const backend::ScriptCommand& c);
    void moveVehicle(const backend::ScriptCommand& c);

    struct Timed {
        backend::ScriptCommand command;
        double start = 0.0;
        double end = 0.0;
        bool begun = false;
    };

    backend::Script m_script;
    engine::EventSystem& m_events;
    size_t m_next = 0;
    std::vector<Timed> m_active;  // holds, keys and drags still running
    bool m_quit = false;
};

// The vehicle's state as a "probe" trace event.
void traceProbe();

}  // namespace app
