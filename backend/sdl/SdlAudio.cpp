/*
 * Plays clips through OpenAL on a fixed set of sources that open() creates once. play() gets a
 * buffer for the clip, picks a slot and returns a fresh voice id; the other calls look the slot up
 * by that id and do nothing when it is no longer there. A pause of one voice and the pause of
 * everything are kept as separate flags, and startPending marks voices waiting for a start or
 * resume. Without a device, play() returns 0 and the game runs on silently.
 */
#include "backend/sdl/SdlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace backend {

namespace {
ALCdevice* dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* ctx(void* p) { return static_cast<ALCcontext*>(p); }

// Starting from AL_STOPPED makes a failed query, which writes nothing, read as not playing.
ALint sourceState(unsigned source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

// NaN would pass through std::clamp unchanged, so it is caught first: pitch falls back to normal
// speed, volume to silence. A pitch of 0 becomes 0.05.
float clampPitch(float p) { return std::isfinite(p) ? std::clamp(p, 0.05f, 4.0f) : 1.0f; }
float clampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

SdlAudio::~SdlAudio() { close(); }

void SdlAudio::close() {
    // A null context means nothing is open, so a second call, such as the destructor's after a
    // failed open(), ends here.
    if (!m_context) return;
    for (Slot& s : m_slots) {
        alSourceStop(s.source);
        // OpenAL refuses to delete a buffer still attached to a source, so sources are detached
        // first. Buffers follow, then the context, and the device last.
        alSourcei(s.source, AL_BUFFER, 0);
        alDeleteSources(1, &s.source);
    }
    for (auto& [clip, b] : m_buffers) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(ctx(m_context));
    alcCloseDevice(dev(m_device));
    m_device = m_context = nullptr;
    m_slots.clear();
    m_buffers.clear();
}

bool SdlAudio::open() {
    // The device is tried once: later calls only report the result, and close() does not reset
    // this flag.
    if (m_triedOpen) return hasDevice();
    m_triedOpen = true;
    ALCdevice* d = alcOpenDevice(nullptr);
    if (!d) {
        engine::Log::info("no sound device: the game plays silently");
        return false;
    }
    // The game plays its voices dry, with no effects: a context without
    // effect sends keeps no per-voice send state (about a tenth of the
    // context's memory; the rest is its fixed set of mixing voices).
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    ALCcontext* c = alcCreateContext(d, attributes);
    if (!c || !alcMakeContextCurrent(c)) {
        if (c) alcDestroyContext(c);
        alcCloseDevice(d);
        engine::Log::info("the sound device could not be started: the game plays silently");
        return false;
    }
    // Set only when device and context both work, so the failures above leave nothing for close().
    // From here on, close() does the cleaning up.
    m_device = d;
    m_context = c;
    const ALCchar* name = alcGetString(d, ALC_DEVICE_SPECIFIER);
    m_deviceName = name ? name : "";
    // With no distance model and each source fixed at the listener, position does not change
    // loudness; the gain set for the voice does.
    alDistanceModel(AL_NONE);
    m_slots.resize(kVoices);
    for (Slot& s : m_slots) {
        alGenSources(1, &s.source);
        alSourcei(s.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
    // OpenAL keeps the first error until it is read, so one check covers the whole set-up.
    if (alGetError() != AL_NO_ERROR) {
        engine::Log::info("the sound device gave no voices: the game plays silently");
        close();
        return false;
    }
    engine::Log::infof("sound: {}", m_deviceName);
    return true;
}

// Buffers are cached by the clip's address and checked against its sample storage and count, not
// the sample values. Returns 0 when OpenAL refuses the data.
unsigned SdlAudio::bufferFor(const engine::AudioClip& clip) {
    auto it = m_buffers.find(&clip);
    if (it != m_buffers.end()) {
        if (it->second.data == clip.samples.data() && it->second.count == clip.samples.size()) return it->second.buffer;
        // Another clip at the same address, or new samples: make it again.
        for (Slot& s : m_slots) {
            ALint b = 0;
            alGetSourcei(s.source, AL_BUFFER, &b);
            // A buffer in use cannot be deleted, so voices on the old samples are ended and their
            // ids stop matching.
            if (static_cast<unsigned>(b) == it->second.buffer) {
                alSourceStop(s.source);
                alSourcei(s.source, AL_BUFFER, 0);
                s.voice = 0;
            }
        }
        alDeleteBuffers(1, &it->second.buffer);
        m_buffers.erase(it);
    }
    std::vector<ALshort> pcm(clip.samples.size());
    for (size_t i = 0; i < pcm.size(); ++i) {
        // Without the clamp, a sample of 1.5 would scale to 49151, too large for 16 bits. Full
        // scale gives 32767 or -32767.
        const float v = std::isfinite(clip.samples[i]) ? std::clamp(clip.samples[i], -1.0f, 1.0f) : 0.0f;
        pcm[i] = static_cast<ALshort>(std::lround(v * 32767.0f));
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(ALshort)),
                 clip.sampleRate);
    // Nothing is cached on failure, so the next play of this clip tries again.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    m_buffers[&clip] = Buffer{buffer, clip.samples.data(), clip.samples.size()};
    return buffer;
}

// The flags come first because a held voice may never have started, and its source state would
// look idle. A one-shot that has reached its end keeps its id but counts as free.
bool SdlAudio::slotBusy(const Slot& s) const {
    if (s.voice == 0) return false;
    if (s.userPaused || s.startPending) return true;
    const ALint state = sourceState(s.source);
    return state == AL_PLAYING || state == AL_PAUSED;
}

SdlAudio::Slot* SdlAudio::find(engine::VoiceId voice) {
    // Id 0 marks an empty slot, so looking it up would match one.
    if (voice <= 0) return nullptr;
    for (Slot& s : m_slots) {
        if (s.voice == voice) return &s;
    }
    return nullptr;
}

const SdlAudio::Slot* SdlAudio::find(engine::VoiceId voice) const {
    return const_cast<SdlAudio*>(this)->find(voice);
}

engine::VoiceId SdlAudio::play(const engine::AudioClip& clip, float volume, float pitch, bool loop) {
    if (!m_context || clip.samples.empty() || clip.sampleRate <= 0) return 0;
    if (m_allPaused && !loop) return 0;  // muted: a one-shot is not kept for later
    // Done before a slot is chosen, because replacing an outdated buffer can free slots.
    const unsigned buffer = bufferFor(clip);
    if (!buffer) return 0;

    Slot* slot = nullptr;
    for (Slot& s : m_slots) {
        if (!slotBusy(s)) {
            slot = &s;
            break;
        }
    }
    if (!slot) {
        // With every slot busy, the one-shot started longest ago gives way; loops are never taken.
        // Of a loop started 7th and one-shots started 9th and 12th, the 9th goes, and its old id
        // stops working.
        for (Slot& s : m_slots) {
            if (!s.loop && (!slot || s.started < slot->started)) slot = &s;
        }
    }
    if (!slot) return 0;  // every voice is a loop

    // A source must be stopped before its buffer can be changed.
    alSourceStop(slot->source);
    alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(slot->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(slot->source, AL_GAIN, clampVolume(volume));
    alSourcef(slot->source, AL_PITCH, clampPitch(pitch));
    slot->voice = ++m_nextVoice;
    slot->loop = loop;
    slot->userPaused = false;
    // A loop asked for while all is paused is set up here and started by setAllPaused(false).
    slot->startPending = m_allPaused;
    slot->started = ++m_starts;
    if (!m_allPaused) alSourcePlay(slot->source);
    return slot->voice;
}

void SdlAudio::stop(engine::VoiceId voice) {
    Slot* s = find(voice);
    if (!s) return;
    alSourceStop(s->source);
    s->voice = 0;
    s->userPaused = s->startPending = false;
}

void SdlAudio::setPaused(engine::VoiceId voice, bool paused) {
    Slot* s = find(voice);
    if (!s || s->userPaused == paused) return;
    s->userPaused = paused;
    if (m_allPaused) return;  // the global resume decides
    if (paused) {
        if (sourceState(s->source) == AL_PLAYING) alSourcePause(s->source);
    } else if (sourceState(s->source) == AL_PAUSED || s->startPending) {
        // A loop begun during the global pause and then paused itself is passed over by the global
        // resume, so its start is still due here.
        s->startPending = false;
        alSourcePlay(s->source);
    }
}

void SdlAudio::setVolume(engine::VoiceId voice, float volume) {
    if (Slot* s = find(voice)) alSourcef(s->source, AL_GAIN, clampVolume(volume));
}

void SdlAudio::setPitch(engine::VoiceId voice, float pitch) {
    if (Slot* s = find(voice)) alSourcef(s->source, AL_PITCH, clampPitch(pitch));
}

bool SdlAudio::isPlaying(engine::VoiceId voice) const {
    const Slot* s = find(voice);
    return s && slotBusy(*s);
}

void SdlAudio::setAllPaused(bool paused) {
    if (m_allPaused == paused) return;
    m_allPaused = paused;
    // The flag is kept even without a context, so a device opened later starts out paused.
    if (!m_context) return;
    for (Slot& s : m_slots) {
        if (s.voice == 0) continue;
        const ALint state = sourceState(s.source);
        if (paused) {
            // Marking only playing sources keeps finished one-shots from sounding again on resume.
            if (state == AL_PLAYING) {
                alSourcePause(s.source);
                s.startPending = true;  // resumed with the others
            }
        } else if (s.startPending && !s.userPaused) {
            s.startPending = false;
            alSourcePlay(s.source);
        }
    }
}

// Voices held by either kind of pause count too.
int SdlAudio::busyVoices() const {
    int n = 0;
    for (const Slot& s : m_slots) n += slotBusy(s) ? 1 : 0;
    return n;
}

}  // namespace backend
