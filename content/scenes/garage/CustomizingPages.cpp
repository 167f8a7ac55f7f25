// The tuning screen's pages in the garage, under the customizing layer:
//
//   CustomizingLayer
//     OrbitCameraSlide   (made by the composer) a finger held on it turns the camera
//     RootPage           menus[0]: the seven page buttons on the left, the car's
//                        stats and records at the bottom right
//     WheelsPage         menus[1]: wheel size, body height, wheel width
//     PaintPage          menus[2]: buttons to the disk and caliper colour pages
//     CarAndGlassPage    menus[3]: buttons to the body and glass colour pages
//     TyreAndDiskPage    menus[4]: the disk and tyre chooser; the front
//                        wheels spin while it is shown (TyrePageWheelSpin)
//     TechnicalPage      menus[5]: the engine and brake balance sliders with
//                        their unlock buttons on the left, the four upgrades at
//                        the bottom right
//     SuspensionPage     menus[6]: suspension, suspension balance
//     SystemsPage        menus[7]: anti-roll, traction control, brake and steering assist
//     DiskColourPage … GlassColourPage   menus[8..11]: one colour picker each
//     TopGarage          the strip under the title bar, shown while tuning
//     Back               the BACK control (touch name "Back"), bottom left
//     FailedToBuyPopup   the message of a refused purchase, over the pages
//
// Layout on the 1280 × 720 reference: the title bar and the read-outs take
// the top 64; every page keeps to the left panel (x 16…436 from y 120, sized
// to its content) and to a strip along the bottom right (from x 452), so
// that the car on the tuning stand stays in view in the middle. A 21:9
// screen is 628 units high, with BACK from y 548: no panel is taller than
// 420 units, and the strip hangs from the bottom, so nothing meets.
//
// The tuning component itself sits on an object of its own outside the
// layer: it reads the "Customize" touch while the layer is hidden.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "content/scenes/garage/GarageBuild.h"
#include "content/scenes/garage/GarageSceneParts.h"
#include "content/scenes/garage/TuningWidgets.h"
#include "content/ui/UiBuilder.h"
#include "game/core/FailedPurchase.h"
#include "game/garage/CameraController.h"
#include "game/garage/MainMenuManager.h"
#include "game/garage/RealTimeVehicleModification.h"
#include "game/hud/PopUpScript.h"
#include "game/garage/TyrePageWheelSpin.h"
#include "game/services/SoundEffects.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"

namespace content {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using game::RealTimeVehicleModification;
using namespace garagescene;

constexpr float kPanelLeft = 16.0f;     // (canvas units) the left panel's left edge
constexpr float kPanelTop = 120.0f;     // (canvas units) below the title bar and the tuning strip
constexpr float kPanelWidth = 420.0f;   // (canvas units)
constexpr float kStripLeft = 452.0f;    // (canvas units) the bottom strip's left edge
constexpr float kStripHeight = 168.0f;  // (canvas units)
constexpr float kMargin = 16.0f;        // (canvas units)
constexpr float kHeaderHeight = 44.0f;  // (canvas units) a panel's title row
constexpr float kRowWidth = kPanelWidth - 2 * kMargin;
constexpr float kTallPanel = 408.0f;  // (canvas units) the tallest page: seven rows, or a chooser or picker

const Color kClearColour{0, 0, 0, 0};
const Color kTrack = Color::rgba8(12, 16, 24, 230);
const Color kDiamondTint = Color::rgba8(120, 220, 240);

engine::RectTransform& rectOf(SceneObject& o) { return *o.getComponent<engine::RectTransform>(); }

// Mirrors a value into a text while the text is shown: a slider's position,
// a bar's fill. Texts are written only when the value changes.
class ValueReadout : public engine::Component {
public:
    std::function<float()> read;
    std::function<std::string(float)> format;
    engine::Ref<engine::UiText> text;

    void lateUpdate() override {
        engine::UiText* t = text.get();
        if (!t || !read || !format) return;
        const float v = read();
        if (m_haveShown && v == m_shown) return;
        m_shown = v;
        m_haveShown = true;
        t->setText(format(v));
    }

private:
    float m_shown = 0.0f;
    bool m_haveShown = false;
};

std::string percent(float v) { return std::to_string(std::lround(v * 100.0f)) + "%"; }

// An upgrade's buy button as the player sees it: "BUY" with its price while it
// sells a tenth, "FULL" on a dimmed face without a price once the bar is full
// (the tuning screen then takes no clicks on it).
class UpgradeButtonLook : public engine::Component {
public:
    engine::Ref<engine::UiButton> button;
    engine::Ref<engine::UiImage> face;
    engine::Ref<engine::UiText> label;
    engine::Ref<SceneObject> currency;
    engine::Ref<SceneObject> price;
    Color offered{0, 0, 0, 0};
    Color full{0, 0, 0, 0};

