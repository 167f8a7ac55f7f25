// What the garage scene's builders hand each other: the objects one part of
// the scene makes and another fills or refers to. The showroom, the menu
// shell, the carousel, the camera and the world chooser build the scene and
// call the customizing, settings and quality builders with these parts.
#pragma once

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace game {
class MainMenuManager;
}

namespace content {

struct GarageSceneParts {
    engine::SceneObject* canvas = nullptr;            // the garage's UI canvas
    engine::SceneObject* camera = nullptr;            // the garage camera object
    game::MainMenuManager* menu = nullptr;            // the garage's hub
    engine::SceneObject* customizingLayer = nullptr;  // the tuning screen's layer, made empty, filled by buildCustomizingPages
    engine::SceneObject* settingsPage = nullptr;      // the settings page, made empty and hidden, filled by buildSettingsPages
    engine::SceneObject* qualityPanel = nullptr;      // the quality panel, made empty and hidden, filled by buildQualityPanel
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
