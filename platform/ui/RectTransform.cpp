#include "platform/ui/RectTransform.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace engine {

Canvas* RectTransform::canvas() const { return object().getComponentInParent<Canvas>(); }

Rect RectTransform::screenRect() const {
    const SceneObject* parentObject = object().parent();
    Rect parent;
    float scale = 1.0f;
    if (const Canvas* own = object().getComponent<Canvas>()) return own->screenRect();
    const RectTransform* parentRect = parentObject ? parentObject->getComponent<RectTransform>() : nullptr;
    const Canvas* c = canvas();
    if (c) scale = c->scaleFactor();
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
    const float w = (x1 - x0) + sizeDelta.x * scale;
    const float h = (y1 - y0) + sizeDelta.y * scale;
    // The pivot's point: between the anchors by the pivot, moved by the offset.
    const float px = x0 + (x1 - x0) * pivot.x + anchoredPosition.x * scale;
    const float py = y0 + (y1 - y0) * pivot.y + anchoredPosition.y * scale;
    const float sw = w * s2.x;
    const float sh = h * s2.y;
    return {px - pivot.x * sw, py - pivot.y * sh, sw, sh};
}

Vec2 RectTransform::size() const {
    const Rect r = screenRect();
    const Canvas* c = canvas();
    const float scale = c ? c->scaleFactor() : 1.0f;
    const Vec2 s2 = Vec2(object().localScale());
    return {r.width / scale / (s2.x != 0 ? s2.x : 1), r.height / scale / (s2.y != 0 ? s2.y : 1)};
}

}  // namespace engine
