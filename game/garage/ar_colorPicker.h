// The colour wheel of a paint page: a raw image showing the colour space
// (hue around the centre, saturation out to the rim), a pointer the player
// drags over it and one slider. The picker paints one part of the car being
// tuned (body, glass, calipers or disks) while the player drags, and stores
// the colour, the pointer and the slider in the car's record when the page
// closes, and only if a car is being tuned. For the glass the slider sets
// the opacity, for the other parts the brightness (HSV value).
//
// Positions here follow the picker's own frame: screen pixels with y up and
// the origin at the screen's lower-left corner (the frame the wheel texture's
// pixels are counted in). A UI object's "world position" is its pivot in that
// frame; the pointer's "local position" is its offset from the wheel's
// centre in canvas units, y up, and the pointer must be anchored at the
// wheel's centre.
//
// A press on the wheel picks the colour under it at once, as a drag does,
// so a plain tap paints too.
//
// Lifecycle: onCreate reads the rectangle, the texture and the canvas scale
// and sets the slider's range; each time the page opens (onEnable) the
// record's colour, pointer and slider are shown and the slider's handler is
// attached after the slider is set, so opening does not repaint; each time
// it closes (onDisable) the handler is removed and the values are stored.
//
// The page opens showing the car's present colour. The record keeps the
// slider and the pointer apart from the colour, and the factory values do
// not always agree with the factory colour (several cars come with the
// slider at 0 and a bright paint, so the first pick would paint them
// black). Where the slider is more than kSliderMatch away from the colour's
// own brightness (its opacity for the glass), the slider starts there
// instead; where the wheel's pixel under the pointer is not the colour's hue
// and saturation, the pointer starts on the wheel's pixel nearest to them
// (a colour too dark to have a hue leaves the pointer where it is). Only
// what is shown changes; the store is written when the page closes, as ever.
#pragma once

#include <optional>

#include "game/core/Enums.h"
#include "platform/math/Types.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"

namespace game {

class ar_colorPicker : public engine::Component, public engine::PointerDownHandler, public engine::DragHandler {
public:
    static constexpr float kDefaultRadius = 163.0f;  // (canvas units) wheel radius of body, calipers and disks
    static constexpr float kGlassRadius = 174.0f;    // (canvas units) wheel radius of the glass
    static constexpr float kSliderMin = 0.0001f;     // the slider's range is [kSliderMin, 1]
    static constexpr float kSliderMatch = 0.01f;     // [0, 1] a slider this close to the colour's brightness agrees
    static constexpr float kPointerMatch = 0.06f;    // [0, 1] per channel: the pointer's pixel is the colour's
    static constexpr float kDarkestHue = 0.05f;      // [0, 1] below this brightness a colour has no hue to show

    // --- scene ---
    Enums::Colors colorParts = Enums::Colors::Body;
    engine::Ref<engine::Canvas> parentCanvas;         // its scale factor turns canvas units into pixels
    engine::Ref<engine::SceneObject> pointer;         // dragged over the wheel; a child anchored at its centre
    engine::Ref<engine::UiSlider> m_SliderValue;      // brightness, or opacity for the glass
    engine::Ref<engine::UiImage> sliderBackground;    // optional: tinted with the picked colour
    float radius = kDefaultRadius;  // (canvas units) until onCreate, then (px)

    // --- set on creation ---
    engine::TextureRef texture;                  // the wheel picture of the raw image on this object
    engine::Ref<engine::RectTransform> rect;     // this object's rectangle
    float canvasScale = 1.0f;

    // --- working state ---
    engine::Color newColor{0, 0, 0, 0};   // the colour being picked
    engine::Vec2 localImagePos{0.0f};     // (px) last pick from the wheel image's lower-left corner
    float ratioX = 0.0f;                  // texture pixels per screen pixel
    float ratioY = 0.0f;
    engine::Vec2 center{50.0f, 50.0f};    // (px) the wheel image's lower-left corner, recomputed at each pick

    // Picks the texture's colour under the point (px, y up) and paints with it.
    void changeColor(engine::Vec2 eventDataPosition);
    // Applies the slider (value or, for the glass, alpha) to the colour and paints the car's part.
    void OnSetColor(engine::Color color);

    // A press or a drag over the wheel: the pointer follows, pulled onto the
    // rim from outside it, and the colour under it is picked.
    void onPointerDown(const engine::PointerEventData& e) override;
    void onDrag(const engine::PointerEventData& e) override;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    // The frame of the picker (see above) for a UI object and a screen point.
    static engine::Vec3 uiWorldPosition(const engine::SceneObject& o);
    static void setUiWorldPosition(engine::SceneObject& o, const engine::Vec3& position);
    engine::Vec2 pointerLocalPosition() const;
    void setPointerLocalPosition(engine::Vec2 p);

    // The slider position that shows the colour: its brightness, or its opacity for the glass.
    float sliderFor(const engine::Color& color) const;
    // (canvas units from the wheel's centre, y up) where the wheel shows the
    // colour's hue and saturation; nullopt without a wheel texture or for a
    // colour too dark to have a hue.
    std::optional<engine::Vec2> pointerFor(const engine::Color& color) const;

private:
    engine::Vec2 toPickerFrame(engine::Vec2 screen) const;
    void pickAt(engine::Vec2 screen);
    // The wheel's pixel under a point given from the wheel's centre (canvas units, y up).
    engine::Color wheelPixelAt(engine::Vec2 local) const;
    void showPresentColor(const engine::Color& color, float storedSlider, engine::Vec2 storedPointer);
    void tintSliderBackground();
    int m_sliderHandler = 0;  // id of the slider handler attached while the page is open
};

}  // namespace game
