// Shows the registered objects that lie within a radius of the player (the
// object tagged "Player") and hides those farther away, in a pass every
// 0.02 s of game time with the whole list handled in one frame. Each object
// is judged by where it stood when it was registered. An object that no longer
// exists is dropped from the list by the pass that finds it gone.
#pragma once

#include <vector>

#include "platform/math/Types.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace game {

struct ActivatorItem {
    engine::Ref<engine::SceneObject> item;
    engine::Vec3 itemPos{0.0f};  // (m) world position when registered
};

class ItemActivator : public engine::Component {
public:
    int distanceFromPlayer = 100;  // (m) the radius within which items are shown
    engine::Ref<engine::SceneObject> player;
    std::vector<ActivatorItem> activatorItems;

    // Registers an object at its present position.
    void add(engine::SceneObject& item);
    // Shows or hides every registered item by its distance from the player;
    // returns the indices of the items whose object is gone.
    std::vector<size_t> applyDistances();

    void start() override;
    void onEnable() override;

    // One pass and the next, for as long as the component runs.
    engine::Routine CheckActivation();

private:
    bool m_started = false;
};

}  // namespace game
