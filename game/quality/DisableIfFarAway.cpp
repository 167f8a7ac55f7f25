/*
 * Hands this object to an ItemActivator, given directly or looked up on itemActivatorObject; with
 * neither, nothing is registered.
 */
#include "game/quality/DisableIfFarAway.h"

#include "game/quality/ItemActivator.h"

namespace game {

void DisableIfFarAway::start() {
    if (registerAtStart) startRoutine(AddToList());
}

engine::Routine DisableIfFarAway::AddToList() {
    // ItemActivator::start clears its list, so an entry made before it would be lost.
    co_await engine::WaitSeconds{0.1f};
    if (!activationScript) {
        if (engine::SceneObject* o = itemActivatorObject.get()) activationScript = o->getComponent<ItemActivator>();
    }
    if (ItemActivator* activator = activationScript.get()) activator->add(object());
}

}  // namespace game
