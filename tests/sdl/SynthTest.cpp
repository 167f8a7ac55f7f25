// The synthesised clips: every named sound has clean samples, loops meet
// themselves at the seam, the same samples every run, none before synthesis
// is switched on; the car's engine note and tyre squeal voices; the volume setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "content/audio/EngineSound.h"
#include "content/audio/SoundClips.h"
#include "content/audio/Synth.h"
#include "content/audio/TyreSqueal.h"
#include "game/services/AudioRandomPlay.h"
#include "game/services/SoundEffects.h"
#include "platform/machine/Machine.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/vehicle/VehicleAudio.h"

namespace {

// Gives the largest magnitude, and 0 for an empty clip. A NaN sample is passed over, because
// std::max keeps its first argument when the comparison with NaN is false, so a caller has to test
// for finite samples separately.
float peak(const std::vector<float>& s) {
    float m = 0.0f;
    for (float v : s) m = std::max(m, std::fabs(v));
    return m;
}

// Compares each sample with the one before it, starting at the second, so a clip of one sample or
// none gives 0. The step from the last sample back to the first is not included; the loop check
// measures that itself.
float largestStep(const std::vector<float>& s) {
    float m = 0.0f;
    for (size_t i = 1; i < s.size(); ++i) m = std::max(m, std::fabs(s[i] - s[i - 1]));
    return m;
}

TEST(Synth, EveryClipIsCleanAndOfItsLength) {
    const struct {
        const char* name;
        double minSeconds, maxSeconds;
        // Picks the check made on the clip's end: a loop must join its own start, a one-shot must
        // fade to nothing.
        bool loop;
    } clips[] = {
        {"checkPointSound", 0.3, 1.0, false}, {"deathSound", 0.8, 2.0, false},  {"winSound", 1.0, 2.5, false},
        {"pauseSound", 0.1, 0.5, false},      {"buttonClick", 0.02, 0.15, false}, {"buttonClick2", 0.02, 0.15, false},
        {"buttonClick3", 0.1, 0.4, false},    {"countdownBeep", 0.2, 0.8, false}, {"buttonClickFail", 0.1, 0.5, false},
        {"carChangeSound", 0.2, 0.8, false},  {"horn", 0.5, 2.0, true},           {"engine", 0.2, 1.0, true},
        {"tyreSqueal", 0.2, 1.0, true},       {"ambient", 8.0, 20.0, true},         {"music", 20.0, 30.0, true},
    };
    // A clip added to the synthesiser without a row here fails on the count, so no clip escapes
    // the checks below.
    EXPECT_EQ(content::synthesisedClipNames().size(), std::size(clips));
    for (const auto& c : clips) {
        SCOPED_TRACE(c.name);
        engine::AudioClip clip;
        ASSERT_TRUE(content::synthesiseClip(c.name, clip));
        EXPECT_GE(clip.lengthSeconds(), c.minSeconds);
        EXPECT_LE(clip.lengthSeconds(), c.maxSeconds);
        // Has to be asked apart from the peak, which would not notice a NaN.
        EXPECT_TRUE(std::all_of(clip.samples.begin(), clip.samples.end(), [](float v) { return std::isfinite(v); }));
        const float p = peak(clip.samples);
        EXPECT_GT(p, 0.2f) << "audible";
        EXPECT_LE(p, 0.8f) << "headroom for several sounds at once";
        if (c.loop) {
            // The seam is no bigger a step than the clip makes anywhere else.
            const float seam = std::fabs(clip.samples.front() - clip.samples.back());
            // The allowance is 5 percent plus a small constant: a clip whose largest step is 0.1
            // may have a seam of up to 0.1051. The constant keeps rounding from failing a very
            // smooth clip.
            EXPECT_LE(seam, largestStep(clip.samples) * 1.05f + 1e-4f);
        } else {
            EXPECT_LT(std::fabs(clip.samples.back()), 0.01f) << "a one-shot ends in silence, without a click";
        }
    }
}

TEST(Synth, SameSamplesEveryTimeAndUnknownNamesLeftAlone) {
    engine::AudioClip a, b;
    ASSERT_TRUE(content::synthesiseClip("carChangeSound", a));
    ASSERT_TRUE(content::synthesiseClip("carChangeSound", b));
    // Compared bit for bit in effect, without a tolerance, so any random source in the synthesis
    // must start from the same seed on each call.
    EXPECT_EQ(a.samples, b.samples);
    engine::AudioClip other;
    // The clip starts with a sample of its own, so that a failed call which cleared or overwrote
    // it would show.
    other.samples = {0.5f};
    EXPECT_FALSE(content::synthesiseClip("noSuchSound", other));
    EXPECT_EQ(other.samples, std::vector<float>{0.5f});
}

TEST(SoundClips, SilentUntilSynthesisIsOnThenFilledInPlace) {
    // Both clips are fetched before the switch is turned on, to show that holders of an earlier
    // reference get the samples without asking again.
    const engine::ClipRef before = content::soundClip("winSound");
    const engine::ClipRef unknown = content::soundClip("someOtherClip");
    EXPECT_TRUE(before->samples.empty());
    content::setSoundSynthesis(true);
    EXPECT_EQ(content::soundClip("winSound"), before) << "the same clip object";
    EXPECT_FALSE(before->samples.empty());
    EXPECT_TRUE(unknown->samples.empty());
    EXPECT_FALSE(content::soundClip("buttonClick")->samples.empty()) << "made with its samples from now on";
    // The switch is shared by the whole process, so it is put back for the tests that follow. The
    // checks above are EXPECT and not ASSERT, so a failed one still reaches this line.
    content::setSoundSynthesis(false);
}

// A device that keeps what was asked of each voice.
class RecordingDevice : public engine::AudioDevice {
public:
    struct Voice {
        std::string clip;
        bool loop = false, stopped = false;
        float volume = 0.0f, pitch = 0.0f;
    };
    engine::VoiceId play(const engine::AudioClip& clip, float v, float p, bool l) override {
        // The id is the voice's place in the list plus one: the second voice gets id 2 and sits at
        // index 1. Voices are never removed, so an id stays good after its voice has stopped.
        voices.push_back({clip.name, l, false, v, p});
        return static_cast<engine::VoiceId>(voices.size());
    }
    void stop(engine::VoiceId id) override { at(id).stopped = true; }
    void setPaused(engine::VoiceId, bool) override {}
    void setVolume(engine::VoiceId id, float v) override { at(id).volume = v; }
    void setPitch(engine::VoiceId id, float p) override { at(id).pitch = p; }
    // A voice counts as playing until stop() is called on it; even a one-shot does not run out by
    // itself here.
    bool isPlaying(engine::VoiceId id) const override { return !voices.at(static_cast<size_t>(id - 1)).stopped; }
    void setAllPaused(bool) override {}
    Voice& at(engine::VoiceId id) { return voices.at(static_cast<size_t>(id - 1)); }
    // A new voice may move the whole list in memory, so a reference to an element holds only until
    // the next play().
    std::vector<Voice> voices;
};

// An engine with an active scene and a recording device, the settings' sound volume at full.
struct SoundScene {
    SoundScene() {
        engine::Time::reset();
        prefs.setFloat("game_sound", 1.0f);
        engine::SceneRegistry::add("engine-sound-test", [](engine::Scene&) {});
        eng.scenes().loadSceneNow("engine-sound-test");
    }
    ~SoundScene() { engine::Time::reset(); }
    engine::Scene& scene() { return *eng.scenes().getSceneByName("engine-sound-test"); }
    engine::MemoryPrefsStore prefs;
    engine::NullMachine machine;
    RecordingDevice device;
    // Declared last because it is given the addresses of the three members above; it is therefore
    // built after them and destroyed before them.
    engine::Engine eng{engine::EngineServices{&prefs, &machine, &device}};
};

TEST(EngineSound, PitchFollowsRevolutionsAndVolumeTheThrottle) {
    SoundScene t;
    engine::SceneObject& car = t.scene().createObject("Car");
    auto& sound = car.addComponent<content::EngineSound>();
    float rpm = 800.0f, throttle = 0.0f;
    // Captures the two locals by reference, so assigning to them below changes what the sound
    // reads on the next frame.
    sound.source = [&](float& r, float& th) {
        r = rpm;
        th = throttle;
    };
    t.eng.frame(0.02);
    ASSERT_EQ(t.device.voices.size(), 1u);
    // This reference is kept through the whole test, which works only because no second voice is
    // started.
    const RecordingDevice::Voice& v = t.device.voices[0];
    EXPECT_EQ(v.clip, "engine");
    EXPECT_TRUE(v.loop);
    EXPECT_NEAR(v.pitch, sound.minPitch, 1e-3f);
    const float idleVolume = v.volume;

    rpm = 7000.0f;
    throttle = 1.0f;
    // A hundred frames of 0.02 make two seconds, enough for the eased pitch and volume to settle
    // within the tolerance.
    for (int i = 0; i < 100; ++i) t.eng.frame(0.02);
    EXPECT_NEAR(v.pitch, sound.maxPitch, 1e-2f);
    EXPECT_GT(v.volume, idleVolume + 0.4f);
    EXPECT_LE(v.volume, 1.0f);

    // The middle of 800 and 7000, so the settled pitch must be the middle of the two pitch limits.
    rpm = 3900.0f;  // half way
    throttle = 0.0f;
    t.eng.frame(0.02);
    // After a single frame the pitch is still on its way down from the maximum.
    EXPECT_GT(v.pitch, (sound.minPitch + sound.maxPitch) / 2) << "eases, does not jump";
    for (int i = 0; i < 100; ++i) t.eng.frame(0.02);
    EXPECT_NEAR(v.pitch, (sound.minPitch + sound.maxPitch) / 2, 1e-2f);

    car.setActive(false);
    EXPECT_TRUE(v.stopped);
}

TEST(EngineSound, FollowsTheCarsVehicleAudioAndSoundsItsHorn) {
    SoundScene t;
    engine::SceneObject& car = t.scene().createObject("Car");
    auto& vehicle = car.addComponent<engine::VehicleAudio>();
    vehicle.idleRpm = 1000.0f;
    engine::SceneObject& body = t.scene().createObject("Body", &car);
    auto& sound = body.addComponent<content::EngineSound>();
    // Read before any frame has run, so the sound must have taken the idle revolutions from the
    // parent's component by the time addComponent returns. That is why they are set before the
    // body is made.
    EXPECT_EQ(sound.idleRpm, 1000.0f);
    t.eng.frame(0.02);
    EXPECT_NEAR(t.device.voices.at(0).pitch, sound.minPitch, 1e-3f) << "idle revolutions";

    for (int i = 0; i < 3; ++i) {
        // Called once a frame, as a held button would; repeated calls must keep the one voice
        // going and not start another.
        vehicle.horn();
        t.eng.frame(0.02);
    }
    ASSERT_EQ(t.device.voices.size(), 2u) << "one horn voice for the whole press";
    EXPECT_EQ(t.device.voices[1].clip, "horn");
    EXPECT_TRUE(t.device.voices[1].loop);
    EXPECT_FALSE(t.device.voices[1].stopped);
    // Frames without a call to horn() are what release it.
    t.eng.frame(0.02);
    t.eng.frame(0.02);
    EXPECT_TRUE(t.device.voices[1].stopped) << "released with the button";
}

TEST(TyreSqueal, SilentWhileTheTyresHoldRisingWithTheSlideQuietWhenTimeStands) {
    SoundScene t;
    engine::SceneObject& car = t.scene().createObject("Car");
    auto& squeal = car.createChild("TyreSqueal").addComponent<content::TyreSqueal>();
    float level = 0.0f;
    squeal.source = [&] { return level; };
    t.eng.frame(0.02);
    ASSERT_EQ(t.device.voices.size(), 1u);
    const RecordingDevice::Voice& v = t.device.voices[0];
    EXPECT_EQ(v.clip, "tyreSqueal");
    EXPECT_TRUE(v.loop);
    EXPECT_EQ(v.volume, 0.0f) << "the tyres hold";

    level = 0.3f;
    for (int i = 0; i < 50; ++i) t.eng.frame(0.02);
    // Copied, because the reference shows the voice's present state and will have changed by the
    // time of the comparison.
    const float someVolume = v.volume, somePitch = v.pitch;
    EXPECT_GT(someVolume, 0.1f);
    level = 1.0f;
    for (int i = 0; i < 50; ++i) t.eng.frame(0.02);
    EXPECT_NEAR(v.volume, squeal.maxVolume, 1e-2f);
    EXPECT_GT(v.volume, someVolume);
    EXPECT_NEAR(v.pitch, squeal.maxPitch, 1e-2f);
    EXPECT_GT(v.pitch, somePitch);

    // Game time stands still (the pause menu): the squeal dies away though the slide is held.
    engine::Time::setTimeScale(0.0f);
    // Each frame still passes 0.02 seconds of real time while game time does not advance, so a
    // fade driven by game time would stay at full volume here.
    for (int i = 0; i < 100; ++i) t.eng.frame(0.02);
    EXPECT_LT(v.volume, 0.01f);
    engine::Time::setTimeScale(1.0f);
    // With time running again, a full slide would bring the sound back. A NaN that got through to
    // the volume would also fail the check, since a comparison with NaN is false.
    level = std::numeric_limits<float>::quiet_NaN();
    for (int i = 0; i < 20; ++i) t.eng.frame(0.02);
    EXPECT_LT(v.volume, 0.01f) << "nonsense reads as no squeal";

    car.setActive(false);
    EXPECT_TRUE(v.stopped);
}

TEST(SoundVolume, TheSettingsVolumeIsTheEffectsTheEngineAndTheAmbientSoundsAlike) {
    struct Case {
        float stored;
        float volume;  // what the sounds play at, as a share of their own loudness
    };
    // Stored values are held to the range 0 to 1, so 7 plays as 1 and -1 as 0. NaN cannot be
    // clamped and reads as 0.3.
    const Case cases[] = {{0.5f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {7.0f, 1.0f}, {-1.0f, 0.0f}, {NAN, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SoundScene t;
        // Replaces the full volume set by the scene's constructor, before any sounding component
        // exists.
        t.prefs.setFloat("game_sound", c.stored);
        engine::SceneObject& fxObject = t.scene().createObject("SoundEffects");
        auto& fx = fxObject.addComponent<game::SoundEffects>();
        fx.buttonClick2 = content::soundClip("buttonClick2");
        engine::SceneObject& ambient = t.scene().createObject("AmbientSound");
        ambient.addComponent<engine::AudioSource>();
        // A list of one clip leaves the random choice no freedom.
        ambient.addComponent<game::AudioRandomPlay>()._audioClip = {content::soundClip("ambient")};
        engine::SceneObject& car = t.scene().createObject("Car");
        auto& sound = car.addComponent<content::EngineSound>();
        sound.source = [](float& r, float& th) {
            r = 800.0f;
            th = 0.0f;
        };
        t.eng.frame(0.02);
        game::SoundEffects::play(&game::SoundEffects::buttonClick2);

        // Finds the first voice by clip name, as the order in which the three sounds start is not
        // fixed here. The pointer is used at once and not kept.
        auto voice = [&](const std::string& clip) -> const RecordingDevice::Voice* {
            for (const RecordingDevice::Voice& v : t.device.voices)
                if (v.clip == clip) return &v;
            return nullptr;
        };
        // The voices must exist even in the cases where the volume is 0: silence is a volume, not
        // a sound left out.
        ASSERT_NE(voice("buttonClick2"), nullptr);
        ASSERT_NE(voice("ambient"), nullptr);
        ASSERT_NE(voice("engine"), nullptr);
        EXPECT_NEAR(voice("buttonClick2")->volume, c.volume, 1e-4f);
        EXPECT_NEAR(voice("ambient")->volume, c.volume, 1e-4f);
        // The engine has a loudness of its own that the setting multiplies, so at 0.5 it plays at
        // half of sound.volume(); the other two have a loudness of 1.
        EXPECT_NEAR(voice("engine")->volume, sound.volume() * c.volume, 1e-4f);
    }
}

}  // namespace
