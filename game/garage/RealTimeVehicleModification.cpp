/*
 * Runs the garage's tuning screen. update() polls the touch registry and the Escape key; a
 * customise touch makes instantiateCar() put a copy of the car on the stand, enter it in the hub
 * and fill the controls from its CarDataHolder. After that the slider handlers, the disk and tyre
 * delegates and confirmed purchases write to that record, and those with a visible effect update
 * the copy. They look up the record and the customizer at the time of the call, so both may change
 * between calls. Open pages form a stack in chain, whose top is also kept in last.
 */
#include "game/garage/RealTimeVehicleModification.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "game/core/EnumText.h"
#include "game/core/GameSettings.h"
#include "game/core/PlayerModel.h"
#include "game/driving/InputManager.h"
#include "game/garage/CameraController.h"
#include "game/garage/MainMenuManager.h"
#include "game/hud/PopUpScript.h"
#include "game/services/SoundEffects.h"
#include "game/vehicle/CarDataHolder.h"
#include "game/vehicle/VehicleCustomizer.h"
#include "game/vehicle/Wheels.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Templates.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"
#include "platform/vehicle/VehicleController.h"

namespace game {

namespace {

constexpr std::string_view kCustomize = "Customize";
constexpr float kPartOffsetPerWidth = 1.0f / 18.0f;  // sideways offset of disk and tyre per unit of width

void clickSound() { SoundEffects::play(&SoundEffects::buttonClick2); }

void show(const engine::Ref<engine::SceneObject>& o, bool shown) {
    if (engine::SceneObject* p = o.get()) p->setActive(shown);
}

// substr stops at the end of the text, so a text shorter than the prefix simply compares unequal.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string withoutCustomize(std::string name) {
    for (size_t at = name.find(kCustomize); at != std::string::npos; at = name.find(kCustomize, at))
        name.erase(at, kCustomize.size());
    return name;
}

// The sideways offset of wheel i's disk and tyre: outwards on the first pair, mirrored on the second.
engine::Vec3 partOffset(int wheel, float width) {
    // A width of 0.9 gives 0.9 / 18 = 0.05, so wheels 0 and 1 get +0.05 and wheels 2 and 3 get
    // -0.05.
    const float d = width * kPartOffsetPerWidth;
    return {wheel >= 2 ? -d : d, 0.0f, 0.0f};
}

}  // namespace

// --- helpers ---

CarDataHolder* RealTimeVehicleModification::record() const {
    // Null without a live hub, and also for a car that findCar() did not know. Callers must test
    // it: such a car can still be shown, but nothing about it is stored.
    MainMenuManager* hub = MainMenuManager::alive();
    return hub ? hub->currentCustomizableCarDataHolder : nullptr;
}

VehicleCustomizer* RealTimeVehicleModification::customizer() const {
    // Also null when the opened car has no VehicleCustomizer, since instantiateCar() stores
    // whatever getComponent() answered.
    MainMenuManager* hub = MainMenuManager::alive();
    return hub ? hub->currentCustomizableVehicle.get() : nullptr;
}

std::vector<engine::SceneObject*> RealTimeVehicleModification::fittedParts(const engine::SceneObject& wheelParent) {
    // By name rather than by position: a part replaced this frame stays a
    // child until the frame ends, so positions shift while it lingers.
    std::vector<engine::SceneObject*> parts;
    for (engine::SceneObject* c : wheelParent.children())
        if (startsWith(c->name(), "Disk") || startsWith(c->name(), "Tyre")) parts.push_back(c);
    return parts;
}

void RealTimeVehicleModification::removeParts(engine::SceneObject& wheelParent, std::string_view prefix) {
    // Matches every child with the prefix, so it has to run before the replacement part is created
    // under the same parent.
    for (engine::SceneObject* c : wheelParent.children())
        if (startsWith(c->name(), prefix)) engine::Engine::current().destroy(c);
}

// --- lifecycle ---

