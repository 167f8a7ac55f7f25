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
// Lifecycle: onCreate reads the rectangle, the texture and the canvas scale
// and sets the slider's range; each time the page opens (onEnable) the
// record's colour, pointer and slider are shown and the slider's handler is
// attached after the slider is set, so opening does not repaint; each time
// it closes (onDisable) the handler is removed and the values are stored.
#pragma once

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

class ar_colorPicker : public engine::Component, public engine::DragHandler {
public:
    static constexpr float kDefaultRadius = 163.0f;  // (canvas units) wheel radius of body, calipers and disks
    static constexpr float kGlassRadius = 174.0f;    // (canvas units) wheel radius of the glass
    static constexpr float kSliderMin = 0.0001f;     // the slider's range is [kSliderMin, 1]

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

    // The drag over the wheel: the pointer follows, pulled onto the rim from outside it.
    void onDrag(const engine::PointerEventData& e) override;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    // The frame of the picker (see above) for a UI object and a screen point.
    static engine::Vec3 uiWorldPosition(const engine::SceneObject& o);
    static void setUiWorldPosition(engine::SceneObject& o, const engine::Vec3& position);
    engine::Vec2 pointerLocalPosition() const;
    void setPointerLocalPosition(engine::Vec2 p);

private:
    engine::Vec2 toPickerFrame(engine::Vec2 screen) const;
    int m_sliderHandler = 0;  // id of the slider handler attached while the page is open
};

}  // namespace game
