// The parts of the driving scene "game", each built by its own file:
//   GameCamera.cpp      the driving camera (with the vehicle package's camera part)
//   Waypointer.cpp      the arrow to the goal, in front of the camera
//   GameHud.cpp         the HUD controller and its pages: loading, initial, driving
//                       read-outs, pause (with the settings entry), death
//   SettingsPanel.cpp   the pause menu's settings panel
//   DrivingControls.cpp the on-screen controls of every control type, the walker,
//                       the steering step and the keyboard
//   CountdownPanel.cpp  the "READY?" countdown
//   JobPanels.cpp       the job-position panel and the take-a-job page
//   RefreshNotice.cpp   the line that says what a press of FIX did
//   PopUpPanel.cpp      the purchase pop-up
//   GameAudio.cpp       sound effects, music, the ambient sound, the debug text
//   GameIcons.cpp       the item, hint, currency and minimap icons, drawn by code
//   Minimap.cpp         the minimap under the assists at the top right
//
// Layout: one canvas on the 1280 × 720 reference. Controls sit at the screen's
// edges and corners, anchored there, so that thumbs reach them on a landscape
// phone and nothing overlaps from 4:3 to 21:9; each pressable control's object
// name is its touch registry name.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/core/Enums.h"
#include "platform/math/Types.h"
#include "platform/render/Texture.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace engine {
class UiText;
class VehicleCamera;
}  // namespace engine

namespace game {
class GameMenuManager;
class GameScript;
}  // namespace game

namespace content::gamescene {

// --- style ---
inline const engine::Color kPadColor = engine::Color::rgba8(24, 30, 40, 170);
inline const engine::Color kPadLight = engine::Color::rgba8(60, 72, 92, 190);
inline const engine::Color kAccent = engine::Color::rgba8(245, 196, 64);
inline const engine::Color kTextColor = engine::Color::rgba8(235, 240, 248);
inline const engine::Color kDim = engine::Color::rgba8(8, 10, 16, 200);

// A pressable control (the touch registry's kind): an object named `name`
// with a picture child that grows by sizeChange while held, and a label.
engine::SceneObject& makeControl(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                                 engine::Vec2 position, engine::Vec2 size, const std::string& label,
                                 float fontSize = 22.0f, engine::Color color = kPadColor,
                                 game::Enums::Type type = game::Enums::Type::SingleClick, float sizeChange = 1.08f);
// A button with a click action (menus).
engine::SceneObject& makeButton(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                                engine::Vec2 position, engine::Vec2 size, const std::string& label,
                                std::function<void()> onClick, float fontSize = 26.0f,
                                engine::Color color = kPadLight);

// --- icons (GameIcons.cpp) ---
// One per ItemType: Wood, Barrel1, Barrel2, Box1, Box2.
std::vector<engine::SpriteRef> itemIcons();
// By Enums::Bonuses: Drift, Jump.
std::vector<engine::SpriteRef> hintIcons();
// By Enums::Currency: Money, Diamond.
std::vector<engine::SpriteRef> currencyIcons();
// The minimap's icons and its rim.
struct MinimapIcons {
    engine::SpriteRef depot, repairPoint, gate, goal, car, rim;
};
MinimapIcons minimapIcons();
// White round shapes for the controls: a steering wheel, a ring, a disc.
engine::SpriteRef wheelSprite();
engine::SpriteRef ringSprite();
engine::SpriteRef discSprite();

// --- parts ---
engine::VehicleCamera& buildGameCamera(engine::Scene& scene);
// The arrow in front of the camera; its distance label on the driving page (uiPanel).
void buildWaypointer(engine::VehicleCamera& camera, engine::SceneObject& page);
// The HUD controller with the driving page (uiPanel) and the initial panel,
// drawn under everything else; returns the controller.
game::GameMenuManager& buildGameHud(engine::Scene& scene, engine::SceneObject& canvas);
// The HUD's menus drawn over the rest: pause (with the settings entry), death, loading.
void buildHudMenus(engine::SceneObject& canvas, game::GameMenuManager& hud);
// The settings panel "SettingsPanel" (hidden) in the pause panel, in place of
// the pause card while open; also the scene's frame-rate sampling.
engine::SceneObject& buildSettingsPanel(engine::SceneObject& pausedPanel, engine::SceneObject& pausePage);
// The controls go on the driving page (uiPanel); the walker into the scene.
void buildDrivingControls(engine::Scene& scene, engine::SceneObject& uiPanel, game::GameMenuManager& hud);
// On the driving page (uiPanel).
void buildMinimap(engine::SceneObject& page);
void buildCountdownPanel(engine::SceneObject& canvas);
void buildJobPanels(engine::SceneObject& canvas, game::GameScript& controller);
// On the driving page (uiPanel).
void buildRefreshNotice(engine::SceneObject& page, game::GameScript& controller);
void buildPopUpPanel(engine::SceneObject& canvas);
void buildGameAudio(engine::Scene& scene, engine::SceneObject& canvas);

}  // namespace content::gamescene
