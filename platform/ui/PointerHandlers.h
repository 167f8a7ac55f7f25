// What a UI component implements to receive pointer events from the event
// system. The event system finds the receiver by walking up from the
// object under the pointer to the first object with a component that
// implements the interface (and is shown and enabled).
#pragma once

#include "platform/math/Types.h"

namespace engine {

class SceneObject;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0.0f};       // (px) now
    Vec2 delta{0.0f};          // (px) since the last event of this pointer
    Vec2 pressPosition{0.0f};  // (px) where it went down
    SceneObject* pressed = nullptr;  // the object that received the press
    bool dragging = false;
};

struct PointerDownHandler {
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEventData& e) = 0;
};
struct PointerUpHandler {
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEventData& e) = 0;
};
struct PointerClickHandler {
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEventData& e) = 0;
};
struct BeginDragHandler {
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(const PointerEventData& e) = 0;
};
struct DragHandler {
    virtual ~DragHandler() = default;
    virtual void onDrag(const PointerEventData& e) = 0;
};
struct EndDragHandler {
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(const PointerEventData& e) = 0;
};

}  // namespace engine