    void lateUpdate() override {
        const engine::UiButton* b = button.get();
        if (!b || (m_haveShown && b->interactable == m_shownOffered)) return;
        m_shownOffered = b->interactable;
        m_haveShown = true;
        if (engine::UiImage* f = face.get()) f->color = m_shownOffered ? offered : full;
        if (engine::UiText* l = label.get()) l->setText(m_shownOffered ? "BUY" : "FULL");
        for (SceneObject* o : {currency.get(), price.get()})
            if (o) o->setActive(m_shownOffered);
    }

private:
    bool m_shownOffered = true;
    bool m_haveShown = false;
};

// --- icons: white on transparent, 64 × 64, drawn once ---

template <typename Inside>
engine::SpriteRef paintIcon(const char* name, Inside inside) {
    constexpr int kSide = 64;
    auto texture = std::make_shared<engine::Texture>(name, kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Texture rows count from the bottom; the shapes are drawn y down.
            texture->setPixel(x, kSide - 1 - y, inside(p) ? Color{1, 1, 1, 1} : kClearColour);
        }
    }
    return engine::makeSprite(name, texture);
}

// A lightning bolt: engine power.
engine::SpriteRef boltSprite() {
    static const engine::SpriteRef s = paintIcon("Tuning_EnginePower", [](Vec2 p) {
        auto inTriangle = [p](Vec2 a, Vec2 b, Vec2 c) {
            auto side = [p](Vec2 u, Vec2 v) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
            const float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
            return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
        };
        return inTriangle({38, 4}, {14, 38}, {34, 34}) || inTriangle({30, 30}, {50, 26}, {24, 60});
    });
    return s;
}

// A compressor wheel: turbo.
engine::SpriteRef turboSprite() {
    static const engine::SpriteRef s = paintIcon("Tuning_Turbo", [](Vec2 p) {
        const Vec2 d = p - Vec2(32, 32);
        const float r = glm::length(d);
        if (r >= 26.0f && r <= 30.0f) return true;  // the housing
        if (r <= 6.0f) return true;                 // the hub
        if (r > 24.0f) return false;
        // Seven blades swept round the hub.
        const float a = std::atan2(d.y, d.x) + r * 0.06f;
        return std::cos(a * 7.0f) > 0.55f;
    });
    return s;
}

// A drilled disk with its caliper: brakes.
engine::SpriteRef brakeSprite() {
    static const engine::SpriteRef s = paintIcon("Tuning_Brakes", [](Vec2 p) {
        const Vec2 d = p - Vec2(30, 34);
        const float r = glm::length(d);
        const bool caliper = p.x >= 40 && p.x <= 58 && p.y >= 8 && p.y <= 30;
        if (caliper) return true;
        if (r > 26.0f || r < 8.0f) return false;
        const float a = std::atan2(d.y, d.x);
        const bool hole = r > 14.0f && r < 20.0f && std::cos(a * 6.0f) > 0.8f;
        return !hole;
    });
    return s;
}

// --- building blocks ---

// A page: a clear fill of the layer, hidden unless it is the root page.
SceneObject& makePage(SceneObject& layer, const std::string& name, bool shown) {
    SceneObject& page = makeFill(layer, name);
    page.setActive(shown);
    return page;
}

// The left panel of a page with its title, `height` tall from kPanelTop;
// content goes below kHeaderHeight. No page is taller than the 420 units a
// 21:9 screen leaves between the tuning strip and BACK.
SceneObject& makeSidePanel(SceneObject& page, const std::string& title, float height) {
    SceneObject& panel =
        makePanel(page, "Panel", anchor::TopLeft, {kPanelLeft, kPanelTop}, {kPanelWidth, height}, &kPanel);
    rectOf(panel).pivot = {0.0f, 0.0f};
    engine::UiText& t = makeText(panel, "Title", title, anchor::TopLeft, {kMargin, 8}, {kRowWidth, 32}, 26, kAccent);
    rectOf(t.object()).pivot = {0.0f, 0.0f};
    t.alignment = engine::UiText::Align::Left;
    t.bold = true;
    return panel;
}