void RealTimeVehicleModification::start() {
    // A second run would subscribe every handler again, and each slider move or click would then
    // be handled twice.
    if (m_initialized) return;
    m_initialized = true;
    // Makes the first menu the bottom entry of chain, which readBackTouch() relies on as the root
    // page.
    if (!menus.empty()) setActiveSubmenu(menus[0].get());
    show(topGarage, false);
    // Must come before the upgrade buttons are bound below: it finds those buttons, and a button
    // still empty at that point gets no click handler.
    InitTechnicalPage();

    using S = Enums::Sliders;
    auto bind = [](const engine::Ref<engine::UiSlider>& slider, std::function<void(float)> handler) {
        if (engine::UiSlider* s = slider.get()) s->onValueChanged.subscribe(std::move(handler));
    };
    bind(wheelThicknesSlider, [this](float) { wheelThickness(); });
    bind(bodyHeightSlider, [this](float) { carBodyHeight(); });
    bind(wheelSizeSlider, [this](float) { wheelParentSizeSliderValueChanger(); });
    // The value is stored first because realTimeSuspensionBalanceChange() reads the balance back
    // from the record rather than taking it as an argument.
    bind(suspensionBalance, [this](float v) {
        carTechnicalAttributes(v, S::SuspensionBalance);
        realTimeSuspensionBalanceChange();
    });
    // These sliders only write their value to the record; their handlers change nothing on the
    // displayed copy.
    const std::pair<engine::Ref<engine::UiSlider>*, S> stored[] = {
        {&suspension, S::Suspension},
        {&antiRollSlider, S::AntiRoll},
        {&tcSlider, S::TC},
        {&brakeAssistSlider, S::BrakeAssist},
        {&steeringAssistSlider, S::SteeringAssist},
        {&engineBalanceSlider, S::EngineBalance},
        {&brakeBalanceSlider, S::BrakeBalance},
    };
    for (const auto& [slider, technical] : stored) {
        // Before C++20 a lambda cannot capture a structured binding, so the parameter goes through
        // an ordinary variable.
        const S t = technical;
        bind(*slider, [this, t](float v) { carTechnicalAttributes(v, t); });
    }

    using C = Enums::Currency;
    if (engine::UiButton* b = engineBalanceEnableButton.get()) {
        // The click only asks. Money is taken in the inner callback, which the pop-up holds until
        // the player confirms.
        b->onClick.subscribe([this] {
            CallPopUp(nullptr, S::EngineBalance, C::Money, kEngineBalancePrice, [this] {
                sliderBalanceAction(engineBalanceEnableButton.get(), engineBalanceSlider.get(), S::EngineBalance,
                                    C::Money, kEngineBalancePrice);
                clickSound();
            });
            clickSound();
        });
    }
    if (engine::UiButton* b = brakeBalanceEnableButton.get()) {
        b->onClick.subscribe([this] {
            CallPopUp(nullptr, S::BrakeBalance, C::Money, kBrakeBalancePrice, [this] {
                sliderBalanceAction(brakeBalanceEnableButton.get(), brakeBalanceSlider.get(), S::BrakeBalance, C::Money,
                                    kBrakeBalancePrice);
                clickSound();
            });
            clickSound();
        });
    }
    struct Upgrade {
        engine::Ref<engine::UiButton>* button;
        engine::Ref<engine::UiImage>* bar;
        engine::SpriteRef* icon;
        S technical;
        C currency;
        std::int32_t price;
    };
    const Upgrade upgrades[] = {
        {&enginePowerButton, &enginePowerBarImage, &enginePowerIconSprite, S::EnginePower, C::Money, kEnginePowerPrice},
        {&turboButton, &turboBarImage, &turboIconSprite, S::Turbo, C::Diamond, kTurboPrice},
        {&brakesButton, &brakesBarImage, &brakesIconSprite, S::Brakes, C::Money, kBrakesPrice},
        {&transmissionButton, &transmissionBarImage, &transmissionIconSprite, S::Transmission, C::Diamond,
         kTransmissionPrice},
    };
    for (const Upgrade& u : upgrades) {
        engine::UiButton* b = u.button->get();
        if (!b) continue;
        // The row is copied into the handler because the table is gone once start() returns. Its
        // pointers lead to members of this component, so the button, bar and icon are read afresh
        // at each click.
        b->onClick.subscribe([this, u] {
            carPowerAttributes(u.button->get(), u.bar->get(), *u.icon, u.technical, u.currency, u.price);
            clickSound();
        });
    }
}

