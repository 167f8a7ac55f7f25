/*
 * Takes the audio source and sets its volume once at creation, then plays a randomly picked clip
 * at start.
 */
#include "game/services/AudioRandomPlay.h"

#include "game/services/SoundEffects.h"
#include "platform/math/Random.h"
#include "platform/scene/SceneObject.h"

namespace game {

void AudioRandomPlay::onCreate() {
    _audioSource = object().getComponent<engine::AudioSource>();
    if (_audioSource) _audioSource->setVolume(SoundEffects::gameVolume());
}

void AudioRandomPlay::start() {
    if (!_audioSource || _audioClip.empty()) return;
    // The result is used directly as an index, so the empty list has to be turned away first.
    const int i = engine::Random::range(0, static_cast<int>(_audioClip.size()));
    _audioSource->clip = _audioClip[static_cast<size_t>(i)];
    _audioSource->play();
}

}  // namespace game
