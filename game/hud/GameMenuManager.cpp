#include "game/hud/GameMenuManager.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <string>

#include "game/core/EnumText.h"
#include "game/core/GameManager.h"
#include "game/core/GameScript.h"
#include "game/core/PlayerModel.h"
#include "game/core/Registry.h"
#include "game/core/TimerUtil.h"
#include "game/driving/InputManager.h"
#include "game/services/AdsManager.h"
#include "game/services/MusicScript.h"
#include "game/services/SoundEffects.h"
#include "game/widgets/ProgressBar.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/VehicleController.h"

namespace game {

namespace {
void show(const engine::Ref<engine::SceneObject>& o, bool shown) {
    if (engine::SceneObject* p = o.get()) p->setActive(shown);
}
bool shown(const engine::Ref<engine::SceneObject>& o) {
    const engine::SceneObject* p = o.get();
    return p && p->activeInHierarchy();
}
// An object's place in its parent: a UI object's offset in canvas units, any
// other object's local position.
engine::Vec3 localPlace(const engine::SceneObject* o) {
    if (!o) return engine::Vec3(0.0f);
    if (const auto* rt = o->getComponent<engine::RectTransform>()) return {rt->anchoredPosition, 0.0f};
    return o->localPosition();
}
void setLocalPlace(engine::SceneObject& o, const engine::Vec3& p) {
    if (auto* rt = o.getComponent<engine::RectTransform>()) {
        rt->anchoredPosition = engine::Vec2(p);
    } else {
        o.setLocalPosition(p);
    }
}
}  // namespace

void GameMenuManager::onCreate() { instance = this; }

void GameMenuManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void GameMenuManager::onEnable() {
    DrawQuadraticCurve();
    startRoutine(AwakeAsync());
    show(uiPanel, false);
    show(loadingPanel, true);
    show(loadingRescue, false);
}

engine::Routine GameMenuManager::AwakeAsync() {
    co_await engine::WaitUntil{[] { return GameScript::instance && GameScript::instance->currentVehicleController; }};
    show(initialPanel, true);
}

void GameMenuManager::closeAllPanels() {
    show(initialPanel, false);
    show(uiPanel, false);
    show(pausedPanel, false);
    show(deathPanel, false);
    show(loadingPanel, false);
}

void GameMenuManager::Pause(bool pause) {
    if (pause == m_paused) return;
    m_paused = pause;
    if (pause) {
        // The pause menu covers whatever page is up, and gives it back on
        // CONTINUE: the driving controls only if they were up (not over the
        // death panel, not before the countdown has shown them).
        m_drivingUnderPause = shown(uiPanel);
        m_deathUnderPause = shown(deathPanel);
        MusicScript::resume();
        TimerUtil::pause(TimeHolder::PauseMenu);
        if (GameScript::instance) GameScript::instance->muteVehicleAudio(true);
        show(uiPanel, false);
        show(deathPanel, false);
        show(pausedPanel, true);
    } else {
        MusicScript::pause();
        TimerUtil::release(TimeHolder::PauseMenu);
        if (GameScript::instance) GameScript::instance->muteVehicleAudio(false);
        show(pausedPanel, false);
        if (m_deathUnderPause) {
            show(deathPanel, true);
        } else if (m_drivingUnderPause) {
            show(uiPanel, true);
        }
        m_drivingUnderPause = false;
        m_deathUnderPause = false;
    }
}

void GameMenuManager::showDrivingPage() {
    if (m_paused) {
        m_drivingUnderPause = true;
        return;
    }
    show(uiPanel, true);
}

void GameMenuManager::Restart() {
    // The holds of this run go with it; the next driving scene holds time
    // itself for its countdown.
    TimerUtil::releaseSceneHolds();
    m_paused = false;
    m_leaving = true;
    SoundEffects::play(&SoundEffects::buttonClick);
    GameManager::instance().breakJob();
    closeAllPanels();
    show(loadingPanel, true);
    followLoad(engine::scenes().loadSceneAsync("game", engine::LoadMode::Single));
}

void GameMenuManager::followLoad(std::shared_ptr<engine::AsyncOperation> load) {
    if (ProgressBar* bar = loadingBar.get()) bar->reset(std::move(load));
}

void GameMenuManager::Garage() {
    // Leaving a paused game must not leave the garage frozen; an advert then holds time while it is up.
    TimerUtil::releaseSceneHolds();
    m_paused = false;
    m_leaving = true;
    GameManager& gm = GameManager::instance();
    if (gm.showAd) AdsManager::ShowInterstitial();
    gm.showAd = !gm.showAd;
    SoundEffects::play(&SoundEffects::buttonClick);
    PlayerModel::instance().setPosition(gm.currentSceneName, Registry::vehicleCurrentPosition);
    PlayerModel::instance().setRotation(gm.currentSceneName, Registry::vehicleCurrentRotation);
    const auto load = engine::scenes().loadSceneAsync("garage", engine::LoadMode::Single);
    closeAllPanels();
    show(loadingPanel, true);
    followLoad(load);
    gm.breakJob();
}

int GameMenuManager::fps() {
    frameCount += 1;
    dt += engine::Time::unscaledDeltaTime();
    const float interval = 1.0f / updateRateSeconds;
    if (interval < dt) {
        // The time carried in from the last interval belongs to frames counted
        // there: the rate is this interval's frames over the time they took,
        // so that a steady 60 frames a second reads 60, not 56 every other time.
        const float took = dt - m_carriedTime;
        fpss = took > 0.0f ? static_cast<float>(frameCount) / took : 0.0f;
        frameCount = 0;
        dt -= interval;
        m_carriedTime = dt;
    }
    return static_cast<int>(fpss);
}

engine::Routine GameMenuManager::showHint(Enums::Bonuses driftOrJump, int count) {
    if (lastChoosed != driftOrJump) {
        const auto i = static_cast<size_t>(driftOrJump);
        if (engine::UiImage* icon = hintIcon.get(); icon && i < hintSprites.size()) icon->sprite = hintSprites[i];
        lastChoosed = driftOrJump;
    }
    co_await engine::WaitSeconds{0.1f};
    animateHint(driftOrJump, count);
}

engine::Routine GameMenuManager::hideHint() {
    for (;;) {
        engine::UiText* text = hintText.get();
        if (!text) co_return;
        if (text->color.a <= 0.0f) {
            text->setText("");
            co_return;
        }
        text->color.a -= 0.08f * engine::Time::deltaTime();
        if (engine::UiImage* icon = hintIcon.get()) icon->color.a = text->color.a;
        co_await engine::NextFrame{};
    }
}

void GameMenuManager::startShowHint(Enums::Bonuses driftOrJump, int count) { startRoutine(showHint(driftOrJump, count)); }

void GameMenuManager::startHideHint() {
    // The car is on the ground in most frames, and each of them asks for a
    // fade: once the hint line is faded out and empty, a new fade would only
    // clear it again, so none is started.
    const engine::UiText* text = hintText.get();
    const bool nothingToFade = !text || (text->color.a <= 0.0f && text->text().empty());
    if (nothingToFade && isAlive() && object().activeInHierarchy()) return;
    startRoutine(hideHint());
}

void GameMenuManager::animateHint(Enums::Bonuses driftOrJump, int count) {
    engine::UiText* text = hintText.get();
    if (!text) return;
    text->setText(std::string(enumName(driftOrJump)) + " " + std::to_string(count));
    if (auto* rect = text->object().getComponent<engine::RectTransform>()) {
        engine::SceneObject* o = &rect->object();
        engine::tween::scale(*rect, engine::Vec3(1.5f), 0.1f, [o] { o->setLocalScale(engine::Vec3(1.0f)); });
    }
}

void GameMenuManager::showHideWalkButton() {
    engine::UiImage* image = walkButtonImage.get();
    if (!image) return;
    // Two decimals with ties to even, as the speed is shown elsewhere.
    const float speed = Registry::getFloat("show_speed");
    const float s = static_cast<float>(std::nearbyint(static_cast<double>(speed) * 100.0) / 100.0) / 10.0f;
    const float alpha = 1.0f - std::clamp(s, 0.0f, 1.0f);
    image->raycastTarget = alpha > 0.7f;
    image->color.a = alpha;
}

engine::Vec3 GameMenuManager::CalculateQuadraticBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2) {
    const float u = 1.0f - t;
    return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

void GameMenuManager::DrawQuadraticCurve() {
    const engine::Vec3 p0 = localPlace(point0.get());
    const engine::Vec3 p1 = localPlace(point1.get());
    const engine::Vec3 p2 = localPlace(point2.get());
    for (int i = 1; i <= 50; ++i) {
        const float t = static_cast<float>(i) / 50.0f;
        positions[static_cast<size_t>(i - 1)] = CalculateQuadraticBezierPoint(t, p0, p1, p2);
    }
}

void GameMenuManager::ChangeArrowPositionDepenceOfVehicleSpeed() {
    const GameScript* game = GameScript::instance;
    const engine::VehicleAudio* audio = game ? game->currentVehicleAudio.get() : nullptr;
    if (!audio) return;
    const float rpm = Registry::getFloat("show_motor_rpm");
    float ratio = audio->gearUpRpm != 0.0f ? rpm / audio->gearUpRpm : 0.0f;
    // A ratio that is not a number (a car that lost its wheels' sizes) shows as
    // the needle at rest: std::clamp keeps a NaN, and a NaN is no index.
    if (!std::isfinite(ratio)) ratio = 0.0f;
    currentVehicleSpeedValue = ratio;
    arrayIndex = std::clamp(static_cast<int>(std::clamp(ratio, 0.0f, 1.0f) * 49.0f), 0, 49);
    if (engine::SceneObject* needle = arrow.get()) {
        const float k = std::clamp(engine::Time::deltaTime() * 5.0f, 0.0f, 1.0f);
        const engine::Vec3 from = localPlace(needle);
        setLocalPlace(*needle, from + (positions[static_cast<size_t>(arrayIndex)] - from) * k);
    }
}

void GameMenuManager::ChangeArrowRotationDepenceOfVehicleSpeed() {
    engine::SceneObject* needle = arrow.get();
    if (!needle) return;
    const float a = arrowRotationRange[0];
    const float b = arrowRotationRange[1];
    needle->setWorldRotation(engine::eulerDegrees(0.0f, 0.0f, a + (b - a) * currentVehicleSpeedValue));
}

void GameMenuManager::setOnOffLabel(engine::UiText* label, bool on) {
    if (!label) return;
    label->setText(on ? "ON" : "OFF");
    label->color = on ? kOnColor : kOffColor;
}

void GameMenuManager::assistToggles() {
    struct Assist {
        const char* name;
        bool engine::VehicleSettings::*flag;
        engine::Ref<engine::UiText> GameMenuManager::*label;
    };
    static constexpr Assist kAssists[] = {
        {"Grip", &engine::VehicleSettings::steeringAssist, &GameMenuManager::gripOnOff},
        {"Abs", &engine::VehicleSettings::brakeAssist, &GameMenuManager::absOnOff},
        {"Esp", &engine::VehicleSettings::tractionControl, &GameMenuManager::espOnOff},
    };
    const GameScript* game = GameScript::instance;
    engine::VehicleController* car = game ? game->currentVehicleController.get() : nullptr;
    if (car && car != m_assistLabelsFor) {
        // A new car comes with its own flags: show them before any press.
        for (const Assist& a : kAssists) setOnOffLabel((this->*a.label).get(), car->settings.*a.flag);
        m_assistLabelsFor = car;
    }
    for (const Assist& a : kAssists) {
        if (!InputManager::getSingleTouchBool(a.name)) continue;
        SoundEffects::play(&SoundEffects::buttonClick2);
        if (!car) continue;
        bool& flag = car->settings.*a.flag;
        flag = !flag;
        setOnOffLabel((this->*a.label).get(), flag);
    }
}

void GameMenuManager::showDeathWhenFailed() {
    const GameManager& gm = GameManager::instance();
    if (!gm.isGameFinished || gm.failureReason.empty()) {
        m_deathShown = false;
        return;
    }
    if (m_deathShown) return;
    m_deathShown = true;
    if (m_paused) {
        // The death panel waits under the pause menu; the driving page does not come back.
        m_deathUnderPause = true;
        m_drivingUnderPause = false;
        return;
    }
    show(uiPanel, false);
    show(deathPanel, true);
}

void GameMenuManager::watchLoading() {
    if (!shown(loadingPanel)) {
        m_loadingShownFor = 0.0f;
        if (m_rescueOffered) show(loadingRescue, false);
        m_rescueOffered = false;
        return;
    }
    m_loadingShownFor += engine::Time::unscaledDeltaTime();
    if (m_rescueOffered || m_loadingShownFor < loadingTimeout) return;
    m_rescueOffered = true;
    const GameScript* game = GameScript::instance;
    const char* what = !game || !game->currentVehicleController ? "the car has not been made"
                       : !game->vehiclePlaced()              ? "no start position has been found"
                                                             : "the world has not come up";
    engine::Log::warningf("the world \"{}\" is not ready after {:.0f} s ({}): the loading screen offers the way back "
                          "to the garage",
                          GameManager::instance().currentSceneName, loadingTimeout, what);
    show(loadingRescue, true);
}

void GameMenuManager::update() {
    // Pause and continue: the buttons, P (through "Pause") and Escape, which
    // toggles. They work at every moment of a run: the countdown waits, a
    // gate transfer goes on under the menu, the death panel comes back.
    bool pauseAsked = InputManager::getSingleTouchBool("Pause");
    bool continueAsked = InputManager::getSingleTouchBool("ContinueButton");
    if (engine::Input::getKeyDown(engine::Key::Escape)) (m_paused ? continueAsked : pauseAsked) = true;
    if (pauseAsked && !m_paused && !m_leaving) {
        SoundEffects::play(&SoundEffects::buttonClick2);
        Pause(true);
    } else if (continueAsked && m_paused) {
        SoundEffects::play(&SoundEffects::buttonClick2);
        Pause(false);
    }
    if (InputManager::getSingleTouchBool("RestartButton")) {
        SoundEffects::play(&SoundEffects::buttonClick2);
        Restart();
    }
    if (InputManager::getSingleTouchBool("BackToGarage")) {
        SoundEffects::play(&SoundEffects::buttonClick2);
        Garage();
    }
    assistToggles();
    if (engine::UiText* t = fpsText.get()) {
        const int figure = fps();
        if (figure != m_shownFps) {
            m_shownFps = figure;
            t->setText(std::to_string(figure));
        }
    } else {
        fps();
    }
    ChangeArrowPositionDepenceOfVehicleSpeed();
    ChangeArrowRotationDepenceOfVehicleSpeed();
    showHideWalkButton();
    showDeathWhenFailed();
    watchLoading();
}

}  // namespace game