// The strip along the bottom right of a page.
SceneObject& makeBottomStrip(SceneObject& page, const std::string& name) {
    SceneObject& strip = makePanel(page, name, anchor::BottomLeft, {0, 0}, {0, 0});
    engine::RectTransform& rt = rectOf(strip);
    rt.anchorMin = {0.0f, 1.0f};
    rt.anchorMax = {1.0f, 1.0f};
    rt.pivot = {0.0f, 1.0f};
    rt.anchoredPosition = {kStripLeft, -kMargin};
    rt.sizeDelta = {-(kStripLeft + kMargin), kStripHeight};
    return strip;
}

// A child of the panel placed from its top-left corner (y from the panel's top).
SceneObject& placeInPanel(SceneObject& parent, const std::string& name, float y, Vec2 size,
                          const Color* colour = nullptr) {
    SceneObject& o = makePanel(parent, name, anchor::TopLeft, {kMargin, y}, size, colour);
    rectOf(o).pivot = {0.0f, 0.0f};
    return o;
}

// A slider row: its label on the left, its value on the right, the slider under them.
engine::UiSlider& makeSliderRow(SceneObject& panel, const std::string& name, const std::string& label, float y) {
    SceneObject& row = placeInPanel(panel, name, y, {kRowWidth, 80});
    engine::UiText& l = makeText(row, "Label", label, anchor::TopLeft, {0, 0}, {kRowWidth - 80, 28}, 20, kText);
    rectOf(l.object()).pivot = {0.0f, 0.0f};
    l.alignment = engine::UiText::Align::Left;
    l.bold = true;
    engine::UiText& value = makeText(row, "Value", "", anchor::TopRight, {0, 0}, {80, 28}, 20, kAccent);
    rectOf(value.object()).pivot = {1.0f, 0.0f};
    value.alignment = engine::UiText::Align::Right;

    // A lit groove under the slider's own track, which is too dark to see on the panel.
    constexpr float kKnob = 36.0f;  // (canvas units) the knob the slider draws: 0.9 of its height
    SceneObject& groove =
        makePanel(row, "Groove", anchor::TopLeft, {kKnob / 2, 52}, {kRowWidth - kKnob, 12}, &kPanelLight);
    rectOf(groove).pivot = {0.0f, 0.5f};
    groove.getComponent<engine::UiImage>()->raycastTarget = false;
    SceneObject& s = makePanel(row, "Slider", anchor::TopLeft, {0, 32}, {kRowWidth, 40}, &kClearColour);
    rectOf(s).pivot = {0.0f, 0.0f};
    auto& slider = s.addComponent<engine::UiSlider>();
    slider.minValue = 0.0f;
    slider.maxValue = 1.0f;

    auto& readout = row.addComponent<ValueReadout>();
    engine::Ref<engine::UiSlider> ref = &slider;
    readout.read = [ref] { return ref ? ref->value() : 0.0f; };
    readout.format = percent;
    readout.text = &value;
    return slider;
}

// A button of the page list on the root page: a control of the touch registry.
void makePageControl(SceneObject& panel, const char* touchName, const std::string& label, float y) {
    SceneObject& c = makeControl(panel, touchName, anchor::TopLeft, {kMargin + kRowWidth / 2, y + 24}, {kRowWidth, 48},
                                 label, 22, kPanelLight);
    if (engine::UiText* t = c.find("Label") ? c.find("Label")->getComponent<engine::UiText>() : nullptr) {
        t->alignment = engine::UiText::Align::Left;
        rectOf(t->object()).sizeDelta = {kRowWidth - 36, 48};
    }
    makeImage(c, "Arrow", anchor::Right, {-22, 0}, {24, 24}, kAccent, arrowSprite(true)).raycastTarget = false;
}

// --- the pages ---

