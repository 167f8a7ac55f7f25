/*
 * Converts colours between RGB and HSV, and paints a renderer's material each frame with the
 * colour three sliders describe. The conversions keep no state; update feeds the slider values to
 * HSVToRGB, relying on start having set their ranges.
 */
#include "game/garage/GradientColor.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/SceneObject.h"

namespace game {

HSV RGBToHSV(const engine::Color& rgb) {
    const float maxC = std::max({rgb.r, rgb.g, rgb.b});
    const float minC = std::min({rgb.r, rgb.g, rgb.b});
    const float delta = maxC - minC;
    HSV out;
    out.v = maxC;
    out.s = maxC > 0.0f ? delta / maxC : 0.0f;
    if (delta <= 0.0f) return out;  // a grey: no hue
    float h;
    // The largest channel picks the part of the hue circle, and the difference of the other two
    // the offset within it. Pure blue gives 4 + 0, then 4 / 6 = 0.667.
    if (maxC == rgb.r) {
        h = (rgb.g - rgb.b) / delta;
    } else if (maxC == rgb.g) {
        h = 2.0f + (rgb.b - rgb.r) / delta;
    } else {
        h = 4.0f + (rgb.r - rgb.g) / delta;
    }
    h /= 6.0f;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5 / 6 = -0.083, which becomes
    // 0.917.
    if (h < 0.0f) h += 1.0f;
    out.h = h;
    return out;
}

engine::Color HSVToRGB(float h, float s, float v) {
    if (s <= 0.0f) return {v, v, v, 1.0f};
    if (!std::isfinite(h)) h = 0.0f;  // a hue that is no number is red, never a sector index of its own
    h -= std::floor(h);  // wrap round
    const float sector = h * 6.0f;
    // A tiny negative hue can round to exactly 1 when wrapped, giving sector 6. The cap makes that
    // sector 5 with f = 1, which is still red.
    const int i = std::min(static_cast<int>(sector), 5);
    const float f = sector - static_cast<float>(i);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (i) {
        case 0: return {v, t, p, 1.0f};
        case 1: return {q, v, p, 1.0f};
        case 2: return {p, v, t, 1.0f};
        case 3: return {p, q, v, 1.0f};
        case 4: return {t, p, v, 1.0f};
        default: return {v, p, q, 1.0f};
    }
}

void GradientColor::start() {
    m_Renderer = object().getComponent<engine::MeshRenderer>();
    for (const auto* ref : {&m_SliderHue, &m_SliderSaturation, &m_SliderValue}) {
        if (engine::UiSlider* s = ref->get()) {
            s->minValue = 0.0f;
            s->maxValue = 1.0f;
        }
    }
}

void GradientColor::update() {
    auto read = [](const engine::Ref<engine::UiSlider>& s) { return s ? s->value() : 0.0f; };
    m_Hue = read(m_SliderHue);
    m_Saturation = read(m_SliderSaturation);
    m_Value = read(m_SliderValue);
    if (engine::MeshRenderer* r = m_Renderer.get()) r->material().color = HSVToRGB(m_Hue, m_Saturation, m_Value);
}

}  // namespace game
