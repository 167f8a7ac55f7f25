/*
 * Keeps what the game believes about a sound apart from what the device does with it. The source's
 * own flags change on every call, while the device is looked up afresh each time and told only if
 * there is one, so game logic and the trace behave the same on a silent machine. One voice is
 * tracked per source, with 0 meaning none.
 */
#include "platform/audio/AudioSource.h"

#include "platform/log/Trace.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace engine {

namespace {
void traceSound(const ClipRef& clip, std::string_view how) {
    if (!Trace::enabled() || !clip) return;
    Trace::Event e = Trace::event("sound");
    e["clip"] = clip->name;
    if (how != "once") e["mode"] = std::string(how);
    Trace::write(std::move(e));
}
}  // namespace

AudioDevice* AudioSource::device() const {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->audio() : nullptr;
}

void AudioSource::onCreate() {
    if (playOnCreate) play();
}

void AudioSource::play() {
    if (!clip) return;
    // Ends the earlier voice first, since its number is about to be overwritten; this also leaves
    // m_voice at 0 when there is no device.
    stop();
    m_playing = true;
    m_paused = false;
    traceSound(clip, loop ? "loop" : "play");
    if (AudioDevice* d = device()) m_voice = d->play(*clip, volume, pitch, loop);
}

void AudioSource::playOneShot(const ClipRef& oneShot, float volumeScale) {
    if (!oneShot) return;
    traceSound(oneShot, "once");
    // The voice number is not kept, so stop(), pause() and volume changes on the source do not
    // reach a one-shot. Its volume is fixed here: a source at 0.5 with a scale of 0.5 plays at
    // 0.25.
    if (AudioDevice* d = device()) d->play(*oneShot, volume * volumeScale, 1.0f, false);
}

void AudioSource::stop() {
    if (AudioDevice* d = device(); d && m_voice) d->stop(m_voice);
    m_voice = 0;
    m_playing = false;
    m_paused = false;
}

void AudioSource::pause() {
    if (!m_playing || m_paused) return;
    m_paused = true;
    if (AudioDevice* d = device(); d && m_voice) d->setPaused(m_voice, true);
}

void AudioSource::unPause() {
    if (!m_paused) return;
    m_paused = false;
    if (AudioDevice* d = device(); d && m_voice) d->setPaused(m_voice, false);
}

bool AudioSource::isPlaying() const {
    if (!m_playing || m_paused) return false;
    if (AudioDevice* d = device(); d && m_voice) return d->isPlaying(m_voice);
    return loop;  // without a device a one-time play is over at once
}

void AudioSource::setVolume(float v) {
    volume = v;
    if (AudioDevice* d = device(); d && m_voice) d->setVolume(m_voice, v);
}

void AudioSource::setPitch(float p) {
    pitch = p;
    if (AudioDevice* d = device(); d && m_voice) d->setPitch(m_voice, p);
}

void AudioSource::onDisable() { stop(); }
void AudioSource::onDestroy() { stop(); }

void AudioListener::setPause(bool paused) {
    // Repeated calls with the same value neither reach the device nor add a trace line.
    if (s_paused == paused) return;
    s_paused = paused;
    if (Engine* e = Engine::currentOrNull(); e && e->audio()) e->audio()->setAllPaused(paused);
    if (Trace::enabled()) {
        Trace::Event ev = Trace::event("sound");
        ev["pause"] = paused;
        Trace::write(std::move(ev));
    }
}

}  // namespace engine
