// A horizontal slider for content pages, with its range and starting value.
// The renderer draws a slider's track, fill and handle itself; the slider's
// rectangle carries a clear image so that a press anywhere along it lands.
#pragma once

#include <string>

#include "platform/math/Types.h"
#include "platform/scene/SceneObject.h"

namespace engine {
class UiSlider;
}

namespace content {

engine::UiSlider& makeSlider(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                             engine::Vec2 position, engine::Vec2 size, float minValue, float maxValue, float value,
                             bool wholeNumbers = false);

}  // namespace content
