// Puts the car's bought and tuned technical values onto the vehicle physics
// component of a game vehicle when it is created: the assists and balances
// are replaced by the stored ones, and the engine, brake and transmission
// upgrades are added to the template's own drive force, brake force and top
// speed (once per vehicle instance). The turbo sets the force-curve shape and,
// through the drift value, the maximum drive slip.
//
// The record is looked up by the object's name without "(Clone)" only, so
// this belongs on game vehicles. A vehicle whose name has no record, or that
// has no vehicle physics component, keeps the template's settings (one log line).
#pragma once

#include <string>

#include "game/vehicle/CarDataHolder.h"
#include "platform/scene/Component.h"
#include "platform/vehicle/VehicleController.h"

namespace game {

class VehicleTechnicalCustomizer : public engine::Component {
public:
    std::string thisCarName;
    // The car's record, valid while the table that owns it lives (read only in Initialize).
    CarDataHolder* thisCarDataHolder = nullptr;
    engine::VehicleController* vehicleController = nullptr;

    void onCreate() override;
    // Applies the technical values; later calls change nothing, so the
    // upgrades are never added twice.
    void Initialize();

private:
    bool m_applied = false;
};

}  // namespace game
