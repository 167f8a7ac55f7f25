// UI layout (rectangles under a canvas) and the UI event system.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"
#include "platform/ui/UiGroup.h"
#include "support/EngineFixture.h"

using engine::Rect;
using engine::Vec2;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Compares in pixels with a slack of 0.01, as expected values such as 70.7107 are rounded.
void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

// The canvas object carries its own stretched RectTransform, which covers the whole screen and is
// the parent rectangle for what is made directly below it. A canvas with a higher sortOrder lies
// on top.
engine::SceneObject& makeCanvas(engine::Scene& scene, const char* name, int sortOrder = 0) {
    auto& o = scene.createObject(name);
    o.addComponent<engine::Canvas>().sortOrder = sortOrder;
    o.addComponent<engine::RectTransform>().stretch();
    return o;
}

// An image whose top-left corner is at (x, y) of its parent, in canvas units.
engine::SceneObject& makeImage(engine::SceneObject& parent, const char* name, float x, float y, float w, float h) {
    auto& o = parent.createChild(name);
    // With anchor and pivot both at (0, 0) the position is the distance from the parent's top-left
    // corner to this one's, y counting downwards; with a centre pivot the same numbers would place
    // the image's centre.
    o.addComponent<engine::RectTransform>().place({0, 0}, {x, y}, {w, h}, {0, 0});
    // The image is what the hit test finds; an object with only a RectTransform catches no
    // pointer.
    o.addComponent<engine::UiImage>();
    return o;
}

engine::UiButton& makeButton(engine::SceneObject& parent, const char* name, float x, float y, float w, float h,
                             std::vector<std::string>& clicks) {
    auto& o = makeImage(parent, name, x, y, w, h);
    auto& b = o.addComponent<engine::UiButton>();
    // Keeps a reference to clicks and the bare name pointer, so the caller's vector and the name's
    // characters must both outlive the presses.
    b.onClick.subscribe([&clicks, name] { clicks.push_back(name); });
    return b;
}

// Receives everything a pointer can deliver and notes it.
class Knob : public engine::Component,
             public engine::PointerDownHandler,
             public engine::PointerUpHandler,
             public engine::PointerClickHandler,
             public engine::BeginDragHandler,
             public engine::DragHandler,
             public engine::EndDragHandler {
public:
    // One entry for each callback in the order received; the tests compare the entire list, so an
    // extra or missing call fails too.
    std::vector<std::string> log;
    void onPointerDown(const engine::PointerEventData&) override { log.push_back("down"); }
    void onPointerUp(const engine::PointerEventData&) override { log.push_back("up"); }
    void onPointerClick(const engine::PointerEventData&) override { log.push_back("click"); }
    void onBeginDrag(const engine::PointerEventData& e) override {
        log.push_back("begin " + std::to_string(static_cast<int>(e.position.x)));
    }
    void onDrag(const engine::PointerEventData& e) override {
        // Cut to whole pixels; the delta counts from the pointer's previous position, not from the
        // press.
        log.push_back("drag " + std::to_string(static_cast<int>(e.position.x)) + " by " +
                      std::to_string(static_cast<int>(e.delta.x)));
    }
    void onEndDrag(const engine::PointerEventData& e) override {
        log.push_back("end " + std::to_string(static_cast<int>(e.position.x)));
    }
};

void tap(testing_support::TestEngine& e, Vec2 at) {
    engine::Input::pointerDown(0, at);
    // The frame between gives the press a frame of its own; both events are at one point, so no
    // drag can begin and cost the click.
    e.frames(1);
    engine::Input::pointerUp(0, at);
    e.frames(1);
}

}  // namespace

