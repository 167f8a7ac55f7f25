/*
 * Links a depot's trigger to the job flow and keeps its radar tag current. start() lists the depot
 * with the game manager and schedules refresh(), and the tag that refresh() sets decides whether a
 * truck entering or leaving is noticed.
 */
#include "game/core/JobPositionScript.h"

#include <algorithm>

#include "game/core/GameManager.h"
#include "game/core/GameScript.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Layers.h"

namespace game {

float JobPositionScript::Job::getItemMassPercentage() const {
    // The values are fractions, not percents: 0.05 stands for a twentieth.
    switch (item) {
        case ItemType::Wood: return 0.1f;
        case ItemType::Barrel1: return 0.09f;
        case ItemType::Barrel2: return 0.1f;
        case ItemType::Box1: return 0.05f;
        case ItemType::Box2: return 0.06f;
    }
    return 0.0f;
}

void JobPositionScript::start() {
    invokeRepeating([this] { refresh(); }, 1.0f, 1.0f);
    std::vector<engine::Ref<JobPositionScript>>& list = GameManager::instance().jobPositions;
    // Depots of worlds streamed out read as empty; dropping them keeps the
    // list from growing with every world loaded in a long session.
    std::erase_if(list, [](const engine::Ref<JobPositionScript>& p) { return !p; });
    list.emplace_back(this);
}

void JobPositionScript::refresh() {
    const GameManager& gm = GameManager::instance();
    engine::SceneObject& o = object();
    if (gm.currentJob) {
        // The live object's name is preferred; the name kept in the job takes over when the
        // reference is empty.
        const engine::SceneObject* destination = gm.currentJob->destination.get();
        const std::string& destinationName = destination ? destination->name() : gm.currentJob->destinationName;
        if (destinationName != o.name() && o.compareTag(kActiveTag)) {
            o.setTag(kInactiveTag);
            // Without this return the check below would make the tag active again in the same
            // call. With it, one tick switches the tag off and the next switches it on.
            return;
        }
    }
    if (o.compareTag(kInactiveTag)) o.setTag(kActiveTag);
}

bool JobPositionScript::noticesTruck(const engine::Collider& other) const {
    return other.object().layer() == engine::Layers::nameToLayer("Truck") && object().compareTag(kActiveTag);
}

void JobPositionScript::onTriggerEnter(engine::Collider& other) {
    if (noticesTruck(other)) GameManager::instance().enterJobPositionEvent(this);
}

void JobPositionScript::onTriggerExit(engine::Collider& other) {
    if (noticesTruck(other) && GameScript::instance) GameScript::instance->closeEnterJobPanel();
}

}  // namespace game
