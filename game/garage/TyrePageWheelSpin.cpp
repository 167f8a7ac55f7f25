/*
 * Spins the front wheels of the car being tuned while the component is enabled. Enabling records
 * each wheel's and caliper's rest turn and starts the spin script, every late update turns the
 * calipers back against the wheels, and disabling restores the recorded turns. The arrays share
 * one index, so an empty wheel entry makes the later steps skip that slot.
 */
#include "game/garage/TyrePageWheelSpin.h"

#include "game/garage/MainMenuManager.h"
#include "game/vehicle/VehicleCustomizer.h"
#include "game/world/MenuWheelScript.h"

namespace game {

void TyrePageWheelSpin::onEnable() {
    MainMenuManager* hub = MainMenuManager::alive();
    VehicleCustomizer* car = hub ? hub->currentCustomizableVehicle.get() : nullptr;
    if (!car) return;
    for (size_t k = 0; k < kWheels; ++k) {
        engine::SceneObject* wheel = car->wheelParents[k].get();
        if (!wheel) continue;
        m_wheels[k] = wheel;
        // Read before the script is switched on, because both the caliper correction and the
        // closing restore measure from this turn.
        m_rest[k] = wheel->localRotation();
        m_calipers[k] = wheel->find("Caliper");
        if (engine::SceneObject* caliper = m_calipers[k].get()) m_caliperRest[k] = caliper->localRotation();
        if (MenuWheelScript* spin = wheel->getComponent<MenuWheelScript>()) {
            // Each visit starts slow again.
            spin->currentRotationSpeed = spin->rotationSpeed.x;
            spin->isSpeedIncreasing = true;
            spin->setEnabled(true);
        } else {
            wheel->addComponent<MenuWheelScript>();
        }
    }
}

void TyrePageWheelSpin::lateUpdate() {
    // After the spin of this frame: the caliper's turn in the car stays what it was.
    for (size_t k = 0; k < kWheels; ++k) {
        const engine::SceneObject* wheel = m_wheels[k].get();
        engine::SceneObject* caliper = m_calipers[k].get();
        if (!wheel || !caliper) continue;
        // The caliper is the wheel's child, so their turns multiply: the wheel's inverse cancels
        // the spin and leaves rest times caliper rest. With both rests at zero and the wheel at 30
        // degrees, the caliper gets -30.
        caliper->setLocalRotation(glm::inverse(wheel->localRotation()) * m_rest[k] * m_caliperRest[k]);
    }
}

void TyrePageWheelSpin::onDisable() {
    for (size_t k = 0; k < kWheels; ++k) {
        engine::SceneObject* wheel = m_wheels[k].get();
        if (!wheel) continue;
        if (MenuWheelScript* spin = wheel->getComponent<MenuWheelScript>()) spin->setEnabled(false);
        wheel->setLocalRotation(m_rest[k]);
        if (engine::SceneObject* caliper = m_calipers[k].get()) caliper->setLocalRotation(m_caliperRest[k]);
        m_wheels[k] = nullptr;
        m_calipers[k] = nullptr;
    }
}

}  // namespace game