void RealTimeVehicleModification::onEnable() {
    // The returned ids are kept so that onDisable() can remove exactly these two handlers. Without
    // that pairing, enabling the screen again would apply each chosen disk or tyre twice.
    m_diskSubscription = setDiskDelegate.subscribe([this](const Disks& d) { setDisks(d); });
    m_tyreSubscription = setTyreDelegate.subscribe([this](const Tyres& t) { setTyres(t); });
}

void RealTimeVehicleModification::onDisable() {
    setDiskDelegate.unsubscribe(m_diskSubscription);
    setTyreDelegate.unsubscribe(m_tyreSubscription);
    m_diskSubscription = m_tyreSubscription = 0;
}

void RealTimeVehicleModification::InitTechnicalPage() {
    struct Group {
        engine::Ref<engine::SceneObject>* group;
        engine::SpriteRef* icon;
        engine::Ref<engine::UiButton>* button;
        engine::Ref<engine::UiImage>* bar;
    };
    const Group groups[] = {
        {&enginePowerGameObject, &enginePowerIconSprite, &enginePowerButton, &enginePowerBarImage},
        {&turboGameObject, &turboIconSprite, &turboButton, &turboBarImage},
        {&brakesGameObject, &brakesIconSprite, &brakesButton, &brakesBarImage},
        {&transmissionGameObject, &transmissionIconSprite, &transmissionButton, &transmissionBarImage},
    };
    // The parts are found by position: child 0 holds the icon, child 0 of child 1 is the bar, and
    // child 3 is the button. Reordering a group's children in the scene breaks this lookup. A
    // missing child leaves the matching member as it was.
    for (const Group& g : groups) {
        engine::SceneObject* group = g.group->get();
        if (!group) continue;
        if (engine::SceneObject* c = group->child(0)) {
            if (auto* image = c->getComponent<engine::UiImage>()) *g.icon = image->sprite;
        }
        if (engine::SceneObject* c = group->child(3)) *g.button = c->getComponent<engine::UiButton>();
        if (engine::SceneObject* frame = group->child(1)) {
            if (engine::SceneObject* c = frame->child(0)) *g.bar = c->getComponent<engine::UiImage>();
        }
    }
}

// --- each frame ---

void RealTimeVehicleModification::update() {
    readCustomizeTouch();
    readSubmenuTouches();
    // Once the back touch has closed the screen, Escape is not read in the same frame, so the
    // camera is not sent home twice.
    if (readBackTouch()) return;
    readEscapeKey();
}

void RealTimeVehicleModification::readCustomizeTouch() {
    InputManager::ClickInfoRef info = InputManager::getSingleTouchData(kCustomizeTouch);
    if (!info || info->gameObjectName.empty()) return;
    const std::string& objectName = info->gameObjectName;
    // Checked before the camera or any canvas is touched, so an unknown car leaves the garage as
    // it is. The name still has its suffix here, so a tap on "RedCustomize" needs the template
    // "Vehicles/RedCustomize".
    if (!engine::Templates::has("Vehicles/" + objectName)) {
        engine::Log::warningf("RealTimeVehicleModification: no car template \"Vehicles/{}\" to tune", objectName);
        return;
    }
    CameraController* camera = CameraController::Instance();
    if (camera) camera->callChangeCameraPositionCorutine(camera->cameraHolder.get());
    if (!instantiateCar(objectName)) return;
    // The canvases change over only once a copy exists; otherwise the player would face tuning
    // controls with no car behind them.
    show(topGarage, true);
    if (MainMenuManager* hub = MainMenuManager::alive()) {
        show(hub->joystickCanvas, false);
        show(hub->customizeCarCanvas, true);
    }
    show(backButton, true);
}

void RealTimeVehicleModification::readSubmenuTouches() {
    for (size_t i = 0; i < kSubmenuTouches.size(); ++i) {
        if (!InputManager::getSingleTouchBool(kSubmenuTouches[i])) continue;
        clickSound();
        // menus[0] is the root page, so touch 0 opens menus[1], touch 1 opens menus[2] and so on.
        // A touch with no page at its place only clicks.
        if (i + 1 < menus.size()) setActiveSubmenu(menus[i + 1].get());
    }
}