void buildRootPage(SceneObject& page, RealTimeVehicleModification& screen) {
    SceneObject& panel = makeSidePanel(page, "TUNE", kTallPanel);
    struct Entry {
        const char* touch;
        const char* label;
    };
    static constexpr std::array<Entry, 7> kEntries{{{"Wheels", "WHEELS"},
                                                    {"Paint", "DISK & CALIPER PAINT"},
                                                    {"CarAndGlass", "BODY & GLASS PAINT"},
                                                    {"TyreAndDisk", "DISKS & TYRES"},
                                                    {"Technical", "TECHNICAL"},
                                                    {"Suspension", "SUSPENSION"},
                                                    {"Systems", "SYSTEMS"}}};
    float y = kHeaderHeight + 4;
    for (const Entry& e : kEntries) {
        makePageControl(panel, e.touch, e.label, y);
        y += 50;
    }

    // The car's stats and records, bottom right.
    SceneObject& card =
        makePanel(page, "Stats", anchor::BottomRight, {-kMargin, -kMargin}, {520, kStripHeight}, &kPanel);
    rectOf(card).pivot = {1.0f, 1.0f};
    struct Stat {
        const char* name;
        const char* label;
        engine::Ref<engine::UiImage>* bar;
        float game::MainMenuManager::*fullScale;
    };
    const Stat stats[] = {{"Speed", "SPEED", &screen.speedImage, &game::MainMenuManager::maxSpeed},
                          {"Handling", "HANDLING", &screen.handlingImage, &game::MainMenuManager::maxHandling},
                          {"Offroad", "OFF-ROAD", &screen.offroadImage, &game::MainMenuManager::maxOffroad}};
    float rowY = 16;
    for (const Stat& s : stats) {
        SceneObject& row = makePanel(card, std::string(s.name) + "Stat", anchor::TopLeft, {16, rowY}, {488, 24});
        rectOf(row).pivot = {0.0f, 0.0f};
        engine::UiText& l = makeText(row, "Label", s.label, anchor::Left, {0, 0}, {130, 24}, 18, kMuted);
        rectOf(l.object()).pivot = {0.0f, 0.5f};
        l.alignment = engine::UiText::Align::Left;
        SceneObject& track = makePanel(row, "Track", anchor::Left, {130, 0}, {290, 12}, &kTrack);
        rectOf(track).pivot = {0.0f, 0.5f};
        engine::UiImage& bar = makeImage(track, "Bar", anchor::Center, {0, 0}, {290, 12}, kAccent);
        bar.fillMethod = engine::UiImage::FillMethod::Horizontal;
        bar.fillAmount = 0.0f;
        bar.raycastTarget = false;
        *s.bar = &bar;
        engine::UiText& value = makeText(row, "Value", "", anchor::Right, {0, 0}, {60, 24}, 18, kText);
        rectOf(value.object()).pivot = {1.0f, 0.5f};
        value.alignment = engine::UiText::Align::Right;
        auto& readout = row.addComponent<ValueReadout>();
        engine::Ref<engine::UiImage> barRef = &bar;
        const float game::MainMenuManager::*full = s.fullScale;
        readout.read = [barRef, full] {
            game::MainMenuManager* hub = game::MainMenuManager::alive();
            return barRef && hub ? std::clamp(barRef->fillAmount, 0.0f, 1.0f) * (hub->*full) : 0.0f;
        };
        readout.format = [](float v) { return std::to_string(std::lround(v)); };
        readout.text = &value;
        rowY += 32;
    }

    struct Record {
        const char* name;
        const char* label;
        engine::Ref<engine::UiText>* text;
    };
    const Record records[] = {{"BestDrift", "BEST DRIFT", &screen.bestDrift},
                              {"BestJump", "BEST JUMP", &screen.bestJump},
                              {"MaxSpeed", "TOP SPEED", &screen.maxSpeed}};
    for (size_t i = 0; i < std::size(records); ++i) {
        const float x = 16.0f + 164.0f * static_cast<float>(i);
        SceneObject& box = makePanel(card, records[i].name, anchor::TopLeft, {x, 116}, {156, 40}, &kPanelLight);
        rectOf(box).pivot = {0.0f, 0.0f};
        makeText(box, "Label", records[i].label, anchor::Top, {0, 9}, {150, 16}, 13, kMuted);
        engine::UiText& value = makeText(box, "Value", "0", anchor::Bottom, {0, -13}, {150, 22}, 20, kText);
        value.bold = true;
        *records[i].text = &value;
    }
}

