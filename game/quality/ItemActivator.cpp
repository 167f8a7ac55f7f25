#include "game/quality/ItemActivator.h"

#include <algorithm>

#include "platform/scene/Engine.h"

namespace game {

void ItemActivator::add(engine::SceneObject& item) { activatorItems.push_back({&item, item.worldPosition()}); }

std::vector<size_t> ItemActivator::applyDistances() {
    std::vector<size_t> gone;
    // The player's car may be made after the activator starts (or remade):
    // it is looked for again while there is none.
    if (!player) player = engine::Engine::current().findObjectWithTag("Player");
    engine::SceneObject* p = player.get();
    const float radius = static_cast<float>(distanceFromPlayer);
    for (size_t i = 0; i < activatorItems.size(); ++i) {
        engine::SceneObject* o = activatorItems[i].item.get();
        if (!o) {
            gone.push_back(i);
            continue;
        }
        if (!p) continue;
        const bool near = glm::distance(p->worldPosition(), activatorItems[i].itemPos) <= radius;
        if (o->activeSelf() != near) o->setActive(near);
    }
    return gone;
}

void ItemActivator::start() {
    player = engine::Engine::current().findObjectWithTag("Player");
    activatorItems.clear();
    m_started = true;
    startRoutine(CheckActivation());
}

void ItemActivator::onEnable() {
    // Hiding the activator's object ends its passes; shown again, it goes on.
    if (m_started) startRoutine(CheckActivation());
}

engine::Routine ItemActivator::CheckActivation() {
    for (;;) {
        std::vector<size_t> gone = applyDistances();
        co_await engine::WaitSeconds{0.01f};
        // Items are only ever appended meanwhile, so the indices still hold.
        std::sort(gone.rbegin(), gone.rend());
        for (const size_t i : gone) {
            if (i < activatorItems.size())
                activatorItems.erase(activatorItems.begin() + static_cast<std::ptrdiff_t>(i));
        }
        co_await engine::WaitSeconds{0.01f};
    }
}

}  // namespace game
