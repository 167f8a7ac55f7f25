#include "game/scenes/AdditiveSceneLoader.h"

#include <cctype>
#include <memory>

#include "game/core/GameManager.h"
#include "game/core/GameScript.h"
#include "game/core/TimerUtil.h"
#include "game/driving/VehicleScript.h"
#include "game/hud/GameMenuManager.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace game {

namespace {

void showLoadingPanel(bool shown) {
    GameMenuManager* hud = GameMenuManager::instance;
    if (engine::SceneObject* panel = hud ? hud->loadingPanel.get() : nullptr) panel->setActive(shown);
}

void showCamera(bool shown) {
    const GameScript* game = GameScript::instance;
    if (engine::VehicleCamera* camera = game ? game->cameraController.get() : nullptr) camera->object().setActive(shown);
}

bool hasStartPositionIn(std::string_view scene) {
    for (engine::SceneObject* o : engine::Engine::current().findObjectsWithTag("StartPosition")) {
        if (o->scene() && AdditiveSceneLoader::sameNameIgnoringCase(o->scene()->name(), scene)) return true;
    }
    return false;
}

// Puts the car's bottom point on the target, turned as the target, stopped.
void moveVehicleTo(const engine::SceneObject& target) {
    const GameScript* game = GameScript::instance;
    engine::VehicleController* vehicle = game ? game->currentVehicleController.get() : nullptr;
    if (!vehicle) return;
    engine::SceneObject& car = vehicle->object();
    const engine::Vec3 p = car.worldPosition();
    engine::Vec3 b = p;
    const VehicleScript* script = car.getComponent<VehicleScript>();
    if (const engine::SceneObject* bottom = script ? script->bottom.get() : car.findDescendant("bottom")) {
        b = bottom->worldPosition();
    }
    car.setWorldPose(p - b + target.worldPosition(), target.worldRotation());
    if (engine::Rigidbody* body = vehicle->rigidbody()) {
        body->setVelocity(engine::Vec3(0.0f));
        body->setAngularVelocity(engine::Vec3(0.0f));
    }
    // The wheels stop spinning too, or they would drive the car off its mark.
    for (int i = 0; i < engine::VehicleController::kWheelCount; ++i) {
        if (engine::WheelCollider* w = vehicle->wheel(i)) w->setAngularVelocity(0.0f);
    }
}

}  // namespace

bool AdditiveSceneLoader::sameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

engine::SceneObject* AdditiveSceneLoader::chooseStartPosition(const std::vector<engine::SceneObject*>& found,
                                                              std::string_view scene) {
    if (found.empty()) return nullptr;
    engine::SceneObject* target = found.front();
    for (engine::SceneObject* o : found) {
        if (o->scene() && sameNameIgnoringCase(o->scene()->name(), scene)) target = o;
    }
    return target;
}

void AdditiveSceneLoader::onTriggerEnter(engine::Collider& other) {
    if (!other.object().root()->compareTag("Player")) return;
    // A run that is over goes nowhere: the wreck sinking beside a gate stays
    // in its world behind the failure panel, and RESTART starts from there.
    if (GameManager::instance().isGameFinished) return;
    showLoadingPanel(true);
    engine::Log::info("First Gate");
    if (isLoading) return;
    TimerUtil::pause(TimeHolder::GateTransfer);
    engine::Log::info("Ontrigger Start Transfer");
    isLoading = true;
    startRoutine(transferPlayerToNewScene());
}

engine::Routine AdditiveSceneLoader::transferPlayerToNewScene() {
    engine::SceneManager& scenes = engine::scenes();
    // A world that is already loaded is used as it is: a second copy of it
    // would lay a second terrain, depots and gates over the first.
    std::shared_ptr<engine::AsyncOperation> load;
    if (!scenes.isLoaded(sceneToLoad)) load = scenes.loadSceneAsync(sceneToLoad, engine::LoadMode::Additive);
    if (GameMenuManager* hud = GameMenuManager::instance; hud && load) hud->followLoad(load);
    while (load && !load->isDone()) co_await engine::NextFrame{};
    if (load && load->failed()) {
        // Nothing moves and nothing is unloaded: the car stays in the world
        // it is in, behind the loading screen, which offers the way back.
        engine::Log::errorf("gate \"{}\": the world \"{}\" cannot be loaded ({}); the car stays where it is",
                            object().name(), sceneToLoad, load->error());
        co_return;
    }
    load.reset();
    engine::Log::info("<color=green>new scene loaded</color>");
    // The new world becomes the active scene: its lighting applies and what is
    // made from now on (spawned checkpoints, effects) goes with it when it is unloaded.
    scenes.setActiveScene(scenes.getSceneByName(sceneToLoad));
    showCamera(false);

    // Wait for a start position of the new world itself: the old world's are
    // still there, and the car put on one of them would go down with its world.
    const double since = engine::Time::unscaledTimeAsDouble();
    bool reported = false;
    while (!hasStartPositionIn(sceneToLoad)) {
        if (!reported && engine::Time::unscaledTimeAsDouble() - since >= kStartPositionPatience) {
            reported = true;
            engine::Log::errorf("gate \"{}\": the world \"{}\" has no start position after {:.0f} s; the car stays where "
                                "it is",
                                object().name(), sceneToLoad, kStartPositionPatience);
        }
        co_await engine::NextFrame{};
    }
    engine::Log::info("<color=green>start position found</color>");

    const std::vector<engine::SceneObject*> startPositions = engine::Engine::current().findObjectsWithTag("StartPosition");
    if (engine::SceneObject* target = chooseStartPosition(startPositions, sceneToLoad)) moveVehicleTo(*target);
    engine::Log::infof("<color=green>start position found</color>{}", startPositions.size());

    if (scenesToUnload.empty()) {
        engine::Log::error("Please add scene names to unload");
    } else {
        for (const std::string& name : scenesToUnload) scenes.unloadSceneAsync(name);
    }
    engine::Log::info("<color=green>old scene unloaded</color>");
    showCamera(true);
    engine::Log::info("<color=green>transfer done</color>");
    TimerUtil::release(TimeHolder::GateTransfer);
    showLoadingPanel(false);
    isLoading = false;
}

}  // namespace game
