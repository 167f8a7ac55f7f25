// The parts of the garage scene "garage" that its composer (GarageScene.cpp)
// puts together, each built by its own file:
//   Showroom.cpp        the room, the stands and the cars of the default car
//                       table in a ring, with the parts a tap answers on, and
//                       the tuning stand in the middle with its viewing poses
//   ShowroomMeshes.cpp  the room's and the stands' meshes
//   GarageCamera.cpp    the camera rig, the camera with its controller and the orbit pivot
//   Carousel.cpp        the carousel over the ring's viewing and middle points
//   GarageMenus.cpp     the menu shell: the view area, the title bar, the main
//                       page with the carousel's controls, the settings,
//                       quality and more-games pages, the read-outs and the
//                       loading cover
//   MoreGamesPage.cpp   the page of the studio's other titles
//   CarFiguresCard.cpp  the car's figures on the carousel's card
//   WorldChooser.cpp    the world chooser with a card per built world
//   WorldPictures.cpp   the worlds' pictures, drawn from their ground
//   GaragePopUp.cpp     the purchase pop-up
//   RefundNotice.cpp    the card telling of a job paid back at this start
//   GarageAudio.cpp     the services, sound effects and the music
//   GarageWidgets.cpp   buttons, touch controls and the icons drawn by code
//
// Layout: one canvas on the 1280 × 720 reference (see GarageSceneParts.h for
// its layers). The title bar runs along the top; the carousel's controls sit
// at the bottom within thumb reach; the middle of the screen is left to the
// showroom, where taps reach the cars.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/core/Enums.h"
#include "platform/math/Types.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace engine {
class UiText;
}

namespace game {
class CameraController;
class CarView;
class MainMenuManager;
class MenuUI;
class PopUpScript;
}  // namespace game

