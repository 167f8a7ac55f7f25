// Music, the mute switch, the random ambient sound and the debug text; the
// advert manager over the placeholder interstitial, its application key
// setting and the application's pause notifications.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/TimerUtil.h"
#include "game/driving/InputManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AudioRandomPlay.h"
#include "game/services/Debuger.h"
#include "game/services/GoogleAdsUtil.h"
#include "game/services/MusicScript.h"
#include "game/services/MuteUnmuteWidget.h"
#include "game/services/SoundEffects.h"
#include "platform/ads/PlaceholderAdService.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Trace.h"
#include "platform/machine/AppLifecycle.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphics.h"
#include "support/GameFixture.h"

using engine::SceneObject;
using game::InputManager;

namespace {

// A scene with a music player, as the scenes make one.
void musicScene(engine::Scene& s) {
    SceneObject& o = s.createObject("Music");
    o.addComponent<game::MusicScript>();
    auto& source = o.addComponent<engine::AudioSource>();
    // The clip's name is what the test looks for in the trace to count how often the music was
    // started.
    source.clip = engine::makeClip("music");
    source.loop = true;
}

TEST(MusicScript, TheFirstPlayerLivesOnAndLaterCopiesRemoveThemselvesUnheard) {
    testing_support::TestGame g;
    // Made before the first load, so that the first player's sound is in the trace and a copy's
    // would be a second one.
    engine::TraceRecorder trace;
    engine::SceneRegistry::add("with_music", musicScene);
    g->scenes().loadSceneNow("with_music");
    game::MusicScript* first = game::MusicScript::instance;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->audioSource->isPlaying());
    g->scenes().loadSceneNow("with_music");
    // Gives the copy made by the second load a frame in which to be removed before the players are
    // counted.
    g.frames(1);
    EXPECT_EQ(game::MusicScript::instance, first);
    EXPECT_TRUE(first->audioSource->isPlaying());
    EXPECT_EQ(trace.count("sound", "clip", "music"), 1) << "the copy was heard";
    int players = 0;
    // Walks all loaded scenes, because the player that lives on need not belong to the scene
    // loaded last.
    g->forEachLoadedScene([&](const engine::Scene& s) {
        s.forEachObject([&](SceneObject& o) { players += o.getComponent<game::MusicScript>() ? 1 : 0; });
    });
    EXPECT_EQ(players, 1);

    game::MusicScript::pause();
    EXPECT_TRUE(first->audioSource->isPaused());
    game::MusicScript::resume();
    EXPECT_FALSE(first->audioSource->isPaused());
    // Pausing and resuming each write one line, matched here in full, so a change of wording
    // breaks the test.
    EXPECT_EQ(trace.count("log", "text", "PAUSE MUSIC"), 1);
    EXPECT_EQ(trace.count("log", "text", "RESUME LOG"), 1);
}

// The instance is static, so this also needs a player from an earlier test's game to be out of
// reach by now.
TEST(MusicScript, WithoutAPlayerPauseAndResumeDoNothing) {
    testing_support::TestGame g;
    engine::TraceRecorder trace;
    game::MusicScript::pause();
    game::MusicScript::resume();
    EXPECT_TRUE(trace.ofType("log").empty());
}

class Mute : public ::testing::Test {
protected:
    SceneObject& widget() {
        SceneObject& o = g.scene().createObject("MuteUnmuteWidget");
        // Kept inactive while the buttons are filled in, because the widget applies the stored
        // state to them as it wakes.
        o.setActive(false);
        // The child's name is the same constant that the tests pass to registerTouch.
        mute = &o.createChild(game::MuteUnmuteWidget::kMuteButton);
        unmute = &o.createChild(game::MuteUnmuteWidget::kUnmuteButton);
        auto& w = o.addComponent<game::MuteUnmuteWidget>();
        w.muteButton = mute;
        w.unmuteButton = unmute;
        o.setActive(true);
        return o;
    }
    testing_support::TestGame g;
    SceneObject* mute = nullptr;
    SceneObject* unmute = nullptr;
};

TEST_F(Mute, AStoredMuteIsAppliedWhenTheWidgetIsMade) {
    // Stored before the widget is made, as a mute from an earlier session would be.
    engine::Prefs::setInt("sound_effects_is_muted", 1);
    widget();
    EXPECT_TRUE(engine::AudioListener::pause());
    // The button on show is the one that can still be pressed: while muted, that is the unmute
    // button.
    EXPECT_FALSE(mute->activeSelf());
    EXPECT_TRUE(unmute->activeSelf());
}

