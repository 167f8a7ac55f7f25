/*
 * Takes the driving scene from the making of the car to the end of the run. AwakeAsync works over
 * several frames and ends in placeVehicle, which sets m_placed; until then update returns at once.
 * From there each frame runs in a fixed order: update publishes the car's state, buttonInput turns
 * touches into InputManager values, and doKeyboardInput turns those values into the car's inputs.
 * Refresh presses share refreshButtonClickedCount and changeWaitTime with the routines they start.
 * The job pages stop and release game time under TimeHolder::JobPanel, which GameManager also uses
 * on a delivery.
 */
#include "game/core/GameScript.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/core/FailedPurchase.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/core/Registry.h"
#include "game/core/TimerUtil.h"
#include "game/driving/ClickableItem.h"
#include "game/driving/ControlTypeSwitcher.h"
#include "game/driving/InputManager.h"
#include "game/driving/VehicleScript.h"
#include "game/hud/GameMenuManager.h"
#include "game/hud/ReadyPanelScript.h"
#include "game/scenes/AdditiveSceneManager.h"
#include "game/services/NativeController.h"
#include "game/services/SoundEffects.h"
#include "game/vehicle/VehicleCustomizer.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Templates.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphics.h"
#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleDamage.h"

namespace game {

void GameScript::onCreate() {
    // Registered before awakeGame, which reads chooseCar through this pointer. awakeGame in turn
    // comes before AwakeAsync, which reads the selected vehicle that awakeGame may have filled in.
    instance = this;
    // Whatever held time in the last scene (its pause menu, its countdown) has gone with it.
    TimerUtil::releaseSceneHolds();
    GameManager::instance().awakeGame();
    startRoutine(AwakeAsync());
}

void GameScript::start() { CalculateSpeedMultiplier(); }

void GameScript::onDestroy() {
    // Cleared only if it still points here: a newer controller may have registered itself before
    // this one is destroyed, and its entry must survive.
    if (instance == this) instance = nullptr;
}

// A speed of 10 m/s becomes 36 with the factor 3.6 and 22.37 with 2.237; speedometerValue doubles
// that afterwards. An unknown unit leaves both factor and label unchanged.
void GameScript::CalculateSpeedMultiplier() {
    engine::UiText* unit = GameMenuManager::instance ? GameMenuManager::instance->kmOrMiPerhour.get() : nullptr;
    switch (GameSettings::getSpeedUnits()) {
        case GameSettings::speedUnits::MPH:
            showSpeedMultiplier = 2.237f;
            if (unit) unit->setText("M/PH");
            break;
        case GameSettings::speedUnits::KMH:
            showSpeedMultiplier = 3.6f;
            if (unit) unit->setText("K/PH");
            break;
        default: break;
    }
    // Makes update write the figure again on its next pass, even if the rounded number happens to
    // be the same as before.
    m_speedShown = false;
}

void GameScript::stopTime() { TimerUtil::stopTime(); }

void GameScript::muteVehicleAudio(bool) {}

// --- the car ---

engine::Routine GameScript::AwakeAsync() {
    // A streamer still registered belongs to a driving scene on its way out.
    if (AdditiveSceneManager::instance) co_await engine::WaitUntil{[] { return !AdditiveSceneManager::instance; }};

    GameManager::instance().gamePhase = Enums::GamePhase::Started;
    std::string name = Registry::getSelectedVehicle();
    // The stored name can lack a template, so it is checked before use. The fallback applies to
    // this scene only; the stored selection is not rewritten.
    if (!engine::Templates::has("Vehicles/" + name)) {
        const std::string fallback(enumName(chooseCar));
        engine::Log::warningf("no vehicle \"{}\" to drive: the scene's car \"{}\" is driven instead", name, fallback);
        name = fallback;
    }
    engine::SceneObject* car = engine::Engine::current().instantiate("Vehicles/" + name, *object().scene());
    if (!car) co_return;  // the loading screen's time-out offers the way back
    // Held out of the world until it stands on the start position.
    car->setActive(false);
    m_vehicle = car;
    currentVehicleController = car->getComponent<engine::VehicleController>();
    currentVehicleAudio = car->getComponent<engine::VehicleAudio>();
    currentVehicleDamage = car->getComponent<engine::VehicleDamage>();
    currentVehicleCustomizer = car->getComponent<VehicleCustomizer>();
    if (engine::VehicleDamage* damage = currentVehicleDamage.get()) {
        // A wrecked car ends the run (see the frame step below).
        damage->onFullyDamaged = [] { Registry::setInt("FullyDamaged", 1); };
    }
    if (engine::VehicleCamera* camera = cameraController.get()) camera->setTarget(car);

    // The world's StartPosition sets it when it starts. A world whose start
    // carries only the tag is taken by the tag once the world is up.
    int framesWithWorld = 0;
    while (!startPositionTransform) {
        // The counter advances only while canCount is true, so the tag search starts on the third
        // such frame. That gives a StartPosition in the world time to set the transform itself,
        // which ends the loop without the search.
        if (ReadyPanelScript::canCount && ++framesWithWorld > 2 && takeStartPositionFromTag()) break;
        co_await engine::NextFrame{};
    }
    placeVehicle();
}

bool GameScript::takeStartPositionFromTag() {
    const std::vector<engine::SceneObject*> starts = engine::Engine::current().findObjectsWithTag("StartPosition");
    if (starts.empty()) return false;
    // The first tagged object is only a fallback. A tagged object in the world scene replaces it,
    // and if there are several there, the last one found is used.
    engine::SceneObject* chosen = starts.front();
    for (engine::SceneObject* s : starts) {
        if (s->scene() && s->scene()->name() == AdditiveSceneManager::worldSceneName) chosen = s;
    }
    engine::Log::infof("the world's start \"{}\" carries no StartPosition: the car is put there by its tag",
                       chosen->name());
    startPositionTransform = chosen;
    return true;
}

void GameScript::placeVehicle() {
    engine::SceneObject* car = m_vehicle.get();
    const engine::SceneObject* start = startPositionTransform.get();
    if (!car || !start) return;
    // The bottom set on VehicleScript takes precedence over a descendant named "bottom". With
    // neither, the car's own origin is put on the start.
    const engine::SceneObject* bottom = car->findDescendant("bottom");
    if (const auto* script = car->getComponent<VehicleScript>(); script && script->bottom) bottom = script->bottom.get();
    const engine::Vec3 p = car->worldPosition();
    const engine::Vec3 b = bottom ? bottom->worldPosition() : p;
    // p - b is the offset from the bottom point to the car's origin. With the origin at height
    // 1.0, the bottom at 0.4 and the start at 10, the car is placed at 10.6 and its bottom rests
    // at 10.
    car->setWorldPose(p - b + start->worldPosition(), start->worldRotation());
    engine::VehicleCamera* camera = cameraController.get();
    if (camera) camera->object().setWorldPosition(car->worldPosition());
    car->setActive(true);
    m_placed = true;
    GameManager::instance().movementType = Enums::Movement::Driving;
    // Time is held under the Countdown name, apart from JobPanel, so closing a job page asks only
    // for its own hold to be released.
    TimerUtil::pause(TimeHolder::Countdown);
    if (camera) {
        camera->object().setActive(true);
        camera->snap();
    }
}

// --- each frame ---

long GameScript::speedometerValue(float speed, float multiplier) {
    // At 10 m/s with the factor 3.6 the result is 10 × 3.6 × 2 = 72. The product is taken in
    // double, so large floats do not overflow before the check below.
    const double shown = static_cast<double>(speed) * multiplier * 2.0;
    // A speed that is not a number, or past what a long holds, has no reading: lround's answer would be unspecified.
    if (!std::isfinite(shown) || std::fabs(shown) > 1e15) return 0;
    return std::lround(shown);
}

void GameScript::update() {
    engine::VehicleController* car = currentVehicleController.get();
    if (!car || !m_placed) return;
    GameManager& gm = GameManager::instance();
    engine::VehicleCamera* camera = cameraController.get();
    // The camera stops following once the run is over. A crash noticed further down in this frame
    // therefore detaches it on the next one.
    if (gm.isGameFinished && camera && camera->target()) camera->setTarget(nullptr);
    // doDeathAction sets isGameFinished, so this block runs once per run. Time goes on for 5
    // seconds after the crash before stopTime is called.
    if (Registry::getInt("FullyDamaged") == 1 && !gm.isGameFinished) {
        gm.doDeathAction("CRASH...");
        Registry::setInt("FullyDamaged", 0);
        invoke(&GameScript::stopTime, 5.0f);
    }
    engine::VehicleAudio* audio = currentVehicleAudio.get();
    if (audio) {
        const bool running = engine::Time::timeScale() != 0.0f;
        if (audio->enabled() != running) audio->setEnabled(running);
    }
    const float speed = car->speed();
    Registry::setFloat("show_speed", std::fabs(speed));
    Registry::setFloat("show_motor_rpm", audio ? audio->engineRpm() : 0.0f);
    if (engine::UiText* text = GameMenuManager::instance ? GameMenuManager::instance->speedometer.get() : nullptr) {
        const long shown = speedometerValue(speed, showSpeedMultiplier);
        // The text is set only when the whole number changes or a rewrite was requested, not on
        // every frame.
        if (!m_speedShown || shown != m_shownSpeed) {
            text->setText(std::to_string(shown));
            m_shownSpeed = shown;
            m_speedShown = true;
        }
    }
    // The pose is read from the camera's target, so after the run ends the Registry keeps the last
    // one written.
    if (const engine::SceneObject* target = camera ? camera->target() : nullptr) {
        Registry::vehicleCurrentPosition = target->worldPosition();
        Registry::vehicleCurrentRotation = target->worldRotation();
    }
    if (camera) Registry::cameraRotation = camera->object().worldRotation();

    // The countdown holds the car's body; the car's own script lets it go
    // when play begins. A car without that script is let go here.
    if (m_heldForCountdown && gm.gamePhase == Enums::GamePhase::Playing) {
        m_heldForCountdown = false;
        if (!car->object().getComponent<VehicleScript>()) {
            if (engine::Rigidbody* body = car->rigidbody()) body->setKinematic(false);
        }
    }

    // The order matters: the buttons are read first so that the car gets this frame's input, and
    // the notice comes last so that it sees a press made in this frame.
    buttonInput();
    doKeyboardInput();
    updateRefreshNotice();
}

void GameScript::buttonInput() {
    engine::VehicleAudio* audio = currentVehicleAudio.get();
    if (InputManager::getTouchBool("Horn") && audio) audio->horn();

    if (InputManager::ClickInfoRef refresh = InputManager::getSingleTouchData("Refresh")) {
        SoundEffects::play(&SoundEffects::buttonClick2);
        GameMenuManager* hud = GameMenuManager::instance;
        if (hud) hud->isRepairing = true;
        // A press from a key has no button object, so there is nothing to hide. A touched button
        // disappears for one second and is brought back by showRefreshButton.
        if (engine::SceneObject* button = refresh->gameObject.get()) {
            button->setActive(false);
            startRoutine(showRefreshButton(button));
        }
        refreshButtonClickedCount += 1.0f;
        // The notice takes the count before the routine is started, because on the rescue press
        // the routine sets the count back to 0.
        showRefreshNotice(static_cast<int>(refreshButtonClickedCount));
        startRoutine(countHowManyTimesClickedRefreshButton());
        // Each press lengthens the shared window by 2 seconds. Starting from 2, three presses make
        // it 8, measured by the oldest routine, which began with the first press.
        changeWaitTime += 2.0f;
        if (engine::VehicleDamage* damage = currentVehicleDamage.get()) damage->repair();
        if (engine::VehicleController* car = currentVehicleController.get()) car->reset();
        if (hud) hud->isRepairing = false;
        NativeController::trackEvent("Button Refresh Vehicle");
    }
    if (InputManager::getSingleTouchBool("Switch Camera")) {
        SoundEffects::play(&SoundEffects::buttonClick2);
        if (engine::VehicleCamera* camera = cameraController.get()) camera->nextCameraMode();
    }
    if (InputManager::getSingleTouchBool("Front Lights")) {
        SoundEffects::play(&SoundEffects::buttonClick2);
        InputManager::frontLights = !InputManager::frontLights;
    }
    // Gas wins when both pedals are held. With neither held, the hand brake is left alone, which
    // is what keeps a tapped brake on.
    if (InputManager::getTouchBool("Gas Pedal")) {
        InputManager::forward = 1.0f;
        InputManager::handBrake = 0.0f;
    } else if (InputManager::getTouchBool("Reverse Pedal")) {
        InputManager::forward = -1.0f;
        InputManager::handBrake = 0.0f;
    } else {
        InputManager::forward = 0.0f;
    }
    // Left wins when both are held. doKeyboardInput does not read this value directly; it takes
    // its steering from InputManager::roll.
    if (InputManager::getTouchBool("Left")) {
        InputManager::left = 1.0f;
    } else if (InputManager::getTouchBool("Right")) {
        InputManager::left = -1.0f;
    } else {
        InputManager::left = 0.0f;
    }
    // A tap puts the hand brake on until a pedal is held. A finger kept on the
    // button holds it on over a held pedal too, as the held key does (the
    // hand-brake turn: gas, full lock and the hand brake together).
    if (InputManager::ClickInfoRef brake = InputManager::getSingleTouchData("Brake")) {
        InputManager::handBrake = 1.0f;
        m_heldBrakeButton = brake->gameObject;  // empty for a key, which presses anew every frame
    }
    // This comes after the pedals, which clear the hand brake, so a held button can set it again
    // in the same frame. The button is forgotten once it is released or no longer exists.
    if (const engine::SceneObject* button = m_heldBrakeButton.get()) {
        const ClickableItem* item = button->getComponent<ClickableItem>();
        if (item && item->pressed) {
            InputManager::handBrake = 1.0f;
        } else {
            m_heldBrakeButton.reset();
        }
    }
}

// Speeds between -0.1 and 0.1 count as standing. Reverse at 5 m/s keeps throttle 0 and brake 1; at
// 0 m/s it gives throttle -1 and brake 0. Full gas at -3 m/s gives brake 1 and throttle 0 until
// the car has nearly stopped. Only a forward of exactly -1 is reverse: -0.5 gives neither throttle
// nor brake.
DriveInput GameScript::computeDriveInput(float forward, float roll, float handBrake, float speed) {
    float throttle = std::clamp(forward, 0.0f, 1.0f);
    float brake = forward == -1.0f ? 1.0f : 0.0f;
    if (speed > 0.1f) {
        // Moving forwards: the reverse pedal brakes.
    } else if (forward == -1.0f) {
        throttle = -1.0f;
        brake = 0.0f;
    } else if (throttle > 0.1f && speed < -0.1f) {
        brake = throttle;
        throttle = 0.0f;
    } else if (throttle > 0.1f) {
        brake = 0.0f;
    } else {
        throttle = 0.0f;
        brake = 0.0f;
    }
    return {std::clamp(roll, -1.0f, 1.0f), throttle, brake, std::clamp(handBrake, 0.0f, 1.0f)};
}

void GameScript::doKeyboardInput() {
    engine::VehicleController* car = currentVehicleController.get();
    if (!car) return;
    DriveInput in = computeDriveInput(InputManager::forward, InputManager::roll, InputManager::handBrake, car->speed());
    // On foot the car stays where it was left; once the run is over (the
    // death panel is up) the wreck is no longer driven.
    if (ControlTypeSwitcher::walking() || GameManager::instance().isGameFinished) in = {0.0f, 0.0f, 0.0f, 1.0f};
    car->steerInput = in.steering;
    car->throttleInput = in.throttle;
    car->brakeInput = in.brake;
    car->handbrakeInput = in.handBrake;
}

// --- Refresh ---

engine::Routine GameScript::showRefreshButton(engine::Ref<engine::SceneObject> refreshButton) {
    co_await engine::WaitSeconds{1.0f};
    // The reference is resolved after the wait, since the button may have been destroyed during
    // that second.
    if (engine::SceneObject* button = refreshButton.get()) button->setActive(true);
}

engine::Routine GameScript::countHowManyTimesClickedRefreshButton() {
    engine::Log::infof("{} {}", refreshButtonClickedCount, changeWaitTime);
    // The count grows in whole steps from 0, so the exact float comparison is reliable. The fifth
    // press acts at once, without waiting for the window.
    if (refreshButtonClickedCount == static_cast<float>(kRescuePresses)) {
        rescueToRepairPoint();
        changeWaitTime = 2.0f;
        refreshButtonClickedCount = 0.0f;
        co_return;
    }
    float t = 0.0f;
    for (;;) {
        // changeWaitTime is read anew on each pass, so later presses also extend the routines
        // already running. The one that reaches the limit resets the window and the count for all
        // of them.
        if (t >= changeWaitTime) {
            changeWaitTime = 2.0f;
            refreshButtonClickedCount = 0.0f;
            co_return;
        }
        t += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
}

std::string GameScript::refreshNoticeFor(int press) {
    if (press >= kRescuePresses) return "BACK ON THE ROAD AT THE NEAREST REPAIR POINT";
    // Press 1 leaves 4 more times and press 4 leaves 1 more time. A press below 1 is treated as
    // the first.
    const int more = kRescuePresses - std::max(press, 1);
    const std::string presses = std::to_string(more) + (more == 1 ? " more time" : " more times");
    return "CAR REPAIRED AND SET UPRIGHT\nPress FIX (R) " + presses + " quickly for the nearest repair point";
}

void GameScript::showRefreshNotice(int press) {
    if (engine::UiText* text = refreshNoticeText.get()) text->setText(refreshNoticeFor(press));
    if (engine::SceneObject* notice = refreshNotice.get()) notice->setActive(true);
    // Stamped anew on every press, so the minimum display time counts from the latest one.
    m_refreshNoticeShownAt = engine::Time::timeAsDouble();
}

void GameScript::updateRefreshNotice() {
    engine::SceneObject* notice = refreshNotice.get();
    if (!notice || !notice->activeSelf()) return;
    // The count goes back to 0 when the window closes, and at once after the rescue.
    const bool windowOpen = refreshButtonClickedCount > 0.0f;
    const double shownFor = engine::Time::timeAsDouble() - m_refreshNoticeShownAt;  // (s, game time)
    // Both conditions are needed. After a single press the window outlasts the hold, so its
    // closing hides the line; after the rescue the count is already 0, and the hold keeps the
    // message readable for refreshNoticeHold seconds.
    if (!windowOpen && shownFor >= refreshNoticeHold) notice->setActive(false);
}

void GameScript::rescueToRepairPoint() {
    engine::VehicleController* car = currentVehicleController.get();
    VehicleScript* script = car ? car->object().getComponent<VehicleScript>() : nullptr;
    if (script) {
        script->goToNearChechkpoint();
    } else {
        engine::Log::warning("the car has no VehicleScript: it cannot be taken to a repair point");
    }
}

// --- job panels ---

void GameScript::showEntaerJobPanel(std::int32_t money) {
    const bool contractOpen = contractPage && contractPage->activeInHierarchy();
    const bool panelOpen = enterJobPositionPage && enterJobPositionPage->activeInHierarchy();
    // An open page is left as it is, so driving into another job marker does not replace the text
    // being read. This method does not stop time; on a delivery enterJobPositionEvent has already
    // done so.
    if (contractOpen || panelOpen) return;
    if (engine::UiText* text = infoText.get()) {
        if (money > 0) {
            text->setText("COMPLETED!!! \n+" + std::to_string(money) + "$");
        } else if (money == 0) {
            text->setText("FAILED!");
        } else {
            text->setText("Buy goods, transport\nthings and earn money!");
        }
    }
    if (enterJobPositionPage) enterJobPositionPage->setActive(true);
}

void GameScript::showJobRefused() {
    const bool contractOpen = contractPage && contractPage->activeInHierarchy();
    // Closing the page also brings UIPage back and releases the JobPanel hold. Unlike
    // showEntaerJobPanel, this method goes on to replace the text even if the panel is already
    // open.
    if (contractOpen) closeTakeAJobMenu();
    if (engine::UiText* text = infoText.get()) {
        text->setText(std::string(FailedPurchase::kTitle) + "\n" + FailedPurchase::kText);
    }
    if (enterJobPositionPage) enterJobPositionPage->setActive(true);
}

void GameScript::openContractPageEvent() {
    // Both calls use the same JobPanel hold. The release has to come first, or it would follow the
    // pause made for the contract page that has just opened.
    closeEnterJobPanel();
    showTakeAJobPanel();
}

void GameScript::closeEnterJobPanel() {
    if (enterJobPositionPage) enterJobPositionPage->setActive(false);
    TimerUtil::release(TimeHolder::JobPanel);
}

void GameScript::showTakeAJobPanel() {
    if (UIPage) UIPage->setActive(false);
    if (contractPage) contractPage->setActive(true);
    TimerUtil::pause(TimeHolder::JobPanel);
}

void GameScript::closeTakeAJobMenu() {
    if (contractPage) contractPage->setActive(false);
    if (UIPage) UIPage->setActive(true);
    TimerUtil::release(TimeHolder::JobPanel);
}

engine::SpriteRef GameScript::getSpriteByType(ItemType type) const {
    // A negative type turns into a very large index, so the single upper bound also rejects it,
    // and a type without an icon yields an empty sprite.
    const auto i = static_cast<size_t>(type);
    return i < itemIcons.size() ? itemIcons[i] : nullptr;
}

}  // namespace game
