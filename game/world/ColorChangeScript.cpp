/*
 * Shifts the text's colour a little each physics step between limits set around the colour read in
 * start, and does nothing without a TextMesh.
 */
#include "game/world/ColorChangeScript.h"

#include "platform/render/TextMesh.h"
#include "platform/scene/SceneObject.h"

namespace game {

void ColorChangeScript::start() {
    textMesh = object().getComponent<engine::TextMesh>();
    if (engine::TextMesh* t = textMesh.get()) startColor = t->color;
}

void ColorChangeScript::fixedUpdate() {
    engine::TextMesh* t = textMesh.get();
    if (!t) return;
    engine::Color& c = t->color;
    const float d = toDown ? -changeValue : changeValue;
    c = engine::Color{c.r + d, c.g + d, c.b + d, 1.0f};
    // Red alone decides the turn: starting at 1 with the default values, it turns after 32 steps,
    // at about 0.488.
    if (toDown) {
        if (c.r < startColor.r - range || c.r <= 0.0f) toDown = false;
    } else {
        if (c.r > startColor.r + range || c.r >= 1.0f) toDown = true;
    }
}

}  // namespace game
