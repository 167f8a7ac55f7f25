#include "app/GameSession.h"

#include <algorithm>

#include <fmt/format.h>

#include "content/Content.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerModel.h"
#include "game/core/Registry.h"
#include "game/services/MuteUnmuteWidget.h"
#include "game/services/SoundEffects.h"
#include "platform/log/Log.h"
#include "platform/log/Trace.h"
#include "platform/math/Random.h"
#include "platform/prefs/SaveNotice.h"

namespace app {

namespace {
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
}
}  // namespace

std::string GameSession::checkQuickStart(const Options& options) {
    if (options.world.empty()) return {};
    const std::vector<std::string> worlds = content::worldNames();
    const std::vector<std::string> cars = content::carNames();
    if (std::find(worlds.begin(), worlds.end(), options.world) == worlds.end())
        return fmt::format("--world: \"{}\" is not a world of the game ({})", options.world, joined(worlds));
    if (std::find(cars.begin(), cars.end(), options.car) == cars.end())
        return fmt::format("--car: \"{}\" is not a car of the game ({})", options.car, joined(cars));
    return {};
}

std::unique_ptr<GameSession> GameSession::start(const Options& options, engine::Machine& machine,
                                                engine::AudioDevice* audio, std::string* outError) {
    std::unique_ptr<GameSession> session(new GameSession());
    const std::filesystem::path dir = options.dataDir.empty() ? engine::defaultDataDir() : std::filesystem::path(options.dataDir);
    if (dir.empty()) {
        *outError = "there is no home folder to keep the progress in (HOME is not set, and the system names none "
                    "for this user); give a folder with --data-dir";
        return nullptr;
    }
    session->m_store = engine::SqlitePrefsStore::open(dir, engine::SqlitePrefsStore::Access::Play, outError);
    if (!session->m_store) return nullptr;

    engine::Random::seed(options.seed);
    content::registerContent();
    session->m_engine = std::make_unique<engine::Engine>(engine::EngineServices{session->m_store.get(), &machine, audio});
    session->m_events = std::make_unique<engine::EventSystem>(*session->m_engine);
    session->m_physics = std::make_unique<engine::PhysicsWorld>(*session->m_engine);
    engine::SaveNotice::install(*session->m_engine);
    session->startScenes(options);
    session->afterFrame();
    session->m_engine->prefs().flush();
    return session;
}

void GameSession::startScenes(const Options& options) {
    // A stored mute holds before the first scene makes a sound.
    game::SoundEffects::MuteSound(game::MuteUnmuteWidget::mute());
    // A job the last session ended under is paid back before anything is shown.
    game::PlayerModel::refundInterruptedJob();
    if (options.world.empty()) {
        m_engine->scenes().loadSceneNow(content::kFirstScene);
        return;
    }
    // Quick start: as if the player had chosen the world and the car in the
    // garage. The car is selected for this run only (the garage's stored
    // choice is kept); asking for a world also ends the first-start detour
    // through the "demo" world.
    game::PlayerModel& player = game::PlayerModel::instance();
    if (player.isFirstRace()) player.setFirstRace(false);
    game::GameManager& manager = game::GameManager::instance();
    manager.choosedSceneName = options.world;
    manager.gamePhase = game::Enums::GamePhase::Started;
    game::Registry::setString("SelectedVehicleName", options.car);
    engine::Log::infof("quick start in \"{}\" with \"{}\"", options.world, options.car);
    m_engine->scenes().loadSceneNow("game");
}

void GameSession::afterFrame() {
    const int phase = static_cast<int>(game::GameManager::instance().gamePhase);
    if (phase == m_lastPhase) return;
    m_lastPhase = phase;
    if (!engine::Trace::enabled()) return;
    engine::Trace::Event e = engine::Trace::event("phase");
    e["phase"] = std::string(game::enumName(game::GameManager::instance().gamePhase));
    engine::Trace::write(std::move(e));
}

bool GameSession::end() {
    if (m_ended) return m_saved;
    m_ended = true;
    if (m_engine) m_engine->prefs().flush();
    m_events.reset();
    m_physics.reset();  // before the engine: it leaves the bodies of the scenes inert
    m_engine.reset();
    if (m_store) m_saved = m_store->flushBeforeClose();
    return m_saved;
}

GameSession::~GameSession() { end(); }

}  // namespace app
