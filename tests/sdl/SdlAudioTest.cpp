// The OpenAL sound device on OpenAL Soft's null output (no sound card
// needed): voices, pauses, the global pause and the pool of sources.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "backend/sdl/SdlAudio.h"

namespace {

using backend::SdlAudio;

// The samples are one constant level, because the tests look at voice states and not at the sound.
// The count is truncated, so 0.05 s at 22050 Hz gives 1102 samples and 5 s gives 110250.
engine::AudioClip clipOf(double seconds) {
    engine::AudioClip c;
    c.name = "tone";
    c.sampleRate = 22050;
    c.samples.assign(static_cast<size_t>(seconds * c.sampleRate), 0.25f);
    return c;
}

// Opens a fresh device for each test, so voices left playing by one test do not count in the next
// one's busyVoices().
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be set before open(), since OpenAL Soft picks its output from this variable when
        // it starts.
        setenv("ALSOFT_DRIVERS", "null", 1);
        if (!audio.open()) GTEST_SKIP() << "OpenAL Soft has no null output here";
    }
    SdlAudio audio;
    engine::AudioClip longClip = clipOf(5.0);
    engine::AudioClip shortClip = clipOf(0.05);
};

TEST_F(SdlAudioTest, VoicesPlayStopAndPause) {
    const engine::VoiceId a = audio.play(longClip, 0.5f, 1.0f, false);
    const engine::VoiceId b = audio.play(longClip, 0.5f, 1.0f, true);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio.isPlaying(a));
    audio.setPaused(a, true);
    EXPECT_TRUE(audio.isPlaying(a)) << "paused is not over";
    audio.stop(a);
    EXPECT_FALSE(audio.isPlaying(a));
    audio.stop(a);  // twice is harmless
    EXPECT_TRUE(audio.isPlaying(b));
    // Voice a was stopped, so the loop b is the one voice left.
    EXPECT_EQ(audio.busyVoices(), 1);
}

TEST_F(SdlAudioTest, FinishedOneShotIsOverAndItsVoiceFree) {
    const engine::VoiceId v = audio.play(shortClip, 1.0f, 1.0f, false);
    ASSERT_GT(v, 0);
    // Polls for up to 200 x 10 ms, about two seconds, for a 50 ms clip. The wide limit absorbs a
    // slow machine, and the loop ends as soon as the voice is over.
    for (int i = 0; i < 200 && audio.isPlaying(v); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(audio.isPlaying(v));
    EXPECT_EQ(audio.busyVoices(), 0);
}

TEST_F(SdlAudioTest, GlobalPauseHoldsEverythingAndResumesOnlyWhatWasPlaying) {
    const engine::VoiceId loop = audio.play(longClip, 1.0f, 1.0f, true);
    const engine::VoiceId held = audio.play(longClip, 1.0f, 1.0f, true);
    // Paused on its own before the global pause, so the resume meets a voice that has its own
    // reason to stay silent.
    audio.setPaused(held, true);
    audio.setAllPaused(true);
    EXPECT_EQ(audio.play(shortClip, 1.0f, 1.0f, false), 0) << "a one-shot while muted is dropped";
    const engine::VoiceId late = audio.play(longClip, 1.0f, 1.0f, true);
    ASSERT_GT(late, 0) << "a loop while muted waits for the resume";
    audio.setPaused(late, false);  // no effect until the global resume
    audio.setAllPaused(false);
    EXPECT_TRUE(audio.isPlaying(loop));
    EXPECT_TRUE(audio.isPlaying(late));
    EXPECT_TRUE(audio.isPlaying(held));
    audio.setPaused(held, false);
    // The three are loop, held and late; the dropped one-shot took no voice.
    EXPECT_EQ(audio.busyVoices(), 3);
}

TEST_F(SdlAudioTest, FullPoolTakesTheOldestOneShotButNeverALoop) {
    std::vector<engine::VoiceId> loops;
    // Leaves two sources free. The first two one-shots fill them, so the third has to take the
    // source of the first.
    for (int i = 0; i < SdlAudio::kVoices - 2; ++i) loops.push_back(audio.play(longClip, 1.0f, 1.0f, true));
    const engine::VoiceId first = audio.play(longClip, 1.0f, 1.0f, false);
    const engine::VoiceId second = audio.play(longClip, 1.0f, 1.0f, false);
    const engine::VoiceId third = audio.play(longClip, 1.0f, 1.0f, false);
    ASSERT_GT(third, 0);
    EXPECT_FALSE(audio.isPlaying(first)) << "the oldest one-shot gave up its source";
    EXPECT_TRUE(audio.isPlaying(second));
    for (engine::VoiceId v : loops) EXPECT_TRUE(audio.isPlaying(v));
    audio.stop(second);
    audio.stop(third);
    // Stopping second and third freed two sources. These two loops fill them, which leaves nothing
    // a one-shot may take.
    loops.push_back(audio.play(longClip, 1.0f, 1.0f, true));
    loops.push_back(audio.play(longClip, 1.0f, 1.0f, true));
    EXPECT_EQ(audio.play(longClip, 1.0f, 1.0f, false), 0) << "every source holds a loop";
}

TEST_F(SdlAudioTest, EmptyAndChangedClips) {
    engine::AudioClip empty;
    empty.name = "silent";
    EXPECT_EQ(audio.play(empty, 1.0f, 1.0f, false), 0);
    engine::AudioClip c = clipOf(1.0);
    const engine::VoiceId v = audio.play(c, 1.0f, 1.0f, true);
    ASSERT_GT(v, 0);
    // The first loop is still playing from this clip when its samples grow from 22050 to 44100.
    c.samples.assign(44100, 0.1f);  // new samples in the same clip: made again
    const engine::VoiceId w = audio.play(c, 2.0f, 100.0f, true);  // out-of-range volume and pitch are clamped
    EXPECT_GT(w, 0);
    EXPECT_TRUE(audio.isPlaying(w));
}

// Stands outside the fixture because it needs a different driver setting before open().
TEST(SdlAudioNoDevice, RunsSilentlyAndAcceptsEveryCall) {
    setenv("ALSOFT_DRIVERS", "no-such-output", 1);
    SdlAudio audio;
    // OpenAL Soft reads its outputs once a process: after another test here opened one, this cannot be tried.
    if (audio.open()) GTEST_SKIP() << "an output was chosen earlier in this process";
    EXPECT_FALSE(audio.open()) << "tried once";
    engine::AudioClip c = clipOf(0.5);
    EXPECT_EQ(audio.play(c, 1.0f, 1.0f, true), 0);
    audio.setAllPaused(true);
    audio.setAllPaused(false);
    // No voice was handed out, so 5 is an unknown id: stopping it or setting its volume must pass
    // without effect.
    audio.stop(5);
    audio.setVolume(5, 0.5f);
    EXPECT_FALSE(audio.isPlaying(5));
}

}  // namespace