bool RealTimeVehicleModification::readBackTouch() {
    if (!InputManager::getSingleTouchBool(kBackTouch)) return false;
    clickSound();
    // Back on the root page leaves tuning altogether; on any other page it goes up one level.
    engine::SceneObject* root = menus.empty() ? nullptr : menus[0].get();
    if (root && root->activeSelf()) {
        closeCustomizing();
        return true;
    }
    // The root page is never popped: it is the bottom of the stack.
    if (chain.size() <= 1) return false;
    // With root, A and B in chain, back hides B, removes it and shows A, leaving root and A. last
    // has to follow the new top, because setActiveSubmenu() hides whatever last names.
    show(chain.back(), false);
    chain.pop_back();
    last = chain.back();
    show(last, true);
    return false;
}

void RealTimeVehicleModification::closeCustomizing() {
    show(backButton, false);
    CameraController* camera = CameraController::Instance();
    if (camera) camera->changeCameraToDefaultPosition();
    MainMenuManager* hub = MainMenuManager::alive();
    if (hub) {
        // This is the showroom car that was tapped, not the copy on the stand, which is destroyed
        // further down.
        if (engine::SceneObject* garageCar = hub->currentCustomizableGarageCarRefference.get()) {
            if (auto* c = garageCar->getComponent<VehicleCustomizer>()) c->initialize();
        }
    }
    // The camera's target is the tuned copy, so it is let go before that copy is destroyed.
    if (camera) camera->target = nullptr;
    if (hub) {
        show(hub->joystickCanvas, true);
        show(hub->customizeCarCanvas, false);
        if (engine::UiText* title = hub->menuName.get()) title->setText("GARAGE");  // as the title bar reads at first
    }
    if (engine::SceneObject* c = car.get()) engine::Engine::current().destroy(c);
    show(topGarage, false);
}

void RealTimeVehicleModification::readEscapeKey() {
    if (!engine::Input::getKeyDown(engine::Key::Escape)) return;
    clickSound();
    if (CameraController* camera = CameraController::Instance()) camera->changeCameraToDefaultPosition();
    if (MainMenuManager* hub = MainMenuManager::alive()) {
        show(hub->joystickCanvas, true);
        show(hub->customizeCarCanvas, false);
    }
}

// --- pages ---

void RealTimeVehicleModification::setActiveSubmenu(engine::SceneObject* page) {
    if (!page) return;
    // Hiding comes before showing, so opening the page that is already on top leaves it visible.
    show(last, false);
    last = page;
    page->setActive(true);
    chain.emplace_back(page);
}

// --- opening a car ---

bool RealTimeVehicleModification::instantiateCar(const std::string& carName) {
    engine::Engine& engine = engine::Engine::current();
    const std::string path = "Vehicles/" + carName;
    engine::Scene* scene = object().scene();
    engine::SceneObject* copy = scene ? engine.instantiate(path, *scene) : engine.instantiate(path);
    if (!copy) return false;
    // The hub is changed only after the copy was made, so a failed instantiation keeps its
    // previous car and record.
    MainMenuManager& hub = MainMenuManager::Instance();
    car = copy;
    VehicleCustomizer* c = copy->getComponent<VehicleCustomizer>();
    hub.currentCustomizableVehicle = c;
    vehicleController = copy->getComponent<engine::VehicleController>();
    if (CameraController* camera = CameraController::Instance()) camera->target = c ? &c->object() : nullptr;

    // The template is named with the suffix, while the car table is searched without it:
    // "RedCustomize" is looked up as "Red".
    hub.currentCustomizableVehicleName = withoutCustomize(carName);
    hub.currentCustomizableCarDataHolder = hub.findCar(hub.currentCustomizableVehicleName);
    if (!hub.currentCustomizableCarDataHolder) {
        engine::Log::warningf("RealTimeVehicleModification: \"{}\" is not in the car table; its tuning is not kept",
                              hub.currentCustomizableVehicleName);
    }

    // The handlers work on these copied arrays, so they must be filled before loadControls() sets
    // the sliders. The damper values are the base figures that the suspension balance is computed
    // from.
    if (c) {
        wheelParents = c->wheelParents;
        wheelColliders = c->wheelColliders;
        wheelRotationArray = c->wheelRotationArray;
        copyOfWheelCollidersDamperValue = c->copyOfWheelCollidersDamperValue;
    }

    if (engine::SceneObject* stand = carHolder.get()) {
        // The stand is emptied before the new copy is attached; in the other order the copy would
        // be destroyed along with the old car.
        for (engine::SceneObject* child : stand->children()) engine.destroy(child);
        copy->setParent(stand, false);
        copy->setLocalPosition(engine::Vec3(0.0f));
    }

    // Set before loadControls(), whose wheel size slider can reach wheelSize() through its
    // handler. setTyres() keeps the same order.
    if (CarDataHolder* data = record())
        data->whichColliderIndex = data->getAlreadySelectedCarDiskTyreSiblingIndex(DiskOrTyre::Tyre);
    loadControls();
    return true;
}

