/*
 * Keeps two light objects shown or hidden according to two flags. The flags hold the wanted state
 * and the objects follow: onCreate() applies them, the setters change flag and object together,
 * and update() goes through the brake setter only when the driver's inputs disagree with the flag.
 */
#include "platform/vehicle/VehicleLights.h"

#include "platform/vehicle/VehicleController.h"

namespace engine {

void VehicleLights::onCreate() {
    m_controller = object().getComponent<VehicleController>();
    show(frontLights.get(), m_front);
    show(brakeLights.get(), m_brake);
}

void VehicleLights::show(SceneObject* lights, bool on) {
    if (lights && lights->activeSelf() != on) lights->setActive(on);
}

void VehicleLights::setFrontLights(bool on) {
    m_front = on;
    show(frontLights.get(), on);
}

void VehicleLights::setBrakeLights(bool on) {
    m_brake = on;
    show(brakeLights.get(), on);
}

void VehicleLights::update() {
    if (!m_controller) m_controller = object().getComponent<VehicleController>();
    if (!automaticBrakeLights || !m_controller) return;
    const bool braking = m_controller->brakeInput > 0.05f || m_controller->handbrakeInput > 0.05f;
    if (braking != m_brake) setBrakeLights(braking);
}

}  // namespace engine
