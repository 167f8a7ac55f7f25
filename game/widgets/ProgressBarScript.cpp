/*
 * Gathers the named segments below this object at creation and repaints them whenever the fill
 * changes. The two-value overload and the automatic fill both end in setProgressStatus(percent),
 * which updates the colours, the lit count and currentFillPercent together. Segments are collected
 * only in onCreate, so ones added later are not painted.
 */
#include "game/widgets/ProgressBarScript.h"

#include "platform/render/MeshRenderer.h"
#include "platform/ui/Graphics.h"

namespace game {

namespace {

void paint(engine::SceneObject& segment, const engine::MaterialRef& material) {
    if (!material) return;
    if (auto* r = segment.getComponent<engine::MeshRenderer>()) r->setSharedMaterial(material);
    if (auto* image = segment.getComponent<engine::UiImage>()) image->color = material->color;
}

}  // namespace

void ProgressBarScript::collect(engine::SceneObject& under) {
    for (size_t i = 0; i < under.childCount(); ++i) {
        engine::SceneObject& c = *under.child(i);
        if (c.name() == ProgressIconName) children.emplace_back(&c);
        collect(c);
    }
}

void ProgressBarScript::onCreate() {
    children.clear();
    collect(object());
    if (autoAnimation) {
        setProgressStatus(0.0f);
        fillAnimate();
        invokeRepeating([this] { fillAnimate(); }, 0.1f, 0.1f);
    }
}

void ProgressBarScript::setProgressStatus(float percent) {
    const float lit = static_cast<float>(children.size()) / 100.0f * percent;
    m_lit = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        engine::SceneObject* segment = children[i].get();
        // With 10 segments, 25 % gives 2.5 and lights segments 0, 1 and 2, while 20 % gives 2 and
        // lights just 0 and 1.
        const bool on = lit > static_cast<float>(i);
        if (on) ++m_lit;
        if (segment) paint(*segment, on ? activeMaterial : inactiveMaterial);
    }
    currentFillPercent = percent;
}

void ProgressBarScript::setProgressStatus(float currentValue, float maxValue) {
    // maxValue must not be 0; 3 of 12 gives 25 %.
    setProgressStatus(currentValue * 100.0f / maxValue);
}

void ProgressBarScript::fillAnimate() {
    if (currentFillPercent < 100.0f) setProgressStatus(currentFillPercent + 5.0f);
    else setProgressStatus(0.0f);
}

}  // namespace game
