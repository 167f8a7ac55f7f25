// The garage's settings page and quality panel, each a card in the middle of
// its menu page (x 240…1040, y 90…630, clear of the title bar, the read-outs
// and the BACK button).
//
//   SettingsPage / SettingsCard
//     STEERING      BUTTONS | WHEEL | TILT (tilt is chosen while driving)
//     SPEED UNITS   KM/H | MPH         MINIMAP  ON / OFF
//     SOUND         the game sound's volume ("game_sound") and the mute switch
//   Each option is a button with a chosen and an unchosen look, switched in
//   pairs by the page's MainSettingsChanger; a frame behind the options
//   slides onto the stored one, and a line under them says what was set.
//
//   QualityPanel / QualityCard
//     QUALITY MODE        AUTO | LOW | NORMAL | HIGH | SUPER, with the mode in force
//     RENDER RESOLUTION   WINDOW | 800 | 1000 | 1200 | 1920 wide, with the size asked for
//     VIEW DISTANCE       the garage camera's far clip
//     GRASS / TREES       the terrain's detail and tree distances
//     SHOW FPS            the frame-rate box at the bottom of the screen
//
// The frame rate is sampled while the garage runs; after ten seconds of it
// the automatic quality mode takes a step towards the frame rate's band.
#include <string>
#include <utility>
#include <vector>

#include "content/scenes/garage/GarageBuild.h"
#include "content/scenes/garage/GarageSceneParts.h"
#include "content/ui/MinimapToggleButton.h"
#include "content/ui/SliderBuilder.h"
#include "content/ui/UiBuilder.h"
#include "game/garage/StateSwitcher.h"
#include "game/quality/FrameRateCheck.h"
#include "game/quality/PerformanceUtilScript.h"
#include "game/quality/QualitySettingsRuntimeChange.h"
#include "game/services/MuteUnmuteWidget.h"
#include "game/settings/MainSettingsChanger.h"
#include "game/settings/OptionSelectorScript.h"
#include "game/settings/SettingsPanelScript.h"
#include "game/widgets/UITextColorChangeScript.h"
#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"

