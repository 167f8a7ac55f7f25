#include "game/scenes/AdditiveSceneManager.h"

#include "game/core/GameManager.h"
#include "game/core/GameScript.h"
#include "game/core/PlayerModel.h"
#include "game/core/Registry.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace game {

void AdditiveSceneManager::start() {
    instance = this;
    startRoutine(waitForGame());
}

void AdditiveSceneManager::onDestroy() {
    if (instance == this) instance = nullptr;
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
    if (!engine::SceneRegistry::has(scene)) {
        engine::Log::warningf("the world \"{}\" is not part of the game", scene);
        co_return;
    }
    engine::scenes().loadSceneAsync(scene, engine::LoadMode::Additive);
    co_await engine::WaitUntil{[] { return engine::scenes().isLoaded(worldSceneName); }};
    engine::scenes().setActiveScene(engine::scenes().getSceneByName(worldSceneName));
}

}  // namespace game
