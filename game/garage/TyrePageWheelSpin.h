// The disk and tyre page's show of the wheels: while the page is shown, the
// front wheels of the car being tuned (the tuning view sees the right one, a
// turn round the car the left) spin on a MenuWheelScript each, their speed
// swinging between the script's lowest and highest, so the disk and tyre
// tried on are seen turning. The brake caliper under each wheel parent (its
// child "Caliper") is held where it was, as it is on a wheel that rolls. When
// the page closes they stop and take back the turn they had, so nothing of the
// show reaches the car's looks.
#pragma once

#include <array>

#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace game {

class TyrePageWheelSpin : public engine::Component {
public:
    static constexpr size_t kWheels = 2;  // front left, front right

    // The wheel parents spinning now (empty ones when the page is closed or no car is tuned).
    const std::array<engine::Ref<engine::SceneObject>, kWheels>& spinning() const { return m_wheels; }

    void onEnable() override;
    void lateUpdate() override;
    void onDisable() override;

private:
    std::array<engine::Ref<engine::SceneObject>, kWheels> m_wheels;
    std::array<engine::Ref<engine::SceneObject>, kWheels> m_calipers;
    std::array<engine::Quat, kWheels> m_rest{};        // each wheel's local rotation before the show
    std::array<engine::Quat, kWheels> m_caliperRest{};  // each caliper's
};

}  // namespace game
