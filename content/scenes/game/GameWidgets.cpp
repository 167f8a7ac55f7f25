// The two kinds of pressable thing on the driving screen: controls that
// report into the touch registry under their object's name, and menu buttons
// with a click action.
#include <utility>

#include "content/scenes/game/GameSceneParts.h"
#include "content/ui/UiBuilder.h"
#include "game/driving/ClickableItem.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"

namespace content::gamescene {

engine::SceneObject& makeControl(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                                 engine::Vec2 position, engine::Vec2 size, const std::string& label, float fontSize,
                                 engine::Color color, game::Enums::Type type, float sizeChange) {
    engine::SceneObject& control = makePanel(parent, name, at, position, size);
    // The picture is the first child: the part that grows while held, and what a finger hits.
    makeImage(control, "Picture", anchor::Center, {0, 0}, size, color);
    if (!label.empty()) {
        engine::UiText& text = makeText(control, "Label", label, anchor::Center, {0, 0}, size, fontSize, kTextColor);
        text.bold = true;
    }
    auto& item = control.addComponent<game::ClickableItem>();
    item.type = type;
    item.sizeChange = sizeChange;
    return control;
}

engine::SceneObject& makeButton(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                                engine::Vec2 position, engine::Vec2 size, const std::string& label,
                                std::function<void()> onClick, float fontSize, engine::Color color) {
    engine::SceneObject& button = makePanel(parent, name, at, position, size, &color);
    if (!label.empty()) {
        engine::UiText& text = makeText(button, "Label", label, anchor::Center, {0, 0}, size, fontSize, kTextColor);
        text.bold = true;
    }
    auto& b = button.addComponent<engine::UiButton>();
    if (onClick) b.onClick.subscribe(std::move(onClick));
    return button;
}

}  // namespace content::gamescene
