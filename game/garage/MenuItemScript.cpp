/*
 * Applies a page's camera pose, title and icon through the live garage hub whenever the page is
 * enabled; each of the three is skipped by itself when what it needs is missing.
 */
#include "game/garage/MenuItemScript.h"

#include "game/garage/CameraController.h"
#include "game/garage/MainMenuManager.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Graphics.h"

namespace game {

void MenuItemScript::onEnable() {
    MainMenuManager* garage = MainMenuManager::alive();
    if (!garage) return;
    if (engine::SceneObject* pose = cameraHolder.get()) {
        if (CameraController* camera = CameraController::Instance()) camera->callChangeCameraPositionCorutine(pose);
    }
    if (engine::UiText* title = garage->menuName.get())
        title->setText(menuName.empty() ? garage->currentCustomizableVehicleName : menuName);

    engine::SceneObject* holder = garage->menuIconHolder.get();
    if (!holder) return;
    engine::Engine& engine = engine::Engine::current();
    // Cleared before the prefab test below, so a page without an icon also removes the one the
    // previous page left.
    for (engine::SceneObject* icon : holder->children()) engine.destroy(icon);
    if (menuIconPrefab.empty()) return;
    if (engine::SceneObject* icon = engine.instantiate(menuIconPrefab, holder)) {
        icon->setLocalPosition(engine::Vec3(0.0f));
        icon->setLocalScale(engine::Vec3(1.0f));
    }
}

}  // namespace game
