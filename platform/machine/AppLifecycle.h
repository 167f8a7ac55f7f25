// The application's pause state as the machine sees it: paused while the
// window has no focus or is minimised (a phone: while the app is in the
// background). The back end calls setPaused; anything that must tell an
// outside service (the ad SDK's application-pause notification) subscribes
// to onPause, which is raised with the new state on every change and never
// twice in a row with the same value.
//
// Raised on the main thread, between frames (while the back end reads its
// events), so handlers may touch scene objects. A headless run never pauses.
#pragma once

#include "platform/scene/Event.h"

namespace engine {

class AppLifecycle {
public:
    static inline Event<bool> onPause;

    static bool paused() { return s_paused; }
    // Records the state and raises onPause when it changed.
    static void setPaused(bool paused) {
        if (paused == s_paused) return;
        s_paused = paused;
        onPause.raise(paused);
    }
    // Back to a fresh process: not paused, no handlers; for tests.
    static void reset() {
        s_paused = false;
        onPause.clear();
    }

private:
    static inline bool s_paused = false;
};

}  // namespace engine
