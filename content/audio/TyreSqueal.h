// A car's tyre squeal: a looping "tyreSqueal" clip on an audio source of its
// own object (a child of the car), silent while the tyres hold and rising in
// loudness and a little in pitch with how hard they slide on hard ground
// (engine::TyreEffects::squealLevel of the car), at the game's sound volume.
// Quiet while game time stands still or the game has switched the car's
// audio part off (the pause menu), as the engine note is.
//
// Without a car's TyreEffects it is fed each frame through `source`.
//
// Without a sound device the source still "plays" (traced once as a loop);
// only the pitch and volume calls go nowhere.
#pragma once

#include <functional>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"

namespace engine {
class TyreEffects;
class VehicleAudio;
}  // namespace engine

namespace content {

class TyreSqueal : public engine::Component {
public:
    float maxVolume = 0.55f;   // [0, 1] at a full squeal
    float minPitch = 0.85f;    // playback rate as a squeal starts
    float maxPitch = 1.15f;    // at a full squeal
    float attack = 14.0f;      // (1/s) how fast it rises
    float release = 6.0f;      // (1/s) how fast it dies away

    // Read each frame when set, instead of the car's TyreEffects: the squeal [0, 1].
    std::function<float()> source;

    float level() const { return m_level; }  // [0, 1] the smoothed squeal
    float volume() const { return m_volume; }
    float pitch() const { return m_pitch; }

    void onCreate() override;
    void onEnable() override;
    void lateUpdate() override;
    void onDisable() override;

private:
    engine::AudioSource* m_audio = nullptr;
    engine::TyreEffects* m_tyres = nullptr;    // on a parent, so it outlives this
    engine::VehicleAudio* m_vehicle = nullptr;
    float m_level = 0.0f;
    float m_volume = 0.0f;
    float m_pitch = 1.0f;
};

}  // namespace content