namespace content {

namespace {

using engine::SceneObject;
using engine::Vec2;
using namespace garagescene;

const engine::Color kClear{0, 0, 0, 0};
const engine::Color kChosenText = engine::Color::rgba8(24, 26, 32);
constexpr Vec2 kOptionSize{200, 64};

// The card that holds a page's content, centred in the page's free area.
SceneObject& makeCard(SceneObject& page, const std::string& name) {
    return makePanel(page, name, anchor::TopLeft, {640, 360}, {800, 540}, &kPanel);
}

void makeHeading(SceneObject& card, const std::string& name, const std::string& text, float y) {
    engine::UiText& t = makeText(card, name, text, anchor::Top, {-160, y}, {440, 34}, 24, kMuted);
    t.bold = true;
    t.alignment = engine::UiText::Align::Left;
}

// The options' highlight: a frame a little larger than an option, drawn
// behind them, that an OptionSelectorScript slides onto the stored option.
game::OptionSelectorScript& makeMarker(SceneObject& card, const std::string& name, float y, const char* type) {
    SceneObject& marker = makePanel(card, name, anchor::Top, {0, y}, kOptionSize + Vec2(12, 12), &kText);
    auto& selector = marker.addComponent<game::OptionSelectorScript>();
    selector.type = type;
    selector.speed = 0.35f;
    return selector;
}

struct Option {
    SceneObject* button = nullptr;
    SceneObject* chosen = nullptr;    // the chosen look
    SceneObject* unchosen = nullptr;  // the unchosen look
};

// An option button with its two looks; the unchosen one is shown until the changer says otherwise.
Option makeOption(SceneObject& card, const std::string& name, Vec2 position, const std::string& label,
                  std::function<void()> onClick) {
    Option o;
    o.button = &makeButton(card, name, anchor::Top, position, kOptionSize, "", std::move(onClick), 26, kClear);
    SceneObject& chosen = makePanel(*o.button, "Chosen", anchor::Center, {0, 0}, kOptionSize, &kAccent);
    makeText(chosen, "Label", label, anchor::Center, {0, 0}, kOptionSize, 26, kChosenText).bold = true;
    SceneObject& unchosen = makePanel(*o.button, "Unchosen", anchor::Center, {0, 0}, kOptionSize, &kPanelLight);
    makeText(unchosen, "Label", label, anchor::Center, {0, 0}, kOptionSize, 26, kText).bold = true;
    chosen.getComponent<engine::UiImage>()->raycastTarget = false;
    unchosen.getComponent<engine::UiImage>()->raycastTarget = false;
    chosen.setActive(false);
    o.chosen = &chosen;
    o.unchosen = &unchosen;
    return o;
}

// A pair of switches over two options: the chosen looks and the unchosen looks.
void makeSwitchPair(SceneObject& card, const std::string& name, const Option& first, const Option& second,
                    engine::Ref<game::StateSwitcher>& outActive, engine::Ref<game::StateSwitcher>& outInactive) {
    auto& active = card.createChild(name + "Active").addComponent<game::StateSwitcher>();
    active.states = {first.chosen, second.chosen};
    auto& inactive = card.createChild(name + "Inactive").addComponent<game::StateSwitcher>();
    inactive.states = {first.unchosen, second.unchosen};
    outActive = &active;
    outInactive = &inactive;
}

engine::RectTransform* rectOf(SceneObject& o) { return o.getComponent<engine::RectTransform>(); }

}  // namespace

void buildSettingsPages(engine::Scene&, GarageSceneParts& parts) {
    if (!parts.settingsPage) return;
    SceneObject& card = makeCard(*parts.settingsPage, "SettingsCard");
    auto& changer = card.addComponent<game::MainSettingsChanger>();
    // A line under the options says what was just set, and fades.
    engine::UiText& said = makeText(card, "SetLine", "", anchor::Bottom, {0, -70}, {700, 30}, 22, kAccent);
    said.bold = true;
    auto& line = said.object().addComponent<game::UITextColorChangeScript>();
    line.textColor = kAccent;
    line.changeSpeed = 0.5f;
    said.object().setActive(false);
    game::MainSettingsChanger* c = &changer;
    game::UITextColorChangeScript* l = &line;

    // --- steering ---
    makeHeading(card, "SteeringHeading", "STEERING", 52);
    game::OptionSelectorScript& steeringMarker = makeMarker(card, "SteeringMarker", 112, "controlType");
    const Option buttons = makeOption(card, "LRButtonsOption", {-230, 112}, "BUTTONS", [c, l] {
        c->changeControlType(0);
        l->setHint("Steering: left and right buttons");
    });
    const Option wheel = makeOption(card, "SteeringWheelOption", {0, 112}, "WHEEL", [c, l] {
        c->changeControlType(1);
        l->setHint("Steering: the steering wheel");
    });
    // Tilt is not offered in the garage: its place shows where the marker stands when it is chosen.
    SceneObject& tilt = makePanel(card, "TiltOption", anchor::Top, {230, 112}, kOptionSize, &kPanelLight);
    makeText(tilt, "Label", "TILT", anchor::Center, {0, -10}, {200, 30}, 24, kMuted).bold = true;
    makeText(tilt, "Hint", "chosen while driving", anchor::Center, {0, 16}, {200, 20}, 15, kMuted);
    steeringMarker.options = {buttons.button, wheel.button, &tilt};
    rectOf(steeringMarker.object())->anchoredPosition = rectOf(*wheel.button)->anchoredPosition;
    makeSwitchPair(card, "ControlType", buttons, wheel, changer.activeControlTypeSelector,
                   changer.inactiveControlTypeSelector);

    // --- speed units ---
    makeHeading(card, "SpeedHeading", "SPEED UNITS", 202);
    game::OptionSelectorScript& unitMarker = makeMarker(card, "SpeedUnitMarker", 262, "speedUnits");
    const Option kmh = makeOption(card, "KmhOption", {-230, 262}, "KM/H", [c, l] {
        c->changeSpeedUnit(0);
        l->setHint("Speed in km/h");
    });
    const Option mph = makeOption(card, "MphOption", {0, 262}, "MPH", [c, l] {
        c->changeSpeedUnit(1);
        l->setHint("Speed in mph");
    });
    unitMarker.options = {mph.button, kmh.button};
    rectOf(unitMarker.object())->anchoredPosition = rectOf(*kmh.button)->anchoredPosition;
    makeSwitchPair(card, "SpeedUnit", kmh, mph, changer.activeSpeedUnitSelector, changer.inactiveSpeedUnitSelector);

    // --- the minimap, in the units' row's third column ---
    engine::UiText& minimap =
        makeText(card, "MinimapHeading", "MINIMAP", anchor::Top, {230, 202}, {200, 34}, 24, kMuted);
    minimap.bold = true;
    minimap.alignment = engine::UiText::Align::Left;
    makeMinimapToggle(card, anchor::Top, {230, 262}, kOptionSize, {kAccent, kChosenText, kPanelLight, kText, 26});

    // --- sound ---
    // The volume is the game's: the clicks here, and the engine and the
    // ambient sound of the drive. Beside it the mute switch, the same one as
    // in the pause menu (the stored mute holds from the first frame of every scene).
    makeHeading(card, "SoundHeading", "SOUND", 352);
    SceneObject& soundRow = makePanel(card, "SoundRow", anchor::Top, {0, 412}, {660, 56});
    engine::UiSlider& slider = makeSlider(soundRow, "SoundSlider", anchor::Center, {-110, 0}, {380, 48}, 0.0f, 1.0f,
                                          game::SettingsPanelScript::kDefaultSound);
    makeText(soundRow, "Quiet", "0", anchor::Left, {0, 0}, {30, 30}, 20, kMuted);
    makeText(soundRow, "Loud", "MAX", anchor::Center, {125, 0}, {70, 30}, 20, kMuted);
    auto& sound = soundRow.addComponent<game::SettingsPanelScript>();
    sound.soundSlider = &slider;
    SceneObject& mute = makePanel(soundRow, "MuteUnmuteWidget", anchor::Center, {252, 0}, {150, 50}, &kClear);
    SceneObject& muteButton = makeControl(mute, game::MuteUnmuteWidget::kMuteButton, anchor::Center, {0, 0},
                                          {150, 50}, "SOUND ON", 20);
    SceneObject& unmuteButton = makeControl(mute, game::MuteUnmuteWidget::kUnmuteButton, anchor::Center, {0, 0},
                                            {150, 50}, "SOUND OFF", 20);
    auto& widget = mute.addComponent<game::MuteUnmuteWidget>();
    widget.muteButton = &muteButton;
    widget.unmuteButton = &unmuteButton;

    makeText(card, "Note", "Steering and units apply from the next drive.", anchor::Bottom, {0, -36}, {700, 28}, 18,
             kMuted);
}

void buildQualityPanel(engine::Scene& scene, GarageSceneParts& parts) {
    if (!parts.qualityPanel) return;
    SceneObject& card = makeCard(*parts.qualityPanel, "QualityCard");

    // The panel's reader sits outside the panel, so that the resolution is
    // set as the garage opens and the buttons are read while the panel is up.
    SceneObject& reader = scene.createObject("QualitySettingsRuntimeChange");
    auto& quality = reader.addComponent<game::QualitySettingsRuntimeChange>();
    quality.popUp = parts.qualityPanel;
    if (parts.camera) quality.camera = parts.camera->getComponent<engine::Camera>();

    // Five buttons to a row, 140 wide: the mode's row, then the resolution's.
    auto buttonRow = [&card](float y, const std::vector<std::pair<std::string, std::string>>& buttons) {
        float x = -300.0f;
        for (const auto& [name, label] : buttons) {
            makeControl(card, name, anchor::Top, {x, y}, {140, 50}, label, 22);
            x += 150.0f;
        }
    };
    using Names = game::QualitySettingsRuntimeChange;
    makeHeading(card, "ModeHeading", "QUALITY MODE", 34);
    engine::UiText& mode = makeText(card, "ModeText", "", anchor::Top, {250, 34}, {260, 34}, 22, kText);
    mode.alignment = engine::UiText::Align::Right;
    quality.modeText = &mode;
    buttonRow(84, {{Names::kModeButtons[0], "AUTO"},
                   {Names::kModeButtons[1], "LOW"},
                   {Names::kModeButtons[2], "NORMAL"},
                   {Names::kModeButtons[3], "HIGH"},
                   {Names::kModeButtons[4], "SUPER"}});

    makeHeading(card, "ResolutionHeading", "RENDER RESOLUTION", 144);
    engine::UiText& asked = makeText(card, "ResolutionText", "", anchor::Top, {250, 144}, {260, 34}, 22, kText);
    asked.alignment = engine::UiText::Align::Right;
    quality.resolutionText = &asked;
    std::vector<std::pair<std::string, std::string>> widths{{Names::kWindowButton, "WINDOW"}};
    for (const int width : Names::kWidths) widths.emplace_back("quality_" + std::to_string(width), std::to_string(width));
    buttonRow(194, widths);

    struct Row {
        const char* name;
        const char* heading;
        float y;
        float min, max;
        engine::Ref<engine::UiSlider>* slider;
        engine::Ref<engine::UiText>* text;
    };
    const Row rows[] = {
        {"ViewDistance", "VIEW DISTANCE (m)", 254, 30, 1500, &quality.cameraSlider, &quality.cameraValueText},
        {"GrassDistance", "GRASS DISTANCE (m)", 334, 0, 250, &quality.grassSlider, &quality.grassValueText},
        {"TreeDistance", "TREE DISTANCE (m)", 414, 0, 2000, &quality.treeSlider, &quality.treeValueText},
    };
    for (const Row& row : rows) {
        makeHeading(card, std::string(row.name) + "Heading", row.heading, row.y);
        engine::UiSlider& s = makeSlider(card, std::string(row.name) + "Slider", anchor::Top, {-70, row.y + 40},
                                         {560, 40}, row.min, row.max, row.min, true);
        engine::UiText& value = makeText(card, std::string(row.name) + "Value", "", anchor::Top, {300, row.y + 40},
                                         {120, 34}, 24, kText);
        value.bold = true;
        *row.slider = &s;
        *row.text = &value;
    }

    // The frame rate: sampled here, shown on request in a box at the bottom of the screen.
    auto& perf = scene.createObject("PerformanceUtil").addComponent<game::PerformanceUtilScript>();
    scene.createObject("FrameRateCheck").addComponent<game::FrameRateCheck>();
    if (parts.canvas) {
        SceneObject& box = makePanel(*parts.canvas, "FpsBox", anchor::Bottom, {50, -10}, {180, 20}, &kDim);
        box.getComponent<engine::UiImage>()->raycastTarget = false;
        perf.fpsText = &makeText(box, "Text", "", anchor::Center, {0, 0}, {180, 20}, 16, kText);
        perf.fpsBox = &box;
        box.setActive(false);
    }
    game::PerformanceUtilScript* p = &perf;
    makeButton(
        card, "ShowFpsButton", anchor::Bottom, {0, -40}, {220, 50}, "SHOW FPS", [p] { p->showGUI = !p->showGUI; }, 22);
}

}  // namespace content
