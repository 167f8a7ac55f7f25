/*
 * Eases a slide level into the volume and pitch of one looping voice, which runs for as long as
 * the component is enabled and is merely turned down to zero between squeals.
 */
#include "content/audio/TyreSqueal.h"

#include <algorithm>
#include <cmath>

#include "content/audio/SoundClips.h"
#include "game/services/SoundEffects.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/vehicle/TyreEffects.h"
#include "platform/vehicle/VehicleAudio.h"

namespace content {

void TyreSqueal::onCreate() {
    m_audio = object().getComponent<engine::AudioSource>();
    if (!m_audio) m_audio = &object().addComponent<engine::AudioSource>();
    m_audio->clip = soundClip("tyreSqueal");
    m_audio->loop = true;
    m_tyres = object().getComponentInParent<engine::TyreEffects>();
    m_vehicle = object().getComponentInParent<engine::VehicleAudio>();
    m_pitch = minPitch;
}

void TyreSqueal::onEnable() {
    // The level survives a disable, so the loop restarts at the last computed pitch and volume.
    if (!m_audio) return;
    m_audio->pitch = m_pitch;
    m_audio->volume = m_volume * game::SoundEffects::gameVolume();
    m_audio->play();
}

void TyreSqueal::lateUpdate() {
    const bool silenced = engine::Time::timeScale() <= 0.0f || (m_vehicle && !m_vehicle->isActiveAndEnabled()) ||
                          (m_tyres && !m_tyres->isActiveAndEnabled());
    float squeal = source ? source() : m_tyres ? m_tyres->squealLevel() : 0.0f;
    // A NaN would pass through the clamp and stay in m_level for good, since each frame builds on
    // the last.
    if (!std::isfinite(squeal)) squeal = 0.0f;
    const float target = silenced ? 0.0f : std::clamp(squeal, 0.0f, 1.0f);
    const float rate = target > m_level ? attack : release;
    // Unscaled time lets the squeal fade out while the game is paused; at attack 14 and 1/60 s, k
    // is about 0.21 of the remaining gap.
    const float k = 1.0f - std::exp(-rate * std::max(0.0f, engine::Time::unscaledDeltaTime()));
    m_level += (target - m_level) * k;
    // The easing only approaches zero, so the tail is cut here.
    if (m_level < 1e-4f) m_level = 0.0f;
    // Loudness rises faster than the slide at first: a squeal is heard as soon as it starts.
    m_volume = maxVolume * std::sqrt(m_level);
    m_pitch = minPitch + (maxPitch - minPitch) * m_level;
    if (m_audio) {
        m_audio->setPitch(m_pitch);
        m_audio->setVolume(m_volume * game::SoundEffects::gameVolume());
    }
}

void TyreSqueal::onDisable() {
    if (m_audio) m_audio->stop();
}

}  // namespace content
