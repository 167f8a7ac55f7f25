// The paint pages' colour wheel, on a small page made in code: a wheel
// image with a two-colour texture (red on its left half, green on its
// right), its pointer and slider, and the garage hub with the Mustang being
// tuned on a showroom car whose body and glass take the paint: picks by drag
// and by press, what the page shows as it opens, what it stores as it closes.
// Also the HSV conversions and the three-slider colour widget.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "game/garage/GradientColor.h"
#include "game/garage/MainMenuManager.h"
#include "game/garage/ar_colorPicker.h"
#include "game/vehicle/VehicleCustomizer.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"
#include "support/GameFixture.h"

namespace {

using game::ar_colorPicker;
using game::Enums;
using testing_support::TestGame;

// Compares channel by channel, so a failure says which of the four is off. The checks don't stop
// the test, and a failure points into this helper, which is why the table-driven tests wrap each
// case in a SCOPED_TRACE.
void expectColour(const engine::Color& got, const engine::Color& want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
    EXPECT_NEAR(got.a, want.a, tolerance);
}

// A complete page for one test. The constructor builds and wires the scene, dragTo feeds the
// picker, and close and open switch the page off and on, which is when the picker stores and
// restores. Tests then read the renderers, slider and pointer directly.
class PaintPage {
public:
    static constexpr float kWheelSide = 326.0f;  // (canvas units) as wide as the body wheel's reach

    // The screen size is set before the canvas exists, so that the canvas scale and the wheel's
    // pixel radius follow from it. The objects are built under an inactive root, and the picker's
    // references are filled in before that root is switched on.
    explicit PaintPage(Enums::Colors part, engine::Vec2 screen = {1280, 720}) {
        g.machine.setScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        engine::Scene& scene = g.scene();
        engine::SceneObject& root = scene.createObject("Garage");
        root.setActive(false);  // everything comes alive together when shown
        hub = &root.createChild("Hub").addComponent<game::MainMenuManager>();

        engine::SceneObject& car = root.createChild("MustangCustomize");
        body = &car.createChild("Body").addComponent<engine::MeshRenderer>();
        glass = &car.createChild("Glass").addComponent<engine::MeshRenderer>();
        auto& customizer = car.addComponent<game::VehicleCustomizer>();
        customizer.bodyColorRenderer = body;
        customizer.windowGlassRenderer = glass;
        hub->currentCustomizableVehicle = &customizer;
        // The record that colours, pointer and slider are loaded from and stored to. Its name is
        // also the prefix of the Prefs keys checked below.
        hub->currentCustomizableCarDataHolder = hub->findCar("Mustang");

        engine::SceneObject& canvasObject = root.createChild("Canvas");
        canvas = &canvasObject.addComponent<engine::Canvas>();
        canvasObject.addComponent<engine::RectTransform>();
        page = &canvasObject.createChild("Page");
        page->addComponent<engine::RectTransform>().stretch();
        wheel = &page->createChild("Wheel");
        // Centred on the page and square, so offsets from the centre are easy to place: half the
        // side is 163 units, the furthest the pointer may go.
        wheel->addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {0, 0}, {kWheelSide, kWheelSide});
        auto texture = std::make_shared<engine::Texture>("Halves", 64, 64);
        // Columns 0 to 31 are red and 32 to 63 green. A point 60 units left of the centre lies
        // (163 - 60) / 326 = 0.32 of the way across, about column 20, so red; 60 units right lies
        // at 0.68, about column 43, so green.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) texture->setPixel(x, y, x < 32 ? engine::Color{1, 0, 0, 1} : engine::Color{0, 1, 0, 1});
        wheel->addComponent<engine::UiRawImage>().texture = texture;
        pointer = &wheel->createChild("Pointer");
        pointer->addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {0, 0}, {30, 30});
        engine::SceneObject& sliderObject = page->createChild("Slider");
        sliderObject.addComponent<engine::RectTransform>().place({0.5f, 1.0f}, {0, -40}, {300, 30});
        slider = &sliderObject.addComponent<engine::UiSlider>();
        backdrop = &page->createChild("SliderBackground").addComponent<engine::UiImage>();

