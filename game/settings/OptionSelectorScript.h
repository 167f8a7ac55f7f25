// A highlight marker that slides onto whichever option is stored: for type
// "controlType" options[0] is the left/right buttons, [1] the steering
// wheel, [2] tilt; for "speedUnits" options[0] is mph, [1] km/h. Each frame
// the marker closes the fraction `speed` of the way (per frame, not per
// second) to a point one unit in front of the option along the world forward
// axis. A UI marker moves in its parent's rectangle instead, onto the
// option's anchored position (the options sharing the marker's anchors).
// With nothing stored (None), or another type, the marker stays.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace game {

class OptionSelectorScript : public engine::Component {
public:
    std::string type;  // "controlType" or "speedUnits"
    std::vector<engine::Ref<engine::SceneObject>> options;
    float speed = 0.5f;  // [0, 1] share of the remaining way per frame

    // The option the stored setting points at, if any.
    engine::SceneObject* target() const;
    // One frame's move towards the target.
    void moveTowardsTarget();

    void start() override;
    void update() override;
};

}  // namespace game
