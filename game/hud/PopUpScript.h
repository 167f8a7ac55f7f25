// The purchase confirmation pop-up: a caller fills it with an icon, a title
// and a price (PopUpInitComponents) and passes what to do on confirmation.
// The callback runs at most once, after a confirm whose own charge (the
// pop-up's scene-set currency and amount; 0 makes it a pure confirmation)
// succeeded. Closing the pop-up without confirming runs nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/core/Enums.h"
#include "platform/math/Types.h"
#include "platform/render/Texture.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class UiButton;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

// What a caller shows in the pop-up.
struct PopUpInitComponents {
    engine::SpriteRef mainSprite;  // may be empty: the icon is then not drawn
    std::string headerText;
    std::int32_t currencyType = 0;  // an Enums::Currency value
    std::int32_t amount = 0;
};

class PopUpScript : public engine::Component {
public:
    std::vector<engine::SpriteRef> technicalIcons;  // not used by the pop-up itself
    std::vector<engine::SpriteRef> currencyIcons;   // by Enums::Currency: Money, Diamond
    engine::Ref<engine::UiImage> technicalTypeImage;
    engine::Ref<engine::UiText> technicalTypeText;
    engine::Ref<engine::UiImage> currencyTypeImage;
    engine::Ref<engine::UiText> currencyAmountText;
    engine::Ref<engine::UiButton> buy;
    Enums::Currency currencyType = Enums::Currency::Money;
    std::int32_t currencyAmount = 0;
    bool buttonClicked = false;
    bool isBuyed = false;

    void CallPopUp(const PopUpInitComponents& components, std::function<void()> callback);
    void Buy();
    void close();

    void start() override;
    void onEnable() override;

private:
    engine::Routine enumerator(std::function<void()> callback);
    bool m_bound = false;
    bool m_haveScale = false;
    engine::Vec3 m_scale{1.0f};  // the scale the punch starts from and ends on
};

}  // namespace game