void RealTimeVehicleModification::showStored(engine::UiSlider* slider, float stored) {
    if (!slider) return;
    // A value in range, both ends included, goes through the notifying setter, so the bound
    // handler also applies it to the car just opened. With a range of 0 to 1, a stored 1.3 takes
    // the other path: its handler would write the clamped 1 over it.
    if (stored >= slider->minValue && stored <= slider->maxValue)
        slider->setValue(stored);
    else
        slider->setValueWithoutNotify(stored);  // shown clamped; the store keeps what it holds
}

void RealTimeVehicleModification::loadControls() {
    CarDataHolder* data = record();
    if (!data) return;
    using S = Enums::Sliders;
    const std::pair<engine::UiSlider*, S> sliders[] = {
        {wheelSizeSlider.get(), S::WheelSize},
        {bodyHeightSlider.get(), S::BodyHeight},
        {wheelThicknesSlider.get(), S::WheelThickness},
        {suspensionBalance.get(), S::SuspensionBalance},
        {suspension.get(), S::Suspension},
        {antiRollSlider.get(), S::AntiRoll},
        {tcSlider.get(), S::TC},
        {brakeAssistSlider.get(), S::BrakeAssist},
        {steeringAssistSlider.get(), S::SteeringAssist},
        {engineBalanceSlider.get(), S::EngineBalance},
        {brakeBalanceSlider.get(), S::BrakeBalance},
    };
    for (const auto& [slider, parameter] : sliders) showStored(slider, data->getCarSettingsSliderValue(parameter));

    // The enable button and its slider are opposites: until the balance is bought the button shows
    // and the slider is locked, afterwards the button is gone and the slider moves.
    const bool engineBalanceOpen = data->getEngineBalanceEnabled();
    const bool brakeBalanceOpen = data->getBrakeBalanceEnabled();
    if (engine::UiSlider* s = engineBalanceSlider.get()) s->interactable = engineBalanceOpen;
    if (engine::UiSlider* s = brakeBalanceSlider.get()) s->interactable = brakeBalanceOpen;
    if (engine::UiButton* b = engineBalanceEnableButton.get()) b->object().setActive(!engineBalanceOpen);
    if (engine::UiButton* b = brakeBalanceEnableButton.get()) b->object().setActive(!brakeBalanceOpen);

    const std::pair<engine::Ref<engine::UiImage>*, engine::Ref<engine::UiButton>*> bars[] = {
        {&enginePowerBarImage, &enginePowerButton},
        {&turboBarImage, &turboButton},
        {&brakesBarImage, &brakesButton},
        {&transmissionBarImage, &transmissionButton},
    };
    // Runs parallel to bars, entry by entry; a change in the order of one needs the same change in
    // the other.
    const S barParameters[] = {S::EnginePower, S::Turbo, S::Brakes, S::Transmission};
    for (size_t i = 0; i < std::size(bars); ++i) {
        // What the car owns, inside [0, 1] whatever the store holds: a full bar sells nothing more.
        const float fill = data->upgradeLevel(barParameters[i]);
        if (engine::UiImage* bar = bars[i].first->get()) bar->fillAmount = fill;
        if (engine::UiButton* b = bars[i].second->get()) b->interactable = fill < 1.0f;
    }

    const MainMenuManager& hub = MainMenuManager::Instance();
    // A figure of 150 against a full scale of 200 fills 0.75 of the bar. A full scale of zero
    // gives an empty bar instead of a division by zero.
    auto statFill = [](float value, float fullScale) { return fullScale != 0.0f ? value / fullScale : 0.0f; };
    if (engine::UiImage* i = speedImage.get()) i->fillAmount = statFill(data->speed, hub.maxSpeed);
    if (engine::UiImage* i = handlingImage.get()) i->fillAmount = statFill(data->handling, hub.maxHandling);
    if (engine::UiImage* i = offroadImage.get()) i->fillAmount = statFill(data->offroad, hub.maxOffroad);

    if (engine::UiText* t = bestDrift.get()) t->setText(std::to_string(data->MaxDriftCount()));
    if (engine::UiText* t = bestJump.get()) t->setText(std::to_string(data->MaxJumpCount()));
    if (engine::UiText* t = maxSpeed.get()) t->setText(topSpeedText(data->MaxSpeedCount()));
}

