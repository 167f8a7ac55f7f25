// The driving HUD: the controller (GameMenuManager) and its pages.
//
//   UIPage        the driving page: frame rate (top left, under the pause
//                 button), the hint line (top centre), the speedometer with its
//                 unit and the rev gauge (bottom centre); the controls are added
//                 by DrivingControls.cpp
//   InitialPanel  the mode banner at the top centre, up once the car exists
//   PausedPanel   continue, restart, garage, settings (SettingsPanel.cpp), sound on/off
//   DeathPanel    the failure reason with restart and garage
//   LoadingPanel  the full-screen cover, with the way back to the garage
//                 offered when the world does not come up
// The pause menu is drawn last of all (GameScene.cpp), over the death panel
// and the loading cover.
#include "content/scenes/game/GameSceneParts.h"
#include "content/ui/SliderBuilder.h"
#include "content/ui/UiBuilder.h"
#include "game/hud/DeathPopupScript.h"
#include "game/hud/GameMenuManager.h"
#include "game/hud/GameUIAnchor.h"
#include "game/services/MuteUnmuteWidget.h"
#include "game/widgets/ProgressBar.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"

namespace content::gamescene {

namespace {

using engine::SceneObject;
using engine::Vec2;

// The rev gauge: a shallow arc of ticks above the speedometer with a needle
// that runs along it. The arc's three points are the gauge's children, in
// the needle's parent space.
void buildRevGauge(SceneObject& page, game::GameMenuManager& hud) {
    SceneObject& gauge = makePanel(page, "RevGauge", anchor::Bottom, {0, -170}, {300, 90});
    const Vec2 p0{-130, 20}, p1{0, -70}, p2{130, 20};
    hud.point0 = &makePanel(gauge, "Point0", anchor::Center, p0, {2, 2});
    hud.point1 = &makePanel(gauge, "Point1", anchor::Center, p1, {2, 2});
    hud.point2 = &makePanel(gauge, "Point2", anchor::Center, p2, {2, 2});
    for (int i = 0; i <= 12; ++i) {
        const float t = static_cast<float>(i) / 12.0f;
        const float u = 1.0f - t;
        const Vec2 at = u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
        const engine::Color tick = i >= 10 ? engine::Color::rgba8(230, 80, 60) : engine::Color::rgba8(200, 210, 225, 200);
        makeImage(gauge, "Tick" + std::to_string(i), anchor::Center, at + Vec2(0, 12), {4, 12}, tick).raycastTarget = false;
    }
    engine::UiImage& needle = makeImage(gauge, "Needle", anchor::Center, p0, {6, 30}, kAccent);
    needle.raycastTarget = false;
    hud.arrow = &needle.object();
}

}  // namespace

game::GameMenuManager& buildGameHud(engine::Scene& scene, SceneObject& canvas) {
    SceneObject& holder = scene.createObject("GameMenuManager");
    auto& hud = holder.addComponent<game::GameMenuManager>();
    holder.addComponent<game::GameUIEventController>();

    // --- the driving page ---
    SceneObject& page = makeFill(canvas, "UIPage");
    hud.uiPanel = &page;
    engine::UiText& fps = makeText(page, "FpsText", "0", anchor::TopLeft, {36, 104}, {44, 22}, 18, kTextColor);
    fps.alignment = engine::UiText::Align::Right;
    hud.fpsText = &fps;
    makeText(page, "FpsLabel", "FPS", anchor::TopLeft, {78, 104}, {36, 22}, 14, kTextColor);

    SceneObject& hint = makePanel(page, "HintHolder", anchor::Top, {0, 138}, {300, 50});
    hud.hintHolder = &hint;
    engine::UiImage& hintIcon = makeImage(hint, "HintIcon", anchor::Left, {24, 0}, {44, 44}, {1, 1, 1, 0});
    hintIcon.raycastTarget = false;
    hud.hintIcon = &hintIcon;
    engine::UiText& hintText = makeText(hint, "HintText", "", anchor::Center, {24, 0}, {240, 48}, 36, kAccent);
    hintText.color.a = 0.0f;
    hintText.bold = true;
    hud.hintText = &hintText;
    hud.hintSprites = hintIcons();

    // A dim backing under the speedometer, the rev gauge and the steering
    // indicator, so that they read over the car and the road behind them.
    makeImage(page, "SpeedoBacking", anchor::Bottom, {0, -108}, {400, 216}, engine::Color{0.05f, 0.07f, 0.1f, 0.45f})
        .raycastTarget = false;
    engine::UiText& speed = makeText(page, "Speedometer", "0", anchor::Bottom, {0, -88}, {200, 70}, 60, kTextColor);
    speed.bold = true;
    hud.speedometer = &speed;
    hud.kmOrMiPerhour = &makeText(page, "SpeedUnit", "K/PH", anchor::Bottom, {0, -34}, {120, 26}, 22, kAccent);
    buildRevGauge(page, hud);

    // --- the initial panel: the mode banner ---
    SceneObject& initial = makeFill(canvas, "InitialPanel");
    makeText(initial, "ModeText", "FREE DRIVE", anchor::Top, {0, 34}, {320, 40}, 30, kAccent).bold = true;
    initial.setActive(false);
    hud.initialPanel = &initial;
    return hud;
}

void buildHudMenus(SceneObject& canvas, game::GameMenuManager& hud) {
    // --- pause ---
    SceneObject& paused = makeFill(canvas, "PausedPanel", &kDim);
    SceneObject& card = makePanel(paused, "PausePage", anchor::Center, {0, 0}, {520, 440}, &kPadColor);
    makeText(card, "Title", "PAUSED", anchor::Top, {0, 44}, {400, 56}, 44, kAccent).bold = true;
    makeControl(card, "ContinueButton", anchor::Center, {0, -90}, {340, 62}, "CONTINUE", 28, kPadLight);
    makeControl(card, "RestartButton", anchor::Center, {0, -14}, {340, 62}, "RESTART", 28, kPadLight);
    makeControl(card, "BackToGarage", anchor::Center, {0, 62}, {340, 62}, "GARAGE", 28, kPadLight);

    SceneObject& settings = buildSettingsPanel(paused, card);
    SceneObject* cardRef = &card;
    SceneObject* settingsRef = &settings;
    makeButton(card, "SettingsButton", anchor::Center, {-90, 146}, {160, 58}, "SETTINGS",
               [cardRef, settingsRef] {
                   cardRef->setActive(false);
                   settingsRef->setActive(true);
               },
               22);
    SceneObject& mute = makePanel(card, "MuteUnmuteWidget", anchor::Center, {90, 146}, {160, 58});
    SceneObject& muteButton = makeControl(mute, game::MuteUnmuteWidget::kMuteButton, anchor::Center, {0, 0}, {160, 58},
                                          "SOUND ON", 22, kPadLight);
    SceneObject& unmuteButton = makeControl(mute, game::MuteUnmuteWidget::kUnmuteButton, anchor::Center, {0, 0},
                                            {160, 58}, "SOUND OFF", 22, kPadLight);
    auto& widget = mute.addComponent<game::MuteUnmuteWidget>();
    widget.muteButton = &muteButton;
    widget.unmuteButton = &unmuteButton;
    paused.setActive(false);
    hud.pausedPanel = &paused;

    // --- death ---
    SceneObject& death = makeFill(canvas, "DeathPanel", &kDim);
    engine::UiText& reason = makeText(death, "FailureText", "", anchor::Center, {0, -70}, {700, 110}, 84,
                                      engine::Color::rgba8(235, 70, 60));
    reason.bold = true;
    death.addComponent<game::DeathPopupScript>().failureText = &reason;
    makeControl(death, "RestartButton", anchor::Center, {-140, 60}, {250, 64}, "RESTART", 28, kPadLight);
    makeControl(death, "BackToGarage", anchor::Center, {140, 60}, {250, 64}, "GARAGE", 28, kPadLight);
    death.setActive(false);
    hud.deathPanel = &death;

    // --- loading ---
    const engine::Color cover = engine::Color::rgba8(18, 28, 46);
    SceneObject& loading = makeFill(canvas, "LoadingPanel", &cover);
    makeText(loading, "LoadingText", "LOADING...", anchor::Center, {0, -30}, {600, 70}, 48, kAccent).bold = true;
    // The bar under the title follows the load the panel covers; a display, not a control.
    engine::UiSlider& bar = makeSlider(loading, "LoadingBar", anchor::Center, {0, 150}, {520, 18}, 0.0f, 1.0f, 0.0f);
    bar.interactable = false;
    auto& loadingBar = bar.object().addComponent<game::ProgressBar>();
    loadingBar.slider = &bar;
    hud.loadingBar = &loadingBar;
    SceneObject& rescue = makeFill(loading, "LoadingRescue");
    makeText(rescue, "Message", "This world did not come up.", anchor::Center, {0, 40}, {700, 40}, 28, kTextColor);
    makeControl(rescue, "BackToGarage", anchor::Center, {0, 110}, {340, 64}, "BACK TO GARAGE", 26, kPadLight);
    rescue.setActive(false);
    hud.loadingPanel = &loading;
    hud.loadingRescue = &rescue;
}

}  // namespace content::gamescene
