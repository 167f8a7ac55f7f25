// The base of every pressable on-screen control: a press registers a touch
// record under the pressed object's name in the touch registry, the release
// takes its own name out again, and while it is held the control's picture
// (its first child's rectangle, or its own) is enlarged by sizeChange.
//
// A press that arrives without a pressed object marks the item pressed but
// registers nothing. Hiding a held item releases it: the finger's release
// never reaches a hidden item, and its name must not stay held (a steering
// button hidden by a change of control type would steer on for ever).
#pragma once

#include "game/core/Enums.h"
#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerHandlers.h"

namespace engine {
class RectTransform;
}

namespace game {

class ClickableItem : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
public:
    bool pressed = false;
    Enums::Type type = Enums::Type::SingleClick;
    float sizeChange = 1.0f;  // factor on the picture's size while held
    engine::Vec2 normalSize{0.0f};   // (canvas units)
    engine::Vec2 changedSize{0.0f};  // (canvas units)
    engine::Ref<engine::RectTransform> rectTransform;

    bool active() const { return _active; }
    void setSize(bool active);

    void onCreate() override;
    void onPointerDown(const engine::PointerEventData& e) override;
    void onPointerUp(const engine::PointerEventData& e) override;
    void onDisable() override;

protected:
    bool _active = false;

private:
    bool m_sized = false;  // the rectangle and sizes have been taken
};

}  // namespace game
