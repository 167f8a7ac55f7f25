// A car's engine note: a looping "engine" clip on the object's audio source
// whose pitch follows the revolutions and whose loudness follows the
// throttle (and a little the revolutions), at the game's sound volume
// (SoundEffects::gameVolume, read each frame). It follows the car's
// engine::VehicleAudio (on its object or a parent) by itself, taking its idle
// and top revolutions, and sounds the horn clip while the horn is on; without
// one it is fed each frame with setState or through `source`, read at the
// late step of each frame.
//
// Without a sound device the source still "plays" (and is traced once as a
// loop); only the pitch and volume calls go nowhere.
#pragma once

#include <functional>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"

namespace engine {
class VehicleAudio;
}

namespace content {

class EngineSound : public engine::Component {
public:
    float idleRpm = 800.0f;        // (rpm) plays at minPitch
    float maxRpm = 7000.0f;        // (rpm) plays at maxPitch
    float minPitch = 0.45f;        // playback rate at idle (the clip is an engine at ~1800 rpm)
    float maxPitch = 2.4f;         // playback rate at maxRpm
    float idleVolume = 0.22f;      // [0, 1] at idle, no throttle
    float throttleVolume = 0.45f;  // [0, 1] added at full throttle
    float rpmVolume = 0.15f;       // [0, 1] added at maxRpm
    float response = 12.0f;        // (1/s) how fast pitch and volume follow

    float hornVolume = 0.8f;       // [0, 1]

    // Read each frame when set, instead of the car's VehicleAudio: (rpm, throttle [0, 1]).
    std::function<void(float& outRpm, float& outThrottle)> source;

    void setState(float rpm, float throttle);
    float pitch() const { return m_pitch; }
    float volume() const { return m_volume; }

    void onCreate() override;
    void onEnable() override;
    void lateUpdate() override;
    void onDisable() override;

    // The pitch and volume the sound settles at for a state, before smoothing.
    void targetFor(float rpm, float throttle, float& outPitch, float& outVolume) const;

private:
    void setHorn(bool on);

    engine::AudioSource* m_audio = nullptr;
    engine::VehicleAudio* m_vehicle = nullptr;  // on this object or a parent, so it outlives this
    engine::VoiceId m_hornVoice = 0;
    bool m_hornOn = false;
    float m_rpm = 0.0f;
    float m_throttle = 0.0f;
    float m_pitch = 0.0f;
    float m_volume = 0.0f;
};

}  // namespace content
