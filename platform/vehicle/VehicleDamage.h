// Damage from knocks: each physics step the car's body takes a hard contact
// (a velocity change above minImpactSpeed in one step), the excess adds to
// the damage, up to 1 (fully damaged). Damage costs drive force; repair()
// clears it. Reaching full damage calls onFullyDamaged once (until repaired):
// the game decides what a wrecked car means.
#pragma once

#include <functional>

#include "platform/scene/Component.h"

namespace engine {

class Rigidbody;
class VehicleController;

class VehicleDamage : public Component {
public:
    float minImpactSpeed = 4.0f;         // (m/s) a knock softer than this does no harm
    float damagePerImpactSpeed = 0.03f;  // damage per m/s above minImpactSpeed
    float drivePenaltyAtFull = 0.5f;     // [0, 1] share of the drive force lost at full damage
    std::function<void()> onFullyDamaged;

    // [0, 1]
    float damage() const { return m_damage; }
    bool isFullyDamaged() const { return m_damage >= 1.0f; }
    int impactCount() const { return m_impacts; }
    // (m/s) the velocity change of the last harmful knock.
    float lastImpactSpeed() const { return m_lastImpact; }

    // Counts a knock of the given velocity change (m/s) as a collision would.
    void addImpact(float speedChange);
    void repair();

    void onCreate() override;
    void fixedUpdate() override;

private:
    void applyToController();
    Rigidbody* m_body = nullptr;
    VehicleController* m_controller = nullptr;
    float m_damage = 0.0f;
    float m_lastImpact = 0.0f;
    int m_impacts = 0;
    bool m_reported = false;
};

}  // namespace engine
