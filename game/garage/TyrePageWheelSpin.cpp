#include "game/garage/TyrePageWheelSpin.h"

#include "game/garage/MainMenuManager.h"
#include "game/vehicle/VehicleCustomizer.h"
#include "game/world/MenuWheelScript.h"

namespace game {

void TyrePageWheelSpin::onEnable() {
    MainMenuManager* hub = MainMenuManager::alive();
    VehicleCustomizer* car = hub ? hub->currentCustomizableVehicle.get() : nullptr;
    engine::SceneObject* wheel = car ? car->wheelParents[0].get() : nullptr;
    if (!wheel) return;
    m_wheel = wheel;
    m_rest = wheel->localRotation();
    MenuWheelScript* spin = wheel->getComponent<MenuWheelScript>();
    if (!spin) {
        spin = &wheel->addComponent<MenuWheelScript>();
    } else {
        // Each visit starts slow again.
        spin->currentRotationSpeed = spin->rotationSpeed.x;
        spin->isSpeedIncreasing = true;
        spin->setEnabled(true);
    }
}

void TyrePageWheelSpin::onDisable() {
    engine::SceneObject* wheel = m_wheel.get();
    if (!wheel) return;
    if (MenuWheelScript* spin = wheel->getComponent<MenuWheelScript>()) spin->setEnabled(false);
    wheel->setLocalRotation(m_rest);
    m_wheel = nullptr;
}

}  // namespace game
