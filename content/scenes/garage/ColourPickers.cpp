// The colour pickers of the tuning screen's paint pages: inside the page's
// area, the colour wheel (a raw image of the wheel texture, as wide as the
// picker's reach, 326 units or 348 for the glass, so a pick never leaves the
// picture), the pointer on it, and under the wheel the slider (brightness,
// or opacity for the glass) on a backdrop that shows the picked colour,
// with its caption.
#include <algorithm>
#include <cmath>
#include <memory>

#include "content/scenes/garage/ColourWheel.h"
#include "content/scenes/garage/GarageBuild.h"
#include "content/scenes/garage/TuningWidgets.h"
#include "content/ui/UiBuilder.h"
#include "game/garage/ar_colorPicker.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"

namespace content {

namespace {

using namespace garagescene;

// The pointer: a white ring with a dark rim, so it shows on light and dark colours alike.
engine::SpriteRef pointerSprite() {
    static const engine::SpriteRef sprite = [] {
        constexpr int kSide = 48;
        auto tex = std::make_shared<engine::Texture>("ColourPointer", kSide, kSide);
        const float c = kSide * 0.5f;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const float d = std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c);
                const auto band = [d](float from, float to) {
                    return std::clamp(std::min(d - from, to - d) + 0.5f, 0.0f, 1.0f);
                };
                const float dark = band(13.0f, 23.0f);
                const float white = band(15.5f, 20.5f);
                const float shade = white;  // white over the dark rim
                tex->setPixel(x, y, {shade, shade, shade, std::max(dark, white)});
            }
        }
        return engine::makeSprite("ColourPointer", tex);
    }();
    return sprite;
}

// The slider's backdrop, tinted with the picked colour by the picker: dark to
// full brightness for the paint, clear to solid for the glass.
engine::SpriteRef rampSprite(bool opacity) {
    constexpr int kWidth = 128;
    constexpr int kHeight = 4;
    auto tex = std::make_shared<engine::Texture>(opacity ? "ColourRamp_Opacity" : "ColourRamp_Value", kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float t = static_cast<float>(x) / static_cast<float>(kWidth - 1);
            tex->setPixel(x, y, opacity ? engine::Color{1, 1, 1, t} : engine::Color{t, t, t, 1});
        }
    }
    return engine::makeSprite(tex->name, tex);
}

}  // namespace

void buildColourPicker(engine::SceneObject& area, game::Enums::Colors part, GarageSceneParts& parts) {
    const bool glass = part == game::Enums::Colors::Glass;
    const float radius = glass ? game::ar_colorPicker::kGlassRadius : game::ar_colorPicker::kDefaultRadius;
    const float side = radius * 2.0f;
    const engine::Vec2 sliderSize{300.0f, 28.0f};
    const float captionTop = side + 4.0f;
    const float sliderCentre = captionTop + 26.0f + sliderSize.y * 0.5f;

    // Where the slider runs past the bottom of the area's panel, the panel
    // grows a tray under it (the area sits 16 units inside its panel).
    const auto* areaRect = area.getComponent<engine::RectTransform>();
    if (areaRect && areaRect->anchorMin == areaRect->anchorMax) {
        constexpr float kPanelMargin = 16.0f;
        const engine::Vec2 areaSize = areaRect->sizeDelta;
        const float panelBottom = areaSize.y + kPanelMargin;
        const float trayBottom = sliderCentre + sliderSize.y * 0.5f + 12.0f;
        if (trayBottom > panelBottom) {
            engine::SceneObject& tray = makePanel(area, "SliderTray", anchor::TopLeft, {-kPanelMargin, panelBottom},
                                                  {areaSize.x + 2 * kPanelMargin, trayBottom - panelBottom}, &kPanel);
            tray.getComponent<engine::RectTransform>()->pivot = {0.0f, 0.0f};
        }
    }

    // The wheel, centred at the top of the area.
    engine::SceneObject& wheel = makePanel(area, "ColourWheel", anchor::Top, {0, radius}, {side, side});
    auto& raw = wheel.addComponent<engine::UiRawImage>();
    raw.texture = colourWheelTexture();
    engine::UiImage& pointer = makeImage(wheel, "Pointer", anchor::Center, {0, 0}, {30, 30}, {1, 1, 1, 1}, pointerSprite());
    pointer.raycastTarget = false;
    // The caption under the wheel, over the slider's left end.
    engine::UiText& caption = makeText(area, "SliderCaption", glass ? "OPACITY" : "BRIGHTNESS", anchor::Top,
                                       {-sliderSize.x * 0.5f, captionTop}, {140, 22}, 15, kMuted);
    caption.object().getComponent<engine::RectTransform>()->pivot = {0.0f, 0.0f};
    caption.alignment = engine::UiText::Align::TopLeft;
    caption.bold = true;

    // The slider under the wheel, on a backdrop that shows the picked colour.
    static const engine::SpriteRef valueRamp = rampSprite(false);
    static const engine::SpriteRef opacityRamp = rampSprite(true);
    engine::UiImage& backdrop = makeImage(area, "SliderBackground", anchor::Top, {0, sliderCentre},
                                          {sliderSize.x - 8.0f, 20.0f}, kPanelLight, glass ? opacityRamp : valueRamp);
    backdrop.raycastTarget = false;
    // A clear picture over the whole slider takes the presses.
    const engine::Color clear{0, 0, 0, 0};
    engine::SceneObject& sliderObject = makePanel(area, "Slider", anchor::Top, {0, sliderCentre}, sliderSize, &clear);
    auto& slider = sliderObject.addComponent<engine::UiSlider>();

    auto& picker = wheel.addComponent<game::ar_colorPicker>();
    picker.colorParts = part;
    picker.parentCanvas = parts.canvas ? parts.canvas->getComponent<engine::Canvas>() : nullptr;
    picker.pointer = &pointer.object();
    picker.m_SliderValue = &slider;
    picker.sliderBackground = &backdrop;
    picker.radius = radius;
}

}  // namespace content
