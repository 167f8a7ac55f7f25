/*
 * Turns the screen size reported by the machine into a scale factor and a pixel rectangle,
 * computed anew on each call with nothing cached.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/machine/Machine.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace engine {

float Canvas::scaleFactor() const {
    const Machine& m = object().scene()->engine().machine();
    const float w = static_cast<float>(m.screenWidth());
    const float h = static_cast<float>(m.screenHeight());
    // A size of 0 or less has no usable logarithm, so the scale stays neutral.
    if (w <= 0.0f || h <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    // A 2560x720 screen against 1280x720 gives logs 1 and 0; a weight of 0.5 yields 2^0.5, about
    // 1.41.
    const float logW = std::log2(w / referenceResolution.x);
    const float logH = std::log2(h / referenceResolution.y);
    return std::exp2(logW + (logH - logW) * matchWidthOrHeight);
}

Rect Canvas::screenRect() const {
    const Machine& m = object().scene()->engine().machine();
    return {0.0f, 0.0f, static_cast<float>(m.screenWidth()), static_cast<float>(m.screenHeight())};
}

}  // namespace engine
