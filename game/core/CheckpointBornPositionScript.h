// A spawn point of the random checkpoint chain. Spawn points know a few near
// ones; the starter sends "doBorn" to a random neighbour when it starts, and
// each spawned checkpoint, once passed, makes its spawn point do the same, so
// that checkpoints appear one after another without end. The point's own
// mesh (a marker for the level's author) is hidden when it starts.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace game {

class CheckpointBornPositionScript : public engine::Component {
public:
    std::string checkpointPrefab;  // resource path of the checkpoint template (carries a CheckpointScript)
    std::vector<engine::Ref<engine::SceneObject>> nearPositions;  // spawn points that may come next
    bool isStarter = false;        // starts the chain

    // Sends "doBorn" to a uniformly random neighbour; nothing when there is
    // none or the chosen one is gone.
    void sendBornCommandToRandomNearBornPosition();
    // Makes a fading checkpoint here, linked back to this point.
    void doBorn();
    void checkPointPassedEvent();

    void start() override;
    bool onMessage(const std::string& message) override;
};

}  // namespace game
