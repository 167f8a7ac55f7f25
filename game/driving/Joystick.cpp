/*
 * Converts a pointer position into the shared input vector and places the handle to match. A drag
 * measures from the centre that the joystick's kind supplies, scales by the background's radius,
 * then applies the axis mode. Release, or hiding while held, zeroes both vector and handle after
 * the base item has dropped the touch.
 */
#include "game/driving/Joystick.h"

#include <cmath>

#include "platform/ui/RectTransform.h"

namespace game {

void Joystick::ClampJoystick() {
    if (joystickMode == JoystickMode::Horizontal) inputVector.y = 0.0f;
    if (joystickMode == JoystickMode::Vertical) inputVector.x = 0.0f;
}

void Joystick::dragTo(engine::Vec2 p, engine::Vec2 c) {
    const engine::RectTransform* bg = background.get();
    const float radiusPx = bg ? bg->screenRect().width * 0.5f : 0.0f;
    // Screen y grows downwards; the joystick's y is up.
    const engine::Vec2 v(p.x - c.x, c.y - p.y);
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // With a radius of 100 px, a pointer 30 right of and 40 above the centre gives (0.3, 0.4).
    if (radiusPx > 0.0f && length <= radiusPx) {
        inputVector = v / radiusPx;
    } else {
        // The threshold avoids dividing by zero when the pointer is on the centre and there is no
        // radius.
        inputVector = length > 0.00001f ? v / length : engine::Vec2(0.0f);
    }
    // Clamping follows the scaling, so a far diagonal drag in Horizontal mode gives about 0.71,
    // not 1.
    ClampJoystick();
    if (engine::RectTransform* h = handle.get()) {
        const float radiusUnits = bg ? bg->sizeDelta.x * 0.5f : 0.0f;
        // The handle's offset is in canvas units, y down.
        h->anchoredPosition = engine::Vec2(inputVector.x, -inputVector.y) * radiusUnits * handleLimit;
    }
}

engine::Vec2 Joystick::centre() const {
    const engine::RectTransform* bg = background.get();
    return bg ? bg->screenRect().center() : engine::Vec2(0.0f);
}

void Joystick::onDrag(const engine::PointerEventData& e) { dragTo(e.position, centre()); }

void Joystick::onPointerUp(const engine::PointerEventData& e) {
    ClickableItem::onPointerUp(e);
    inputVector = engine::Vec2(0.0f);
    if (engine::RectTransform* h = handle.get()) h->anchoredPosition = engine::Vec2(0.0f);
}

void Joystick::onDisable() {
    // Tested before the base clears the flag; hiding an unheld joystick must not zero the vector
    // another one may be driving.
    if (!pressed) return;
    ClickableItem::onDisable();
    inputVector = engine::Vec2(0.0f);
    if (engine::RectTransform* h = handle.get()) h->anchoredPosition = engine::Vec2(0.0f);
}

void FixedJoystick::start() {
    const engine::RectTransform* bg = background.get();
    joystickPosition = bg ? bg->screenRect().center() : engine::Vec2(0.0f);
}

}  // namespace game
