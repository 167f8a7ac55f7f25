/*
 * Fills in the failure reason on enable and runs a status line that clears itself and blinks red.
 */
#include "game/hud/DeathPopupScript.h"

#include "game/core/GameManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphics.h"

namespace game {

void DeathPopupScript::onEnable() {
    if (engine::UiText* t = failureText.get()) t->setText(GameManager::instance().failureReason);
}

// Keeps the text's own colour before update can turn it red.
void CheckpointsInfoScript::start() {
    if (!text) text = object().getComponent<engine::UiText>();
    if (const engine::UiText* t = text.get()) initialColor = t->color;
}

void CheckpointsInfoScript::update() {
    engine::UiText* t = text.get();
    if (!t) return;
    if (!t->text().empty()) {
        t->setText("");
        t->color = engine::Color{1, 0, 0, 1};
        frameCounter = 0;
        return;
    }
    frameCounter += 1;
    // The count restarts at 0 on each clearing and is raised before this test, so it first passes
    // at 30.
    if (frameCounter % 30 == 0) t->color = initialColor;
}

}  // namespace game
