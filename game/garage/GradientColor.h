// Colour by hue, saturation and value: the standard RGB <-> HSV conversions
// the paint pages work in (each of h, s, v in [0, 1]; going back to RGB gives
// alpha 1), and GradientColor, a self-contained widget that colours its
// object's renderer from three sliders, one per HSV channel.
//
// GradientColor takes the renderer at start and sets the three sliders'
// ranges to [0, 1]; then each frame the renderer's material colour follows
// the sliders. A missing slider reads as 0, a missing renderer is skipped.
#pragma once

#include "platform/math/Types.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Selectables.h"

namespace game {

struct HSV {
    float h = 0.0f;  // [0, 1] hue, a full turn from red through yellow, green, cyan, blue, magenta
    float s = 0.0f;  // [0, 1]
    float v = 0.0f;  // [0, 1]
};

// The hue, saturation and value of a colour's r, g, b (its alpha is ignored).
HSV RGBToHSV(const engine::Color& rgb);
// The colour of h, s, v with alpha 1; a hue outside [0, 1] wraps round.
engine::Color HSVToRGB(float h, float s, float v);

class GradientColor : public engine::Component {
public:
    float m_Hue = 0.0f;         // [0, 1]
    float m_Saturation = 0.0f;  // [0, 1]
    float m_Value = 0.0f;       // [0, 1]
    engine::Ref<engine::UiSlider> m_SliderHue;
    engine::Ref<engine::UiSlider> m_SliderSaturation;
    engine::Ref<engine::UiSlider> m_SliderValue;
    engine::Ref<engine::MeshRenderer> m_Renderer;  // found at start on this object

    void start() override;
    void update() override;
};

}  // namespace game
