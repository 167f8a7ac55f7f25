// Small helpers for laying out UI pages in content code: a canvas, panels,
// texts, images and buttons, each a scene object with a rectangle.
#pragma once

#include <functional>
#include <string>

#include "game/core/Enums.h"
#include "platform/math/Types.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphics.h"

namespace content {

// Anchor points of a parent rectangle (origin top-left, y down).
namespace anchor {
inline constexpr engine::Vec2 TopLeft{0.0f, 0.0f};
inline constexpr engine::Vec2 Top{0.5f, 0.0f};
inline constexpr engine::Vec2 TopRight{1.0f, 0.0f};
inline constexpr engine::Vec2 Left{0.0f, 0.5f};
inline constexpr engine::Vec2 Center{0.5f, 0.5f};
inline constexpr engine::Vec2 Right{1.0f, 0.5f};
inline constexpr engine::Vec2 BottomLeft{0.0f, 1.0f};
inline constexpr engine::Vec2 Bottom{0.5f, 1.0f};
inline constexpr engine::Vec2 BottomRight{1.0f, 1.0f};
}  // namespace anchor

// A screen canvas (reference 1280 x 720) on the UI layer.
engine::SceneObject& makeCanvas(engine::Scene& scene, std::string name, int sortOrder = 0);
// A child that fills its parent, optionally with a flat colour.
engine::SceneObject& makeFill(engine::SceneObject& parent, std::string name, const engine::Color* color = nullptr);
// A rectangle placed at an anchor of the parent with a size (canvas units).
engine::SceneObject& makePanel(engine::SceneObject& parent, std::string name, engine::Vec2 at, engine::Vec2 position,
                               engine::Vec2 size, const engine::Color* color = nullptr);
engine::UiText& makeText(engine::SceneObject& parent, std::string name, std::string text, engine::Vec2 at,
                         engine::Vec2 position, engine::Vec2 size, float fontSize,
                         engine::Color color = {1, 1, 1, 1});
engine::UiImage& makeImage(engine::SceneObject& parent, std::string name, engine::Vec2 at, engine::Vec2 position,
                           engine::Vec2 size, engine::Color color, engine::SpriteRef sprite = nullptr);

// A button with a click action: a panel of the fill colour with a bold label
// (the child "Label"); no label when it is empty.
engine::SceneObject& makeClickButton(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                                     engine::Vec2 position, engine::Vec2 size, const std::string& label,
                                     std::function<void()> onClick, float fontSize, engine::Color fill,
                                     engine::Color textColor);
// A control of the touch registry: an object named `name` (its registry
// name) whose first child, the picture "Picture", is what a finger hits and
// grows by sizeChange while held; a bold label "Label" over it.
engine::SceneObject& makeTouchControl(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                                      engine::Vec2 position, engine::Vec2 size, const std::string& label,
                                      float fontSize, engine::Color fill, engine::Color textColor,
                                      game::Enums::Type type, float sizeChange);

}  // namespace content
