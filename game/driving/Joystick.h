// The walking joystick: a pressable item whose drag sets the one joystick
// value of the process, inputVector (each axis −1…1), from the pointer's
// offset to the joystick's centre: within the background's radius in
// proportion, beyond it the unit direction. The handle follows, and letting
// go puts both back to the centre. FixedJoystick is the kind that stays
// where it is placed; its centre is the background's centre on the screen.
#pragma once

#include "game/driving/ClickableItem.h"
#include "platform/math/Types.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerHandlers.h"

namespace engine {
class RectTransform;
}

namespace game {

enum class JoystickMode : std::int32_t { AllAxis, Horizontal, Vertical };

class Joystick : public ClickableItem, public engine::DragHandler {
public:
    float handleLimit = 1.0f;  // how far the handle may travel, in background radii
    JoystickMode joystickMode = JoystickMode::AllAxis;
    static inline engine::Vec2 inputVector{0.0f};
    engine::Ref<engine::RectTransform> background;
    engine::Ref<engine::RectTransform> handle;

    static float Horizontal() { return inputVector.x; }
    static float Vertical() { return inputVector.y; }
    static engine::Vec2 Direction() { return inputVector; }

    void ClampJoystick();
    // The drag's effect with the pointer at p and the joystick's centre at centre (px, y down).
    void dragTo(engine::Vec2 p, engine::Vec2 centre);

    void onDrag(const engine::PointerEventData& e) override;
    void onPointerUp(const engine::PointerEventData& e) override;
    // Hidden while held, it lets go as a release would.
    void onDisable() override;

protected:
    virtual engine::Vec2 centre() const;
};

class FixedJoystick : public Joystick {
public:
    engine::Vec2 joystickPosition{0.0f};  // (px) the centre on the screen, taken at start

    void start() override;

protected:
    engine::Vec2 centre() const override { return joystickPosition; }
};

}  // namespace game
