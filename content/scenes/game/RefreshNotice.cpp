// The Refresh line on the driving page: under the mode banner, clear of the
// buttons at the top corners and of the hint line, a dim strip with two
// lines of text that say what the last press of FIX did and how many more
// presses take the car to the nearest repair point. Hidden until a press.
#include "content/scenes/game/GameSceneParts.h"
#include "content/ui/UiBuilder.h"
#include "game/core/GameScript.h"
#include "platform/ui/Graphics.h"

namespace content::gamescene {

void buildRefreshNotice(engine::SceneObject& page, game::GameScript& controller) {
    const engine::Color backing = engine::Color::rgba8(8, 10, 16, 170);
    // 390 units wide: between the DRIFT button and the assists at 4:3 as at 21:9.
    engine::SceneObject& notice = makePanel(page, "RefreshNotice", anchor::Top, {0, 98}, {390, 70}, &backing);
    notice.getComponent<engine::UiImage>()->raycastTarget = false;
    engine::UiText& text = makeText(notice, "Text", "", anchor::Center, {0, 0}, {376, 66}, 16, kTextColor);
    text.bold = true;
    notice.setActive(false);
    controller.refreshNotice = &notice;
    controller.refreshNoticeText = &text;
}

}  // namespace content::gamescene
