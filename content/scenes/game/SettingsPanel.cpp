// The driving scene's settings panel "SettingsPanel", opened from the pause
// menu in place of its card and closed back to it:
//
//   STEERING      BUTTONS ("LR") | WHEEL ("Wheel") | TILT ("Gyroscope")
//   SPEED UNITS   KM/H ("Km") | MPH ("Mile")      MINIMAP  ON / OFF ("MinimapToggle")
//   SOUND         the ambient sound's volume, stored as "game_sound"
//   BACK
//
// The options are touch controls (named as above) that the panel's
// SettingsPanelScript reads; each also has a click that lights its label,
// which the script fires for the stored options when the panel first opens.
// A frame behind each row of options slides onto the stored one.
//
// The frame rate is sampled here too, while the game runs at normal speed;
// after ten seconds of play the quality mode follows its band.
#include <string>
#include <vector>

#include "content/scenes/game/GameSceneParts.h"
#include "content/ui/MinimapToggleButton.h"
#include "content/ui/SliderBuilder.h"
#include "content/ui/UiBuilder.h"
#include "game/quality/FrameRateCheck.h"
#include "game/quality/PerformanceUtilScript.h"
#include "game/settings/OptionSelectorScript.h"
#include "game/settings/SettingsPanelScript.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"

namespace content::gamescene {

namespace {

using engine::SceneObject;
using engine::Vec2;

const engine::Color kMutedText = engine::Color::rgba8(165, 176, 192);
constexpr Vec2 kOptionSize{180, 60};
const engine::Color kOptionColor = engine::Color::rgba8(60, 72, 92);  // opaque, so the marker behind stays a frame

void makeHeading(SceneObject& card, const std::string& name, const std::string& text, float y) {
    engine::UiText& t = makeText(card, name, text, anchor::Top, {-160, y}, {260, 30}, 22, kMutedText);
    t.bold = true;
    t.alignment = engine::UiText::Align::Left;
}

// A row of option controls with the frame behind them; returns the options'
// click buttons in the order given. Clicking one lights its label and dims the others'.
// The row is centred, or starts in the first of three columns when `leftColumn`.
std::vector<engine::UiButton*> makeOptionRow(SceneObject& card, const std::string& markerName, const char* type,
                                             float y, const std::vector<std::pair<std::string, std::string>>& options,
                                             const std::vector<size_t>& markerOrder, bool leftColumn = false) {
    SceneObject& marker = makePanel(card, markerName, anchor::Top, {0, y}, kOptionSize + Vec2(10, 10), &kAccent);
    auto& selector = marker.addComponent<game::OptionSelectorScript>();
    selector.type = type;
    selector.speed = 0.35f;

    std::vector<SceneObject*> controls;
    std::vector<engine::UiText*> labels;
    const float step = kOptionSize.x + 20.0f;
    float x = leftColumn ? -step : -0.5f * step * static_cast<float>(options.size() - 1);
    for (const auto& [name, label] : options) {
        SceneObject& control = makeControl(card, name, anchor::Top, {x, y}, kOptionSize, label, 24, kOptionColor);
        controls.push_back(&control);
        labels.push_back(control.child(1) ? control.child(1)->getComponent<engine::UiText>() : nullptr);
        x += step;
    }
    marker.getComponent<engine::RectTransform>()->anchoredPosition =
        controls.front()->getComponent<engine::RectTransform>()->anchoredPosition;
    for (const size_t i : markerOrder) selector.options.emplace_back(controls[i]);

    std::vector<engine::UiButton*> buttons;
    for (size_t i = 0; i < controls.size(); ++i) {
        auto& button = controls[i]->addComponent<engine::UiButton>();
        button.pressedTint = 1.0f;
        button.onClick.subscribe([labels, i] {
            for (size_t j = 0; j < labels.size(); ++j)
                if (labels[j]) labels[j]->color = j == i ? kAccent : kTextColor;
        });
        buttons.push_back(&button);
    }
    return buttons;
}

}  // namespace

SceneObject& buildSettingsPanel(SceneObject& pausedPanel, SceneObject& pausePage) {
    SceneObject& panel = makePanel(pausedPanel, "SettingsPanel", anchor::Center, {0, 0}, {660, 500}, &kPadColor);
    makeText(panel, "Title", "SETTINGS", anchor::Top, {0, 40}, {400, 50}, 40, kAccent).bold = true;
    auto& script = panel.addComponent<game::SettingsPanelScript>();
    script.settingsPanel = &panel;
    script.pausePage = &pausePage;
    script.audioSourceObjectName = "AmbientSound";

    makeHeading(panel, "SteeringHeading", "STEERING", 96);
    // Marker order: the buttons, the wheel, tilt.
    const std::vector<engine::UiButton*> steering = makeOptionRow(
        panel, "SteeringMarker", "controlType", 146,
        {{"LR", "BUTTONS"}, {"Wheel", "WHEEL"}, {"Gyroscope", "TILT"}}, {0, 1, 2});
    script.LRButton = steering[0];
    script.WheelButton = steering[1];
    script.GyroButton = steering[2];

    makeHeading(panel, "SpeedHeading", "SPEED UNITS", 204);
    // Marker order: mph, km/h.
    const std::vector<engine::UiButton*> units =
        makeOptionRow(panel, "SpeedUnitMarker", "speedUnits", 254, {{"Km", "KM/H"}, {"Mile", "MPH"}}, {1, 0}, true);
    // The minimap's switch in the third column, under its own heading.
    const float third = kOptionSize.x + 20.0f;
    engine::UiText& minimapHeading =
        makeText(panel, "MinimapHeading", "MINIMAP", anchor::Top, {third, 204}, {kOptionSize.x, 30}, 22, kMutedText);
    minimapHeading.bold = true;
    minimapHeading.alignment = engine::UiText::Align::Left;
    makeMinimapToggle(panel, anchor::Top, {third, 254}, kOptionSize, {kAccent, kDim, kOptionColor, kTextColor, 24});
    script.KmButton = units[0];
    script.MileButton = units[1];

    makeHeading(panel, "SoundHeading", "SOUND", 312);
    script.soundSlider = &makeSlider(panel, "SoundSlider", anchor::Top, {0, 362}, {560, 44}, 0.0f, 1.0f,
                                     game::SettingsPanelScript::kDefaultSound);

    game::SettingsPanelScript* s = &script;
    makeButton(panel, "CloseSettings", anchor::Bottom, {0, -48}, {240, 58}, "BACK", [s] { s->CloseSettings(); });
    panel.setActive(false);

    // The frame rate, sampled while the scene runs.
    engine::Scene& scene = *pausedPanel.scene();
    scene.createObject("PerformanceUtil").addComponent<game::PerformanceUtilScript>();
    scene.createObject("FrameRateCheck").addComponent<game::FrameRateCheck>();
    return panel;
}

}  // namespace content::gamescene
