#include "game/driving/ControlTypeSwitcher.h"

#include "game/core/GameManager.h"
#include "game/core/GameScript.h"
#include "game/core/GameSettings.h"
#include "game/core/Registry.h"
#include "game/driving/InputManager.h"
#include "game/driving/StepOutSpot.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace game {

namespace {
void show(const engine::Ref<engine::SceneObject>& o, bool shown) {
    if (engine::SceneObject* p = o.get()) p->setActive(shown);
}
bool shown(const engine::Ref<engine::SceneObject>& o) {
    const engine::SceneObject* p = o.get();
    return p && p->activeSelf();
}
}  // namespace

void ControlTypeSwitcher::start() {
    s_walking = false;
    GameSettings::getControlType();
    refreshControls();
}

void ControlTypeSwitcher::onEnable() {
    if (!m_subscription) m_subscription = GameSettings::eventChangeControlType.subscribe([this] { refreshControls(); });
}

void ControlTypeSwitcher::onDisable() {
    if (m_subscription) GameSettings::eventChangeControlType.unsubscribe(m_subscription);
    m_subscription = 0;
}

void ControlTypeSwitcher::onDestroy() { s_walking = false; }

void ControlTypeSwitcher::refreshControls() {
    using Type = GameSettings::controlType;
    const Type type = GameSettings::getControlType();
    if (type == Type::LRButtons) {
        show(steeringWheel, false);
        show(leftRightButtons, true);
    } else {
        show(steeringWheel, type == Type::SWheel);
        show(leftRightButtons, false);
    }
}

void ControlTypeSwitcher::update() {
    if (InputManager::ClickInfoRef info = InputManager::getSingleTouchData("Walk")) toggleWalking(info->gameObject.get());
}

void ControlTypeSwitcher::toggleWalking(engine::SceneObject* pressedWalkButton) {
    // The first press that carries its button names the driving walk button;
    // the walking controls' own "Walk" button (the way back) must not replace it.
    if (pressedWalkButton && !walkButton) walkButton = pressedWalkButton;
    GameScript* game = GameScript::instance;
    engine::VehicleController* car = game ? game->currentVehicleController.get() : nullptr;
    const bool steppingOut = shown(controlTypes);
    if (engine::SceneObject* walker = target.get()) {
        if (car && steppingOut) {
            // Out of the car on free ground beside it, not inside its body or a wall.
            StepOutSize size;
            if (const auto* capsule = walker->getComponent<engine::CharacterController>()) {
                size.radius = capsule->radius;
                size.height = capsule->height;
            }
            walker->setWorldPosition(stepOutSpot(car->object(), size));
        } else {
            walker->setWorldPosition(Registry::vehicleCurrentPosition + engine::Vec3(2.0f, 2.0f, 2.0f));
        }
    }
    show(controlTypes, !steppingOut);
    const bool driving = shown(controlTypes);
    // The car's body is solid while the player walks round it. It stays solid
    // when the player drives on: a car without its body would pass through walls.
    if (car && !driving) {
        if (auto* body = car->object().getComponent<engine::Collider>()) body->setEnabled(true);
    }
    show(pedals, driving);
    show(myJoystick, !driving);
    show(target, shown(myJoystick));
    s_walking = shown(target);
    GameManager::instance().movementType = s_walking ? Enums::Movement::Walking : Enums::Movement::Driving;
    engine::SceneObject* camera = game && game->cameraController ? &game->cameraController->object() : nullptr;
    if (s_walking) {
        show(walkButton, false);
        if (camera) camera->setActive(false);
    } else {
        show(walkButton, true);
        if (camera) camera->setActive(true);
    }
}

}  // namespace game
