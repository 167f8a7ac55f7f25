// The sound output of the machine. A back end implements it; without one the
// game is silent and every call is accepted. Voices are numbered by the device.
#pragma once

#include "platform/audio/AudioClip.h"

namespace engine {

using VoiceId = int;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts the clip; returns its voice (0 when it cannot play).
    virtual VoiceId play(const AudioClip& clip, float volume, float pitch, bool loop) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void setPaused(VoiceId voice, bool paused) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    virtual void setPitch(VoiceId voice, float pitch) = 0;
    virtual bool isPlaying(VoiceId voice) const = 0;
    // Pauses or resumes all output (the mute switch).
    virtual void setAllPaused(bool paused) = 0;
};

}  // namespace engine