TEST(UiLayout, ScreenRectsFollowAnchorsPivotAndScale) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, size, scale;
        int screenW, screenH;
        Rect expected;
    };
    // The reference size is 1280 x 720. Between split anchors the size is added to their span: -20
    // on 1280 gives 1260, and the centre pivot leaves 10 on either side. With joined anchors the
    // size stands alone: 100 px about x = 640 starts at 590. On 1920 x 1080 the right corner case
    // starts at 1920 - 15 - 150 = 1755. On 2560 x 720 the ratios are 2 and 1, so a unit is sqrt(2
    // * 1) = 1.4142 px and 100 units give 141.42.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {1, 1}, 1280, 720, {590, 335, 100, 50}},
        {"top-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {1, 1}, 1280, 720, {10, 20, 100, 50}},
        {"bottom-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1, 1}, 1280, 720, {1170, 660, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {1, 1}, 1280, 720,
         {10, 20, 1260, 680}},
        {"bottom bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {1, 1}, 1280, 720, {0, 640, 1280, 80}},
        {"scaled about its centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {2, 2}, 1280, 720,
         {540, 310, 200, 100}},
        {"scaled about its corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {2, 2}, 1280, 720,
         {10, 20, 200, 100}},
        // 1.5 times the reference size: every canvas unit is 1.5 px.
        {"centred, large screen", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {1, 1}, 1920, 1080,
         {885, 502.5f, 150, 75}},
        {"corner, large screen", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 50}, {1, 1}, 1920, 1080,
         {1755, 15, 150, 75}},
        {"stretched, large screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {1, 1}, 1920, 1080,
         {15, 15, 1890, 1050}},
        // Twice as wide, as high: halfway between on the log scale, sqrt(2).
        {"centred, wide screen", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {1, 1}, 2560, 720,
         {1280 - 70.7107f, 360 - 70.7107f, 141.4214f, 141.4214f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TestEngine e;
        // The size is set before the canvas is made and no frame is run: screenRect has to give
        // the right layout as soon as it is asked.
        e.machine.setScreenSize(c.screenW, c.screenH);
        auto& canvas = makeCanvas(e.scene(), "Canvas");
        auto& o = canvas.createChild("Box");
        auto& rt = o.addComponent<engine::RectTransform>();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.position;
        rt.sizeDelta = c.size;
        // The scale works about the pivot: 100 x 50 at scale 2 round (640, 360) starts at (540,
        // 310), while a corner pivot keeps (10, 20) in place.
        o.setLocalScale({c.scale.x, c.scale.y, 1});
        expectRect(rt.screenRect(), c.expected);
        // The canvas itself stays the size of the screen in pixels, whatever the scale of its
        // units.
        expectRect(canvas.getComponent<engine::RectTransform>()->screenRect(),
                   {0, 0, static_cast<float>(c.screenW), static_cast<float>(c.screenH)});
    }
}

TEST(UiLayout, ChildrenAreLaidOutInTheirParentAndScaleWithIt) {
    testing_support::TestEngine e;
    auto& canvas = makeCanvas(e.scene(), "Canvas");
    auto& panel = canvas.createChild("Panel");
    auto& panelRect = panel.addComponent<engine::RectTransform>();
    panelRect.place({0.5f, 0.5f}, {0, 0}, {400, 200});
    auto& icon = panel.createChild("Icon");
    auto& iconRect = icon.addComponent<engine::RectTransform>();
    iconRect.place({0, 0}, {10, 10}, {50, 50}, {0, 0});
    auto& fill = panel.createChild("Fill");
    auto& fillRect = fill.addComponent<engine::RectTransform>();
    fillRect.stretch();
    fillRect.sizeDelta = {-20, -20};

    // The panel is centred: 640 - 200 = 440 and 360 - 100 = 260. The icon lies 10 in from that
    // corner, and the fill loses 20 of the panel's 400 x 200, half on each side.
    expectRect(panelRect.screenRect(), {440, 260, 400, 200});
    expectRect(iconRect.screenRect(), {450, 270, 50, 50});
    expectRect(fillRect.screenRect(), {450, 270, 380, 180});
    EXPECT_FLOAT_EQ(iconRect.size().x, 50.0f);

    // A punch-scaled panel grows with everything in it, about its pivot.
    panel.setLocalScale({2, 2, 1});
    // Twice the size about (640, 360) starts at 640 - 400 = 240. The icon's offset doubles along
    // with its size: 240 + 2 * 10 = 260.
    expectRect(panelRect.screenRect(), {240, 160, 800, 400});
    expectRect(iconRect.screenRect(), {260, 180, 100, 100});
    expectRect(fillRect.screenRect(), {260, 180, 760, 360});
    // size() is in canvas units, so neither the panel's scale nor, further down, a larger screen
    // changes it.
    EXPECT_FLOAT_EQ(iconRect.size().x, 50.0f);
    EXPECT_FLOAT_EQ(panelRect.size().x, 400.0f);

    e.machine.setScreenSize(1920, 1080);
    panel.setLocalScale({1, 1, 1});
    // At 1.5 px a unit the panel is 600 x 300 round (960, 540), so it starts at (660, 390), and
    // the icon's 10 units become 15 px.
    expectRect(iconRect.screenRect(), {660 + 15, 390 + 15, 75, 75});
    EXPECT_FLOAT_EQ(iconRect.size().x, 50.0f);
}

TEST(UiEvents, HitTestFindsTheTopmostTarget) {
    testing_support::TestEngine e;
    engine::EventSystem events(e.get());
    auto& back = makeCanvas(e.scene(), "Back", 0);
    auto& below = makeImage(back, "Below", 0, 0, 400, 400);
    // A later sibling lies above an earlier one, so this image wins where the two overlap.
    auto& above = makeImage(back, "Above", 100, 100, 100, 100);
    auto& label = above.createChild("Label");
    label.addComponent<engine::RectTransform>().stretch();
    label.addComponent<engine::UiText>("Go");  // texts do not catch pointers
    // A canvas made later but sorted below the first one.
    auto& under = makeCanvas(e.scene(), "Under", -1);
    // Fills the whole screen, so it is hit wherever the images of the upper canvas are not.
    auto& underImage = makeImage(under, "UnderImage", 0, 0, 1280, 720);
    e.frames(1);

    const Vec2 inAbove{150, 150};
    EXPECT_EQ(events.hitTest(inAbove), &above);
    EXPECT_EQ(events.hitTest({50, 50}), &below);
    EXPECT_EQ(events.hitTest({900, 600}), &underImage);
    // An order of -2 puts this canvas below the other's -1; the hit test follows at once, with no
    // frame between.
    back.getComponent<engine::Canvas>()->sortOrder = -2;
    EXPECT_EQ(events.hitTest(inAbove), &underImage);
    back.getComponent<engine::Canvas>()->sortOrder = 0;

    // Each way of letting the pointer through is undone before the next is tried, so each has to
    // work by itself.
    above.getComponent<engine::UiImage>()->raycastTarget = false;
    EXPECT_EQ(events.hitTest(inAbove), &below);
    above.getComponent<engine::UiImage>()->raycastTarget = true;

    auto& group = above.addComponent<engine::UiGroup>();
    group.blocksRaycasts = false;
    EXPECT_EQ(events.hitTest(inAbove), &below);
    group.blocksRaycasts = true;
    group.interactable = false;  // still catches the pointer
    EXPECT_EQ(events.hitTest(inAbove), &above);
    group.interactable = true;

    above.setActive(false);
    EXPECT_EQ(events.hitTest(inAbove), &below);
    // Disabling the component is enough, though the object stays active; with no other image at
    // this point the hit test returns null.
    underImage.getComponent<engine::UiImage>()->setEnabled(false);
    EXPECT_EQ(events.hitTest({900, 600}), nullptr);
}

TEST(UiEvents, ButtonClicksOnPressAndReleaseOverIt) {
    struct Case {
        const char* what;
        std::vector<Vec2> path;  // down at the first point, moves, up at the last
        bool sameFrame;
        int clicks;
    };
    // A drag costs the button its click even when the release is over it: 110 to 180 stays between
    // the button's edges at 100 and 200 but counts as a drag, while the wobble of 5 and 3 px is
    // under the threshold.
    const Case cases[] = {
        {"tap", {{150, 150}, {150, 150}}, false, 1},
        {"down and up in one frame", {{150, 150}, {150, 150}}, true, 1},
        {"small wobble", {{150, 150}, {155, 153}, {150, 150}}, false, 1},
        {"released elsewhere", {{150, 150}, {600, 600}}, false, 0},
        {"pressed elsewhere", {{600, 600}, {150, 150}}, false, 0},
        {"dragged away and back", {{150, 150}, {600, 150}, {150, 150}}, false, 0},
        {"dragged inside the button", {{110, 150}, {180, 150}}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TestEngine e;
        engine::EventSystem events(e.get());
        auto& canvas = makeCanvas(e.scene(), "Canvas");
        std::vector<std::string> clicks;
        auto& button = makeButton(canvas, "Play", 100, 100, 100, 100, clicks);
        e.frames(1);

        engine::Input::pointerDown(0, c.path.front());
        if (!c.sameFrame) {
            e.frames(1);
            // Only a press that starts on the button holds it, so the case pressed elsewhere
            // expects false here.
            EXPECT_EQ(button.pressed(), (Rect{100, 100, 100, 100}.contains(c.path.front())));
        }
        // Just the points between the first and the last, each in a frame of its own; a path of
        // two points has none.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) {
            engine::Input::pointerMove(0, c.path[i]);
            e.frames(1);
        }
        // The last move and the release share one frame, so the release must be judged at the new
        // place.
        engine::Input::pointerMove(0, c.path.back());
        engine::Input::pointerUp(0, c.path.back());
        // A release in the frame of its press comes a frame later (see UiQuickPress).
        e.frames(c.sameFrame ? 2 : 1);
        EXPECT_EQ(static_cast<int>(clicks.size()), c.clicks);
        // Whatever became of the click, the button must not stay held once the pointer is up.
        EXPECT_FALSE(button.pressed());
    }
}

TEST(UiEvents, DragsGoToTheDraggedObject) {
    testing_support::TestEngine e;
    engine::EventSystem events(e.get());
    auto& canvas = makeCanvas(e.scene(), "Canvas");
    auto& knobObj = makeImage(canvas, "Knob", 100, 100, 100, 100);
    auto& knob = knobObj.addComponent<Knob>();
    // Pressing a plain image inside the knob reaches the knob above it.
    makeImage(knobObj, "Grip", 10, 10, 20, 20);
    e.frames(1);

    // The grip covers 110 to 130, so (115, 115) hits it and not the knob's own image; it handles
    // no pointer events, so they go up to its parent.
    engine::Input::pointerDown(0, {115, 115});
    e.frames(1);
    engine::Input::pointerMove(0, {120, 115});  // under the threshold: no drag yet
    e.frames(1);
    // This is 15 px from the press, past the threshold: the drag begins here and its first drag
    // call follows in the same frame.
    engine::Input::pointerMove(0, {130, 115});
    e.frames(1);
    engine::Input::pointerMove(0, {400, 115});  // off the knob: the drag stays with it
    engine::Input::pointerUp(0, {400, 115});
    e.frames(1);
    // Up comes before the end of the drag, and a drag leaves no click. The first delta is 10, from
    // 120 to 130: the 5 px moved under the threshold are not added.
    EXPECT_THAT(knob.log, ElementsAre("down", "begin 130", "drag 130 by 10", "drag 400 by 270", "up", "end 400"));

    knob.log.clear();
    tap(e, {150, 150});
    EXPECT_THAT(knob.log, ElementsAre("down", "up", "click"));

    // A slider follows the pointer along it.
    auto& sliderObj = makeImage(canvas, "Volume", 100, 300, 200, 20);
    auto& slider = sliderObj.addComponent<engine::UiSlider>();
    std::vector<float> values;
    slider.onValueChanged.subscribe([&](float v) { values.push_back(v); });
    // The slider spans x = 100 to 300 and takes a value from the press alone: (150 - 100) / 200 =
    // 0.25.
    engine::Input::pointerDown(0, {150, 310});
    e.frames(1);
    engine::Input::pointerMove(0, {250, 310});
    e.frames(1);
    // Beyond the right end the value stops at 1, and the release at the same place reports nothing
    // further.
    engine::Input::pointerMove(0, {900, 310});
    engine::Input::pointerUp(0, {900, 310});
    e.frames(1);
    EXPECT_THAT(values, ElementsAre(0.25f, 0.75f, 1.0f));
}

TEST(UiEvents, NonInteractableButtonsAndGroupsTakeNoClicks) {
    testing_support::TestEngine e;
    engine::EventSystem events(e.get());
    auto& canvas = makeCanvas(e.scene(), "Canvas");
    std::vector<std::string> clicks;
    // Drawn first, so under everything else: a locked group does not let presses through to it.
    makeButton(canvas, "Behind", 0, 0, 400, 400, clicks);
    auto& panel = canvas.createChild("Panel");
    panel.addComponent<engine::RectTransform>().stretch();
    // The panel has no image of its own; the group acts on the button below it.
    auto& group = panel.addComponent<engine::UiGroup>();
    auto& inGroup = makeButton(panel, "InGroup", 100, 100, 100, 100, clicks);
    auto& locked = makeButton(canvas, "Locked", 300, 100, 100, 100, clicks);
    locked.interactable = false;
    e.frames(1);

    group.interactable = false;
    // The button's own flag is still true; the group above locks it, and both ways of asking must
    // say so.
    EXPECT_FALSE(inGroup.isInteractable());
    EXPECT_FALSE(engine::EventSystem::isInteractable(inGroup.object()));
    engine::Input::pointerDown(0, {150, 150});
    e.frames(1);
    EXPECT_FALSE(inGroup.pressed());
    engine::Input::pointerUp(0, {150, 150});
    e.frames(1);
    tap(e, {350, 150});
    // Both taps also lie over Behind, which covers 0 to 400, so an empty list shows that locked
    // controls swallow the press.
    EXPECT_THAT(clicks, IsEmpty());

    group.interactable = true;
    locked.interactable = true;
    // Unlocking needs no frame of its own before the next press counts.
    tap(e, {150, 150});
    tap(e, {350, 150});
    EXPECT_THAT(clicks, ElementsAre("InGroup", "Locked"));
}

TEST(UiEvents, SimulatedClicksReachTheButtonWhateverLiesOverIt) {
    testing_support::TestEngine e;
    engine::EventSystem events(e.get());
    auto& canvas = makeCanvas(e.scene(), "Canvas");
    std::vector<std::string> clicks;
    auto& start = makeButton(canvas, "Start", 100, 100, 100, 100, clicks);
    auto& options = makeButton(canvas, "Options", 300, 100, 100, 100, clicks);
    // Made last, so it lies over both buttons and would take a real press.
    makeImage(canvas, "Cover", 0, 0, 1280, 720);
    e.frames(1);
    EXPECT_EQ(events.hitTest({150, 150})->name(), "Cover");

    // Nothing happens until frames run: the next one shows the button held, and the click comes
    // with the release a frame later.
    events.simulateClick(start.object());
    e.frames(1);
    EXPECT_TRUE(start.pressed());
    EXPECT_THAT(clicks, IsEmpty());
    e.frames(1);
    EXPECT_FALSE(start.pressed());
    EXPECT_THAT(clicks, ElementsAre("Start"));

    // Two in the same frame both click.
    clicks.clear();
    events.simulateClick(start.object());
    events.simulateClick(options.object());
    // Three frames leave room for the two to be pressed one after the other; the clicks come in
    // the order asked.
    e.frames(3);
    EXPECT_THAT(clicks, ElementsAre("Start", "Options"));

    // An object destroyed while held never clicks.
    clicks.clear();
    events.simulateClick(options.object());
    e->destroy(&options.object());  // goes at the end of the frame that presses it
    // The object is gone when the release is due a frame after the press, so the pending click has
    // to be dropped.
    e.frames(3);
    EXPECT_THAT(clicks, IsEmpty());
}

TEST(UiEvents, ShownItemsListWhatTheScreenShows) {
    testing_support::TestEngine e;
    engine::EventSystem events(e.get());
    auto& canvas = makeCanvas(e.scene(), "Menu");
    std::vector<std::string> clicks;
    auto& play = makeButton(canvas, "Play", 100, 100, 100, 50, clicks);
    auto& label = play.object().createChild("Label");
    label.addComponent<engine::RectTransform>().stretch();
    label.addComponent<engine::UiText>("Play");
    auto& locked = makeButton(canvas, "Shop", 100, 200, 100, 50, clicks);
    locked.interactable = false;
    auto& hiddenPanel = canvas.createChild("Popup");
    hiddenPanel.addComponent<engine::RectTransform>().stretch();
    makeImage(hiddenPanel, "Dim", 0, 0, 10, 10);
    hiddenPanel.setActive(false);
    // Has a rectangle but nothing to show, so it must not be listed; nor may the image in the
    // inactive popup.
    canvas.createChild("Empty").addComponent<engine::RectTransform>();
    e.frames(1);

    std::vector<std::string> seen;
    for (const engine::UiItem& item : events.shownItems()) {
        // Path, text and state go into one string, so a single comparison covers order and
        // content.
        seen.push_back(item.path + "|" + item.text + "|" + (item.interactable ? "yes" : "no"));
    }
    // A parent comes before its children. The button's text is empty because the words belong to
    // its label, which is an item of its own and not interactable; a locked button is still
    // listed, marked no.
    EXPECT_THAT(seen, ElementsAre("Menu/Play||yes", "Menu/Play/Label|Play|no", "Menu/Shop||no"));
}

TEST(UiCancel, ACancelledPressReleasesWithoutClicking) {
    testing_support::TestEngine e;
    engine::EventSystem events(e.get());
    engine::SceneObject& canvas = e.scene().createObject("Canvas");
    canvas.addComponent<engine::RectTransform>().stretch();
    canvas.addComponent<engine::Canvas>();
    engine::SceneObject& b = canvas.createChild("Button");
    // Centred, so on a 1280 x 720 screen it covers 540 to 740 by 310 to 410 and the press at (640,
    // 360) hits its middle.
    b.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {0, 0}, {200, 100});
    b.addComponent<engine::UiImage>();
    auto& button = b.addComponent<engine::UiButton>();
    int clicks = 0;
    button.onClick.subscribe([&] { ++clicks; });

    engine::Input::pointerDown(0, {640, 360});
    e.frames(1);
    EXPECT_TRUE(button.pressed());
    engine::Input::cancelPointers();  // focus lost with the finger still on the button
    // The cancel reaches the button in this frame, as a release that gives no click although the
    // pointer never left it.
    e.frames(1);
    EXPECT_FALSE(button.pressed());
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(engine::Input::primaryHeld());
}

