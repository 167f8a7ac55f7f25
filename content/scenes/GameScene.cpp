// The driving scene "game": the controller, the camera, the HUD with its
// pages and menus, the on-screen controls, the countdown, the job panels, the
// pop-up, the sound and the world streamer. The parts are built in
// content/scenes/game/; the canvas's children are drawn in the order made
// here, the menus and the loading cover last, and the pause menu over all.
#include "content/scenes/Scenes.h"
#include "content/scenes/game/GameSceneParts.h"
#include "content/ui/UiBuilder.h"
#include "game/core/GameScript.h"
#include "game/hud/GameMenuManager.h"
#include "game/scenes/AdditiveSceneManager.h"
#include "game/services/AdsManager.h"
#include "game/services/NativeController.h"
#include "platform/vehicle/VehicleCamera.h"

namespace content {

void buildGameScene(engine::Scene& scene) {
    using namespace gamescene;
    scene.createObject("NativeController").addComponent<game::NativeController>();
    scene.createObject("AdsManager").addComponent<game::AdsManager>();

    engine::VehicleCamera& camera = buildGameCamera(scene);
    engine::SceneObject& canvas = makeCanvas(scene, "GameCanvas");
    game::GameMenuManager& hud = buildGameHud(scene, canvas);
    buildDrivingControls(scene, *hud.uiPanel, hud);
    buildCountdownPanel(canvas);

    engine::SceneObject& controller = scene.createObject("GameScript");
    auto& gs = controller.addComponent<game::GameScript>();
    gs.chooseScene = game::Enums::Scenes::demo;
    gs.chooseCar = game::Enums::Cars::MustangDefault;
    gs.cameraController = &camera;
    gs.UIPage = hud.uiPanel;
    buildJobPanels(canvas, gs);
    buildPopUpPanel(canvas);
    buildHudMenus(canvas, hud);
    buildGameAudio(scene, canvas);

    scene.createObject("AdditiveSceneManager").addComponent<game::AdditiveSceneManager>();

    // The pause menu goes over everything on the canvas, the loading cover
    // too: a pause asked for during a load or a gate transfer is seen at once.
    hud.pausedPanel->setAsLastSibling();
}

}  // namespace content
