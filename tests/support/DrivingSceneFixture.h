// A small driving scene made in code for the tests of the driving scene's
// controller, HUD and controls: flat ground under a physics world, a start
// point, the driving camera, a canvas with the HUD's pages and read-outs,
// the HUD controller and the scene controller, which makes the car from the
// template "Vehicles/TestCar" (a plain car of the vehicle rig). Nothing of
// content/ is used.
#pragma once

#include <memory>
#include <string>

#include "game/core/GameManager.h"
#include "game/core/GameScript.h"
#include "game/core/Registry.h"
#include "game/hud/GameMenuManager.h"
#include "game/hud/ReadyPanelScript.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Templates.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRig.h"
#include "support/GameFixture.h"

namespace testing_support {

inline engine::SceneObject& uiObject(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& o = parent.createChild(name);
    o.addComponent<engine::RectTransform>().stretch();
    return o;
}

inline engine::UiText& uiText(engine::SceneObject& parent, const std::string& name) {
    return uiObject(parent, name).addComponent<engine::UiText>();
}

class DrivingScene {
public:
    static constexpr const char* kCar = "TestCar";

    // placeAt: where the start point stands; the car is put there when the
    // test calls placeCar() (as the world's start position would).
    explicit DrivingScene(engine::Vec3 startAt = engine::Vec3(0.0f)) {
        engine::Templates::add(std::string("Vehicles/") + kCar,
                               [](engine::SceneObject& root) { engine::buildVehicleRig(root, engine::VehicleRigSpec{}); });
        game::Registry::setSelectedVehicle(kCar);
        engine::SceneRegistry::add("drive", [this, startAt](engine::Scene& s) { build(s, startAt); });
        g->scenes().loadSceneNow("drive");
    }
    ~DrivingScene() {
        g->scenes().unloadAll();
        world.reset();
    }

    // Hands the start point to the controller and runs the frame that places the car.
    void placeCar() {
        gs->startPositionTransform = start;
        g.frames(1);
    }
    engine::VehicleController* car() const { return gs->currentVehicleController.get(); }
    // The driving scene itself (TestEngine::scene() would replace it).
    engine::Scene& scene() { return *g->scenes().getSceneByName("drive"); }
    void frames(int n) { g.frames(n); }

    TestGame g;
    std::unique_ptr<engine::PhysicsWorld> world = std::make_unique<engine::PhysicsWorld>(*g);
    game::GameScript* gs = nullptr;
    game::GameMenuManager* hud = nullptr;
    engine::VehicleCamera* camera = nullptr;
    engine::SceneObject* start = nullptr;
    engine::SceneObject* canvas = nullptr;

private:
    void build(engine::Scene& s, engine::Vec3 startAt) {
        engine::SceneObject& ground = s.createObject("Ground");
        ground.setLocalPosition({0.0f, -0.5f, 0.0f});
        ground.addComponent<engine::BoxCollider>().size = {400.0f, 1.0f, 400.0f};
        start = &s.createObject("StartPoint");
        start->setLocalPosition(startAt);
        start->setLocalRotation(engine::eulerDegrees(0.0f, 90.0f, 0.0f));

        engine::SceneObject& cam = s.createObject("GameCamera");
        cam.addComponent<engine::Camera>();
        camera = &cam.addComponent<engine::VehicleCamera>();
        cam.setActive(false);

        canvas = &s.createObject("Canvas");
        canvas->addComponent<engine::RectTransform>().stretch();
        canvas->addComponent<engine::Canvas>();
        engine::SceneObject& hudObject = s.createObject("GameMenuManager");
        hud = &hudObject.addComponent<game::GameMenuManager>();
        engine::SceneObject& page = uiObject(*canvas, "UIPage");
        hud->uiPanel = &page;
        hud->speedometer = &uiText(page, "Speedometer");
        hud->kmOrMiPerhour = &uiText(page, "Unit");
        hud->fpsText = &uiText(page, "Fps");
        hud->initialPanel = &uiObject(*canvas, "InitialPanel");
        hud->initialPanel->setActive(false);
        hud->pausedPanel = &uiObject(*canvas, "PausedPanel");
        hud->pausedPanel->setActive(false);
        hud->deathPanel = &uiObject(*canvas, "DeathPanel");
        hud->deathPanel->setActive(false);
        engine::SceneObject& loading = uiObject(*canvas, "LoadingPanel");
        hud->loadingPanel = &loading;
        hud->loadingRescue = &uiObject(loading, "LoadingRescue");

        engine::SceneObject& controller = s.createObject("GameScript");
        gs = &controller.addComponent<game::GameScript>();
        gs->cameraController = camera;
        gs->UIPage = &page;
    }
};

}  // namespace testing_support
