/*
 * Reads the registry afresh on each enable, so a selection changed while shown appears only after
 * re-enabling.
 */
#include "game/garage/SelectedTitleScript.h"

#include "game/core/Registry.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneObject.h"

namespace game {

void SelectedTitleScript::onEnable() {
    if (auto* text = object().getComponent<engine::TextMesh>()) text->text = Registry::getSelectedVehicle();
}

}  // namespace game
