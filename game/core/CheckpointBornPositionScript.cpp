/*
 * Passes the checkpoint chain from point to point by message: one point picks a neighbour, whose
 * onMessage() runs doBorn() to place a gate there. The gate keeps a reference to its point and
 * calls back from makePassed(), which picks the next neighbour.
 */
#include "game/core/CheckpointBornPositionScript.h"

#include "game/core/CheckpointScript.h"
#include "platform/math/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace game {

void CheckpointBornPositionScript::start() {
    if (engine::MeshRenderer* r = object().getComponent<engine::MeshRenderer>()) r->setEnabled(false);
    if (isStarter) sendBornCommandToRandomNearBornPosition();
}

void CheckpointBornPositionScript::sendBornCommandToRandomNearBornPosition() {
    const int n = static_cast<int>(nearPositions.size());
    // The upper bound must be exclusive, since i indexes the vector unchecked; for an empty list
    // the draw is discarded below.
    const int i = engine::Random::range(0, n);
    if (n <= 0) return;
    if (engine::SceneObject* next = nearPositions[static_cast<size_t>(i)].get()) next->sendMessage("doBorn");
}

void CheckpointBornPositionScript::doBorn() {
    // Into this point's own world scene, so the checkpoint goes when the world is unloaded.
    engine::SceneObject* copy = engine::Engine::current().instantiate(checkpointPrefab, *object().scene());
    if (!copy) return;
    // CheckpointScript::start() derives the goal from the world position, so the pose must be set
    // before that runs.
    copy->setWorldPose(object().worldPosition(), object().worldRotation());
    if (CheckpointScript* checkpoint = copy->getComponent<CheckpointScript>()) {
        checkpoint->setParentPosition(this);
        // On by default, so without this the gate would drift away while fading.
        checkpoint->flyAnimation = false;
        checkpoint->fadeAnimation = true;
    }
}

void CheckpointBornPositionScript::checkPointPassedEvent() { sendBornCommandToRandomNearBornPosition(); }

bool CheckpointBornPositionScript::onMessage(const std::string& message) {
    if (message != "doBorn") return false;
    doBorn();
    return true;
}

}  // namespace game