std::string RealTimeVehicleModification::topSpeedText(std::int32_t recordKmh) {
    // The record is the speedometer's km/h figure; shown in the units the speedometer uses now.
    if (GameSettings::getSpeedUnits() == GameSettings::speedUnits::MPH) {
        // Dividing by 3.6 turns km/h into m/s, and 2.237 turns that into miles per hour: 100
        // becomes 62.14 and reads "62 M/PH".
        const long mph = std::lround(static_cast<double>(recordKmh) * 2.237 / 3.6);
        return std::to_string(mph) + " M/PH";
    }
    return std::to_string(recordKmh) + " K/PH";
}

// --- slider handlers ---

void RealTimeVehicleModification::wheelThickness() {
    CarDataHolder* data = record();
    engine::UiSlider* slider = wheelThicknesSlider.get();
    if (!data || !slider) return;
    data->wheelThickness(slider->value());
    // Read back from the record rather than from the slider, so the wheels show what was actually
    // stored.
    const float t = data->getWheelThickness();
    for (int i = 0; i < kWheelCount; ++i) {
        engine::SceneObject* parent = wheelParents[static_cast<size_t>(i)].get();
        if (!parent) continue;
        for (engine::SceneObject* part : fittedParts(*parent)) {
            // Only the x axis is scaled, as that is the part's width. The offset depends on the
            // same width, so both must be set together.
            part->setLocalScale({t, 1.0f, 1.0f});
            part->setLocalPosition(partOffset(i, t));
        }
    }
}

void RealTimeVehicleModification::carBodyHeight() {
    CarDataHolder* data = record();
    engine::UiSlider* slider = bodyHeightSlider.get();
    if (!data || !slider) return;
    data->bodyHeight(slider->value());
    VehicleCustomizer* c = customizer();
    engine::SceneObject* body = c ? c->body.get() : nullptr;
    if (!body) return;
    const engine::Vec3 p = body->localPosition();
    // The height is set outright from the stored value plus the lift, not added to the present
    // one, so dragging the slider does not accumulate. x and z keep their values.
    body->setLocalPosition({p.x, data->getBodyHeight() + c->groundLift(), p.z});
}

void RealTimeVehicleModification::wheelParentSizeSliderValueChanger() {
    CarDataHolder* data = record();
    engine::UiSlider* slider = wheelSizeSlider.get();
    if (!data || !slider) return;
    const WheelSizeValues v = data->wheelSize(slider->value(), false);
    if (VehicleCustomizer* c = customizer()) c->showWheelSize(data, v.rootScale, v.radius);
}

void RealTimeVehicleModification::realTimeSuspensionBalanceChange() {
    CarDataHolder* data = record();
    VehicleCustomizer* c = customizer();
    if (!data || !c) return;
    const float percent = MainMenuManager::Instance().suspensionPercent;
    const float balance = data->getSuspensionBalance();
    const float strength = data->getSuspension();
    for (int i = 0; i < kWheelCount; ++i) {
        const auto k = static_cast<size_t>(i);
        engine::WheelCollider* w = c->wheelColliders[k].get();
        if (!w) continue;
        // Computed from the damper copied when the car was opened. Starting from the collider's
        // present damper would apply the balance again on top of itself at each slider move.
        const float damper =
            VehicleCustomizer::balancedDamper(copyOfWheelCollidersDamperValue[k], i, balance, strength, percent);
        w->suspensionSpring = engine::JointSpring{c->wheelCollidersSpringValue, damper, 0.0f};
    }
}

void RealTimeVehicleModification::carTechnicalAttributes(float value, Enums::Sliders technical) {
    if (CarDataHolder* data = record()) data->carTechnicalAttributes(value, technical);
}

