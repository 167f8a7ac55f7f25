// The disk and tyre lists of the tuning screen's "TyreAndDisk" page: inside
// the page's area, the disks on the left half and the tyres on the right,
// each a column of icons (the catalogue's pictures) between its up and down
// controls, with the centre mark the selected icon rests at and beside it
// the information block: title, the slot with the owned item's icon or the
// lock, the name, the price and BUY. The column shows only the icons inside
// its window; the rest of the list runs on above and below it unseen.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/scenes/garage/GarageBuild.h"
#include "content/scenes/garage/TuningWidgets.h"
#include "content/ui/UiBuilder.h"
#include "content/vehicles/Sprites.h"
#include "game/garage/ChooseDisksAndTyres.h"
#include "game/garage/MainMenuManager.h"
#include "game/hud/PopUpScript.h"
#include "platform/scene/Templates.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"

namespace content {

namespace {

using namespace garagescene;
using engine::Vec2;

constexpr const char* kEntryTemplate = "GarageWidgets/WheelEntry";
constexpr float kTitleHeight = 26.0f;   // (canvas units) the half's title row
constexpr float kColumnWidth = 84.0f;   // (canvas units) the list's window
constexpr float kControlHeight = 34.0f;
constexpr float kGap = 4.0f;
constexpr int kMomentum = 8;  // (1/s)

// Shows the list's entries only while they are inside the window (the UI
// draws no clipping of its own); entries take no taps either way.
class ListWindow : public engine::Component {
public:
    engine::Ref<engine::SceneObject> list;

    void lateUpdate() override {
        const auto* window = object().getComponent<engine::RectTransform>();
        const engine::SceneObject* l = list.get();
        if (!window || !l) return;
        const engine::Rect w = window->screenRect();
        for (size_t i = 0; i < l->childCount(); ++i) {
            engine::SceneObject* entry = l->child(i);
            auto* image = entry->getComponent<engine::UiImage>();
            const auto* rt = entry->getComponent<engine::RectTransform>();
            if (!image || !rt) continue;
            const engine::Rect r = rt->screenRect();
            const bool inside = r.y >= w.y - 1.0f && r.y + r.height <= w.y + w.height + 1.0f;
            if (image->enabled() != inside) image->setEnabled(inside);
        }
    }
};

// BUY in the block: gold while the shown item can be bought, grey "OWNED"
// once it is owned (the list makes the button non-interactable then).
class BuyButtonLook : public engine::Component {
public:
    engine::Ref<engine::UiButton> button;
    engine::Ref<engine::UiImage> image;
    engine::Ref<engine::UiText> label;

    void lateUpdate() override {
        const engine::UiButton* b = button.get();
        if (!b || b->interactable == m_shownInteractable) return;
        m_shownInteractable = b->interactable;
        if (engine::UiImage* i = image.get()) i->color = m_shownInteractable ? kAccentDark : kPanel;
        if (engine::UiText* t = label.get()) {
            t->setText(m_shownInteractable ? "BUY" : "OWNED");
            t->color = m_shownInteractable ? kText : kMuted;
        }
    }

private:
    bool m_shownInteractable = true;
};

// The item's name in the block: a long name ("StreamSide") is set smaller so
// that it stays inside the block, whose width is what the half leaves it.
class NameFit : public engine::Component {
public:
    static constexpr float kGlyphWidth = 0.66f;  // a bold glyph's advance per unit of font size, on average
    static constexpr float kMargin = 6.0f;       // (canvas units) kept free at the block's sides
    engine::Ref<engine::UiText> text;
    engine::Ref<engine::RectTransform> block;
    float largest = 19.0f;  // (canvas units) the size of a name that fits

