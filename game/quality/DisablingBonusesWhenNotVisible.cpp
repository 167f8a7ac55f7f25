#include "game/quality/DisablingBonusesWhenNotVisible.h"

#include "platform/render/MeshRenderer.h"

namespace game {

void DisablingBonusesWhenNotVisible::OnBecameVisible() {
    if (engine::SceneObject* o = lod0.get()) o->setActive(true);
}

void DisablingBonusesWhenNotVisible::OnBecameInvisible() {
    if (engine::SceneObject* o = lod0.get()) o->setActive(false);
}

void DisablingBonusesWhenNotVisible::onEnable() { m_known = false; }

void DisablingBonusesWhenNotVisible::lateUpdate() {
    const engine::MeshRenderer* renderer = object().getComponent<engine::MeshRenderer>();
    if (!renderer) return;
    const bool visible = renderer->isVisible();
    if (m_known && visible == m_visible) return;
    // The first reading only sets the part when the bonus starts out of view:
    // a bonus is made with its part shown.
    const bool changed = m_known || !visible;
    m_known = true;
    m_visible = visible;
    if (!changed) return;
    if (visible) OnBecameVisible();
    else OnBecameInvisible();
}

}  // namespace game
