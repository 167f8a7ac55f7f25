// The two kinds of pressable thing on the driving screen: controls that
// report into the touch registry under their object's name, and menu buttons
// with a click action.
#include <utility>

#include "content/scenes/game/GameSceneParts.h"
#include "content/ui/UiBuilder.h"

namespace content::gamescene {

engine::SceneObject& makeControl(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                                 engine::Vec2 position, engine::Vec2 size, const std::string& label, float fontSize,
                                 engine::Color color, game::Enums::Type type, float sizeChange) {
    return makeTouchControl(parent, name, at, position, size, label, fontSize, color, kTextColor, type, sizeChange);
}

engine::SceneObject& makeButton(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                                engine::Vec2 position, engine::Vec2 size, const std::string& label,
                                std::function<void()> onClick, float fontSize, engine::Color color) {
    return makeClickButton(parent, name, at, position, size, label, std::move(onClick), fontSize, color, kTextColor);
}

}  // namespace content::gamescene
