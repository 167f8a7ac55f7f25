#include "platform/ui/RectTransform.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace engine {

namespace {
// Pixels per canvas unit for an object's offsets and size: the canvas's
// factor times the scale of every object between it and the canvas, so that
// a scaled panel grows with everything in it.
Vec2 unitScale(const SceneObject& o, const Canvas* canvas) {
    Vec2 scale(canvas ? canvas->scaleFactor() : 1.0f);
    for (const SceneObject* p = o.parent(); p && !p->getComponent<Canvas>(); p = p->parent()) {
        scale *= Vec2(p->localScale());
    }
    return scale;
}
}  // namespace

Canvas* RectTransform::canvas() const { return object().getComponentInParent<Canvas>(); }

Vec2 RectTransform::pixelsPerUnit() const { return unitScale(object(), canvas()); }

Vec2 RectTransform::pivotOnScreen() const {
    const Rect r = screenRect();
    return {r.x + pivot.x * r.width, r.y + pivot.y * r.height};
}

void RectTransform::moveOnScreen(Vec2 byPixels) {
    const Vec2 ppu = pixelsPerUnit();
    if (ppu.x != 0.0f) anchoredPosition.x += byPixels.x / ppu.x;
    if (ppu.y != 0.0f) anchoredPosition.y += byPixels.y / ppu.y;
}

Rect RectTransform::screenRect() const {
    const SceneObject* parentObject = object().parent();
    Rect parent;
    if (const Canvas* own = object().getComponent<Canvas>()) return own->screenRect();
    const RectTransform* parentRect = parentObject ? parentObject->getComponent<RectTransform>() : nullptr;
    const Canvas* c = canvas();
    const Vec2 scale = unitScale(object(), c);
    if (parentRect) {
        parent = parentRect->screenRect();
    } else if (c) {
        parent = c->screenRect();
    }
    const Vec2 s2 = Vec2(object().localScale());
    const float x0 = parent.x + anchorMin.x * parent.width;
    const float x1 = parent.x + anchorMax.x * parent.width;
    const float y0 = parent.y + anchorMin.y * parent.height;
    const float y1 = parent.y + anchorMax.y * parent.height;
    const float w = (x1 - x0) + sizeDelta.x * scale.x;
    const float h = (y1 - y0) + sizeDelta.y * scale.y;
    // The pivot's point: between the anchors by the pivot, moved by the offset.
    const float px = x0 + (x1 - x0) * pivot.x + anchoredPosition.x * scale.x;
    const float py = y0 + (y1 - y0) * pivot.y + anchoredPosition.y * scale.y;
    const float sw = w * s2.x;
    const float sh = h * s2.y;
    return {px - pivot.x * sw, py - pivot.y * sh, sw, sh};
}

Vec2 RectTransform::size() const {
    const Rect r = screenRect();
    const Vec2 scale = pixelsPerUnit() * Vec2(object().localScale());
    return {scale.x != 0 ? r.width / scale.x : 0.0f, scale.y != 0 ? r.height / scale.y : 0.0f};
}

}  // namespace engine
