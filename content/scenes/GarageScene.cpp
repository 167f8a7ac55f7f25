// The garage "garage": the showroom with the carousel of cars, the camera,
// the menu shell, the world chooser, the loading cover and the tuning,
// settings and quality screens. The parts are built in content/scenes/garage/
// (see GarageBuild.h and GarageSceneParts.h).
//
// The hub is made first, so that it is registered before any other part of
// the scene comes alive (the showroom cars read their records through it).
// The canvas's children are drawn in the order made: the main layer, the
// customizing layer, the world chooser, the title bar, the pop-up, the card
// of a refunded job and the loading cover last, on top.
#include "content/scenes/Scenes.h"
#include "content/scenes/garage/GarageBuild.h"
#include "content/scenes/garage/GarageSceneParts.h"
#include "content/ui/UiBuilder.h"
#include "game/driving/ClickableItem.h"
#include "game/garage/CameraController.h"
#include "game/garage/MainMenuManager.h"
#include "platform/ui/Graphics.h"

namespace content {

void buildGarageScene(engine::Scene& scene) {
    using namespace garagescene;
    auto& hub = scene.createObject("MainMenuManager").addComponent<game::MainMenuManager>();
    registerMenuIcons();
    buildGarageServices(scene);

    const Showroom showroom = buildShowroom(scene);
    const GarageCamera camera = buildGarageCamera(scene, showroom);

    engine::SceneObject& canvas = makeCanvas(scene, "GarageCanvas");
    const GarageMenus menus = buildGarageMenus(canvas, hub, camera);

    // The tuning screen's layer, under the title bar and the pop-up; its
    // first child is the orbit area, a finger held on it turns the camera
    // round the car being tuned.
    engine::SceneObject& customizing = makeFill(canvas, "CustomizingLayer");
    hub.customizeCarCanvas = &customizing;
    const engine::Color clear{0, 0, 0, 0};
    engine::SceneObject& orbit = makeFill(customizing, game::CameraController::kOrbitArea, &clear);
    orbit.addComponent<game::ClickableItem>().type = game::Enums::Type::Holdable;

    buildWorldChooser(canvas, hub);
    buildWallet(canvas, hub);
    game::PopUpScript& popUp = buildGaragePopUp(canvas);
    buildRefundNotice(canvas);
    buildLoadingPage(canvas, hub, *menus.menu);

    buildCarousel(scene, showroom, camera);
    buildShowroomTaps(scene, *menus.view);

    GarageSceneParts parts;
    parts.canvas = &canvas;
    parts.camera = camera.camera;
    parts.menu = &hub;
    parts.customizingLayer = &customizing;
    parts.settingsPage = menus.settingsPage;
    parts.qualityPanel = menus.qualityPanel;
    parts.popUp = &popUp;
    parts.carHolder = showroom.tuningStand;
    buildCustomizingPages(scene, parts);
    buildSettingsPages(scene, parts);
    buildQualityPanel(scene, parts);
}

}  // namespace content
