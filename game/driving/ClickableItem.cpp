/*
 * Turns a press into a touch record and a resized picture, and undoes both on release or when the
 * item is hidden while held. Game logic finds the record by name through InputManager. The pressed
 * flag tells the disable path whether there is a press to undo.
 */
#include "game/driving/ClickableItem.h"

#include <memory>

#include "game/driving/InputManager.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace game {

void ClickableItem::onCreate() {
    // Measuring again while the item is held would take the enlarged size as the normal one.
    if (m_sized) return;
    m_sized = true;
    engine::SceneObject* first = object().child(0);
    engine::RectTransform* rt = first ? first->getComponent<engine::RectTransform>()
                                      : object().getComponent<engine::RectTransform>();
    rectTransform = rt;
    if (!rt) return;
    normalSize = rt->sizeDelta;
    changedSize = normalSize * sizeChange;
}

void ClickableItem::setSize(bool active) {
    engine::RectTransform* rt = rectTransform.get();
    // Without a rectangle the active flag is left unchanged as well.
    if (!rt) return;
    rt->sizeDelta = active ? changedSize : normalSize;
    _active = active;
}

void ClickableItem::onPointerDown(const engine::PointerEventData& e) {
    pressed = true;
    if (!e.pressed) return;
    setSize(true);
    auto info = std::make_shared<InputManager::ClickInfo>(e.pressed->name());
    info->position = e.position;
    info->pointerId = e.pointerId;
    info->gameObject = e.pressed;
    info->type = type;
    // When no touch has this id, the record keeps its default touch data.
    if (const engine::Touch* touch = engine::Input::findTouch(e.pointerId)) info->touch = *touch;
    InputManager::registerTouch(info);
}

void ClickableItem::onPointerUp(const engine::PointerEventData&) {
    pressed = false;
    setSize(false);
    InputManager::unRegisterTouch(object().name());
}

void ClickableItem::onDisable() {
    if (!pressed) return;
    pressed = false;
    setSize(false);
    // Only this item's own record: a key or another control may hold the name too.
    InputManager::ClickInfoRef info = InputManager::getTouchData(object().name());
    if (info && info->gameObject.get() == &object()) InputManager::unRegisterTouch(object().name());
}

}  // namespace game
