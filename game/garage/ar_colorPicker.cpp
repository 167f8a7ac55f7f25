/*
 * Turns a press, a drag or a slider change into a colour on one part of the tuned car. A pointer
 * event is converted to the y-up frame, limited to the wheel, read from the texture and handed to
 * OnSetColor, which adds the slider and paints; the slider's handler enters at that last step. All
 * paths share newColor, which is loaded from the car's record on enable and written back on
 * disable. The rectangle, texture and scale taken in onCreate must be there before a pick can
 * paint.
 */
#include "game/garage/ar_colorPicker.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/garage/GradientColor.h"
#include "game/garage/MainMenuManager.h"
#include "game/vehicle/VehicleCustomizer.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"

namespace game {

namespace {
// Without a canvas the height is 0, and the flips below then merely negate y.
float screenHeight(const engine::RectTransform& rt) {
    const engine::Canvas* canvas = rt.canvas();
    return canvas ? canvas->screenRect().height : 0.0f;
}

std::string text(const engine::Color& c) { return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a); }
}  // namespace

engine::Vec3 ar_colorPicker::uiWorldPosition(const engine::SceneObject& o) {
    const auto* rt = o.getComponent<engine::RectTransform>();
    if (!rt) return o.worldPosition();
    const engine::Vec2 at = rt->pivotOnScreen();
    return {at.x, screenHeight(*rt) - at.y, 0.0f};
}

// A rectangle can only be shifted here, so the target is turned into an offset from the present
// place. Going from y 200 to 250 in the y-up frame is a screen shift of -50.
void ar_colorPicker::setUiWorldPosition(engine::SceneObject& o, const engine::Vec3& position) {
    auto* rt = o.getComponent<engine::RectTransform>();
    if (!rt) {
        o.setWorldPosition(position);
        return;
    }
    const engine::Vec3 now = uiWorldPosition(o);
    rt->moveOnScreen({position.x - now.x, now.y - position.y});  // the screen's y runs down
}

// The rectangle's anchored y runs down, hence the sign change; setPointerLocalPosition makes the
// same change in reverse, so a stored position survives the round trip.
engine::Vec2 ar_colorPicker::pointerLocalPosition() const {
    const engine::SceneObject* p = pointer.get();
    const auto* rt = p ? p->getComponent<engine::RectTransform>() : nullptr;
    if (!rt) return p ? engine::Vec2(p->localPosition()) : engine::Vec2(0.0f);
    return {rt->anchoredPosition.x, -rt->anchoredPosition.y};
}

void ar_colorPicker::setPointerLocalPosition(engine::Vec2 position) {
    engine::SceneObject* p = pointer.get();
    if (!p) return;
    if (auto* rt = p->getComponent<engine::RectTransform>()) {
        rt->anchoredPosition = {position.x, -position.y};
    } else {
        p->setLocalPosition({position, 0.0f});
    }
}

void ar_colorPicker::onCreate() {
    rect = object().getComponent<engine::RectTransform>();
    if (const auto* raw = object().getComponent<engine::UiRawImage>()) texture = raw->texture;
    if (engine::UiSlider* s = m_SliderValue.get()) {
        // The minimum stays above 0 because at brightness 0 all channels are 0, and the next
        // slider move could no longer recover hue and saturation from newColor.
        s->minValue = kSliderMin;
        s->maxValue = 1.0f;
        s->setValue(1.0f);
    }
    const engine::Canvas* canvas = parentCanvas.get();
    if (!canvas && rect) canvas = rect->canvas();
    canvasScale = canvas ? canvas->scaleFactor() : 1.0f;
    // Converts the radius in place from canvas units to pixels, so this must run once per picker:
    // 163 at a scale of 2 becomes 326, and a second run would scale it again. The glass takes its
    // own constant instead of the field.
    radius = canvasScale * (colorParts == Enums::Colors::Glass ? kGlassRadius : radius);
}

void ar_colorPicker::onEnable() {
    MainMenuManager* hub = MainMenuManager::alive();
    if (CarDataHolder* car = hub ? hub->currentCustomizableCarDataHolder : nullptr) {
        newColor = car->getCarSpecificColor(colorParts);
        engine::Log::verbose(text(newColor));
        // Set before the handler is attached: opening the page does not repaint.
        showPresentColor(newColor, car->getColorPickerSliderPointerPosition(colorParts),
                         car->getColorPickerPointerPosition(colorParts));
    }
    if (engine::UiSlider* s = m_SliderValue.get()) {
        // A handler left from an earlier enable goes first, otherwise one slider move would paint
        // twice.
        if (m_sliderHandler != 0) s->onValueChanged.unsubscribe(m_sliderHandler);
        // Passes the current colour back in, so that only brightness or opacity changes with the
        // slider.
        m_sliderHandler = s->onValueChanged.subscribe([this](float) { OnSetColor(newColor); });
    }
}