void buildWheelsPage(SceneObject& page, RealTimeVehicleModification& screen) {
    SceneObject& panel = makeSidePanel(page, "WHEELS", 372);
    screen.wheelSizeSlider = &makeSliderRow(panel, "WheelSizeRow", "WHEEL SIZE", kHeaderHeight + 8);
    screen.bodyHeightSlider = &makeSliderRow(panel, "BodyHeightRow", "BODY HEIGHT", kHeaderHeight + 96);
    screen.wheelThicknesSlider = &makeSliderRow(panel, "WheelWidthRow", "WHEEL WIDTH", kHeaderHeight + 184);
    engine::UiText& hint = makeText(panel, "Hint", "A new wheel size is kept once a tyre you own is fitted.",
                                    anchor::TopLeft, {kMargin, kHeaderHeight + 272}, {kRowWidth, 44}, 16, kMuted);
    rectOf(hint.object()).pivot = {0.0f, 0.0f};
    hint.alignment = engine::UiText::Align::TopLeft;
}

void buildSuspensionPage(SceneObject& page, RealTimeVehicleModification& screen) {
    SceneObject& panel = makeSidePanel(page, "SUSPENSION", 240);
    screen.suspension = &makeSliderRow(panel, "SuspensionRow", "SUSPENSION", kHeaderHeight + 8);
    screen.suspensionBalance =
        &makeSliderRow(panel, "SuspensionBalanceRow", "FRONT / REAR BALANCE", kHeaderHeight + 96);
}

void buildSystemsPage(SceneObject& page, RealTimeVehicleModification& screen) {
    SceneObject& panel = makeSidePanel(page, "SYSTEMS", kTallPanel);
    screen.antiRollSlider = &makeSliderRow(panel, "AntiRollRow", "ANTI-ROLL", kHeaderHeight + 8);
    screen.tcSlider = &makeSliderRow(panel, "TractionControlRow", "TRACTION CONTROL", kHeaderHeight + 96);
    screen.brakeAssistSlider = &makeSliderRow(panel, "BrakeAssistRow", "BRAKE ASSIST", kHeaderHeight + 184);
    screen.steeringAssistSlider = &makeSliderRow(panel, "SteeringAssistRow", "STEERING ASSIST", kHeaderHeight + 272);
}

// The price on a buy button of `width`: BUY, the currency's picture and the amount.
void addPrice(SceneObject& button, game::Enums::Currency currency, std::int32_t amount, float width) {
    const bool diamonds = currency == game::Enums::Currency::Diamond;
    engine::UiText& buy = makeText(button, "Label", "BUY", anchor::Left, {12, 0}, {56, 30}, 20, kText);
    rectOf(buy.object()).pivot = {0.0f, 0.5f};
    buy.alignment = engine::UiText::Align::Left;
    buy.bold = true;
    makeImage(button, "Currency", anchor::Left, {80, 0}, {22, 22}, diamonds ? kDiamondTint : kAccent,
              diamonds ? diamondSprite() : coinSprite())
        .raycastTarget = false;
    engine::UiText& price =
        makeText(button, "Price", std::to_string(amount), anchor::Left, {96, 0}, {width - 106, 30}, 20, kText);
    rectOf(price.object()).pivot = {0.0f, 0.5f};
    price.alignment = engine::UiText::Align::Right;
    price.bold = true;
}

