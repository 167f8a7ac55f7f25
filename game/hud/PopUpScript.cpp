/*
 * Fills the pop-up from the caller's values, shows it and leaves a routine waiting for the buy
 * button. A press tries the charge and raises buttonClicked; the routine then runs the callback if
 * the charge went through, and hides the object. The two sides meet only through isBuyed and
 * buttonClicked, so the result must be written before the flag is raised.
 */
#include "game/hud/PopUpScript.h"

#include "game/core/PlayerModel.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"

namespace game {

void PopUpScript::CallPopUp(const PopUpInitComponents& components, std::function<void()> callback) {
    if (engine::UiImage* image = technicalTypeImage.get()) {
        image->sprite = components.mainSprite;
        image->setEnabled(components.mainSprite != nullptr);
    }
    if (engine::UiText* t = technicalTypeText.get()) t->setText(components.headerText);
    if (engine::UiImage* image = currencyTypeImage.get()) {
        // A negative type casts to a huge index. With two icons, types 0 and 1 pick one and 2
        // leaves the image without a sprite.
        const auto i = static_cast<size_t>(components.currencyType);
        image->sprite = components.currencyType >= 0 && i < currencyIcons.size() ? currencyIcons[i] : nullptr;
    }
    if (engine::UiText* t = currencyAmountText.get()) t->setText(std::to_string(components.amount));
    object().setActive(true);
    startRoutine(enumerator(std::move(callback)));
}

engine::Routine PopUpScript::enumerator(std::function<void()> callback) {
    co_await engine::WaitUntil{[this] { return buttonClicked; }};
    if (isBuyed && callback) callback();
    // Lowered for the next call, whose wait would otherwise end without a press.
    buttonClicked = false;
    object().setActive(false);
}

void PopUpScript::Buy() {
    if (currencyType == Enums::Currency::Diamond) {
        isBuyed = PlayerModel::instance().spendDiamond(currencyAmount);
    } else if (currencyType == Enums::Currency::Money) {
        isBuyed = PlayerModel::instance().spendMoney(currencyAmount);
    }
    buttonClicked = true;
}

void PopUpScript::close() { object().setActive(false); }

void PopUpScript::start() {
    // A second subscription would make one press charge twice.
    if (m_bound) return;
    m_bound = true;
    if (auto* own = object().getComponent<engine::UiButton>()) own->onClick.subscribe([this] { close(); });
    if (engine::UiButton* b = buy.get()) b->onClick.subscribe([this] { Buy(); });
}

void PopUpScript::onEnable() {
    // A punch cut short by hiding the pop-up must not leave it the wrong size.
    if (!m_haveScale) m_scale = object().localScale();
    m_haveScale = true;
    object().setLocalScale(m_scale);
    engine::tween::punchScale(*this, engine::Vec3(0.3f, 0.3f, 0.0f), 1.0f, 5, 0.0f);
}

}  // namespace game
