// The window back end's sound: an engine::AudioDevice on OpenAL Soft.
//
// Implements:
//   [x] one-shot and looping voices from a fixed pool of sources (a full pool
//       takes the oldest one-shot's source; looping voices are never taken)
//   [x] volume, pitch, pause and resume per voice; stop; isPlaying
//   [x] the global pause (the game's mute): everything pauses and resumes
//       together; one-shots asked for while paused are dropped, loops start
//       paused and sound on resume
//   [x] each clip uploaded once (16-bit mono) and kept while the device lives
//   [x] no device (no sound card, CI): silent, said once in the log, every
//       call accepted
// Does not: positional sound (every voice is heard as is), streaming,
// effects, recording, switching devices while running.
//
// The device may be opened after the engine starts (open()), so the window
// can show its first frame before the sound system is up; until then plays
// are silent. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace backend {

class SdlAudio : public engine::AudioDevice {
public:
    static constexpr int kVoices = 32;

    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the default output; false (logged once) when there is none.
    bool open();
    bool hasDevice() const { return m_context != nullptr; }
    std::string deviceName() const { return m_deviceName; }

    engine::VoiceId play(const engine::AudioClip& clip, float volume, float pitch, bool loop) override;
    void stop(engine::VoiceId voice) override;
    void setPaused(engine::VoiceId voice, bool paused) override;
    void setVolume(engine::VoiceId voice, float volume) override;
    void setPitch(engine::VoiceId voice, float pitch) override;
    bool isPlaying(engine::VoiceId voice) const override;
    void setAllPaused(bool paused) override;

    // Sources sounding or paused now (for tests and the frame log).
    int busyVoices() const;

private:
    struct Slot {
        unsigned source = 0;
        engine::VoiceId voice = 0;  // 0: free
        bool loop = false;
        bool userPaused = false;   // paused by the game for this voice
        bool startPending = false;  // asked for under the global pause: starts on resume
        std::uint64_t started = 0;  // order of starting, to find the oldest
    };
    struct Buffer {
        unsigned buffer = 0;
        const float* data = nullptr;  // which samples it was made from
        std::size_t count = 0;
    };

    void close();
    Slot* find(engine::VoiceId voice);
    const Slot* find(engine::VoiceId voice) const;
    bool slotBusy(const Slot& s) const;
    unsigned bufferFor(const engine::AudioClip& clip);

    void* m_device = nullptr;   // ALCdevice
    void* m_context = nullptr;  // ALCcontext
    std::string m_deviceName;
    std::vector<Slot> m_slots;
    std::map<const engine::AudioClip*, Buffer> m_buffers;
    engine::VoiceId m_nextVoice = 0;
    std::uint64_t m_starts = 0;
    bool m_allPaused = false;
    bool m_triedOpen = false;
};

}  // namespace backend
