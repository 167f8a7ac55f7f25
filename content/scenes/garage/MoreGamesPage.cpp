// The "MORE GAMES" page of the garage's menu: a card of the studio's other
// titles, one tile a title in the order of the promoted ids, each opening that
// title's store page through the native bridge (which builds the link from the
// id and the store prefix it keeps, and opens it through the machine).
//
//   MoreGamesPage / Card / Heading
//                        / Promoted_<id>   a button: the tiles' picture and the title
#include <cstddef>
#include <string>

#include "content/scenes/garage/GarageBuild.h"
#include "content/ui/UiBuilder.h"
#include "game/services/NativeFunctions.h"
#include "platform/ui/Graphics.h"

namespace content::garagescene {

namespace {

constexpr int kColumns = 5;
constexpr engine::Vec2 kTile{210, 150};  // (canvas units)
constexpr float kGap = 16.0f;            // (canvas units) between tiles

}  // namespace

void buildMoreGamesPage(engine::SceneObject& page) {
    using game::NativeFunctions;
    engine::SceneObject& card = makePanel(page, "Card", anchor::Center, {0, 10}, {1160, 460}, &kPanel);
    makeText(card, "Heading", "MORE GAMES FROM OUR GARAGE", anchor::Top, {0, 40}, {800, 40}, 30, kAccent).bold = true;

    const auto& ids = NativeFunctions::promotedAppIds;
    const float rowWidth = kColumns * kTile.x + (kColumns - 1) * kGap;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const int column = static_cast<int>(i) % kColumns;
        const int row = static_cast<int>(i) / kColumns;
        const engine::Vec2 at{-rowWidth / 2 + kTile.x / 2 + column * (kTile.x + kGap),
                              -kTile.y / 2 - kGap / 2 + row * (kTile.y + kGap) + 34};
        const NativeFunctions::Operation open = NativeFunctions::promotedAppOperations()[i];
        engine::SceneObject& tile =
            makeButton(card, "Promoted_" + std::string(ids[i]), anchor::Center, at, kTile, "", [open] { open(); });
        makeImage(tile, "Picture", anchor::Center, {0, -22}, {64, 64}, kAccent, gamesSprite()).raycastTarget = false;
        engine::UiText& title = makeText(tile, "Title", std::string(NativeFunctions::promotedAppTitles[i]),
                                         anchor::Center, {0, 40}, {kTile.x - 12, 30}, 20, kText);
        title.bold = true;
    }
}

}  // namespace content::garagescene
