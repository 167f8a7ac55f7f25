// One run of the game, whatever the back end: the preference store opened in
// the data folder, the engine with its UI event system and physics world,
// the content registered and the first scene started (the intro, or the
// driving scene straight away for a quick start), with the notice that tells
// the player when progress cannot be saved.
#pragma once

#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/scene/Engine.h"
#include "platform/ui/EventSystem.h"

namespace engine {
class AudioDevice;
class Machine;
}  // namespace engine

namespace app {

class GameSession {
public:
    // Checks --world and --car against the game's names; an empty string when they are fine.
    static std::string checkQuickStart(const Options& options);
    // Opens the store and starts the first scene; nullptr with a reason when
    // the data folder cannot be used.
    static std::unique_ptr<GameSession> start(const Options& options, engine::Machine& machine,
                                              engine::AudioDevice* audio, std::string* outError);
    ~GameSession();

    engine::Engine& engine() { return *m_engine; }
    engine::EventSystem& events() { return *m_events; }
    // After each frame's steps: reports a change of the game phase in the trace.
    void afterFrame();
    // Ends the session: the scenes are torn down (their last writes go into
    // the store) and the store is saved, a busy one retried for a few seconds.
    // False, with the reason logged, when the progress could not be saved.
    bool end();

private:
    GameSession() = default;
    void startScenes(const Options& options);

    std::unique_ptr<engine::SqlitePrefsStore> m_store;
    std::unique_ptr<engine::Engine> m_engine;
    std::unique_ptr<engine::EventSystem> m_events;
    std::unique_ptr<engine::PhysicsWorld> m_physics;
    int m_lastPhase = -1;
    bool m_ended = false;
    bool m_saved = true;
};

}  // namespace app
