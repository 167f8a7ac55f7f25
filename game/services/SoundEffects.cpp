/*
 * Plays effects through whichever instance is registered, reading the volume anew for each one, so
 * a changed setting is heard from the next effect on.
 */
#include "game/services/SoundEffects.h"

#include "game/core/StoredNumbers.h"
#include "game/services/MuteUnmuteWidget.h"
#include "game/settings/SettingsPanelScript.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"

namespace game {

void SoundEffects::onCreate() {
    // A second instance is only reported; it still takes over the registration below.
    if (instance && instance != this) engine::Log::error("Multiple instances of SoundEffects!");
    instance = this;
    audioSource = object().getComponent<engine::AudioSource>();
    if (!audioSource) audioSource = &object().addComponent<engine::AudioSource>();
    MuteSound(MuteUnmuteWidget::mute());
}

void SoundEffects::onDestroy() {
    // An older player destroyed after a newer one has registered must not remove the newer one.
    if (instance == this) instance = nullptr;
}

void SoundEffects::playSound(const engine::ClipRef& audioClip) {
    if (!instance || !instance->audioSource) return;
    instance->audioSource->playOneShot(audioClip, gameVolume());
}

void SoundEffects::play(engine::ClipRef SoundEffects::*clip) {
    // The member pointer needs an object to be read from, hence the check before playSound's own.
    if (instance) playSound(instance->*clip);
}

void SoundEffects::MuteSound(bool mute) { engine::AudioListener::setPause(mute); }

float SoundEffects::gameVolume() {
    return StoredNumbers::getFloat(SettingsPanelScript::kSoundKey, SettingsPanelScript::kDefaultSound);
}

}  // namespace game