void RealTimeVehicleModification::realTimeSuspensionChange() {
    engine::VehicleController* v = vehicleController.get();
    engine::Rigidbody* body = v ? v->rigidbody() : nullptr;
    if (!body) return;
    body->movePosition(body->object().worldPosition() + engine::Vec3(0.0f, kSuspensionLift, 0.0f));
}

// --- disks and tyres ---

void RealTimeVehicleModification::setDisks(const Disks& info) {
    CarDataHolder* data = record();
    // The delegates can fire while no car is open, and then there is nothing to fit a disk to.
    if (!data || !car) return;
    VehicleCustomizer* c = customizer();
    const float t = data->getWheelThickness();
    const engine::Color colour = data->getCarSpecificColor(Enums::Colors::Disk);
    engine::Engine& engine = engine::Engine::current();
    for (int i = 0; i < kWheelCount; ++i) {
        const auto k = static_cast<size_t>(i);
        engine::SceneObject* parent = wheelParents[k].get();
        if (!parent) continue;
        // The old disk goes first, as the new one may carry the same prefix and would be removed
        // with it.
        removeParts(*parent, "Disk");
        engine::SceneObject* disk = engine.instantiate(info.wheelObjectPath, parent);
        if (!disk) continue;
        disk->setLocalScale({t, 1.0f, 1.0f});
        disk->setLocalPosition(partOffset(i, t));
        disk->setLocalRotation(wheelRotationArray[k]);
        // Points the customizer at the new disk, because the one it knew has just been destroyed.
        if (c) c->currentDisks[k] = disk;
        // A fresh instance comes with its template's colour, so the car's stored disk colour has
        // to be put on again.
        if (auto* r = disk->getComponent<engine::MeshRenderer>()) r->material().color = colour;
    }
    // A disk that is not owned is only tried on: it shows on the copy, but the stored choice stays
    // the same.
    if (info.IsBuyed()) data->setSelectedCarDiskPath(info.wheelObjectPath);
}

void RealTimeVehicleModification::setTyres(const Tyres& info) {
    CarDataHolder* data = record();
    // The wheel size depends on both the tyre type and this slider, so without the slider no tyre
    // can be fitted.
    engine::UiSlider* slider = wheelSizeSlider.get();
    if (!data || !car || !slider) return;
    const bool owned = info.IsBuyed();
    // Has to name the new tyre before wheelSize() is called, so that the sizes are worked out with
    // the new index in place.
    data->whichColliderIndex = info.wheelIndex;
    const WheelSizeValues v = data->wheelSize(slider->value(), owned);
    const float t = data->getWheelThickness();
    engine::Engine& engine = engine::Engine::current();
    VehicleCustomizer* c = customizer();
    for (int i = 0; i < kWheelCount; ++i) {
        const auto k = static_cast<size_t>(i);
        if (engine::SceneObject* parent = wheelParents[k].get()) {
            removeParts(*parent, "Tyre");
            engine::SceneObject* tyre = engine.instantiate(info.wheelObjectPath, parent);
            // With a customizer the parent scale is handed to showWheelSize() after the loop;
            // without one it is applied here.
            if (!c) parent->setLocalScale(engine::Vec3(v.parentScale));
            if (tyre) {
                tyre->setLocalScale({t, 1.0f, 1.0f});
                tyre->setLocalPosition(partOffset(i, t));
                tyre->setLocalRotation(wheelRotationArray[k]);
            }
        }
        // Set apart from the visible parts, so the physical wheel follows the tyre even where the
        // wheel parent is missing.
        if (engine::WheelCollider* w = wheelColliders[k].get()) w->radius = v.radius;
    }
    // The tyre drawn at the wheel's radius for this tyre type.
    if (c) c->showWheelSize(data, v.rootScale, v.radius, v.parentScale);
    // As with disks, only an owned tyre becomes the car's stored choice.
    if (owned) data->setSelectedCarTyrePath(info.wheelObjectPath);
}

// --- purchases ---

bool RealTimeVehicleModification::charge(Enums::Currency currencyType, std::int32_t amount) {
    PlayerModel& player = PlayerModel::instance();
    // The result says whether the price was paid, and callers grant nothing on false. A currency
    // outside these two also ends in false, so it cannot buy anything for free.
    switch (currencyType) {
        case Enums::Currency::Diamond:
            return player.spendDiamond(amount);
        case Enums::Currency::Money:
            return player.spendMoney(amount);
    }
    return false;
}

