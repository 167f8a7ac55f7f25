// The registering side of an ItemActivator: AddToList waits 0.1 s and then
// registers this object, at the position it has then, with the activator.
// Nothing registers on its own unless `registerAtStart` is set.
#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace game {

class ItemActivator;

class DisableIfFarAway : public engine::Component {
public:
    engine::Ref<engine::SceneObject> itemActivatorObject;  // the activator's object, when activationScript is not set
    engine::Ref<ItemActivator> activationScript;
    bool registerAtStart = false;  // start AddToList when the component starts

    void start() override;
    engine::Routine AddToList();
};

}  // namespace game
