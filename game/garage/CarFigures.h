// The figures of the car in view on the carousel's card: each frame it fills
// the bars of the ObjectParameterManager on its object (and the number beside
// each) from the record of the car the carousel is on or heading for, so they
// change as soon as another car is chosen and as soon as an upgrade is bought.
//
// A figure is a share of the full bar, [0, 1]: six tenths come from the car's
// showroom stats as it left the factory, four from the paid upgrades it owns
// (CarDataHolder::upgradeLevel), so a car bought up in full shows what its
// upgrades gave it on top of its class:
//   engine    off-road stat (pulling power)          + engine power and turbo, half each
//   speed     speed stat                             + transmission
//   brakes    handling stat and brake assist, half each + brakes
//   controls  handling stat                          + traction control and steering assist
//             (their factory settings; controls has no paid upgrade)
#pragma once

#include <array>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class UiText;
}

namespace game {

class CarDataHolder;
class MainMenuManager;

class CarFigures : public engine::Component {
public:
    static constexpr float kFactoryShare = 0.6f;  // [0, 1] of a figure from the stats; the rest from upgrades

    // The numbers beside the bars (percent of a full bar), in the order engine, speed, brakes, controls.
    std::array<engine::Ref<engine::UiText>, 4> numbers;

    // The four figures of a car, [0, 1]; stats are read against the hub's full scales.
    static std::array<float, 4> figuresOf(const CarDataHolder& car, const MainMenuManager& hub);

    void update() override;

private:
    std::string m_shown;             // the car whose figures are shown
    std::array<int, 4> m_percent{-1, -1, -1, -1};  // (%) as shown
};

}  // namespace game
