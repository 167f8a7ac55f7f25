/*
 * The button and the slider turn pointer calls into events for the rest of the program. Both check
 * their own flag and the groups above at the time of each call, since either can change during a
 * press.
 */
#include "platform/ui/Selectables.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiGroup.h"

namespace engine {

bool UiButton::isInteractable() const { return interactable && UiGroup::effectiveInteractable(object()); }

void UiButton::onPointerDown(const PointerEventData&) { m_pressed = isInteractable(); }
void UiButton::onPointerUp(const PointerEventData&) { m_pressed = false; }
void UiButton::onPointerClick(const PointerEventData&) {
    // Checked again at the click, because a button may be switched off between press and release.
    if (isInteractable()) onClick.raise();
}

float UiSlider::clampValue(float v) const {
    // std::clamp needs ordered bounds, and minValue may be the larger one.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;  // std::clamp keeps a NaN; a slider always stands somewhere on its track
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void UiSlider::setValue(float v) {
    v = clampValue(v);
    // Compared after clamping, so dragging on past the end of the track raises no further events.
    if (v == m_value) return;
    m_value = v;
    onValueChanged.raise(m_value);
}

void UiSlider::setValueWithoutNotify(float v) { m_value = clampValue(v); }

float UiSlider::normalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue == minValue) return 0.0f;
    return (m_value - minValue) / (maxValue - minValue);
}

void UiSlider::setFromPointer(const PointerEventData& e) {
    if (!interactable || !UiGroup::effectiveInteractable(object())) return;
    const RectTransform* rt = object().getComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->screenRect();
    if (r.width <= 0.0f) return;
    // With a track from x = 100, 200 px wide, a pointer at 150 gives t = 0.25: 2.5 on a range of 0
    // to 10, or 7.5 on a range of 10 to 0.
    const float t = std::clamp((e.position.x - r.x) / r.width, 0.0f, 1.0f);
    setValue(minValue + t * (maxValue - minValue));
}

void UiSlider::onPointerDown(const PointerEventData& e) { setFromPointer(e); }
void UiSlider::onDrag(const PointerEventData& e) { setFromPointer(e); }

}  // namespace engine
