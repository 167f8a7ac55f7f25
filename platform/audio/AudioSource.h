// A sound source on a scene object: a clip, volume, pitch and looping, with
// one-shot playback that overlaps what the source is playing. Each play is
// reported in the trace as a "sound" event with the clip's name.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/scene/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    ClipRef clip;
    float volume = 1.0f;  // [0, 1]
    float pitch = 1.0f;   // playback rate, 1 = as recorded
    bool loop = false;
    bool playOnCreate = false;

    void play();
    void playOneShot(const ClipRef& oneShot, float volumeScale = 1.0f);
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const;
    bool isPaused() const { return m_paused; }
    void setVolume(float v);
    void setPitch(float p);

    void onCreate() override;
    void onDisable() override;
    void onDestroy() override;

private:
    AudioDevice* device() const;
    VoiceId m_voice = 0;
    bool m_playing = false;  // as far as the game is concerned (also without a device)
    bool m_paused = false;
};

// The listener's global pause: every sound of the game stops and resumes together.
class AudioListener {
public:
    static void setPause(bool paused);
    static bool pause() { return s_paused; }

private:
    static inline bool s_paused = false;
};

}  // namespace engine