void RealTimeVehicleModification::showFailedToBuy() {
    if (MainMenuManager* hub = MainMenuManager::alive()) show(hub->failedToBuyPopup, true);
}

bool RealTimeVehicleModification::CallPopUp(const engine::SpriteRef& icon, Enums::Sliders technical,
                                            Enums::Currency currencyType, std::int32_t amount,
                                            std::function<void()> callback) {
    PopUpScript* p = popUp.get();
    if (!p) return false;
    // The pop-up is up while a request waits for the player; a second request
    // would wait on the same confirmation and charge again.
    if (p->object().activeInHierarchy()) return false;
    // True means only that the request was handed over. The purchase itself happens when the
    // pop-up runs the callback, possibly many frames later or not at all.
    PopUpInitComponents request;
    request.mainSprite = icon;
    request.headerText = std::string(enumName(technical));
    request.currencyType = static_cast<std::int32_t>(currencyType);
    request.amount = amount;
    p->CallPopUp(request, std::move(callback));
    return true;
}

void RealTimeVehicleModification::carPowerAttributes(engine::UiButton* thisButton, engine::UiImage* image,
                                                     const engine::SpriteRef& icon, Enums::Sliders technical,
                                                     Enums::Currency currencyType, std::int32_t amount) {
    // The confirmation arrives later, so the callback keeps references and asks them again with
    // get() instead of holding the raw pointers.
    engine::Ref<engine::UiButton> button = thisButton;
    engine::Ref<engine::UiImage> bar = image;
    CallPopUp(icon, technical, currencyType, amount, [this, button, bar, technical, currencyType, amount] {
        // Looked up on confirmation rather than on the click, so the level is checked against the
        // record as it stands when the money is taken.
        CarDataHolder* data = record();
        engine::UiImage* fill = bar.get();
        // The next tenth goes on what the car owns; an upgrade owned in full is never charged again.
        const float owned = data ? data->upgradeLevel(technical) : (fill ? fill->fillAmount : 0.0f);
        if (owned >= 1.0f) {
            if (fill) fill->fillAmount = 1.0f;
            if (engine::UiButton* b = button.get()) b->interactable = false;
            return;
        }
        // Paid before anything changes, so a refused payment leaves the bar, the button and the
        // stored level untouched.
        if (!charge(currencyType, amount)) {
            showFailedToBuy();
            return;
        }
        // With the step of a tenth, 0.3 becomes 0.4. From 0.95 the sum is 1.05, which is cut to 1
        // and disables the button. Repeated float additions can also land slightly above 1 and are
        // cut the same way.
        const float x = owned + kUpgradeStep;
        if (x > 1.0f) {
            if (fill) fill->fillAmount = 1.0f;
            if (engine::UiButton* b = button.get()) b->interactable = false;
            if (data) data->carPowerAttributes(1.0f, technical);
        } else {
            if (fill) fill->fillAmount = x;
            if (data) data->carPowerAttributes(x, technical);
            clickSound();
        }
    });
}

void RealTimeVehicleModification::sliderBalanceAction(engine::UiButton* thisButton, engine::UiSlider* slider,
                                                      Enums::Sliders balanceSliderEnums, Enums::Currency currencyType,
                                                      std::int32_t amount) {
    // The payment guards everything below: when it fails, the slider stays locked and the button
    // stays in place for another try.
    if (!charge(currencyType, amount)) {
        showFailedToBuy();
        return;
    }
    // Unlocks the controls on screen at once; the flag stored below is what loadControls() reads
    // to unlock them when the car is opened again.
    if (thisButton) thisButton->object().setActive(false);
    if (slider) slider->interactable = true;
    CarDataHolder* data = record();
    if (!data) return;
    // Only these two parameters have an unlock flag; for any other value nothing is stored.
    if (balanceSliderEnums == Enums::Sliders::BrakeBalance) data->setBrakeBalanceEnabled(true);
    if (balanceSliderEnums == Enums::Sliders::EngineBalance) data->setEngineBalanceEnabled(true);
}

}  // namespace game
