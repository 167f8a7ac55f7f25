// The garage's purchase pop-up: a dimmed cover that closes it when tapped,
// and a card with the item's icon and title, the price with its currency
// and BUY. The tuning screen fills and opens it; the caller charges the price.
#include "content/scenes/garage/GarageBuild.h"
#include "content/ui/UiBuilder.h"
#include "game/hud/PopUpScript.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"

namespace content::garagescene {

game::PopUpScript& buildGaragePopUp(engine::SceneObject& canvas) {
    engine::SceneObject& popUp = makeFill(canvas, "PopUp", &kDim);
    popUp.addComponent<engine::UiButton>();  // the cover: a tap outside the card closes the pop-up
    engine::SceneObject& card = makePanel(popUp, "Card", anchor::Center, {0, 0}, {520, 340}, &kPanel);
    card.addComponent<engine::UiButton>();  // taps on the card stay on the card
    auto& script = popUp.addComponent<game::PopUpScript>();
    script.technicalTypeImage = &makeImage(card, "TechnicalTypeImage", anchor::Center, {0, -90}, {96, 96}, kAccent);
    script.technicalTypeText = &makeText(card, "TechnicalTypeText", "", anchor::Center, {0, 0}, {480, 44}, 32, kText);
    script.currencyTypeImage = &makeImage(card, "CurrencyTypeImage", anchor::Center, {-70, 62}, {40, 40}, kAccent);
    script.currencyAmountText = &makeText(card, "CurrencyAmountText", "", anchor::Center, {20, 62}, {160, 40}, 30, kAccent);
    script.buy = makeButton(card, "BuyButton", anchor::Bottom, {0, -46}, {220, 58}, "BUY", nullptr, 26, kAccentDark)
                     .getComponent<engine::UiButton>();
    script.currencyIcons = {coinSprite(), diamondSprite()};
    script.currencyType = game::Enums::Currency::Money;
    script.currencyAmount = 0;  // a pure confirmation: the caller charges the price
    popUp.setActive(false);
    return script;
}

}  // namespace content::garagescene
