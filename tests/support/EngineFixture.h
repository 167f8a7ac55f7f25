// A running engine for tests: an in-memory store, a 1280 x 720 null machine,
// no sound, and the process-wide clocks and input reset before and after.
#pragma once

#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/machine/Machine.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace testing_support {

class TestEngine {
public:
    TestEngine() { startEngine(); }
    ~TestEngine() { stopEngine(); }
    TestEngine(const TestEngine&) = delete;
    TestEngine& operator=(const TestEngine&) = delete;

    engine::Engine& operator*() { return *m_engine; }
    engine::Engine* operator->() { return m_engine.get(); }
    engine::Engine& get() { return *m_engine; }

    // Runs n whole frames of dt seconds of real time.
    void frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) m_engine->frame(dt);
    }
    // Runs frames until the condition holds or maxFrames ran; true if it held.
    template <typename F>
    bool framesUntil(F&& condition, int maxFrames = 1000, double dt = 0.02) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            m_engine->frame(dt);
        }
        return condition();
    }
    // A loaded, active scene to put objects in.
    engine::Scene& scene() {
        if (!m_engine->scenes().getSceneByName("test")) {
            engine::SceneRegistry::add("test", [](engine::Scene&) {});
            m_engine->scenes().loadSceneNow("test");
        }
        return *m_engine->scenes().getSceneByName("test");
    }

    // Ends this engine and starts a new one on the same store, as a process restart would.
    void restart() {
        stopEngine();
        startEngine();
    }

    engine::MemoryPrefsStore prefs;
    engine::NullMachine machine;

private:
    void startEngine() {
        engine::Time::reset();
        engine::Input::reset();
        engine::AudioListener::setPause(false);
        m_engine = std::make_unique<engine::Engine>(engine::EngineServices{&prefs, &machine, nullptr});
    }
    void stopEngine() {
        m_engine.reset();
        engine::Time::reset();
        engine::Input::reset();
    }
    std::unique_ptr<engine::Engine> m_engine;
};

}  // namespace testing_support