// An upgrade group, its parts at fixed child positions: 0 the icon, 1 the
// bar's frame with the bar as its child 0, 2 the title and steps, 3 the buy button.
SceneObject& makeUpgradeGroup(SceneObject& strip, const std::string& name, const std::string& title,
                              engine::SpriteRef icon, game::Enums::Currency currency, std::int32_t price, int index) {
    SceneObject& group = makePanel(strip, name, anchor::TopLeft, {0, 0}, {0, 0}, &kPanel);
    engine::RectTransform& rt = rectOf(group);
    rt.anchorMin = {0.25f * static_cast<float>(index), 0.0f};
    rt.anchorMax = {0.25f * static_cast<float>(index + 1), 1.0f};
    rt.pivot = {0.0f, 0.0f};
    rt.anchoredPosition = {index == 0 ? 0.0f : 6.0f, 0.0f};
    rt.sizeDelta = {index == 0 || index == 3 ? -6.0f : -12.0f, 0.0f};

    makeImage(group, "Icon", anchor::TopLeft, {34, 34}, {44, 44}, kAccent, std::move(icon)).raycastTarget = false;

    SceneObject& frame = makePanel(group, "BarFrame", anchor::Top, {0, 88}, {0, 14}, &kTrack);
    rectOf(frame).anchorMin = {0.0f, 0.0f};
    rectOf(frame).anchorMax = {1.0f, 0.0f};
    rectOf(frame).sizeDelta = {-28.0f, 14.0f};
    engine::UiImage& bar = makeImage(frame, "Bar", anchor::TopLeft, {0, 0}, {0, 0}, kAccent);
    rectOf(bar.object()).stretch();
    bar.fillMethod = engine::UiImage::FillMethod::Horizontal;
    bar.fillAmount = 0.0f;
    bar.raycastTarget = false;

    SceneObject& info = makePanel(group, "Info", anchor::TopLeft, {64, 14}, {0, 0});
    rectOf(info).anchorMin = {0.0f, 0.0f};
    rectOf(info).anchorMax = {1.0f, 0.0f};
    rectOf(info).pivot = {0.0f, 0.0f};
    rectOf(info).sizeDelta = {-76.0f, 58.0f};
    engine::UiText& t = makeText(info, "Title", title, anchor::TopLeft, {0, 0}, {200, 26}, 18, kText);
    rectOf(t.object()).pivot = {0.0f, 0.0f};
    t.alignment = engine::UiText::Align::Left;
    t.bold = true;
    engine::UiText& steps = makeText(info, "Steps", "", anchor::TopLeft, {0, 30}, {120, 22}, 16, kMuted);
    rectOf(steps.object()).pivot = {0.0f, 0.0f};
    steps.alignment = engine::UiText::Align::Left;
    auto& readout = info.addComponent<ValueReadout>();
    engine::Ref<engine::UiImage> barRef = &bar;
    readout.read = [barRef] { return barRef ? barRef->fillAmount : 0.0f; };
    readout.format = [](float fill) {
        return std::to_string(std::lround(std::clamp(fill, 0.0f, 1.0f) * 10.0f)) + " / 10";
    };
    readout.text = &steps;

    constexpr float kBuyWidth = 164.0f;
    SceneObject& buy =
        makeButton(group, "BuyButton", anchor::Bottom, {0, -32}, {kBuyWidth, 44}, "", nullptr, 20, kAccentDark);
    addPrice(buy, currency, price, kBuyWidth);
    auto& look = group.addComponent<UpgradeButtonLook>();
    look.button = buy.getComponent<engine::UiButton>();
    look.face = buy.getComponent<engine::UiImage>();
    look.label = buy.find("Label")->getComponent<engine::UiText>();
    look.currency = buy.find("Currency");
    look.price = buy.find("Price");
    look.offered = kAccentDark;
    look.full = Color::rgba8(44, 52, 66);
    return group;
}

// A balance slider with its unlock button lying over it until it is bought.
engine::UiButton& makeUnlockButton(SceneObject& row, std::int32_t price) {
    SceneObject& b = makeButton(row, "UnlockButton", anchor::TopLeft, {0, 28}, {kRowWidth, 48}, "", nullptr, 20,
                                Color::rgba8(30, 36, 48, 255));
    rectOf(b).pivot = {0.0f, 0.0f};
    engine::UiText& lock = makeText(b, "Locked", "LOCKED", anchor::Left, {14, 0}, {160, 24}, 18, kMuted);
    rectOf(lock.object()).pivot = {0.0f, 0.5f};
    lock.alignment = engine::UiText::Align::Left;
    SceneObject& pill = makePanel(b, "Unlock", anchor::Right, {-4, 0}, {200, 40}, &kAccentDark);
    rectOf(pill).pivot = {1.0f, 0.5f};
    engine::UiText& l = makeText(pill, "Label", "UNLOCK", anchor::Left, {12, 0}, {90, 30}, 18, kText);
    rectOf(l.object()).pivot = {0.0f, 0.5f};
    l.alignment = engine::UiText::Align::Left;
    l.bold = true;
    makeImage(pill, "Currency", anchor::Left, {108, 0}, {20, 20}, kAccent, coinSprite()).raycastTarget = false;
    engine::UiText& p = makeText(pill, "Price", std::to_string(price), anchor::Right, {-10, 0}, {70, 30}, 18, kText);
    rectOf(p.object()).pivot = {1.0f, 0.5f};
    p.alignment = engine::UiText::Align::Right;
    p.bold = true;
    return *b.getComponent<engine::UiButton>();
}

