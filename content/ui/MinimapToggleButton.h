// The minimap's ON / OFF button of the settings pages (the garage's and the
// pause menu's), "MinimapToggle", in the colours of the page it stands on:
// the chosen look while the minimap is on, the plain one while it is off.
#pragma once

#include "platform/math/Types.h"
#include "platform/scene/SceneObject.h"

namespace content {

struct ToggleLook {
    engine::Color onFill, onText, offFill, offText;
    float fontSize = 24.0f;
};

engine::SceneObject& makeMinimapToggle(engine::SceneObject& parent, engine::Vec2 at, engine::Vec2 position,
                                       engine::Vec2 size, const ToggleLook& look);

}  // namespace content