        picker = &wheel->addComponent<ar_colorPicker>();
        picker->colorParts = part;
        picker->parentCanvas = canvas;
        picker->pointer = pointer;
        picker->m_SliderValue = slider;
        picker->sliderBackground = backdrop;
        // Activation must come after the assignments above, since the picker needs its slider,
        // pointer and canvas as it comes alive. The frame after it lets the page finish opening
        // before a test reads anything.
        root.setActive(true);
        g.frames(1);
    }

    // The wheel's centre on screen (px, y down).
    engine::Vec2 centre() const { return wheel->getComponent<engine::RectTransform>()->screenRect().center(); }
    // A drag event over the wheel at a screen pixel (y down).
    void dragTo(engine::Vec2 screen) {
        // The event goes straight to the picker with no hit test in between, so a point far
        // outside the wheel is delivered too. The rim test depends on that.
        engine::PointerEventData e;
        e.position = screen;
        e.dragging = true;
        picker->onDrag(e);
    }
    // Measured from the wheel's centre in canvas units with y up, so a drag 20 px below the centre
    // gives a negative y here.
    engine::Vec2 pointerOffset() const { return picker->pointerLocalPosition(); }
    // Only the page is switched off. The hub and the car stay active, so the picker can still
    // reach the car's record while it closes, and the tests can go on reading the paint.
    void close() {
        page->setActive(false);
        g.frames(1);
    }
    void open() {
        page->setActive(true);
        g.frames(1);
    }

    // Declared first, so it is ready before the constructor body builds the scene. The pointers
    // below are plain views of objects made in that scene and own nothing.
    TestGame g;
    game::MainMenuManager* hub = nullptr;
    engine::MeshRenderer* body = nullptr;
    engine::MeshRenderer* glass = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::SceneObject* page = nullptr;
    engine::SceneObject* wheel = nullptr;
    engine::SceneObject* pointer = nullptr;
    engine::UiSlider* slider = nullptr;
    engine::UiImage* backdrop = nullptr;
    ar_colorPicker* picker = nullptr;
};

TEST(ColourPicker, BodyTakesThePickedHueAtTheSlidersBrightness) {
    PaintPage page(Enums::Colors::Body);
    // The fixture gives the slider no range, so these limits come from the picker. The lower end
    // is just above 0 rather than 0 itself.
    EXPECT_FLOAT_EQ(page.slider->minValue, 0.0001f);
    EXPECT_FLOAT_EQ(page.slider->maxValue, 1.0f);
    page.dragTo(page.centre() + engine::Vec2(-60, 20));  // over the red half
    expectColour(page.body->material().color, {1, 0, 0, 1});
    // setValue notifies the picker, which repaints at once, so no frame is needed before the
    // check: red at brightness 0.5 is (0.5, 0, 0).
    page.slider->setValue(0.5f);
    expectColour(page.body->material().color, {0.5f, 0, 0, 1});
    // The slider's ramp runs up to the hue at full brightness, what its right end gives.
    expectColour(page.backdrop->color, {1, 0, 0, 1});
    // Moving the slider again keeps the hue and changes only the brightness.
    page.slider->setValue(0.25f);
    // The brightness is applied to the picked hue, not to the paint already on the car: going from
    // 0.5 to 0.25 gives 0.25, where darkening the present paint would give 0.5 * 0.25 = 0.125.
    expectColour(page.body->material().color, {0.25f, 0, 0, 1});
    // A new pick keeps the slider's brightness.
    page.dragTo(page.centre() + engine::Vec2(60, 0));  // over the green half
    expectColour(page.body->material().color, {0, 0.25f, 0, 1});
}

TEST(ColourPicker, GlassSliderSetsOnlyTheOpacity) {
    PaintPage page(Enums::Colors::Glass);
    page.dragTo(page.centre() + engine::Vec2(60, 0));
    // Read from the page instead of written as a number, so the test holds whatever opacity the
    // record starts with.
    const float opening = page.slider->value();  // the Mustang's factory glass slider
    expectColour(page.glass->material().color, {0, 1, 0, opening});
    page.slider->setValue(0.0001f);
    // The default tolerance of 1e-4 is as large as the expected alpha and would let an opacity of
    // 0 pass, hence the tighter one. Red, green and blue stay at full strength: for glass the
    // slider doesn't darken the colour.
    expectColour(page.glass->material().color, {0, 1, 0, 0.0001f}, 1e-6f);
    expectColour(page.body->material().color, {1, 1, 1, 1});  // the body keeps the Mustang's white
}

