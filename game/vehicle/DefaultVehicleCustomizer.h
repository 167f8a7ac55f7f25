// The factory look of the first-start car: whatever the player has bought or
// stored, it shows disk 31 and tyre 2 on the largest wheels, a dark grey
// body, black disks and red calipers, and lowers the body. The creation steps
// are the base customizer's, so GameManager::carDataHolder is still set to
// the vehicle's record, or to none when its name has none.
#pragma once

#include "game/vehicle/VehicleCustomizer.h"

namespace game {

class DefaultVehicleCustomizer : public VehicleCustomizer {
public:
    void setupVehicleColors() override;
    void setupVehicleWheels() override;
    void setupVehicleBody() override;

protected:
    bool usesCarRecord() const override { return false; }
};

}  // namespace game