void buildTechnicalPage(SceneObject& page, RealTimeVehicleModification& screen) {
    using C = game::Enums::Currency;
    SceneObject& panel = makeSidePanel(page, "TECHNICAL", 300);
    screen.engineBalanceSlider = &makeSliderRow(panel, "EngineBalanceRow", "ENGINE BALANCE", kHeaderHeight + 8);
    screen.engineBalanceEnableButton = &makeUnlockButton(*screen.engineBalanceSlider->object().parent(),
                                                         RealTimeVehicleModification::kEngineBalancePrice);
    screen.brakeBalanceSlider = &makeSliderRow(panel, "BrakeBalanceRow", "BRAKE BALANCE", kHeaderHeight + 104);
    screen.brakeBalanceEnableButton = &makeUnlockButton(*screen.brakeBalanceSlider->object().parent(),
                                                        RealTimeVehicleModification::kBrakeBalancePrice);
    engine::UiText& hint = makeText(
        panel, "Hint",
        "A balance is unlocked once for good. Each upgrade purchase fills a tenth of its bar.",
        anchor::TopLeft, {kMargin, kHeaderHeight + 196}, {kRowWidth, 44}, 16, kMuted);
    rectOf(hint.object()).pivot = {0.0f, 0.0f};
    hint.alignment = engine::UiText::Align::TopLeft;

    SceneObject& strip = makeBottomStrip(page, "Upgrades");
    screen.enginePowerGameObject = &makeUpgradeGroup(strip, "EnginePower", "ENGINE", boltSprite(), C::Money,
                                                     RealTimeVehicleModification::kEnginePowerPrice, 0);
    screen.turboGameObject = &makeUpgradeGroup(strip, "Turbo", "TURBO", turboSprite(), C::Diamond,
                                               RealTimeVehicleModification::kTurboPrice, 1);
    screen.brakesGameObject = &makeUpgradeGroup(strip, "Brakes", "BRAKES", brakeSprite(), C::Money,
                                                RealTimeVehicleModification::kBrakesPrice, 2);
    screen.transmissionGameObject = &makeUpgradeGroup(strip, "Transmission", "GEARBOX", gearSprite(), C::Diamond,
                                                      RealTimeVehicleModification::kTransmissionPrice, 3);
}

// A page of buttons that open one colour picker page each.
void buildPaintChoicePage(SceneObject& page, const std::string& title, RealTimeVehicleModification& screen,
                          const std::array<std::pair<const char*, SceneObject*>, 2>& choices) {
    SceneObject& panel = makeSidePanel(page, title, 158);
    float y = kHeaderHeight + 4;
    RealTimeVehicleModification* s = &screen;
    for (const auto& [label, target] : choices) {
        engine::Ref<SceneObject> to = target;
        SceneObject& b = makeButton(
            panel, "Open" + target->name(), anchor::TopLeft, {kMargin + kRowWidth / 2, y + 24}, {kRowWidth, 48}, label,
            [s, to] {
                game::SoundEffects::play(&game::SoundEffects::buttonClick2);
                s->setActiveSubmenu(to.get());
            },
            22);
        if (engine::UiText* t = b.find("Label")->getComponent<engine::UiText>()) {
            t->alignment = engine::UiText::Align::Left;
            rectOf(t->object()).sizeDelta = {kRowWidth - 36, 48};
        }
        makeImage(b, "Arrow", anchor::Right, {-22, 0}, {24, 24}, kAccent, arrowSprite(true)).raycastTarget = false;
        y += 50;
    }
}

// A page holding one colour picker in its panel.
SceneObject& makePickerPage(SceneObject& layer, const std::string& name, const std::string& title,
                            game::Enums::Colors part, GarageSceneParts& parts) {
    SceneObject& page = makePage(layer, name, false);
    SceneObject& panel = makeSidePanel(page, title, kTallPanel);
    SceneObject& area =
        placeInPanel(panel, "PickerArea", kHeaderHeight + 4, {kRowWidth, kTallPanel - kHeaderHeight - 4 - kMargin});
    buildColourPicker(area, part, parts);
    return page;
}

