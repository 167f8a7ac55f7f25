/*
 * Turns each physics step's contact impulse into a speed change, adds the part above the threshold
 * to the damage and writes the remaining share of drive into the controller. Direct calls to
 * addImpact() take the same path, so the count, the cap and the single callback work alike for
 * both.
 */
#include "platform/vehicle/VehicleDamage.h"

#include <algorithm>

#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/vehicle/VehicleController.h"

namespace engine {

void VehicleDamage::onCreate() {
    m_body = object().getComponent<Rigidbody>();
    m_controller = object().getComponent<VehicleController>();
}

void VehicleDamage::fixedUpdate() {
    // The last step's contacts, as a velocity change of the whole car.
    if (!m_body) onCreate();
    if (!m_body || m_body->isKinematic()) return;
    const float speedChange = m_body->lastStepContactImpulse() / std::max(m_body->mass, 1e-3f);
    if (speedChange > minImpactSpeed) addImpact(speedChange);
}

void VehicleDamage::addImpact(float speedChange) {
    // Negated so that a NaN speed change also returns here.
    if (!(speedChange > minImpactSpeed)) return;
    ++m_impacts;
    m_lastImpact = speedChange;
    // With the defaults, a 14 m/s knock adds (14 - 4) * 0.03 = 0.3, and driveFactor becomes 1 -
    // 0.5 * 0.3 = 0.85.
    m_damage = std::min(1.0f, m_damage + (speedChange - minImpactSpeed) * std::max(damagePerImpactSpeed, 0.0f));
    applyToController();
    if (isFullyDamaged() && !m_reported) {
        m_reported = true;
        if (onFullyDamaged) onFullyDamaged();
    }
}

void VehicleDamage::repair() {
    m_damage = 0.0f;
    m_impacts = 0;
    m_lastImpact = 0.0f;
    m_reported = false;
    applyToController();
}

void VehicleDamage::applyToController() {
    if (m_controller) m_controller->driveFactor = 1.0f - std::clamp(drivePenaltyAtFull, 0.0f, 1.0f) * m_damage;
}

}  // namespace engine
