// The on-screen steering wheel: dragged like a wheel gripped at the rim, so
// a sideways drag across its upper half turns it one way and across its
// lower half the other. Its angle (degrees, within ±maxAngle) sets the
// touch registry's steering value roll = angle ÷ maxAngle; letting go puts
// it back to the centre in the same event.
//
// SteeringWheelScript is a picture that shows the steering value by turning
// with it (70° at full lock).
#pragma once

#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/PointerHandlers.h"

namespace game {

class SteeringWheel : public engine::Component,
                      public engine::BeginDragHandler,
                      public engine::DragHandler,
                      public engine::EndDragHandler {
public:
    float sensetivity = 0.5f;  // (degrees per px) of horizontal drag
    engine::Ref<engine::SceneObject> wheel;  // the picture that turns
    float maxAngle = 90.0f;  // (degrees) either way
    float angZ = 0.0f;       // (degrees) within −maxAngle…maxAngle

    bool wheeling() const { return _wheeling; }

    void setAngle(float angle);
    float getClampedValue() const;
    // Turns by deltaPos.x × sensetivity; the vertical part is not used.
    void drag(engine::Vec2 deltaPos);
    // One drag event: the pointer now at p, moved by d since the last event,
    // with the wheel's centre at the screen height cy (px, y down).
    void dragEvent(engine::Vec2 p, engine::Vec2 d, float cy);

    void onEnable() override;
    void onBeginDrag(const engine::PointerEventData& e) override;
    void onDrag(const engine::PointerEventData& e) override;
    void onEndDrag(const engine::PointerEventData& e) override;

private:
    float centreY() const;
    bool _wheeling = false;
    bool m_coloured = false;
};

class SteeringWheelScript : public engine::Component {
public:
    void update() override;
};

}  // namespace game
