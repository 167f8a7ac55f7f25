// The sound-effects player: one per scene, registered class-wide (the newest
// wins), with the fixed set of named clips every screen uses. playSound
// plays a clip once on its own source at the game's sound volume, overlapping
// what is playing; without a player in the scene the call does nothing.
//
// Every scene that sounds has one, made before anything in it plays: when it
// is created it applies the stored mute (MuteUnmuteWidget), so that a muted
// game is silent from the first frame of every scene.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"

namespace game {

class SoundEffects : public engine::Component {
public:
    static inline SoundEffects* instance = nullptr;

    engine::AudioSource* audioSource = nullptr;
    bool isMuted = false;
    engine::ClipRef checkPointSound;
    engine::ClipRef deathSound;
    engine::ClipRef winSound;
    engine::ClipRef pauseSound;
    engine::ClipRef buttonClick;
    engine::ClipRef buttonClick2;
    engine::ClipRef buttonClick3;
    engine::ClipRef buttonClickFail;
    engine::ClipRef carChangeSound;

    static void playSound(const engine::ClipRef& audioClip);
    // Plays one of the player's named clips, when a player exists:
    // SoundEffects::play(&SoundEffects::winSound).
    static void play(engine::ClipRef SoundEffects::*clip);
    // Pauses (true) or resumes (false) all of the game's sound.
    static void MuteSound(bool mute);
    // [0, 1] the sound volume of the settings ("game_sound", 0.3 when absent
    // or not a number), for the effects, the engine and the ambient sound alike.
    static float gameVolume();

    void onCreate() override;
    void onDestroy() override;
};

}  // namespace game
