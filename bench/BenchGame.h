// The game as a fresh process has it, for benchmarks: the engine with the UI
// event system and physics, the content registered, past the first race, on
// an in-memory store. Leaving puts the process-wide state back.
#pragma once

#include <memory>

#include "content/Content.h"
#include "game/core/PlayerModel.h"
#include "game/core/ProcessState.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/machine/Machine.h"
#include "platform/math/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"

namespace bench {

class BenchGame {
public:
    // On the given machine, or on a machine with no screen, sound or links.
    explicit BenchGame(engine::Machine* machine = nullptr) {
        engine::Time::reset();
        engine::Input::reset();
        engine::AudioListener::setPause(false);
        game::resetProcessState();
        engine::Random::seed(1);
        m_engine = std::make_unique<engine::Engine>(
            engine::EngineServices{&m_prefs, machine ? machine : &m_nullMachine, nullptr});
        m_events = std::make_unique<engine::EventSystem>(*m_engine);
        m_physics = std::make_unique<engine::PhysicsWorld>(*m_engine);
        content::registerContent();
        game::PlayerModel::instance().setFirstRace(false);
    }
    ~BenchGame() {
        m_engine->scenes().unloadAll();
        m_physics.reset();
        m_events.reset();
        m_engine.reset();
        game::resetProcessState();
        engine::Time::reset();
        engine::Input::reset();
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    engine::Engine& eng() { return *m_engine; }

private:
    engine::MemoryPrefsStore m_prefs;
    engine::NullMachine m_nullMachine;
    std::unique_ptr<engine::Engine> m_engine;
    std::unique_ptr<engine::EventSystem> m_events;
    std::unique_ptr<engine::PhysicsWorld> m_physics;
};

}  // namespace bench