void ar_colorPicker::onDisable() {
    if (engine::UiSlider* s = m_SliderValue.get(); s && m_sliderHandler != 0) s->onValueChanged.unsubscribe(m_sliderHandler);
    m_sliderHandler = 0;
    MainMenuManager* hub = MainMenuManager::alive();
    CarDataHolder* car = hub ? hub->currentCustomizableCarDataHolder : nullptr;
    if (!car) return;  // nothing is being tuned: nothing to keep
    car->setCarSpecificColor(colorParts, newColor);
    car->setColorPickerPointerPosition(colorParts, pointerLocalPosition());
    if (const engine::UiSlider* s = m_SliderValue.get()) car->setColorPickerSliderPointerPosition(colorParts, s->value());
}

void ar_colorPicker::showPresentColor(const engine::Color& color, float storedSlider, engine::Vec2 storedPointer) {
    // A stored slider of 0 with a paint whose brightest channel is 0.9 is off by 0.9, more than
    // 0.01, so the slider starts at 0.9. A pure black gives 0 and is raised to kSliderMin.
    const float own = sliderFor(color);
    const bool agrees = std::fabs(storedSlider - own) <= kSliderMatch;
    const float slider = agrees ? storedSlider : std::clamp(own, kSliderMin, 1.0f);
    if (engine::UiSlider* s = m_SliderValue.get()) s->setValue(slider);

    engine::Vec2 at = storedPointer;
    const HSV hsv = RGBToHSV(color);
    if (texture && hsv.v >= kDarkestHue) {
        // The wheel is compared at full brightness, since the slider carries the rest: a dark red
        // (0.4, 0, 0) is looked for as (1, 0, 0).
        const engine::Color wanted = HSVToRGB(hsv.h, hsv.s, 1.0f);
        const engine::Color under = wheelPixelAt(storedPointer);
        // The largest single difference decides. The alpha term makes a transparent pixel, as
        // beyond the rim, count as a mismatch even if its colour happens to fit.
        const float off = std::max({std::fabs(under.r - wanted.r), std::fabs(under.g - wanted.g),
                                    std::fabs(under.b - wanted.b), 1.0f - under.a});
        if (off > kPointerMatch) at = pointerFor(color).value_or(storedPointer);
    }
    setPointerLocalPosition(at);
    tintSliderBackground();
}

float ar_colorPicker::sliderFor(const engine::Color& color) const {
    return colorParts == Enums::Colors::Glass ? color.a : std::max({color.r, color.g, color.b});
}

