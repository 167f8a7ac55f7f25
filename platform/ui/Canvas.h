// The root of a UI tree drawn over the screen. Its scale factor maps canvas
// units to pixels so that a layout made for the reference resolution fits
// any window: the factor follows the width and the height by the match
// weight (0 = width only, 1 = height only), on a logarithmic scale.
#pragma once

#include "platform/math/Types.h"
#include "platform/scene/Component.h"

namespace engine {

class Canvas : public Component {
public:
    int sortOrder = 0;                 // higher is drawn later (on top)
    Vec2 referenceResolution{1280.0f, 720.0f};  // (px)
    float matchWidthOrHeight = 0.5f;   // [0, 1]

    float scaleFactor() const;
    // The whole screen in pixels.
    Rect screenRect() const;
};

}  // namespace engine
