// The card that tells of a job paid back at this start (game::RefundedJobNotice):
// a dimmed cover over the showroom and the menus, a card with the title, the
// job and its cost, and OK. A tap on OK or on the cover closes it.
#include "content/scenes/garage/GarageBuild.h"
#include "content/ui/UiBuilder.h"
#include "game/garage/RefundedJobNotice.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"

namespace content::garagescene {

void buildRefundNotice(engine::SceneObject& canvas) {
    engine::SceneObject& holder = makeFill(canvas, "RefundNotice");  // no picture: nothing to hit while hidden
    auto& notice = holder.addComponent<game::RefundedJobNotice>();
    engine::SceneObject& cover = makeFill(holder, "Cover", &kDim);
    engine::SceneObject* c = &cover;
    auto close = [c] { c->setActive(false); };
    cover.addComponent<engine::UiButton>().onClick.subscribe(close);
    engine::SceneObject& card = makePanel(cover, "Card", anchor::Center, {0, 0}, {560, 270}, &kPanel);
    card.addComponent<engine::UiButton>();  // taps on the card stay on the card
    makeText(card, "Title", game::RefundedJobNotice::kTitle, anchor::Top, {0, 46}, {520, 40}, 32, kAccent).bold = true;
    notice.text = &makeText(card, "Text", "", anchor::Center, {0, -6}, {520, 80}, 20, kText);
    makeButton(card, "OkButton", anchor::Bottom, {0, -44}, {180, 54}, "OK", close, 24, kAccentDark);
    notice.cover = &cover;
    cover.setActive(false);
}

}  // namespace content::garagescene
