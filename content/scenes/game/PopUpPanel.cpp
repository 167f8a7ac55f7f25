// The purchase pop-up: a dimmed cover that closes it when tapped, and a card
// with the item's icon and title, the price with its currency and BUY.
#include "content/scenes/game/GameSceneParts.h"
#include "content/ui/UiBuilder.h"
#include "game/hud/PopUpScript.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"

namespace content::gamescene {

void buildPopUpPanel(engine::SceneObject& canvas) {
    engine::SceneObject& popUp = makeFill(canvas, "PopUp", &kDim);
    popUp.addComponent<engine::UiButton>();  // the cover: a tap outside the card closes the pop-up
    engine::SceneObject& card = makePanel(popUp, "Card", anchor::Center, {0, 0}, {520, 340}, &kPadColor);
    card.addComponent<engine::UiButton>();  // taps on the card stay on the card
    auto& script = popUp.addComponent<game::PopUpScript>();
    script.technicalTypeImage = &makeImage(card, "TechnicalTypeImage", anchor::Center, {0, -90}, {96, 96}, {1, 1, 1, 1});
    script.technicalTypeText = &makeText(card, "TechnicalTypeText", "", anchor::Center, {0, 0}, {480, 44}, 32, kTextColor);
    script.currencyTypeImage = &makeImage(card, "CurrencyTypeImage", anchor::Center, {-70, 62}, {40, 40}, {1, 1, 1, 1});
    script.currencyAmountText = &makeText(card, "CurrencyAmountText", "", anchor::Center, {20, 62}, {160, 40}, 30, kAccent);
    script.buy = makeButton(card, "BuyButton", anchor::Bottom, {0, -46}, {220, 58}, "BUY", nullptr)
                     .getComponent<engine::UiButton>();
    script.currencyIcons = currencyIcons();
    script.currencyType = game::Enums::Currency::Money;
    script.currencyAmount = 0;  // a pure confirmation: the caller charges the price
    popUp.setActive(false);
}

}  // namespace content::gamescene
