#include "game/services/SoundEffects.h"

#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"

namespace game {

void SoundEffects::onCreate() {
    if (instance && instance != this) engine::Log::error("Multiple instances of SoundEffects!");
    instance = this;
    audioSource = object().getComponent<engine::AudioSource>();
    if (!audioSource) audioSource = &object().addComponent<engine::AudioSource>();
}

void SoundEffects::onDestroy() {
    if (instance == this) instance = nullptr;
}

void SoundEffects::playSound(const engine::ClipRef& audioClip) {
    if (!instance || !instance->audioSource) return;
    instance->audioSource->playOneShot(audioClip);
}

void SoundEffects::play(engine::ClipRef SoundEffects::*clip) {
    if (instance) playSound(instance->*clip);
}

void SoundEffects::MuteSound(bool mute) { engine::AudioListener::setPause(mute); }

}  // namespace game
