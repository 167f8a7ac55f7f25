// What the garage scene's builders hand each other: the objects one part of
// the scene makes and another fills or refers to. The showroom, the menu
// shell, the carousel, the camera and the world chooser build the scene and
// call the customizing, settings and quality builders with these parts.
//
// The canvas is the 1280 x 720 reference, its children drawn in the order
// made: the garage's main layer, the customizing layer, the world chooser,
// the money and diamond read-outs (top right, 300 x 64, over every layer),
// the pop-up, the loading cover. So whatever the builders below add to the
// customizing layer is drawn under the read-outs and the pop-up.
#pragma once

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace game {
class MainMenuManager;
class PopUpScript;
}  // namespace game

namespace content {

struct GarageSceneParts {
    engine::SceneObject* canvas = nullptr;            // the garage's UI canvas
    // The garage camera object, with its game::CameraController: cameraHolder
    // is the tuning stand's viewing pose, cameraWheelHolder the front-left
    // wheel's, orriginalParent the carousel's rig.
    engine::SceneObject* camera = nullptr;
    game::MainMenuManager* menu = nullptr;            // the garage's hub
    // The tuning screen's layer (the hub's customizeCarCanvas), made empty
    // but for the orbit area "OrbitCameraSlide" as its first child, which
    // fills the screen under whatever is added after it; filled by
    // buildCustomizingPages. The hub hides it at start.
    engine::SceneObject* customizingLayer = nullptr;
    // The settings page, a page of the garage's menu (MenuUI "SettingsPage"),
    // made hidden with a dim full-screen backdrop; filled by
    // buildSettingsPages. Over it lie the title bar (top, 64 high), the
    // read-outs (top right) and the BACK button (bottom left, x 20…220,
    // y 640…700): keep its content to x 240…1040, y 90…630.
    engine::SceneObject* settingsPage = nullptr;
    // The quality panel, the menu's page "QualityPanel", made like the settings page; filled by buildQualityPanel.
    engine::SceneObject* qualityPanel = nullptr;

    // --- added by the garage's builders for the tuning screen ---
    // The purchase pop-up (hidden), drawn over the customizing layer.
    game::PopUpScript* popUp = nullptr;
    // The tuning stand in the middle of the showroom (the stand the car being
    // tuned goes on, facing the tuning view); it has no children.
    engine::SceneObject* carHolder = nullptr;
};

// The tuning screen: its eight sub-menu pages, sliders, upgrade groups,
// unlock buttons, stat bars, record texts, the disk and tyre lists, the
// colour pickers and the failed-purchase message, under parts.customizingLayer.
void buildCustomizingPages(engine::Scene& scene, GarageSceneParts& parts);
// The settings pages (control type, speed units, sound level) under parts.settingsPage.
void buildSettingsPages(engine::Scene& scene, GarageSceneParts& parts);
// The quality panel (render resolution buttons, view, grass and tree distances) under parts.qualityPanel.
void buildQualityPanel(engine::Scene& scene, GarageSceneParts& parts);

}  // namespace content
