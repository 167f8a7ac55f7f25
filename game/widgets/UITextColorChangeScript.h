// A message line that fades out and hides itself: setHint shows a message
// at full opacity, and each frame the text loses changeSpeed of its alpha per
// second of game time until it is hidden.
#pragma once

#include <string>

#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class UiText;
}

namespace game {

class UITextColorChangeScript : public engine::Component {
public:
    float changeSpeed = 1.0f;  // alpha lost per second
    engine::Color textColor{1, 1, 1, 1};
    engine::Ref<engine::UiText> text;  // the text shown; this object's own text when not set
    std::string hintText;

    void setHint(const std::string& message);
    void setHint(const std::string& message, engine::Color color);

    void onEnable() override;
    void update() override;

private:
    void applyText();
};

}  // namespace game
