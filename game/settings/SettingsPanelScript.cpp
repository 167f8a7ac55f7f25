/*
 * Connects the settings panel's touches and volume slider to the stored settings. Each frame
 * update turns presses into changeControlType or changeSpeedUnit, which store first, then report
 * and play the click. At start the direction is reversed: stored values are pushed into the slider
 * and raised as clicks on the matching buttons. The audio source must be known before the slider
 * is set, because setting it can call soundChanged at once.
 */
#include "game/settings/SettingsPanelScript.h"

#include <string>

#include "game/core/GameScript.h"
#include "game/core/StoredNumbers.h"
#include "game/driving/InputManager.h"
#include "game/services/NativeController.h"
#include "game/services/SoundEffects.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Selectables.h"

namespace game {

namespace {

void click(const engine::Ref<engine::UiButton>& button) {
    if (engine::UiButton* b = button.get()) b->onClick.raise();
}

}  // namespace

void SettingsPanelScript::changeControlType(GameSettings::controlType controlType) {
    GameSettings::setControlType(controlType);
    // The name is read back from GameSettings, so the report tells what is stored rather than what
    // was asked for.
    NativeController::trackEvent("Set " + std::string(enumName(GameSettings::getControlType())));
    SoundEffects::play(&SoundEffects::buttonClick2);
}

void SettingsPanelScript::changeSpeedUnit(int index) {
    // The index is the enumeration's own number, as update passes it: 1 for the "Km" press, 2 for
    // "Mile".
    GameSettings::setSpeedUnits(static_cast<GameSettings::speedUnits>(index));
    NativeController::trackEvent("Set " + std::string(enumName(GameSettings::getSpeedUnits())));
    // Runs after the new unit is stored, and is skipped when there is no GameScript.
    if (GameScript::instance) GameScript::instance->CalculateSpeedMultiplier();
    SoundEffects::play(&SoundEffects::buttonClick2);
}

void SettingsPanelScript::OpenSettings() {
    if (engine::SceneObject* o = settingsPanel.get()) o->setActive(true);
    if (engine::SceneObject* o = pausePage.get()) o->setActive(false);
}

void SettingsPanelScript::CloseSettings() {
    if (engine::SceneObject* o = settingsPanel.get()) o->setActive(false);
    if (engine::SceneObject* o = pausePage.get()) o->setActive(true);
}

void SettingsPanelScript::soundChanged(float value) {
    if (engine::AudioSource* a = audioSource.get()) a->setVolume(value);
    engine::Prefs::setFloat(kSoundKey, value);
}

void SettingsPanelScript::start() {
    // A source that is already set wins; the name is just a fallback, and an object that is not
    // found leaves the source empty.
    if (!audioSource && !audioSourceObjectName.empty()) {
        if (engine::SceneObject* o = engine::Engine::current().findObjectByName(audioSourceObjectName))
            audioSource = o->getComponent<engine::AudioSource>();
    }
    if (engine::UiSlider* slider = soundSlider.get()) {
        // The slider may outlive this component: the handler checks it is still there.
        const engine::Ref<SettingsPanelScript> self(this);
        slider->onValueChanged.subscribe([self](float v) {
            if (SettingsPanelScript* me = self.get()) me->soundChanged(v);
        });
        // Raises the change (volume and store) only when the stored value differs from the slider's.
        slider->setValue(StoredNumbers::getFloat(kSoundKey, kDefaultSound));
    }

    // None clicks no button, so the panel keeps the look the scene gave it.
    switch (GameSettings::getControlType()) {
        case GameSettings::controlType::SWheel: click(WheelButton); break;
        case GameSettings::controlType::LRButtons: click(LRButton); break;
        case GameSettings::controlType::Gyro: click(GyroButton); break;
        case GameSettings::controlType::None: break;
    }
    switch (GameSettings::getSpeedUnits()) {
        case GameSettings::speedUnits::MPH: click(MileButton); break;
        case GameSettings::speedUnits::KMH: click(KmButton); break;
        case GameSettings::speedUnits::None: break;
    }
}

void SettingsPanelScript::onEnable() {
    engine::Log::verbose("Setting panel script " + object().name());
    SoundEffects::play(&SoundEffects::buttonClick2);
}

void SettingsPanelScript::update() {
    using CT = GameSettings::controlType;
    // The tests are independent, so two presses in one frame are both carried out and the later
    // one stays: "Gyroscope" with "LR" ends on the buttons.
    if (InputManager::getSingleTouchBool("Gyroscope")) {
        SoundEffects::play(&SoundEffects::buttonClick2);
        changeControlType(CT::Gyro);
    }
    if (InputManager::getSingleTouchBool("LR")) {
        SoundEffects::play(&SoundEffects::buttonClick2);
        changeControlType(CT::LRButtons);
    }
    if (InputManager::getSingleTouchBool("Wheel")) {
        SoundEffects::play(&SoundEffects::buttonClick2);
        engine::Log::verbose("Wheeel");
        changeControlType(CT::SWheel);
    }
    if (InputManager::getSingleTouchBool("Km")) {
        SoundEffects::play(&SoundEffects::buttonClick2);
        changeSpeedUnit(1);
    }
    if (InputManager::getSingleTouchBool("Mile")) {
        SoundEffects::play(&SoundEffects::buttonClick2);
        changeSpeedUnit(2);
    }
}

}  // namespace game