// Starts with nothing stored, which counts as not muted, then goes through one full round: mute,
// then unmute. After each press the stored value, the listener and the two buttons must agree.
TEST_F(Mute, ThePressesSwitchTheStoredStateAndTheButtons) {
    widget();
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_TRUE(mute->activeSelf());
    EXPECT_FALSE(unmute->activeSelf());
    InputManager::registerTouch(game::MuteUnmuteWidget::kMuteButton);
    // A touch is just noted when registered; the widget acts on it in the next frame.
    g.frames(1);
    EXPECT_EQ(engine::Prefs::getInt("sound_effects_is_muted"), 1);
    EXPECT_TRUE(engine::AudioListener::pause());
    EXPECT_TRUE(unmute->activeSelf());
    InputManager::registerTouch(game::MuteUnmuteWidget::kUnmuteButton);
    g.frames(1);
    EXPECT_EQ(engine::Prefs::getInt("sound_effects_is_muted"), 0);
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_TRUE(mute->activeSelf());
    EXPECT_FALSE(unmute->activeSelf());
}

TEST(AudioRandomPlay, PlaysOneOfItsClipsOnceAtTheGameSoundVolume) {
    testing_support::TestGame g;
    engine::TraceRecorder trace;
    engine::Prefs::setFloat("game_sound", 0.6f);
    SceneObject& o = g.scene().createObject("Ambient");
    // Inactive until the clips are set, so that the script has a list to choose from when it
    // starts.
    o.setActive(false);
    auto& source = o.addComponent<engine::AudioSource>();
    auto& random = o.addComponent<game::AudioRandomPlay>();
    random._audioClip = {engine::makeClip("birds"), engine::makeClip("wind")};
    o.setActive(true);
    // More frames than a start needs, so a script that played again on a later frame would be
    // caught.
    g.frames(3);
    EXPECT_EQ(source.volume, 0.6f);
    // Which clip is chosen is random, so the two counts are added: one of them must be 1 and the
    // other 0.
    EXPECT_EQ(trace.count("sound", "clip", "birds") + trace.count("sound", "clip", "wind"), 1);

    SceneObject& empty = g.scene().createObject("Silent");
    empty.addComponent<engine::AudioSource>();
    empty.addComponent<game::AudioRandomPlay>();
    g.frames(2);  // no clips: nothing plays and nothing breaks
    // Counts sounds of every clip, so the total is still the single one from the first object.
    EXPECT_EQ(trace.ofType("sound").size(), 1u);
}

TEST(Debuger, LogAddsALineAndTheLabelShowsItOnlyInGuiMode) {
    testing_support::TestGame g;
    SceneObject& o = g.scene().createObject("Debuger");
    auto& d = o.addComponent<game::Debuger>();
    auto& label = g.scene().createObject("Label").addComponent<engine::UiText>();
    d.label = &label;
    game::Debuger::Log("one");
    game::Debuger::Log("two");
    // Each line is put after a newline, so the text starts with one. The text is static, and this
    // exact match needs it to be empty when the test begins.
    EXPECT_EQ(game::Debuger::text, "\none\ntwo");
    g.frames(1);
    // The label's object is switched off by the script while guiMode has its default value; the
    // text goes on collecting regardless.
    EXPECT_FALSE(label.object().activeSelf());
    d.guiMode = true;
    g.frames(1);
    EXPECT_TRUE(label.object().activeSelf());
    EXPECT_EQ(label.text(), "\none\ntwo");
}

// --- adverts ---

class Adverts : public ::testing::Test {
protected:
    SceneObject& manager() {
        SceneObject& o = g.scene().createObject("AdsManager");
        o.addComponent<game::AdsManager>();
        return o;
    }
    // Lists the advert events in the order they were recorded, so that a test can check a whole
    // sequence at once.
    std::vector<std::string> actions() const {
        std::vector<std::string> out;
        for (const auto& e : trace.ofType("ad")) out.push_back(e["action"]);
        return out;
    }
    testing_support::TestGame g;
    // Declared after the game, so it is made second and destroyed first, and it is already
    // recording when a test calls manager().
    engine::TraceRecorder trace;
};