    void lateUpdate() override {
        engine::UiText* t = text.get();
        const engine::RectTransform* b = block.get();
        if (!t || !b) return;
        const float width = b->size().x - 2.0f * kMargin;
        if (t->text() == m_fitted && width == m_width) return;
        m_fitted = t->text();
        m_width = width;
        const float glyphs = static_cast<float>(std::max<size_t>(m_fitted.size(), 1));
        t->fontSize = std::clamp(width / (kGlyphWidth * glyphs), 8.0f, largest);
    }

private:
    std::string m_fitted;
    float m_width = -1.0f;
};

// A 64 x 64 white picture made from a test of each pixel's centre (x right, y down from the top-left).
template <typename Inside>
engine::SpriteRef paint(const char* name, Inside inside) {
    constexpr int kSide = 64;
    auto tex = std::make_shared<engine::Texture>(name, kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const float a = inside(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            tex->setPixel(x, kSide - 1 - y, {1, 1, 1, std::clamp(a, 0.0f, 1.0f)});
        }
    }
    return engine::makeSprite(name, tex);
}

// A chevron pointing up or down.
engine::SpriteRef chevronSprite(bool up) {
    return paint(up ? "Garage_ChevronUp" : "Garage_ChevronDown", [up](Vec2 p) {
        const float y = up ? p.y : 64.0f - p.y;
        const float dx = std::abs(p.x - 32.0f);
        const float apex = 18.0f + dx * 0.8f;  // the upper edge of the stroke
        return (y >= apex && y <= apex + 10.0f && dx <= 22.0f) ? 1.0f : 0.0f;
    });
}

// A padlock: a shackle over a body with a keyhole.
engine::SpriteRef lockSprite() {
    static const engine::SpriteRef sprite = paint("Garage_Lock", [](Vec2 p) {
        const bool body = p.x >= 14 && p.x <= 50 && p.y >= 28 && p.y <= 56;
        const bool keyhole = std::hypot(p.x - 32, p.y - 38) <= 4.0f || (std::abs(p.x - 32) <= 1.6f && p.y >= 38 && p.y <= 48);
        const float d = std::hypot(p.x - 32, p.y - 28);
        const bool shackle = p.y <= 30 && d >= 10.0f && d <= 15.0f;
        return ((body && !keyhole) || shackle) ? 1.0f : 0.0f;
    });
    return sprite;
}

// One list entry: a square icon that takes no taps.
void registerEntryTemplate() {
    if (engine::Templates::has(kEntryTemplate)) return;
    engine::Templates::add(kEntryTemplate, [](engine::SceneObject& root) {
        auto& rt = root.addComponent<engine::RectTransform>();
        rt.sizeDelta = {game::ChooseDisksAndTyres::kEntryHeight, game::ChooseDisksAndTyres::kEntryHeight};
        auto& image = root.addComponent<engine::UiImage>();
        image.raycastTarget = false;
        image.preserveAspect = true;
    });
}

// An up or down control of the touch registry with its chevron, over or under the column.
void makeStepControl(engine::SceneObject& half, const std::string& name, bool up) {
    const Vec2 at = up ? anchor::TopLeft : anchor::BottomLeft;
    const Vec2 position{kColumnWidth * 0.5f, up ? kTitleHeight + kControlHeight * 0.5f : -kControlHeight * 0.5f};
    engine::SceneObject& control = makeControl(half, name, at, position, {kColumnWidth, kControlHeight}, "");
    makeImage(control, "Chevron", anchor::Center, {0, 0}, {30, 30}, kText, chevronSprite(up)).raycastTarget = false;
}

// The information block, its parts at the child positions the list finds them by.
engine::SceneObject& makeBlock(engine::SceneObject& holder, const char* title) {
    engine::SceneObject& block = holder.createChild("InfoBlock");
    auto& rt = block.addComponent<engine::RectTransform>();
    rt.stretch();
    block.addComponent<engine::UiImage>().color = kPanelLight;
    makeText(block, "Title", title, anchor::Top, {0, 14}, {96, 22}, 16, kMuted).bold = true;                  // 0
    const engine::Color slotColour = kDim;
    makePanel(block, "Slot", anchor::Top, {0, 66}, {80, 80}, &slotColour);                                     // 1
    engine::SceneObject& iconHolder = makePanel(block, "IconHolder", anchor::Top, {0, 66}, {72, 72});          // 2
    makeImage(iconHolder, "Icon", anchor::Center, {0, 0}, {72, 72}, {1, 1, 1, 1}).preserveAspect = true;
    engine::SceneObject& name = makePanel(block, "Name", anchor::Top, {0, 126}, {100, 28});                    // 3
    engine::UiText& nameText = makeText(name, "Text", "", anchor::Center, {0, 0}, {100, 28}, 19, kText);
    nameText.bold = true;
    auto& fit = block.addComponent<NameFit>();
    fit.text = &nameText;
    fit.block = &rt;
    engine::SceneObject& price = makePanel(block, "Price", anchor::Top, {0, 156}, {100, 26});                  // 4
    makeText(price, "Text", "", anchor::Center, {10, 0}, {72, 26}, 18, kAccent);
    makeImage(price, "Coin", anchor::Center, {-36, 0}, {18, 18}, kAccent, coinSprite()).raycastTarget = false;
    engine::SceneObject& lock = makePanel(block, "Lock", anchor::Top, {0, 66}, {48, 48});                      // 5
    makeImage(lock, "Picture", anchor::Center, {0, 0}, {48, 48}, kMuted, lockSprite()).raycastTarget = false;
    engine::SceneObject& buy = makeButton(block, "BuyButton", anchor::Bottom, {0, -26}, {88, 38}, "BUY", nullptr, 18,
                                          kAccentDark);                                                       // 6
    auto& look = buy.addComponent<BuyButtonLook>();
    look.button = buy.getComponent<engine::UiButton>();
    look.image = buy.getComponent<engine::UiImage>();
    if (engine::SceneObject* l = buy.find("Label")) look.label = l->getComponent<engine::UiText>();
    return block;
}

// One half of the area: the title, the column with its controls and window, and the block beside it.
void buildList(engine::SceneObject& half, game::DiskOrTyre which, GarageSceneParts& parts) {
    const bool tyres = which == game::DiskOrTyre::Tyre;
    engine::UiText& title = makeText(half, "Title", tyres ? "TYRES" : "DISKS", anchor::TopLeft, {0, 0},
                                     {kColumnWidth + 100, kTitleHeight}, 18, kText);
    title.object().getComponent<engine::RectTransform>()->pivot = {0.0f, 0.0f};
    title.alignment = engine::UiText::Align::Left;
    title.bold = true;
    makeStepControl(half, tyres ? "TyreMoveUp" : "DiskMoveUp", true);

    // The window: the list's column between the two controls.
    const float top = kTitleHeight + kControlHeight + kGap;
    const float bottom = kControlHeight + kGap;
    engine::SceneObject& window = half.createChild("Window");
    auto& wr = window.addComponent<engine::RectTransform>();
    wr.anchorMin = {0, 0};
    wr.anchorMax = {0, 1};
    wr.pivot = {0.0f, 0.5f};
    wr.sizeDelta = {kColumnWidth, -(top + bottom)};
    wr.anchoredPosition = {0.0f, (top - bottom) * 0.5f};
    window.addComponent<engine::UiImage>().color = kDim;
    const engine::Color markColour{kAccent.r, kAccent.g, kAccent.b, 0.3f};
    engine::SceneObject& mark = makePanel(window, "CenterMark", anchor::Center, {0, 0}, {kColumnWidth - 4, 80}, &markColour);
    mark.getComponent<engine::UiImage>()->raycastTarget = false;

    engine::SceneObject& list = makePanel(window, tyres ? "TyreList" : "DiskList", anchor::Top, {0, 0}, {kColumnWidth, 0});
    list.getComponent<engine::RectTransform>()->pivot = {0.5f, 0.0f};
    window.addComponent<ListWindow>().list = &list;
    makeStepControl(half, tyres ? "TyreMoveDown" : "DiskMoveDown", false);

    // The block beside the column, from the first control down to the last;
    // it rests a little right of where each newly shown item puts it.
    engine::SceneObject& holder = half.createChild("BlockHolder");
    auto& hr = holder.addComponent<engine::RectTransform>();
    hr.anchorMin = {0, 0};
    hr.anchorMax = {1, 1};
    hr.sizeDelta = {-(kColumnWidth + 2 * kGap + 6.0f), -kTitleHeight};
    hr.anchoredPosition = {(kColumnWidth + 2 * kGap) * 0.5f - 6.0f * 0.5f, kTitleHeight * 0.5f};
    engine::SceneObject& block = makeBlock(holder, tyres ? "TYRE" : "DISK");
    engine::SceneObject& rest = makePanel(holder, "BlockCenter", anchor::Center, {6, 0}, {0, 0});

    auto& chooser = list.addComponent<game::ChooseDisksAndTyres>();
    chooser.diskOrTyre = which;
    chooser.center = &mark;
    chooser.momentum = kMomentum;
    chooser.wheelsExample = kEntryTemplate;
    chooser.initializeBlock = &block;
    chooser.blockCenter = &rest;
    chooser.popUp = parts.popUp;
    chooser.loadIcon = [](std::string_view path) { return findSprite(path); };
}

}  // namespace

void buildDiskTyreChooser(engine::SceneObject& area, GarageSceneParts& parts) {
    registerEntryTemplate();
    for (game::DiskOrTyre which : {game::DiskOrTyre::Disk, game::DiskOrTyre::Tyre}) {
        const bool tyres = which == game::DiskOrTyre::Tyre;
        engine::SceneObject& half = area.createChild(tyres ? "Tyres" : "Disks");
        auto& rt = half.addComponent<engine::RectTransform>();
        // Two halves with a gap between them.
        rt.anchorMin = {tyres ? 0.5f : 0.0f, 0.0f};
        rt.anchorMax = {tyres ? 1.0f : 0.5f, 1.0f};
        rt.sizeDelta = {-2 * kGap, 0};
        rt.anchoredPosition = {tyres ? kGap : -kGap, 0};
        buildList(half, which, parts);
    }
}

}  // namespace content
