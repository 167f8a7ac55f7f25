/*
 * Plays a child's PoseAnimation forwards on entry and backwards on exit; if start found none, both
 * triggers do nothing.
 */
#include "game/world/QAParking_Door.h"

#include "game/world/PoseAnimation.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace game {

void QAParking_Door::start() {
    anim = object().getComponentInChildren<PoseAnimation>(true);
    if (PoseAnimation* a = anim.get()) animName = a->clipName;
}

void QAParking_Door::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("Player")) return;
    if (PoseAnimation* a = anim.get()) a->play(animName, AnimSpeed, 0.0f);
}

void QAParking_Door::onTriggerExit(engine::Collider& other) {
    if (!other.object().compareTag("Player")) return;
    PoseAnimation* a = anim.get();
    if (!a) return;
    const float t = a->normalizedTime();
    // A stopped clip reads 0 even when fully open, so closing then starts from 1; interrupted at
    // 0.4, it starts from 0.4.
    a->play(animName, -AnimSpeed, t == 0.0f ? 1.0f : t);
}

}  // namespace game
