// A 3D text whose colour pulses darker and lighter: each physics step red,
// green and blue move by changeValue (alpha held at 1), turning round once
// red is range below or above its first value, or reaches 0 or 1.
#pragma once

#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class TextMesh;
}

namespace game {

class ColorChangeScript : public engine::Component {
public:
    engine::Ref<engine::TextMesh> textMesh;  // the object's 3D text, found at start
    engine::Color startColor;
    float range = 0.5f;
    float changeValue = 0.016f;
    bool toDown = true;

    void start() override;
    void fixedUpdate() override;
};

}  // namespace game
