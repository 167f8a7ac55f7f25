/*
 * Lets the base item handle the press first, then writes the label unless the text or the pressed
 * object is missing.
 */
#include "game/driving/ButtonEventManager.h"

#include <string>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphics.h"

namespace game {

void ButtonEventManager::onPointerDown(const engine::PointerEventData& e) {
    ClickableItem::onPointerDown(e);
    if (engine::UiText* t = txt.get(); t && e.pressed) t->setText(e.pressed->name() + " : " + std::to_string(e.pointerId));
}

}  // namespace game
