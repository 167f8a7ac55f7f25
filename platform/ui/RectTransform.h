// The rectangle of a UI object, laid out inside its parent's rectangle (or
// the canvas's, for a canvas's direct children).
//
// Canvas units, origin at the top-left, y down. Anchors are fractions of the
// parent rectangle ((0,0) top-left, (1,1) bottom-right); anchoredPosition is
// the offset of the pivot from the anchors' reference point; sizeDelta is
// added to the anchors' span. The object's local scale scales the rectangle
// about its pivot (tweens punch-scale buttons this way).
#pragma once

#include "platform/math/Types.h"
#include "platform/scene/Component.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f};  // (canvas units)
    Vec2 sizeDelta{100.0f, 100.0f};  // (canvas units)

    // Fills the parent rectangle.
    void stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }
    // Anchored at one point of the parent (both anchors equal) with a size.
    void place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt = {0.5f, 0.5f}) {
        anchorMin = anchorMax = anchor;
        anchoredPosition = position;
        sizeDelta = size;
        pivot = pivotAt;
    }

    // The rectangle in screen pixels.
    Rect screenRect() const;
    // The pivot's point on screen (pixels, y down).
    Vec2 pivotOnScreen() const;
    // Screen pixels per canvas unit of this rectangle's offsets and size: the
    // canvas's factor times the scale of every object between it and the canvas.
    Vec2 pixelsPerUnit() const;
    // Moves the rectangle by an offset in screen pixels (y down).
    void moveOnScreen(Vec2 byPixels);
    // The rectangle's size in canvas units, before scale.
    Vec2 size() const;
    Canvas* canvas() const;
};

}  // namespace engine
