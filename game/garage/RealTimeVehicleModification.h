// The garage's tuning screen. A tap on a car's TUNE sign ("Customize" in the
// touch registry, carrying the tapped part's name) puts a customizable copy
// of that car on the tuning stand, opens the customizing layer and loads
// every control from the car's stored tuning. From then on each change shows
// on the stand at once: wheel size, wheel width, body height and the
// suspension balance change the copy's geometry and dampers while a slider
// moves; the other technical sliders are only stored for the driving scene.
// Four upgrades (engine power, turbo, brakes, transmission) are bought a
// tenth of a bar at a time, and the engine- and brake-balance sliders stay
// locked until bought once; every purchase goes through the pop-up and is
// charged by this screen only after the player confirms. Disks and tyres
// picked in the chooser arrive through setDiskDelegate / setTyreDelegate.
//
// The component sits on an object that stays shown, so that it can see the
// "Customize" touch while the customizing layer is hidden. Each frame, in
// order: the "Customize" touch, the sub-menu touches ("Wheels", "Paint",
// "CarAndGlass", "TyreAndDisk", "Technical", "Suspension", "Systems", each
// pushing its page on the page stack), "Back" (pops a page, or on the root
// page closes the screen and takes the copy off the stand), then the Escape
// key (camera home and the garage's main layer back; the copy, the page stack
// and the BACK control stay).
//
// Slider handlers run whenever a slider's value changes, whether the player
// dragged it or a car was opened. A stored value outside a slider's range is
// shown clamped and left in the store as it was. An upgrade bar shows what the
// car owns (CarDataHolder::upgradeLevel), so a bar damaged or edited below it
// never sells an owned tenth again, and a full one charges nothing.
//
// One purchase request is pending at a time: while the pop-up is up, further
// requests are ignored, so a buy button pressed twice charges once.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Enums.h"
#include "platform/math/Types.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace engine {
class UiButton;
class UiImage;
class UiSlider;
class UiText;
class VehicleController;
}  // namespace engine

namespace game {

class CarDataHolder;
class Disks;
class PopUpScript;
class Tyres;
class VehicleCustomizer;

class RealTimeVehicleModification : public engine::Component {
public:
    static constexpr int kWheelCount = 4;
    static constexpr int kPageCount = 8;  // menus: the root page and the seven sub-menu pages

    // Touch names of the sub-menu pages, in the order they are read; name i opens menus[i + 1].
    static constexpr std::array<const char*, 7> kSubmenuTouches{"Wheels",    "Paint",      "CarAndGlass", "TyreAndDisk",
                                                                "Technical", "Suspension", "Systems"};
    static constexpr const char* kCustomizeTouch = "Customize";
    static constexpr const char* kBackTouch = "Back";

    // Prices of one purchase (the currency with each).
    static constexpr std::int32_t kEnginePowerPrice = 1230;     // money
    static constexpr std::int32_t kTurboPrice = 10;             // diamonds
    static constexpr std::int32_t kBrakesPrice = 1475;          // money
    static constexpr std::int32_t kTransmissionPrice = 2;       // diamonds
    static constexpr std::int32_t kEngineBalancePrice = 15000;  // money, unlocks the slider
    static constexpr std::int32_t kBrakeBalancePrice = 25000;   // money, unlocks the slider
    static constexpr float kUpgradeStep = 0.1f;                 // [0, 1] of a bar per purchase
    static constexpr float kSuspensionLift = 0.4f;              // (m) of realTimeSuspensionChange

    // Class-wide: the disk and tyre chooser raises these with the record picked.
    static inline engine::Event<const Disks&> setDiskDelegate;
    static inline engine::Event<const Tyres&> setTyreDelegate;

    // --- the showroom copy's parts (taken from its customizer when a car is opened) ---
    std::array<engine::Ref<engine::SceneObject>, kWheelCount> wheelParents;
    std::array<engine::Ref<engine::WheelCollider>, kWheelCount> wheelColliders;
    std::array<engine::Quat, kWheelCount> wheelRotationArray{};
    std::array<float, kWheelCount> copyOfWheelCollidersDamperValue{};  // (N s/m) factory damper per wheel

