/*
 * Turns revolutions and throttle into the pitch and volume of a looping clip. onCreate finds the
 * source and the car and sets the starting values, and onEnable starts the loop with them. Each
 * lateUpdate takes a new state, gets its targets from targetFor and eases m_pitch and m_volume
 * towards them. m_volume leaves out the game volume, which is multiplied in only when a value goes
 * to the source.
 */
#include "content/audio/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "content/audio/SoundClips.h"
#include "game/services/SoundEffects.h"
#include "platform/audio/AudioDevice.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/vehicle/VehicleAudio.h"

namespace content {

void EngineSound::setState(float rpm, float throttle) {
    // A NaN let through here would stay in m_pitch and m_volume for good, since each frame builds
    // on the last value.
    m_rpm = std::isfinite(rpm) ? rpm : 0.0f;
    m_throttle = std::isfinite(throttle) ? std::clamp(throttle, 0.0f, 1.0f) : 0.0f;
}

void EngineSound::targetFor(float rpm, float throttle, float& outPitch, float& outVolume) const {
    const float span = std::max(1.0f, maxRpm - idleRpm);
    // With the default fields, 3900 rpm gives x = 3100 / 6200 = 0.5, so pitch 1.425 and, at full
    // throttle, volume 0.745. The minimum span of 1 avoids a division by zero when both limits are
    // equal.
    const float x = std::clamp((rpm - idleRpm) / span, 0.0f, 1.0f);
    outPitch = minPitch + (maxPitch - minPitch) * x;
    outVolume = std::clamp(idleVolume + throttleVolume * std::clamp(throttle, 0.0f, 1.0f) + rpmVolume * x, 0.0f, 1.0f);
}

void EngineSound::onCreate() {
    m_audio = object().getComponent<engine::AudioSource>();
    if (!m_audio) m_audio = &object().addComponent<engine::AudioSource>();
    m_audio->clip = soundClip("engine");
    m_audio->loop = true;
    m_vehicle = object().getComponentInParent<engine::VehicleAudio>();
    if (m_vehicle) {
        idleRpm = m_vehicle->idleRpm;
        maxRpm = m_vehicle->maxRpm;
    }
    m_rpm = idleRpm;
    targetFor(m_rpm, 0.0f, m_pitch, m_volume);
}

void EngineSound::onEnable() {
    if (!m_audio) return;
    m_audio->pitch = m_pitch;
    m_audio->volume = m_volume * game::SoundEffects::gameVolume();
    m_audio->play();
}

void EngineSound::lateUpdate() {
    if (source) {
        float rpm = m_rpm, throttle = m_throttle;
        source(rpm, throttle);
        setState(rpm, throttle);
    } else if (m_vehicle) {
        setState(m_vehicle->engineRpm(), m_vehicle->throttle());
    }
    // The game switches the car's audio part off while game time is paused: the engine goes quiet then.
    const bool silenced = m_vehicle && !m_vehicle->isActiveAndEnabled();
    setHorn(m_vehicle && m_vehicle->hornOn() && !silenced);
    float pitch = 0.0f, volume = 0.0f;
    targetFor(m_rpm, m_throttle, pitch, volume);
    if (silenced) volume = 0.0f;
    // The exponential makes the easing independent of frame rate: at response 12 and a 1/60 s
    // frame, k is about 0.18. Unscaled time lets the fade to silence go on while game time is
    // paused.
    const float k = 1.0f - std::exp(-response * std::max(0.0f, engine::Time::unscaledDeltaTime()));
    m_pitch += (pitch - m_pitch) * k;
    m_volume += (volume - m_volume) * k;
    if (m_audio) {
        m_audio->setPitch(m_pitch);
        m_audio->setVolume(m_volume * game::SoundEffects::gameVolume());
    }
}

void EngineSound::setHorn(bool on) {
    if (on == m_hornOn) return;
    m_hornOn = on;
    // Straight on the device: the car's VehicleAudio already reports the horn in the trace.
    engine::Engine* eng = engine::Engine::currentOrNull();
    engine::AudioDevice* device = eng ? eng->audio() : nullptr;
    if (!device) return;
    if (on) {
        m_hornVoice = device->play(*soundClip(m_vehicle ? m_vehicle->hornClip : "horn"),
                                   hornVolume * game::SoundEffects::gameVolume(), 1.0f, true);
    } else if (m_hornVoice) {
        device->stop(m_hornVoice);
        m_hornVoice = 0;
    }
}

void EngineSound::onDisable() {
    // The horn plays as its own voice on the device, so stopping m_audio would not end it.
    setHorn(false);
    if (m_audio) m_audio->stop();
}

}  // namespace content
