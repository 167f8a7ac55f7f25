// The settings panel reached from the pause menu: the steering control
// (tilt, left/right buttons, steering wheel), the speed unit (km/h, mph) and
// the game sound's volume. A change is stored through GameSettings, reported
// as "Set <value>" to analytics and answered with a click.
//
// Presses are read from the touch registry each frame the panel is shown:
// "Gyroscope", "LR", "Wheel", "Km", "Mile". At start the slider takes the
// stored volume ("game_sound", 0.3 when absent) and the stored options' buttons
// are clicked, so that the panel's look matches what is stored; what a click
// shows is the scene's business.
#pragma once

#include <string>

#include "game/core/GameSettings.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace engine {
class AudioSource;
class UiButton;
class UiSlider;
}  // namespace engine

namespace game {

class SettingsPanelScript : public engine::Component {
public:
    static constexpr const char* kSoundKey = "game_sound";
    static constexpr float kDefaultSound = 0.3f;  // [0, 1]

    engine::Ref<engine::UiButton> KmButton;
    engine::Ref<engine::UiButton> MileButton;
    engine::Ref<engine::UiButton> LRButton;
    engine::Ref<engine::UiButton> GyroButton;
    engine::Ref<engine::UiButton> WheelButton;
    engine::Ref<engine::AudioSource> audioSource;  // whose volume the slider sets
    // The object holding audioSource, looked up by name at start when audioSource is not set.
    std::string audioSourceObjectName;
    engine::Ref<engine::UiSlider> soundSlider;  // [0, 1]
    engine::Ref<engine::SceneObject> pausePage;
    engine::Ref<engine::SceneObject> settingsPanel;

    void changeControlType(GameSettings::controlType controlType);
    void changeSpeedUnit(int index);
    void OpenSettings();
    void CloseSettings();

    void start() override;
    void onEnable() override;
    void update() override;

private:
    void soundChanged(float value);
};

}  // namespace game