    // --- scene ---
    engine::Ref<engine::SceneObject> carHolder;           // the tuning stand; the copy becomes its only child
    engine::Ref<engine::SceneObject> backButton;          // the BACK control, shown while customizing
    engine::Ref<engine::SceneObject> topGarage;           // the upper bar, shown while customizing
    std::vector<engine::Ref<engine::SceneObject>> menus;  // at least kPageCount; 0 is the root page
    engine::Ref<engine::UiImage> speedImage;
    engine::Ref<engine::UiImage> handlingImage;
    engine::Ref<engine::UiImage> offroadImage;
    engine::Ref<engine::UiText> bestDrift;
    engine::Ref<engine::UiText> bestJump;
    engine::Ref<engine::UiText> maxSpeed;
    engine::Ref<engine::UiSlider> wheelSizeSlider;
    engine::Ref<engine::UiSlider> bodyHeightSlider;
    engine::Ref<engine::UiSlider> wheelThicknesSlider;
    engine::Ref<engine::UiSlider> suspensionBalance;
    engine::Ref<engine::UiSlider> suspension;
    engine::Ref<engine::UiSlider> antiRollSlider;
    engine::Ref<engine::UiSlider> tcSlider;
    engine::Ref<engine::UiSlider> brakeAssistSlider;
    engine::Ref<engine::UiSlider> steeringAssistSlider;
    engine::Ref<engine::UiSlider> engineBalanceSlider;
    engine::Ref<engine::UiSlider> brakeBalanceSlider;
    engine::Ref<engine::UiButton> engineBalanceEnableButton;
    engine::Ref<engine::UiButton> brakeBalanceEnableButton;
    engine::Ref<PopUpScript> popUp;
    // One group per upgrade, read by child position at start: its icon image
    // at child 0, its bar image at child 0 of child 1, its buy button at child 3.
    engine::Ref<engine::SceneObject> enginePowerGameObject;
    engine::Ref<engine::SceneObject> turboGameObject;
    engine::Ref<engine::SceneObject> brakesGameObject;
    engine::Ref<engine::SceneObject> transmissionGameObject;

    // --- filled at start from the upgrade groups ---
    engine::SpriteRef enginePowerIconSprite;
    engine::SpriteRef turboIconSprite;
    engine::SpriteRef brakesIconSprite;
    engine::SpriteRef transmissionIconSprite;
    engine::Ref<engine::UiButton> enginePowerButton;
    engine::Ref<engine::UiButton> turboButton;
    engine::Ref<engine::UiButton> brakesButton;
    engine::Ref<engine::UiButton> transmissionButton;
    engine::Ref<engine::UiImage> enginePowerBarImage;
    engine::Ref<engine::UiImage> turboBarImage;
    engine::Ref<engine::UiImage> brakesBarImage;
    engine::Ref<engine::UiImage> transmissionBarImage;

    // --- running state ---
    engine::Ref<engine::SceneObject> car;                      // the copy on the stand
    engine::Ref<engine::VehicleController> vehicleController;  // its vehicle physics, when it has one
    std::vector<engine::Ref<engine::SceneObject>> chain;       // the page stack, the shown page last
    engine::Ref<engine::SceneObject> last;                     // the page shown now

    // Hides the shown page, shows `page` and pushes it on the stack.
    void setActiveSubmenu(engine::SceneObject* page);
    // Puts a copy of "Vehicles/" + carName on the stand and loads the controls
    // from its record. False (and nothing changed) when there is no such template.
    bool instantiateCar(const std::string& carName);
    // Fit a disk or tyre to the copy; an unbought one is shown but not stored.
    void setDisks(const Disks& info);
    void setTyres(const Tyres& info);
    // Lifts the copy's rigid body by kSuspensionLift along the world's up axis.
    void realTimeSuspensionChange();
    // The top-speed record (the speedometer's best km/h figure) in the speedometer's present units, with them.
    static std::string topSpeedText(std::int32_t recordKmh);

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    CarDataHolder* record() const;
    VehicleCustomizer* customizer() const;

    void InitTechnicalPage();
    void loadControls();
    // Shows a stored value on a slider; the handler runs only for a value inside its range.
    static void showStored(engine::UiSlider* slider, float stored);

    // Slider handlers.
    void wheelThickness();
    void carBodyHeight();
    void wheelParentSizeSliderValueChanger();
    void realTimeSuspensionBalanceChange();
    void carTechnicalAttributes(float value, Enums::Sliders technical);

    // Purchases.
    void carPowerAttributes(engine::UiButton* thisButton, engine::UiImage* image, const engine::SpriteRef& icon,
                            Enums::Sliders technical, Enums::Currency currencyType, std::int32_t amount);
    void sliderBalanceAction(engine::UiButton* thisButton, engine::UiSlider* slider, Enums::Sliders balanceSliderEnums,
                             Enums::Currency currencyType, std::int32_t amount);
    // Opens the pop-up for a purchase; false when a request is already pending.
    bool CallPopUp(const engine::SpriteRef& icon, Enums::Sliders technical, Enums::Currency currencyType,
                   std::int32_t amount, std::function<void()> callback);
    static bool charge(Enums::Currency currencyType, std::int32_t amount);
    static void showFailedToBuy();

    // Frame steps.
    void readCustomizeTouch();
    void readSubmenuTouches();
    bool readBackTouch();  // true when it closed the screen
    void readEscapeKey();
    void closeCustomizing();

    // The fitted disks and tyres of a wheel parent (children named "Disk…" and "Tyre…").
    static std::vector<engine::SceneObject*> fittedParts(const engine::SceneObject& wheelParent);
    static void removeParts(engine::SceneObject& wheelParent, std::string_view prefix);

    bool m_initialized = false;
    int m_diskSubscription = 0;
    int m_tyreSubscription = 0;
};

}  // namespace game
