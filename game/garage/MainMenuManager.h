// The garage's hub: the shared references of the garage screens (the layers
// the tuning screen, the world chooser and the showroom cars switch between,
// the menu title, the money and diamond read-outs, the loading cover), the
// car being tuned, the full scales of the showroom stat bars, and the default
// car table (wheelAttributes, the fifteen car records by name).
//
// The garage scene's manager registers itself class-wide when it is created
// and is gone with its scene. Instance() answers it, or, when no garage is
// loaded (the driving scene), a detached manager: no scene object, all scene
// references empty, not alive, carrying only a fresh default car table. It
// is kept until a garage manager registers or the process state is reset, so
// the records it hands out stay valid while a driving scene uses them.
// Whoever writes the garage's texts or shows its objects asks alive() first,
// which never builds a detached manager.
//
// At start the manager hides the customizing layer, fills the read-outs from
// the player profile and puts the game phase back to NotStarted.
//
// When a manager goes, GameManager::carDataHolder is cleared if it pointed at
// one of its records.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "game/vehicle/CarDataHolder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace engine {
class UiText;
}

namespace game {

class VehicleCustomizer;

class MainMenuManager : public engine::Component {
public:
    MainMenuManager();
    ~MainMenuManager() override;

    // The registered garage manager, or the detached one (built on first need).
    static MainMenuManager& Instance();
    // The registered garage manager, or nullptr when no garage is loaded.
    static MainMenuManager* alive();

    engine::Ref<VehicleCustomizer> currentCustomizableVehicle;  // the showroom copy being tuned
    std::string currentCustomizableVehicleName;                 // its car name, the title of a page without one
    engine::Ref<engine::UiText> debugText;                      // the loading cover's progress line
    engine::Ref<engine::SceneObject> failedToBuyPopup;          // shown when a purchase is refused
    engine::Ref<engine::SceneObject> joystickCanvas;            // the garage's main layer (carousel, menus)
    engine::Ref<engine::SceneObject> customizeCarCanvas;        // the tuning screen's layer; hidden at start
    engine::Ref<engine::SceneObject> chooseSceneCanvas;         // the world chooser's layer
    bool blockRaycast = false;                                  // while set, taps on the showroom cars are ignored
    engine::Ref<engine::SceneObject> mainCustomizeMenu;         // not read by code
    engine::Ref<engine::SceneObject> loadingPage;               // the loading cover
    engine::Ref<engine::UiText> menuName;                       // the menu title
    engine::Ref<engine::SceneObject> menuIconHolder;            // parent of the current menu's icon
    engine::Ref<engine::UiText> diamondText;
    engine::Ref<engine::UiText> moneyText;
    engine::Ref<engine::UiText> fpsText;                        // not read by code
    CarDataHolder* currentCustomizableCarDataHolder = nullptr;  // the car being tuned
    engine::Ref<engine::SceneObject> currentCustomizableGarageCarRefference;  // the showroom car last tapped
    float suspensionPercent = 40.0f;  // (%) reach of the suspension balance
    float maxSpeed = 180.0f;          // full scale of the speed bar
    float maxHandling = 110.0f;       // full scale of the handling bar
    float maxOffroad = 120.0f;        // full scale of the off-road bar
    // The default car table by car name; records keep their addresses for the manager's life.
    std::map<std::string, CarDataHolder, std::less<>> wheelAttributes;

    // wheelAttributes[name], or nullptr when the table has no such car.
    CarDataHolder* findCar(std::string_view name);

    void onCreate() override;
    void start() override;
    void onDestroy() override;

    // Drops the detached manager and the registration, as a process end does; for tests.
    static void resetForTests();

private:
    // Clears GameManager::carDataHolder when it points into this manager's table.
    void releaseRecords();
    static std::unique_ptr<MainMenuManager>& detached();
    static inline MainMenuManager* s_registered = nullptr;
};

}  // namespace game