TEST(ColourPicker, DragOutsideTheWheelLandsOnTheRimInItsDirection) {
    struct Case {
        engine::Vec2 screen;
        engine::Vec2 direction;  // y up, as the pointer's position is kept
    };
    // The directions are unit vectors (0.6 and 0.8 make a length of 1), so the expected rim
    // position is simply the direction times 163; {-0.6, 0.8} ends at (-97.8, 130.4). Two screen
    // sizes check that the result doesn't depend on the canvas scale.
    for (const Case& c : {Case{{1280, 720}, {1, 0}}, Case{{1280, 720}, {-0.6f, 0.8f}}, Case{{2560, 1440}, {0, -1}},
                          Case{{2560, 1440}, {0.8f, 0.6f}}}) {
        SCOPED_TRACE(testing::Message() << c.screen.x << " px wide, direction " << c.direction.x << ", " << c.direction.y);
        PaintPage page(Enums::Colors::Body, c.screen);
        const float scale = page.canvas->scaleFactor();
        const float reach = 163.0f;  // (canvas units)
        // The radius is kept in screen pixels while the pointer's offset is in canvas units, so
        // only the radius is multiplied by the scale.
        EXPECT_FLOAT_EQ(page.picker->radius, reach * scale);
        // Twice the radius away, with y negated because screen y runs down while the direction's y
        // runs up.
        const engine::Vec2 twiceOut = engine::Vec2(c.direction.x, -c.direction.y) * (2.0f * reach * scale);
        page.dragTo(page.centre() + twiceOut);
        EXPECT_NEAR(page.pointerOffset().x, c.direction.x * reach, 0.01f);
        EXPECT_NEAR(page.pointerOffset().y, c.direction.y * reach, 0.01f);
        // Inside the wheel the pointer stays where it is dragged.
        page.dragTo(page.centre() + engine::Vec2(30, 40) * scale);
        EXPECT_NEAR(page.pointerOffset().x, 30.0f, 0.01f);
        EXPECT_NEAR(page.pointerOffset().y, -40.0f, 0.01f);
    }
}

TEST(ColourPicker, ClosingThePageStoresColourPointerAndSlider) {
    PaintPage page(Enums::Colors::Body);
    EXPECT_FLOAT_EQ(page.slider->value(), 1.0f);  // the Mustang's factory body slider
    page.dragTo(page.centre() + engine::Vec2(-80, -30));
    page.slider->setValue(0.5f);
    // Picking and sliding change only the car and the page. This check has to stand before
    // close(), which does the writing.
    EXPECT_FALSE(engine::Prefs::hasKey("Mustang_bodyColor_R")) << "nothing is stored while the page is open";
    page.close();
    // The stored colour is the paint as seen, red already darkened to 0.5, and not the
    // full-strength hue.
    EXPECT_FLOAT_EQ(engine::Prefs::getFloat("Mustang_bodyColor_R"), 0.5f);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_FLOAT_EQ(engine::Prefs::getFloat("Mustang_bodyColor_G", -1), 0.0f);
    EXPECT_FLOAT_EQ(engine::Prefs::getFloat("Mustang_bodyColor_B", -1), 0.0f);
    EXPECT_FLOAT_EQ(engine::Prefs::getFloat("Mustang_bodyColor_A"), 1.0f);
    // Pointer and slider keys join the car and part names without the underscore that the colour
    // keys have. The names are spelled out because values already saved on a player's device are
    // found only under the same keys. The drag 30 px up the screen is stored as +30.
    EXPECT_NEAR(engine::Prefs::getFloat("MustangbodyColorpicker_X_"), -80.0f, 0.01f);
    EXPECT_NEAR(engine::Prefs::getFloat("MustangbodyColorpicker_Y_"), 30.0f, 0.01f);
    EXPECT_FLOAT_EQ(engine::Prefs::getFloat("MustangbodyColorslider"), 0.5f);

    // Reopening shows the same pointer and slider without repainting the car.
    page.pointer->getComponent<engine::RectTransform>()->anchoredPosition = {0, 0};
    page.slider->setValueWithoutNotify(1.0f);
    page.body->material().color = {0.1f, 0.2f, 0.3f, 1};
    page.open();
    EXPECT_NEAR(page.pointerOffset().x, -80.0f, 0.01f);
    EXPECT_NEAR(page.pointerOffset().y, 30.0f, 0.01f);
    EXPECT_FLOAT_EQ(page.slider->value(), 0.5f);
    expectColour(page.body->material().color, {0.1f, 0.2f, 0.3f, 1});
}