// A press and its release delivered inside one frame (a quick click, a tap):
// the press is seen for a whole frame and the release in the next, for every
// kind of control, with other pointers' events left in their frame.
namespace {

// For Cancel the pointer and the place are not used, as cancelPointers takes neither.
struct PointerStep {
    engine::PointerEvent::Kind kind;
    int pointer;
    Vec2 at;
};
using K = engine::PointerEvent::Kind;

// Runs no frame itself, so all the steps wait together for the next one the caller runs.
void deliver(const std::vector<PointerStep>& steps) {
    for (const PointerStep& s : steps) {
        switch (s.kind) {
            case K::Down: engine::Input::pointerDown(s.pointer, s.at); break;
            case K::Move: engine::Input::pointerMove(s.pointer, s.at); break;
            case K::Up: engine::Input::pointerUp(s.pointer, s.at); break;
            case K::Cancel: engine::Input::cancelPointers(); break;
        }
    }
}

// An empty log gives an empty string, which shows as A[] or B[] in the expected texts.
std::string joined(const std::vector<std::string>& log) {
    std::string out;
    for (const std::string& l : log) out += (out.empty() ? "" : ", ") + l;
    return out;
}

struct QuickCase {
    const char* name;
    // Builds the control(s) on the canvas; returns what they show now.
    std::function<std::function<std::string()>(engine::SceneObject& canvas)> build;
    std::vector<PointerStep> earlier;  // delivered a frame before
    std::vector<PointerStep> oneFrame;  // all delivered before the same frame
    // The number of entries is also the number of frames the test runs after the steps.
    std::vector<std::string> shown;     // after each following frame
};

// Two knobs noting their events, side by side.
std::function<std::string()> knobs(engine::SceneObject& canvas) {
    // The middles are at (150, 150) and (350, 150), the points most of the knob cases press.
    auto& a = makeImage(canvas, "A", 100, 100, 100, 100).addComponent<Knob>();
    auto& b = makeImage(canvas, "B", 300, 100, 100, 100).addComponent<Knob>();
    // Reading empties both logs, so each string tells just what happened since the last read. The
    // references hold only while the engine that owns the scene lives.
    return [&a, &b] {
        std::string out = "A[" + joined(a.log) + "] B[" + joined(b.log) + "]";
        a.log.clear();
        b.log.clear();
        return out;
    };
}

// A release whose press came in the same frame waits for the next, and the same pointer's later
// events wait behind it: the second of two quick clicks is pressed in frame 2 and released in
// frame 3. Finger 1 was pressed a frame earlier, so its release is not held back and precedes that
// of finger 2, though delivered after it. Moves before the release stay in the first frame: 115 to
// 130 begins the drag and 130 to 400 gives 270. A cancel waits as well, and ends in up without a
// click.
const QuickCase kQuick[] = {
    {"ButtonIsHeldAFrameThenClicks",
     [](engine::SceneObject& canvas) {
         // Shared, as the button's handler and the returned function both need the count after
         // this builder has returned.
         auto clicks = std::make_shared<int>(0);
         auto& o = makeImage(canvas, "Play", 100, 100, 100, 100);
         auto& b = o.addComponent<engine::UiButton>();
         b.onClick.subscribe([clicks] { ++*clicks; });
         return std::function<std::string()>(
             [&b, clicks] { return std::string(b.pressed() ? "held" : "up") + " " + std::to_string(*clicks); });
     },
     {},
     {{K::Down, 0, {150, 150}}, {K::Up, 0, {150, 150}}},
     {"held 0", "up 1", "up 1"}},
    {"SliderTakesTheValueWhereItWasPressed",
     [](engine::SceneObject& canvas) {
         auto& s = makeImage(canvas, "Volume", 100, 300, 200, 20).addComponent<engine::UiSlider>();
         // std::to_string writes six decimals, hence 0.250000 for the press at 150 on a slider
         // from 100 to 300.
         return std::function<std::string()>([&s] { return std::to_string(s.value()); });
     },
     {},
     {{K::Down, 0, {150, 310}}, {K::Up, 0, {150, 310}}},
     {"0.250000", "0.250000"}},
    {"QuickDragBeginsInItsFrameAndEndsInTheNext",
     knobs,
     {},
     {{K::Down, 0, {115, 150}}, {K::Move, 0, {130, 150}}, {K::Move, 0, {400, 150}}, {K::Up, 0, {400, 150}}},
     {"A[down, begin 130, drag 130 by 15, drag 400 by 270] B[]", "A[up, end 400] B[]", "A[] B[]"}},
    {"TwoClicksInOneFrameArePressesInTwoFrames",
     knobs,
     {},
     {{K::Down, 0, {150, 150}}, {K::Up, 0, {150, 150}}, {K::Down, 0, {350, 150}}, {K::Up, 0, {350, 150}}},
     {"A[down] B[]", "A[up, click] B[down]", "A[] B[up, click]", "A[] B[]"}},
    {"AnotherFingersReleaseStaysInItsFrame",
     knobs,
     {{K::Down, 1, {150, 150}}},
     {{K::Down, 2, {350, 150}}, {K::Up, 2, {350, 150}}, {K::Up, 1, {150, 150}}},
     {"A[up, click] B[down]", "A[] B[up, click]"}},
    {"ACancelledQuickPressStillLastsAFrame",
     knobs,
     {},
     {{K::Down, 0, {150, 150}}, {K::Cancel, 0, {}}},
     {"A[down] B[]", "A[up] B[]"}},
};

// GoogleTest finds this by the argument's type and shows the name in a failure; without it the
// case would be printed as raw bytes.
void PrintTo(const QuickCase& c, std::ostream* os) { *os << c.name; }

// The double paired with each case is the frame length in seconds.
class UiQuickPress : public ::testing::TestWithParam<std::tuple<QuickCase, double>> {};

TEST_P(UiQuickPress, LastsAFrameAndReleasesInTheNext) {
    const auto& [c, dt] = GetParam();
    testing_support::TestEngine e;
    engine::EventSystem events(e.get());
    auto& canvas = makeCanvas(e.scene(), "Canvas");
    const std::function<std::string()> shown = c.build(canvas);
    e.frames(1, dt);
    if (!c.earlier.empty()) {
        deliver(c.earlier);
        e.frames(1, dt);
        shown();  // what the earlier steps did is not this case's subject
    }
    // All the steps go in before a frame runs; the loop then reads exactly once after each frame,
    // as reading clears the knobs' logs.
    deliver(c.oneFrame);
    for (size_t i = 0; i < c.shown.size(); ++i) {
        e.frames(1, dt);
        EXPECT_EQ(shown(), c.shown[i]) << "after frame " << i + 1;
    }
}

// Six cases at two frame lengths make 12 tests. The expected texts are the same for both, so a
// press has to last by frames and not by seconds.
INSTANTIATE_TEST_SUITE_P(, UiQuickPress, ::testing::Combine(::testing::ValuesIn(kQuick), ::testing::Values(0.02, 0.1)),
                         [](const auto& p) {
                             // GoogleTest needs a unique name of letters, digits and underscores
                             // for each parameter, so the rate is added to the case's name: 0.1 s
                             // is 10 frames a second, 0.02 s is 50.
                             return std::string(std::get<0>(p.param).name) +
                                    (std::get<1>(p.param) > 0.05 ? "At10Fps" : "At50Fps");
                         });

}  // namespace
