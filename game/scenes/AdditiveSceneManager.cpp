/*
 * Brings the player's world in beside the driving scene and saves the car's pose when that scene
 * ends. start() launches waitForGame(), which picks the world and passes it to LoadSceneAsync();
 * each waits for the singleton it depends on. The world name put into GameManager on the way in is
 * the key onDestroy() saves under.
 */
#include "game/scenes/AdditiveSceneManager.h"

#include <memory>

#include "game/core/GameManager.h"
#include "game/core/GameScript.h"
#include "game/core/PlayerModel.h"
#include "game/core/Registry.h"
#include "game/hud/GameMenuManager.h"
#include "game/hud/ReadyPanelScript.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace game {

void AdditiveSceneManager::start() {
    instance = this;
    startRoutine(waitForGame());
}

void AdditiveSceneManager::onDestroy() {
    // A newer instance may already have registered itself, and its entry must not be cleared.
    if (instance == this) instance = nullptr;
    // A gate transfer leaves currentSceneName alone: the pose goes under the
    // world the driving scene started with.
    PlayerModel& player = PlayerModel::instance();
    const std::string& world = GameManager::instance().currentSceneName;
    player.setPosition(world, Registry::vehicleCurrentPosition);
    player.setRotation(world, Registry::vehicleCurrentRotation);
}

engine::Routine AdditiveSceneManager::waitForGame() {
    co_await engine::WaitUntil{[] { return GameScript::instance != nullptr; }};
    const std::string world = PlayerModel::instance().savedPositionSceneName();
    GameManager::instance().currentSceneName = world;
    worldSceneName = world;
    co_await LoadSceneAsync(world);
}

engine::Routine AdditiveSceneManager::LoadSceneAsync(std::string scene) {
    co_await engine::WaitUntil{[] { return GameMenuManager::instance != nullptr; }};
    if (const auto load = engine::scenes().loadSceneAsync(scene, engine::LoadMode::Additive); load->failed()) {
        engine::Log::errorf("the driving scene cannot stream in its world \"{}\" ({})", scene, load->error());
        co_return;
    }
    // Waits on the static name, not on the parameter, so worldSceneName must be set before this
    // routine is started, as waitForGame() does.
    co_await engine::WaitUntil{[] { return engine::scenes().isLoaded(worldSceneName); }};
    engine::scenes().setActiveScene(engine::scenes().getSceneByName(worldSceneName));
    ReadyPanelScript::canCount = true;
}

}  // namespace game
