/*
 * Combines the groups on an object and its ancestors by walking up to the root on each query. A
 * disabled group counts as absent.
 */
#include "platform/ui/UiGroup.h"

#include "platform/scene/SceneObject.h"

namespace engine {

float UiGroup::effectiveAlpha(const SceneObject& o) {
    float a = 1.0f;
    for (const SceneObject* p = &o; p; p = p->parent()) {
        // Nested groups multiply: 0.5 inside 0.5 gives 0.25.
        if (const UiGroup* g = p->getComponent<UiGroup>(); g && g->enabled()) a *= g->alpha;
    }
    return a;
}

bool UiGroup::effectiveInteractable(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent()) {
        // One switched-off group is enough; no group further in can turn input back on.
        if (const UiGroup* g = p->getComponent<UiGroup>(); g && g->enabled() && !g->interactable) return false;
    }
    return true;
}

bool UiGroup::effectiveBlocksRaycasts(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent()) {
        if (const UiGroup* g = p->getComponent<UiGroup>(); g && g->enabled() && !g->blocksRaycasts) return false;
    }
    return true;
}

}  // namespace engine
