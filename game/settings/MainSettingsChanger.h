// The garage's settings page: the steering control (0 left/right buttons,
// 1 steering wheel; tilt is chosen in the driving scene) and the speed unit
// (0 km/h, 1 mph), each shown by a pair of one-of-many switches: the active
// one shows the chosen look of the chosen option, the inactive one the
// unchosen look of the other. A change is stored through GameSettings,
// reported as "Set <value>" and answered with a click. At start the pairs
// show what is stored (both options unchosen for tilt), without a report.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class StateSwitcher;

class MainSettingsChanger : public engine::Component {
public:
    engine::Ref<StateSwitcher> activeControlTypeSelector;
    engine::Ref<StateSwitcher> inactiveControlTypeSelector;
    engine::Ref<StateSwitcher> activeSpeedUnitSelector;
    engine::Ref<StateSwitcher> inactiveSpeedUnitSelector;

    void changeControlType(int index);
    void changeSpeedUnit(int index);

    void start() override;

private:
    static void showPair(const engine::Ref<StateSwitcher>& active, const engine::Ref<StateSwitcher>& inactive,
                         int index);
};

}  // namespace game