// Moves the origin from the centre to the lower-left corner, then scales to texels. For a 326 unit
// wheel and a 512 pixel texture, x = 0 gives 163 * 512 / 326 = 256. Rounding is by floor, so a
// point just left of the edge becomes -1 and not 0.
engine::Color ar_colorPicker::wheelPixelAt(engine::Vec2 local) const {
    const engine::RectTransform* rt = rect.get();
    if (!texture || !rt) return {};
    const engine::Vec2 size = rt->size();
    if (size.x <= 0.0f || size.y <= 0.0f) return {};
    const float x = (local.x + size.x * 0.5f) * static_cast<float>(texture->width) / size.x;
    const float y = (local.y + size.y * 0.5f) * static_cast<float>(texture->height) / size.y;
    return texture->getPixel(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

// Searches the whole texture for the smallest squared RGB distance, which is why showPresentColor
// calls it only after a mismatch. On a tie the first pixel found stays, the one in the lowest row.
std::optional<engine::Vec2> ar_colorPicker::pointerFor(const engine::Color& color) const {
    const engine::RectTransform* rt = rect.get();
    const HSV hsv = RGBToHSV(color);
    if (!texture || !rt || hsv.v < kDarkestHue || texture->width <= 0 || texture->height <= 0) return std::nullopt;
    const engine::Color wanted = HSVToRGB(hsv.h, hsv.s, 1.0f);
    int bestX = -1;
    int bestY = -1;
    float best = 0.0f;
    for (int y = 0; y < texture->height; ++y) {
        for (int x = 0; x < texture->width; ++x) {
            const engine::Color c = texture->getPixel(x, y);
            if (c.a < 0.999f) continue;  // the rim's soft edge and beyond it
            const float d = (c.r - wanted.r) * (c.r - wanted.r) + (c.g - wanted.g) * (c.g - wanted.g) +
                            (c.b - wanted.b) * (c.b - wanted.b);
            if (bestX < 0 || d < best) {
                best = d;
                bestX = x;
                bestY = y;
            }
        }
    }
    if (bestX < 0) return std::nullopt;
    const engine::Vec2 size = rt->size();
    const float w = static_cast<float>(texture->width);
    const float h = static_cast<float>(texture->height);
    // The inverse of wheelPixelAt, aimed at the pixel's middle by the added 0.5, so that reading
    // back lands on the same pixel and not on the border with its neighbour.
    return engine::Vec2((static_cast<float>(bestX) + 0.5f) * size.x / w - size.x * 0.5f,
                        (static_cast<float>(bestY) + 0.5f) * size.y / h - size.y * 0.5f);
}

void ar_colorPicker::tintSliderBackground() {
    engine::UiImage* bg = sliderBackground.get();
    if (!bg) return;
    if (colorParts == Enums::Colors::Glass) {
        // Drawn opaque whatever the glass's opacity, so the tint stays visible at a low slider.
        bg->color = {newColor.r, newColor.g, newColor.b, 1.0f};
    } else {
        // The ramp runs from black to the hue at full brightness: what the slider's ends give.
        const HSV hsv = RGBToHSV(newColor);
        bg->color = HSVToRGB(hsv.h, hsv.s, 1.0f);
    }
}

void ar_colorPicker::onPointerDown(const engine::PointerEventData& e) { pickAt(e.position); }

void ar_colorPicker::onDrag(const engine::PointerEventData& e) { pickAt(e.position); }

void ar_colorPicker::pickAt(engine::Vec2 screen) {
    engine::SceneObject* p = pointer.get();
    if (!p) return;
    const engine::Vec2 at = toPickerFrame(screen);
    setUiWorldPosition(*p, {at, 0.0f});
    const engine::Vec3 c = uiWorldPosition(object());
    const engine::Vec3 onWheel = uiWorldPosition(*p);
    // Measured from the requested point, in pixels like radius. A point 326 px out with a radius
    // of 163 has its offset halved; d cannot be 0 in the division, being greater than the radius.
    const float d = glm::distance(engine::Vec2(c), at);
    if (d > radius) {
        // Outside the wheel: onto the rim on the same ray from the centre.
        setUiWorldPosition(*p, c + (onWheel - c) * (radius / d));
    }
    // Read back after the limit, so the colour comes from where the pointer ended up and not from
    // where the finger is.
    const engine::Vec3 picked = uiWorldPosition(*p);
    changeColor({picked.x, picked.y});
}

engine::Vec2 ar_colorPicker::toPickerFrame(engine::Vec2 screen) const {
    const engine::RectTransform* rt = rect.get();
    return {screen.x, (rt ? screenHeight(*rt) : 0.0f) - screen.y};
}

void ar_colorPicker::changeColor(engine::Vec2 eventDataPosition) {
    const engine::RectTransform* rt = rect.get();
    if (!texture || !rt) return;
    const engine::Vec2 size = rt->size();
    if (size.x <= 0.0f || size.y <= 0.0f || canvasScale <= 0.0f) return;
    // Texture pixels per screen pixel: 512 / 326 / 2 is about 0.79 at a canvas scale of 2.
    ratioX = static_cast<float>(texture->width) / size.x / canvasScale;
    ratioY = static_cast<float>(texture->height) / size.y / canvasScale;
    const engine::Vec3 world = uiWorldPosition(object());
    // Half the size is taken off the pivot's position, which gives the lower-left corner only
    // while the pivot sits in the middle of the rectangle.
    center = {world.x - canvasScale * size.x * 0.5f, world.y - canvasScale * size.y * 0.5f};
    localImagePos = eventDataPosition - center;
    const engine::Color pixel =
        texture->getPixel(static_cast<int>(localImagePos.x * ratioX), static_cast<int>(localImagePos.y * ratioY));
    newColor.r = pixel.r;
    newColor.g = pixel.g;
    newColor.b = pixel.b;
    OnSetColor(newColor);
}

// Replaces the brightness rather than multiplying it, so repeated calls do not darken the colour:
// (1, 0.5, 0) with the slider at 0.4 gives (0.4, 0.2, 0), and the same again next time. Without a
// slider 1 is used. newColor is updated even when no car is there to paint.
void ar_colorPicker::OnSetColor(engine::Color color) {
    const engine::UiSlider* s = m_SliderValue.get();
    const float slider = s ? s->value() : 1.0f;
    newColor = color;
    if (colorParts == Enums::Colors::Glass) {
        newColor.a = slider;
    } else {
        const HSV hsv = RGBToHSV(newColor);
        newColor = HSVToRGB(hsv.h, hsv.s, slider);
    }
    MainMenuManager* hub = MainMenuManager::alive();
    VehicleCustomizer* car = hub ? hub->currentCustomizableVehicle.get() : nullptr;
    if (car) {
        switch (colorParts) {
            case Enums::Colors::Glass:
                if (car->windowGlassMaterial) car->windowGlassMaterial->color = newColor;
                break;
            case Enums::Colors::Body:
                if (car->bodyColorMaterial) car->bodyColorMaterial->color = newColor;
                break;
            case Enums::Colors::Disk:
                for (const auto& disk : car->currentDisks) {
                    if (engine::SceneObject* d = disk.get()) {
                        if (auto* r = d->getComponent<engine::MeshRenderer>()) r->material().color = newColor;
                    }
                }
                break;
            case Enums::Colors::Caliper:
                for (const auto& caliper : car->wheelCaliper) {
                    if (engine::MeshRenderer* r = caliper.get()) r->material().color = newColor;
                }
                break;
        }
    }
    // Must follow the update of newColor, from which the tint is taken.
    tintSliderBackground();
    const engine::Vec2 at = pointerLocalPosition();
    engine::Log::verbose(fmt::format("sliderValue {} :: pointerPosition ({:.1f}, {:.1f}, 0.0) ", slider, at.x, at.y));
}

}  // namespace game
