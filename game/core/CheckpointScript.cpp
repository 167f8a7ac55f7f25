#include "game/core/CheckpointScript.h"

#include <vector>

#include "game/core/CheckpointBornPositionScript.h"
#include "game/core/GameManager.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneObject.h"

namespace game {

namespace {
constexpr float kGoalDrop = 2.5f;        // (m) the waypointer aims this far below the gate's centre
constexpr float kPassDelay = 0.2f;       // (s) from the entry to counting as passed
constexpr float kDestroyDelay = 2.0f;    // (s) from the entry to the gate's removal
constexpr float kShrink = 0.07f;         // share of the remaining scale lost per frame
constexpr float kFlyStep = 0.7f;         // (m) per frame along −x and +y
constexpr float kFadeStep = 0.05f;       // alpha lost per frame
}  // namespace

void CheckpointScript::start() {
    GameManager& gm = GameManager::instance();
    gm.registerCheckpoint();
    gm.goalPosition = object().worldPosition() - engine::Vec3(0.0f, kGoalDrop, 0.0f);
    gm.goalObject = &object();
    thisMeshRenderer = object().getComponent<engine::MeshRenderer>();
}

void CheckpointScript::setParentPosition(CheckpointBornPositionScript* parent) { parentPosition = parent; }

void CheckpointScript::onTriggerEnter(engine::Collider& other) {
    if (passed || m_entered) return;
    if (other.object().layer() != engine::Layers::nameToLayer("Player")) return;
    m_entered = true;
    std::vector<engine::Collider*> colliders;
    object().getComponentsInChildren<engine::Collider>(colliders, true);
    for (engine::Collider* c : colliders) c->setEnabled(false);
    invoke([this] { makePassed(); }, kPassDelay);
    invoke([this] { lateDestroy(); }, kDestroyDelay);
}

void CheckpointScript::makePassed() {
    if (CheckpointBornPositionScript* parent = parentPosition.get()) parent->sendBornCommandToRandomNearBornPosition();
    GameManager::instance().enterPositionEvent("checkpoint");
    passed = true;
}

void CheckpointScript::lateDestroy() { engine::Engine::current().destroy(&object()); }

void CheckpointScript::update() {
    if (!passed) return;
    engine::SceneObject& o = object();
    o.setLocalScale(o.localScale() + (engine::Vec3(0.0f) - o.localScale()) * kShrink);
    if (flyAnimation) o.setLocalPosition(o.localPosition() + engine::Vec3(-1.0f, 1.0f, 0.0f) * kFlyStep);
    if (fadeAnimation) {
        if (engine::MeshRenderer* r = thisMeshRenderer.get()) {
            engine::Material& m = r->material();
            // Blended from the first faded frame on, so the fade shows.
            m.transparent = true;
            if (m.color.a > 0.0f) {
                m.color.a -= kFadeStep;
            } else if (m.color.a < 0.0f) {
                m.color.a = 0.0f;
            }
        }
    }
}

}  // namespace game
