#include "game/widgets/UITextColorChangeScript.h"

#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphics.h"

namespace game {

namespace {
constexpr float kGone = 1e-4f;  // alpha that no one sees
}  // namespace

void UITextColorChangeScript::applyText() {
    if (!text) text = object().getComponent<engine::UiText>();
    if (engine::UiText* t = text.get()) {
        t->setText(hintText);
        t->color = textColor;
    }
}

void UITextColorChangeScript::onEnable() { applyText(); }

void UITextColorChangeScript::update() {
    textColor.a -= changeSpeed * engine::Time::deltaTime();
    if (engine::UiText* t = text.get()) t->color = textColor;
    // A last trace of alpha left by summing frame times counts as gone: the
    // line is hidden once the frames add up to the fade's length.
    if (textColor.a <= kGone) object().setActive(false);
}

void UITextColorChangeScript::setHint(const std::string& message) {
    hintText = message;
    textColor.a = 1.0f;
    // A line still fading shows the new message at once; a hidden one is
    // given it as it is shown.
    if (object().activeInHierarchy()) applyText();
    object().setActive(true);
}

void UITextColorChangeScript::setHint(const std::string& message, engine::Color color) {
    textColor = color;
    setHint(message);
}

}  // namespace game