namespace content::garagescene {

// --- style ---
inline const engine::Color kPanel = engine::Color::rgba8(20, 24, 32, 205);
inline const engine::Color kPanelLight = engine::Color::rgba8(52, 60, 76, 230);
inline const engine::Color kAccent = engine::Color::rgba8(245, 196, 64);
inline const engine::Color kAccentDark = engine::Color::rgba8(150, 112, 24);
inline const engine::Color kText = engine::Color::rgba8(235, 240, 248);
inline const engine::Color kMuted = engine::Color::rgba8(165, 176, 192);
inline const engine::Color kDim = engine::Color::rgba8(8, 10, 16, 190);
inline const engine::Color kCover = engine::Color::rgba8(18, 28, 46);

// --- widgets (GarageWidgets.cpp) ---
// A button with a click action; its label is the child "Label".
engine::SceneObject& makeButton(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                                engine::Vec2 position, engine::Vec2 size, const std::string& label,
                                std::function<void()> onClick, float fontSize = 26.0f,
                                engine::Color color = kPanelLight);
// A control of the touch registry: an object named `name` (its registry
// name) with a picture child that grows while held, and a label.
engine::SceneObject& makeControl(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                                 engine::Vec2 position, engine::Vec2 size, const std::string& label,
                                 float fontSize = 26.0f, engine::Color color = kPanelLight,
                                 game::Enums::Type type = game::Enums::Type::SingleClick);
// White pictures drawn by code: an arrow pointing left or right, a coin, a
// diamond, a gear, a screen, a garage door, a wrench, four tiles (other games).
engine::SpriteRef arrowSprite(bool right);
engine::SpriteRef coinSprite();
engine::SpriteRef diamondSprite();
engine::SpriteRef gearSprite();
engine::SpriteRef screenSprite();
engine::SpriteRef garageSprite();
engine::SpriteRef wrenchSprite();
engine::SpriteRef gamesSprite();
// The menu pages' icon templates ("GarageIcons/<name>"), registered once.
inline constexpr const char* kGarageIcon = "GarageIcons/Garage";
inline constexpr const char* kSettingsIcon = "GarageIcons/Settings";
inline constexpr const char* kQualityIcon = "GarageIcons/Quality";
inline constexpr const char* kMoreGamesIcon = "GarageIcons/MoreGames";
void registerMenuIcons();

// --- the showroom (Showroom.cpp) ---
struct Showroom {
    std::vector<engine::SceneObject*> cars;           // car i's model root, named after the car
    std::vector<engine::SceneObject*> vehiclePoints;  // the rig's pose for viewing car i
    std::vector<engine::SceneObject*> middlePoints;   // the rig's pose between car i and car i + 1
    engine::SceneObject* tuningStand = nullptr;       // where the car being tuned stands
    engine::SceneObject* tuningView = nullptr;        // the camera's pose for it
    engine::SceneObject* wheelView = nullptr;         // the camera's pose for its front-left wheel
    engine::SceneObject* opening = nullptr;           // the rig's pose as the garage opens
};
Showroom buildShowroom(engine::Scene& scene);
// The cars of the ring, in carousel order: the default car table's cars that have a showroom model.
std::vector<std::string> showroomCars();

// --- meshes (ShowroomMeshes.cpp) ---
engine::MeshRef roomFloorMesh(float radius);
engine::MeshRef roomWallMesh(float radius, float height);
engine::MeshRef roomCeilingMesh(float radius, float height);
engine::MeshRef standMesh(float radius, float height);
engine::MeshRef podiumMesh(float radius, float height);
engine::MeshRef tuneSignMesh();

// --- the camera (GarageCamera.cpp) ---
struct GarageCamera {
    engine::SceneObject* rig = nullptr;     // what the carousel moves
    engine::SceneObject* camera = nullptr;  // the main camera, at home under the rig
    engine::SceneObject* pivot = nullptr;   // the orbit pivot of the car in view
    game::CameraController* controller = nullptr;
    float orbitLimit = 180.0f;  // (degrees) either way round the car in view, clear of its neighbours
};
GarageCamera buildGarageCamera(engine::Scene& scene, const Showroom& showroom);

// --- the carousel (Carousel.cpp) ---
void buildCarousel(engine::Scene& scene, const Showroom& showroom, const GarageCamera& camera);

// --- the menus (GarageMenus.cpp) ---
struct GarageMenus {
    engine::SceneObject* mainLayer = nullptr;  // the hub's joystickCanvas
    engine::SceneObject* settingsPage = nullptr;
    engine::SceneObject* qualityPanel = nullptr;
    engine::SceneObject* moreGamesPage = nullptr;
    game::MenuUI* menu = nullptr;
    game::CarView* view = nullptr;
};
// The main layer with the view area, the title bar and the pages; the view area orbits with the camera's pivot.
GarageMenus buildGarageMenus(engine::SceneObject& canvas, game::MainMenuManager& hub, const GarageCamera& camera);
// The "MORE GAMES" page (MoreGamesPage.cpp): a button per promoted title, each opening its store page.
void buildMoreGamesPage(engine::SceneObject& page);
// The car's four figures on the carousel's card (CarFiguresCard.cpp), filled from the record of the car in view.
void buildCarFigures(engine::SceneObject& mainPage);
// The money and diamond read-outs over every layer.
void buildWallet(engine::SceneObject& canvas, game::MainMenuManager& hub);
// The loading cover (the menu's page "LoadingPage"), drawn over everything.
void buildLoadingPage(engine::SceneObject& canvas, game::MainMenuManager& hub, game::MenuUI& menu);
// The taps on the showroom cars, through the view area.
void buildShowroomTaps(engine::Scene& scene, game::CarView& view);

// --- the world chooser (WorldChooser.cpp, WorldPictures.cpp) ---
void buildWorldChooser(engine::SceneObject& canvas, game::MainMenuManager& hub);
// A top-down picture of the world's ground (sea, beaches, grass, sand, rock,
// water, roads and yards, shaded by its relief), made once per process, the
// first time it is asked for.
engine::SpriteRef worldPicture(const std::string& world);
// The same picture drawn anew each call (what one picture costs); null for a world not built.
engine::SpriteRef drawWorldPicture(const std::string& world);

// --- the pop-up (GaragePopUp.cpp) ---
game::PopUpScript& buildGaragePopUp(engine::SceneObject& canvas);
// The card telling of a job paid back at this start (RefundNotice.cpp), over the pop-up.
void buildRefundNotice(engine::SceneObject& canvas);

// --- sound and services (GarageAudio.cpp) ---
void buildGarageServices(engine::Scene& scene);

}  // namespace content::garagescene
