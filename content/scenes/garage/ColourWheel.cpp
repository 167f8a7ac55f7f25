#include "content/scenes/garage/ColourWheel.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/garage/GradientColor.h"

namespace content {

namespace {
constexpr float kFullSaturation = 0.97f;  // [0, 1] of the radius, from where out the colours are pure
}  // namespace

engine::Color colourWheelColour(float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    // The angle from the left, clockwise, as a fraction of a turn.
    const float turn = std::atan2(y, -x) / (2.0f * 3.14159265f);
    return game::HSVToRGB(turn < 0.0f ? turn + 1.0f : turn, std::min(r / kFullSaturation, 1.0f), 1.0f);
}

engine::TextureRef colourWheelTexture() {
    static const engine::TextureRef wheel = [] {
        auto tex = std::make_shared<engine::Texture>("ColourWheel", kColourWheelSize, kColourWheelSize);
        const float half = static_cast<float>(kColourWheelSize) * 0.5f;
        for (int py = 0; py < kColourWheelSize; ++py) {
            for (int px = 0; px < kColourWheelSize; ++px) {
                const float x = (static_cast<float>(px) + 0.5f - half) / half;
                const float y = (static_cast<float>(py) + 0.5f - half) / half;
                engine::Color c = colourWheelColour(x, y);
                // A soft edge one pixel wide.
                const float inside = (1.0f - std::sqrt(x * x + y * y)) * half + 0.5f;
                c.a = std::clamp(inside, 0.0f, 1.0f);
                tex->setPixel(px, py, c);
            }
        }
        return tex;
    }();
    return wheel;
}

}  // namespace content
