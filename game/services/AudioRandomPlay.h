// A one-time ambient sound: at start one of its clips, chosen at random,
// plays once on its own audio source at the game's sound volume (the stored
// "game_sound", 0.3 when absent). Without clips it stays silent.
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"

namespace game {

class AudioRandomPlay : public engine::Component {
public:
    engine::AudioSource* _audioSource = nullptr;
    std::vector<engine::ClipRef> _audioClip;

    void onCreate() override;
    void start() override;
};

}  // namespace game