void buildFailedToBuy(SceneObject& layer, game::MainMenuManager& hub) {
    SceneObject& cover = makeFill(layer, "FailedToBuyPopup", &kDim);
    SceneObject* c = &cover;
    auto close = [c] { c->setActive(false); };
    cover.addComponent<engine::UiButton>().onClick.subscribe(close);
    SceneObject& card = makePanel(cover, "Card", anchor::Center, {0, 0}, {480, 250}, &kPanel);
    card.addComponent<engine::UiButton>();  // taps on the card stay on the card
    makeText(card, "Title", game::FailedPurchase::kTitle, anchor::Top, {0, 46}, {440, 40}, 32, kAccent).bold = true;
    makeText(card, "Text", game::FailedPurchase::kText, anchor::Center, {0, -4}, {420, 50}, 20, kText);
    makeButton(card, "OkButton", anchor::Bottom, {0, -44}, {180, 54}, "OK", close, 24, kAccentDark);
    hub.failedToBuyPopup = &cover;
    cover.setActive(false);
}

}  // namespace

void buildCustomizingPages(engine::Scene& scene, GarageSceneParts& parts) {
    SceneObject& layer = *parts.customizingLayer;
    game::MainMenuManager& hub = *parts.menu;

    auto& screen = scene.createObject("RealTimeVehicleModification").addComponent<RealTimeVehicleModification>();
    screen.carHolder = parts.carHolder;
    screen.popUp = parts.popUp;

    SceneObject& root = makePage(layer, "RootPage", true);
    SceneObject& wheels = makePage(layer, "WheelsPage", false);
    SceneObject& paint = makePage(layer, "PaintPage", false);
    SceneObject& carAndGlass = makePage(layer, "CarAndGlassPage", false);
    SceneObject& tyreAndDisk = makePage(layer, "TyreAndDiskPage", false);
    SceneObject& technical = makePage(layer, "TechnicalPage", false);
    SceneObject& suspension = makePage(layer, "SuspensionPage", false);
    SceneObject& systems = makePage(layer, "SystemsPage", false);

    buildRootPage(root, screen);
    buildWheelsPage(wheels, screen);
    {
        SceneObject& panel = makeSidePanel(tyreAndDisk, "DISKS & TYRES", kTallPanel);
        SceneObject& area = placeInPanel(panel, "ChooserArea", kHeaderHeight + 4,
                                         {kRowWidth, kTallPanel - kHeaderHeight - 4 - kMargin});
        buildDiskTyreChooser(area, parts);
        tyreAndDisk.addComponent<game::TyrePageWheelSpin>();
    }
    buildTechnicalPage(technical, screen);
    buildSuspensionPage(suspension, screen);
    buildSystemsPage(systems, screen);

    using Colors = game::Enums::Colors;
    SceneObject& diskColour = makePickerPage(layer, "DiskColourPage", "DISK COLOUR", Colors::Disk, parts);
    SceneObject& caliperColour = makePickerPage(layer, "CaliperColourPage", "CALIPER COLOUR", Colors::Caliper, parts);
    SceneObject& bodyColour = makePickerPage(layer, "BodyColourPage", "BODY COLOUR", Colors::Body, parts);
    SceneObject& glassColour = makePickerPage(layer, "GlassColourPage", "GLASS COLOUR", Colors::Glass, parts);
    buildPaintChoicePage(paint, "DISK & CALIPER PAINT", screen,
                         {{{"DISK COLOUR", &diskColour}, {"CALIPER COLOUR", &caliperColour}}});
    buildPaintChoicePage(carAndGlass, "BODY & GLASS PAINT", screen,
                         {{{"BODY COLOUR", &bodyColour}, {"GLASS COLOUR", &glassColour}}});

    for (SceneObject* page : {&root, &wheels, &paint, &carAndGlass, &tyreAndDisk, &technical, &suspension, &systems,
                              &diskColour, &caliperColour, &bodyColour, &glassColour})
        screen.menus.emplace_back(page);

    // The strip under the title bar while a car is tuned.
    SceneObject& top = makePanel(layer, "TopGarage", anchor::TopLeft, {kPanelLeft, 72}, {kPanelWidth, 40}, &kPanel);
    rectOf(top).pivot = {0.0f, 0.0f};
    engine::UiText& hint =
        makeText(top, "Hint", "DRAG THE CAR TO TURN IT", anchor::Center, {0, 0}, {kPanelWidth - 24, 40}, 17, kMuted);
    hint.bold = true;
    screen.topGarage = &top;

    SceneObject& back = makeControl(layer, RealTimeVehicleModification::kBackTouch, anchor::BottomLeft, {120, -50},
                                    {200, 60}, "BACK", 26, kPanelLight);
    back.setActive(false);
    screen.backButton = &back;

    buildFailedToBuy(layer, hub);
}

}  // namespace content