// The stored colour decides what is shown; the stored slider and pointer are kept only where they
// fit it.
TEST(ColourPicker, OpensShowingThePresentColour) {
    // What the record holds for the Mustang when the page opens, and what the page then shows.
    struct Case {
        const char* what;
        Enums::Colors part;
        engine::Color stored;
        float storedSlider;
        // Offsets from the wheel's centre in canvas units, y up, as the record keeps them.
        engine::Vec2 storedPointer;  // over the red half (x < 0) or the green half
        float slider;                // shown
        bool pointerOnGreen;         // shown
    };
    const engine::Vec2 onRed{-60, -20};
    const engine::Vec2 onGreen{60, 20};
    // For paint the shown slider is the colour's largest channel: (0.52, 0.84, 0) gives 0.84 even
    // though 0 was stored, and its hue moves the pointer from red to green. A stored 0.6524
    // against a channel of 0.655 is close enough to stay. Black gives the slider's minimum and
    // leaves the pointer where it was, having no hue. Glass takes the alpha, 0.67, instead of the
    // brightness.
    const Case cases[] = {
        {"a bright green with the slider at 0", Enums::Colors::Body, {0.52f, 0.84f, 0, 1}, 0.0f, onRed, 0.84f, true},
        {"a slider past the colour", Enums::Colors::Body, {0.3f, 0, 0, 1}, 1.0f, onRed, 0.3f, false},
        {"slider and pointer that agree", Enums::Colors::Body, {0.5f, 0, 0, 1}, 0.5f, onRed, 0.5f, false},
        {"near agreement is kept", Enums::Colors::Disk, {0, 0.655f, 0, 1}, 0.6524f, onGreen, 0.6524f, true},
        {"black: no hue to point at", Enums::Colors::Body, {0, 0, 0, 1}, 0.0001f, onRed, 0.0001f, false},
        {"black with the slider up", Enums::Colors::Caliper, {0, 0, 0, 1}, 1.0f, onGreen, 0.0001f, true},
        {"glass: the slider is the opacity", Enums::Colors::Glass, {0, 0, 0, 0.67f}, 0.7487f, onRed, 0.67f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaintPage page(c.part);
        // The page must be closed before the record is changed, because closing writes the page's
        // own colour, slider and pointer and would overwrite the case's values.
        page.close();
        game::CarDataHolder& record = *page.hub->findCar("Mustang");
        record.setCarSpecificColor(c.part, c.stored);
        record.setColorPickerSliderPointerPosition(c.part, c.storedSlider);
        record.setColorPickerPointerPosition(c.part, c.storedPointer);
        // A marker colour that matches none of the cases, so any repaint while the page opens
        // would show up.
        page.body->material().color = {0.1f, 0.2f, 0.3f, 1};
        page.glass->material().color = {0.1f, 0.2f, 0.3f, 1};
        page.open();
        EXPECT_NEAR(page.slider->value(), c.slider, 1e-4f);
        // Only the half of the wheel is compared, since the exact spot chosen for a hue depends on
        // the texture.
        EXPECT_EQ(page.pointerOffset().x > 0.0f, c.pointerOnGreen) << page.pointerOffset().x;
        // Opening paints nothing.
        expectColour(page.body->material().color, {0.1f, 0.2f, 0.3f, 1});
        expectColour(page.glass->material().color, {0.1f, 0.2f, 0.3f, 1});
    }
}

TEST(ColourPicker, APressPicksTheColourUnderItAtTheShownBrightness) {
    PaintPage page(Enums::Colors::Body);
    page.close();
    // A green car whose stored slider would paint black.
    game::CarDataHolder& record = *page.hub->findCar("Mustang");
    record.setCarSpecificColor(Enums::Colors::Body, {0.52f, 0.84f, 0, 1});
    // Opening corrects this slider to the colour's brightness of 0.84, and the press must use that
    // shown value: red at 0.84, where the stored 0 would have painted the car black.
    record.setColorPickerSliderPointerPosition(Enums::Colors::Body, 0.0f);
    page.open();
    engine::PointerEventData press;
    // A press alone must both paint and move the pointer, without a drag event to follow. The 20
    // px below the centre become -20 in the pointer's y.
    press.position = page.centre() + engine::Vec2(-60, 20);  // over the red half, no drag
    page.picker->onPointerDown(press);
    expectColour(page.body->material().color, {0.84f, 0, 0, 1}, 1e-3f);
    EXPECT_NEAR(page.pointerOffset().x, -60.0f, 0.01f);
    EXPECT_NEAR(page.pointerOffset().y, -20.0f, 0.01f);
}

TEST(ColourPicker, NothingIsStoredWhenNoCarIsBeingTuned) {
    PaintPage page(Enums::Colors::Disk);
    // Cleared after the page has opened, so the picker finds no record when it closes. The drag
    // before closing makes sure there is a changed colour that could have been stored.
    page.hub->currentCustomizableCarDataHolder = nullptr;
    page.dragTo(page.centre() + engine::Vec2(-60, 0));
    page.close();
    for (const char* key : {"Mustang_diskColor_R", "MustangdiskColorpicker_X_", "MustangdiskColorslider"}) {
        EXPECT_FALSE(engine::Prefs::hasKey(key)) << key;
    }
}

TEST(ColourConversions, RoundTripsThroughHueSaturationValue) {
    struct Case {
        engine::Color rgb;
        game::HSV hsv;
    };
    // Hue is a fraction of a full turn: orange, at 30 of 360 degrees, is 1/12. For (0.2, 0.4, 0.4)
    // the value is the largest channel, 0.4, the saturation is (0.4 - 0.2) / 0.4 = 0.5, and cyan
    // lies at half a turn. Greys and black have no hue, and both conversions agree on 0 for it.
    for (const Case& c : {Case{{1, 0, 0, 1}, {0, 1, 1}}, Case{{0, 1, 0, 1}, {1.0f / 3, 1, 1}},
                          Case{{0, 0, 1, 1}, {2.0f / 3, 1, 1}}, Case{{1, 0, 1, 1}, {5.0f / 6, 1, 1}},
                          Case{{1, 0.5f, 0, 1}, {1.0f / 12, 1, 1}}, Case{{0.5f, 0.5f, 0.5f, 1}, {0, 0, 0.5f}},
                          Case{{0, 0, 0, 1}, {0, 0, 0}}, Case{{0.2f, 0.4f, 0.4f, 1}, {0.5f, 0.5f, 0.4f}}}) {
        SCOPED_TRACE(testing::Message() << c.rgb.r << ", " << c.rgb.g << ", " << c.rgb.b);
        const game::HSV hsv = game::RGBToHSV(c.rgb);
        EXPECT_NEAR(hsv.h, c.hsv.h, 1e-5f);
        EXPECT_NEAR(hsv.s, c.hsv.s, 1e-5f);
        EXPECT_NEAR(hsv.v, c.hsv.v, 1e-5f);
        // Converted from the table's numbers, not from the result above, so an error in one
        // direction can't hide an opposite error in the other.
        expectColour(game::HSVToRGB(c.hsv.h, c.hsv.s, c.hsv.v), c.rgb, 1e-5f);
    }
    expectColour(game::HSVToRGB(1.0f, 1, 1), {1, 0, 0, 1});  // a full turn is red again
}

TEST(GradientColor, ColoursItsRendererFromTheThreeSliders) {
    TestGame g;
    engine::SceneObject& root = g.scene().createObject("Swatch");
    root.setActive(false);
    auto& renderer = root.addComponent<engine::MeshRenderer>();
    auto& widget = root.addComponent<game::GradientColor>();
    engine::UiSlider* sliders[3];
    for (int i = 0; i < 3; ++i) {
        sliders[i] = &root.createChild("Slider" + std::to_string(i)).addComponent<engine::UiSlider>();
        // Limits unlike the expected 0 and 1, to show that the widget itself sets the range when
        // it starts.
        sliders[i]->minValue = 0.2f;
        sliders[i]->maxValue = 5.0f;
    }
    widget.m_SliderHue = sliders[0];
    widget.m_SliderSaturation = sliders[1];
    widget.m_SliderValue = sliders[2];
    root.setActive(true);
    g.frames(1);
    for (engine::UiSlider* s : sliders) {
        EXPECT_FLOAT_EQ(s->minValue, 0.0f);
        EXPECT_FLOAT_EQ(s->maxValue, 1.0f);
    }
    sliders[0]->setValue(0.5f);
    sliders[1]->setValue(1.0f);
    sliders[2]->setValue(0.5f);
    // A frame passes before the colour is read. Hue 0.5 is cyan, and at full saturation and value
    // 0.5 it becomes (0, 0.5, 0.5).
    g.frames(1);
    expectColour(renderer.material().color, {0, 0.5f, 0.5f, 1});
}

}  // namespace
