// The countdown: one big line in the middle of the screen ("READY?", "3",
// "2", "1", "GO!"), over the driving page and under the menus; it takes no taps.
#include "content/scenes/game/GameSceneParts.h"
#include "content/ui/UiBuilder.h"
#include "game/hud/ReadyPanelScript.h"
#include "platform/ui/Graphics.h"

namespace content::gamescene {

void buildCountdownPanel(engine::SceneObject& canvas) {
    engine::SceneObject& panel = makeFill(canvas, "ReadyPanel");
    engine::UiText& text = makeText(panel, "MainText", "", anchor::Center, {0, -60}, {700, 170}, 140, kAccent);
    text.bold = true;
    auto& ready = panel.addComponent<game::ReadyPanelScript>();
    ready.mainText = &text;
    ready.waitTime = 0.5f;
}

}  // namespace content::gamescene
