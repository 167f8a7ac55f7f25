/*
 * Builds a click button, adds the toggle component to it and gives that component the picture,
 * label and colours it restyles, so that a press on the button flips the toggle.
 */
#include "content/ui/MinimapToggleButton.h"

#include "content/ui/UiBuilder.h"
#include "game/settings/MinimapToggle.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"

namespace content {

engine::SceneObject& makeMinimapToggle(engine::SceneObject& parent, engine::Vec2 at, engine::Vec2 position,
                                       engine::Vec2 size, const ToggleLook& look) {
    engine::SceneObject& button =
        makeClickButton(parent, "MinimapToggle", at, position, size, "ON", {}, look.fontSize, look.onFill, look.onText);
    auto& t = button.addComponent<game::MinimapToggle>();
    game::MinimapToggle* toggle = &t;
    t.picture = button.getComponent<engine::UiImage>();
    // This child exists because makeClickButton was given the text "ON"; with an empty text it
    // would make no label to find.
    t.label = button.find("Label")->getComponent<engine::UiText>();
    t.onColor = look.onFill;
    t.onTextColor = look.onText;
    t.offColor = look.offFill;
    t.offTextColor = look.offText;
    button.getComponent<engine::UiButton>()->onClick.subscribe([toggle] { toggle->toggle(); });
    return button;
}

}  // namespace content
