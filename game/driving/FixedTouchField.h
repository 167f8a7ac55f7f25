// The walking look field: a pressable area whose drag turns the walker's
// view. While it is held, TouchDist is this frame's movement of the pointer
// that pressed it (px, screen y down); it is (0, 0) otherwise.
#pragma once

#include "game/driving/ClickableItem.h"
#include "platform/math/Types.h"

namespace game {

class FixedTouchField : public ClickableItem {
public:
    static inline engine::Vec2 TouchDist{0.0f};  // (px)
    int PointerId = 0;

    void update() override;
    void onDisable() override {
        ClickableItem::onDisable();
        pressed = false;
    }
};

}  // namespace game
