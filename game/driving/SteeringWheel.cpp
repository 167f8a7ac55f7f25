/*
 * Turns pointer drags into a wheel angle and publishes it as InputManager::roll, which
 * SteeringWheelScript reads back to turn its own picture. The drag handlers find the wheel's
 * centre height, dragEvent() gives the sideways motion its sign, and drag() scales it to degrees.
 * All of these end in setAngle(), which keeps angle, picture and roll in step, so new code should
 * change the angle through it too.
 */
#include "game/driving/SteeringWheel.h"

#include <algorithm>

#include "game/core/GameScript.h"
#include "game/driving/InputManager.h"
#include "game/vehicle/VehicleCustomizer.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"

namespace game {

// The limit is applied before anything else uses the angle: with maxAngle 90, a request for 120 is
// stored as 90 and gives a roll of 1.
void SteeringWheel::setAngle(float angle) {
    angZ = std::clamp(angle, -maxAngle, maxAngle);
    if (engine::SceneObject* w = wheel.get()) w->setLocalRotation(engine::eulerDegrees(0.0f, 0.0f, -angZ));
    InputManager::roll = getClampedValue();
}

float SteeringWheel::getClampedValue() const { return maxAngle != 0.0f ? angZ / maxAngle : 0.0f; }

void SteeringWheel::drag(engine::Vec2 deltaPos) { setAngle(angZ + deltaPos.x * sensetivity); }

void SteeringWheel::dragEvent(engine::Vec2 p, engine::Vec2 d, float cy) {
    // Screen y grows downwards: the upper half is y < cy and turns clockwise for a drag to the right.
    const auto side = [cy](float y) { return y > cy ? -1.0f : 1.0f; };
    const engine::Vec2 q = p - d;
    // The product is positive only when the drag began and ended on opposite sides of the centre
    // line, so d.y cannot be 0 in the division below. Example with cy 100: a drag from (0, 90) to
    // (40, 110) crosses at x = 20, and its halves count +20 and -20, which cancel out.
    if ((cy - p.y) * (q.y - cy) > 0.0f) {
        const float t = std::clamp((cy - q.y) / d.y, 0.0f, 1.0f);
        const engine::Vec2 m = q + (p - q) * t;  // where the drag crosses the centre line
        drag({(m.x - q.x) * side(q.y), 0.0f});
        drag({(p.x - m.x) * side(p.y), 0.0f});
    } else {
        drag({d.x * side(p.y), 0.0f});
    }
}

float SteeringWheel::centreY() const {
    const engine::RectTransform* rt = object().getComponent<engine::RectTransform>();
    return rt ? rt->screenRect().center().y : 0.0f;
}

void SteeringWheel::onEnable() {
    // The wheel takes the colour of the car's body, fully opaque, once the car exists.
    if (m_coloured) return;
    const GameScript* game = GameScript::instance;
    const VehicleCustomizer* customizer = game ? game->currentVehicleCustomizer.get() : nullptr;
    engine::SceneObject* first = object().child(0);
    engine::UiImage* picture = first ? first->getComponent<engine::UiImage>() : nullptr;
    if (customizer && customizer->bodyColorMaterial && picture) {
        engine::Color c = customizer->bodyColorMaterial->color;
        c.a = 1.0f;
        picture->color = c;
        // Set only after the colour was really copied, so a wheel enabled before the car is there
        // tries again at its next enabling.
        m_coloured = true;
    }
}

void SteeringWheel::onBeginDrag(const engine::PointerEventData& e) {
    dragEvent(e.position, e.delta, centreY());
    _wheeling = true;
}

void SteeringWheel::onDrag(const engine::PointerEventData& e) { dragEvent(e.position, e.delta, centreY()); }

void SteeringWheel::onEndDrag(const engine::PointerEventData&) {
    setAngle(0.0f);
    _wheeling = false;
}

void SteeringWheelScript::update() {
    object().setLocalRotation(engine::eulerDegrees(0.0f, 0.0f, -70.0f * InputManager::roll));
}

}  // namespace game
