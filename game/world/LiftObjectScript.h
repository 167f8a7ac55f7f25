// A lift platform that eases back and forth between two points: each frame it
// covers the share liftSpeed of the way left to its goal, and turns round
// once within 0.7 m of either end. The easing is per frame, so the lift runs
// faster at higher frame rates.
#pragma once

#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace game {

class LiftObjectScript : public engine::Component {
public:
    static constexpr float kTurnDistance = 0.7f;  // (m)

    engine::Vec3 from{0.0f};  // (m) world points
    engine::Vec3 to{0.0f};
    float liftSpeed = 0.0f;   // [0, 1] share of the way per frame
    engine::Ref<engine::SceneObject> objectToLift;  // its own object
    engine::Vec3 dynamicPosition{0.0f};  // (m) the current goal

    void start() override;
    void update() override;
};

}  // namespace game