// Follows one advert through its life: start-up asks for it, frames pass until it is loaded,
// showing it stops time, and closing the card starts time again. The list of actions at the end
// fixes the order.
TEST_F(Adverts, StartUpValidatesInitialisesAndPreloadsThenShowPausesTimeUntilTheCardCloses) {
    manager();
    EXPECT_EQ(actions(), (std::vector<std::string>{"validate", "init", "load"}));
    // The cast drops a fraction of a frame, so one more is added to be sure the load time has
    // passed.
    g.frames(static_cast<int>(engine::PlaceholderAdService::kLoadSeconds / 0.02f) + 1);
    EXPECT_TRUE(engine::AdService::current().isInterstitialReady());
    game::AdsManager::ShowInterstitial();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_NE(g->findObjectByName("AdCard"), nullptr);
    // The card must outlive the scene it was opened over; if it went with the scene, nothing would
    // close it and time would stay stopped.
    g->scenes().loadSceneNow("test");  // the scene behind it changes; the card stays
    g.frames(5);
    EXPECT_NE(g->findObjectByName("AdCard"), nullptr);
    // The time scale is 0 while these frames run, so the card must time itself by unscaled time.
    // The five frames already run count towards its time and leave a margin.
    g.frames(static_cast<int>(engine::PlaceholderAdService::kShowSeconds / 0.02f));
    EXPECT_EQ(g->findObjectByName("AdCard"), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(actions(), (std::vector<std::string>{"validate", "init", "load", "loaded", "show", "open", "close"}));
    // Nothing loads another: the next request finds none ready and asks for one.
    game::AdsManager::ShowInterstitial();
    // A request with none ready asks for a load and shows nothing, so time must keep running.
    EXPECT_EQ(actions().back(), "load");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(Adverts, TheApplicationKeyComesFromTheSettingAndIsNeverLogged) {
    // Set before the manager is made, because its start-up is when the key is used.
    engine::Prefs::setString(game::AdsManager::kAppKeySetting, "1a2b3c4d5");
    manager();
    for (const auto& e : trace.ofType("log")) {
        EXPECT_EQ(e["text"].get<std::string>().find("1a2b3c4d5"), std::string::npos) << e.dump();
    }
    struct Case {
        const char* key;
        bool valid;
    };
    // A valid key is nine characters long, each a digit or a lower-case letter from a to f. The
    // refused ones break one part of that at a time: ten digits, capitals, a g, and a space among
    // nine characters.
    for (const Case c : {Case{"1a2b3c4d5", true}, Case{"0123456789", false}, Case{"1A2B3C4D5", false},
                         Case{"1a2b3c4g5", false}, Case{"", false}, Case{"1a2b 3c4d", false}}) {
        EXPECT_EQ(game::AdsManager::isValidAppKey(c.key), c.valid) << c.key;
    }
}

TEST_F(Adverts, ApplicationPausesAreForwardedInOrder) {
    SceneObject& o = manager();
    engine::AppLifecycle::setPaused(true);
    engine::AppLifecycle::setPaused(false);
    // Collected in the order of the trace, so a swapped or repeated notice would show as a
    // different list.
    std::vector<bool> forwarded;
    for (const auto& e : trace.ofType("ad")) {
        if (e["action"] == "pause") forwarded.push_back(e["paused"]);
    }
    EXPECT_EQ(forwarded, (std::vector<bool>{true, false}));
    // The manager also logs the paused flag as a word with a capital, one line for each change.
    EXPECT_EQ(trace.count("log", "text", "True"), 1);
    EXPECT_EQ(trace.count("log", "text", "False"), 1);
    engine::Engine::current().destroy(&o);
    g.frames(1);
    engine::AppLifecycle::setPaused(true);  // no manager, no forwarding
    EXPECT_EQ(forwarded.size(), 2u);
    // The paused state belongs to the whole program and was left on, so it is cleared for the
    // tests that follow.
    engine::AppLifecycle::reset();
}

TEST(GoogleAdsUtil, OnlyReportsAndSwitchesTime) {
    testing_support::TestGame g;
    engine::TraceRecorder trace;
    game::GoogleAdsUtil::init();
    // The instance exists only through init, and the test stops here if it was not made.
    ASSERT_NE(game::GoogleAdsUtil::instance, nullptr);
    game::GoogleAdsUtil::loadInterstitial();
    game::GoogleAdsUtil::OnInterstisialsLoaded();
    EXPECT_FALSE(game::GoogleAdsUtil::showAfterLoading);
    // The counts are taken after both calls, so they fix how often each event is sent but not
    // which call sends it.
    EXPECT_EQ(trace.count("analytics", "name", "google_ad_loaded"), 1);
    EXPECT_EQ(trace.count("analytics", "name", "google_ad_shown"), 1);
    EXPECT_EQ(trace.count("analytics", "name", "google_ad_cant_show"), 1);
    // Opening and closing are called directly, with no advert on screen: the handlers themselves
    // stop time and start it again.
    game::GoogleAdsUtil::OnInterstisialsOpen();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    game::GoogleAdsUtil::OnInterstisialsClosed();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
