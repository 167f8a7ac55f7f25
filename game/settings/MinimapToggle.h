// A settings button that switches the minimap on and off: a click flips the
// stored choice (MinimapSetting) with a click sound; while the button is
// shown its label and colours follow what is stored.
#pragma once

#include <string>

#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class MinimapToggle : public engine::Component {
public:
    engine::Ref<engine::UiImage> picture;
    engine::Ref<engine::UiText> label;
    engine::Color onColor{1, 1, 1, 1}, offColor{1, 1, 1, 1};
    engine::Color onTextColor{0, 0, 0, 1}, offTextColor{1, 1, 1, 1};
    std::string onText = "ON", offText = "OFF";

    void toggle();

    void onEnable() override;
    void update() override;

private:
    void show();
    int m_shown = -1;  // 1 on, 0 off, -1 not yet shown
};

}  // namespace game
