#include "game/driving/FixedTouchField.h"

#include "game/driving/InputManager.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"

namespace game {

namespace {
// Some pointer (a finger or the mouse button) is still down.
bool anyPointerDown() {
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        const engine::TouchPhase ph = engine::Input::getTouch(i).phase;
        if (ph != engine::TouchPhase::Ended && ph != engine::TouchPhase::Canceled) return true;
    }
    return false;
}
}  // namespace

void FixedTouchField::update() {
    if (!pressed) {
        TouchDist = engine::Vec2(0.0f);
        return;
    }
    if (!anyPointerDown()) pressed = false;
    InputManager::ClickInfoRef info = InputManager::getTouchData(object().name());
    if (!info) return;
    PointerId = info->pointerId;
    // Pointers are found by their id (the mouse is pointer 0), not by their place in the list.
    const engine::Touch* touch = engine::Input::findTouch(PointerId);
    const engine::Vec2 p = touch ? touch->position : engine::Input::pointerPosition();
    TouchDist = p - info->position;
    info->position = p;
}

}  // namespace game
