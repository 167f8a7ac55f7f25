/*
 * Checks the static service helpers through what they leave behind: stored flags, trace records
 * and links handed to the machine. The helpers take no engine argument, so a link goes to the
 * machine of the engine in force; building a LinkEngine after the TestGame diverts links to a
 * machine that keeps them in order. The link tests then compare those links with the ids passed
 * in, decoding them where escaping matters. The component tests add objects to the fixture's scene
 * and run a frame so that starting and destruction take effect.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "game/services/NativeController.h"
#include "game/services/NativeFunctions.h"
#include "game/services/RateUsUtil.h"
#include "game/services/SoundEffects.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Trace.h"
#include "platform/machine/Machine.h"
#include "platform/scene/Engine.h"
#include "support/GameFixture.h"

using game::NativeFunctions;
using game::RateUsUtil;

namespace {

// A machine that keeps every link it was asked to open.
class LinkMachine : public engine::NullMachine {
public:
    // Copies the view into a string of its own, since the text it points at may be gone by the
    // time a test looks.
    void openUrl(std::string_view url) override { opened.emplace_back(url); }
    std::vector<std::string> opened;
};

// The game's engine, but on a machine that counts opened links.
struct LinkEngine {
    // Shares the fixture's preference store by address, so g must outlive this object.
    explicit LinkEngine(testing_support::TestGame& g) : engine(engine::EngineServices{&g.prefs, &machine, nullptr}) {}
    // Declared before the engine that holds its address, so it is constructed first and destroyed
    // last.
    LinkMachine machine;
    engine::Engine engine;
};

const std::string kStorePrefix = "market://details?id=";

// Undoes the link's percent-encoding.
std::string decode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Needs two hex digits after the percent sign; a stray '%' is copied as it stands. The
        // casts matter because isxdigit is undefined for negative char values.
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            // For "%26" the digits give 38, the code of '&'. Skipping two here plus the loop's own
            // step passes all three characters.
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

// --- rating ---

TEST(RateUs, TheRequestIsRememberedForGood) {
    testing_support::TestGame g;
    EXPECT_FALSE(RateUsUtil::isRatingDone());
    // Showing the dialog is enough to mark the rating as done; no answer from the player is
    // involved.
    RateUsUtil::showDialog();
    EXPECT_TRUE(RateUsUtil::isRatingDone());
    EXPECT_EQ(g.prefs.getInt("player_rating_done", 0), 1);

    g.restartProcess();
    EXPECT_TRUE(RateUsUtil::isRatingDone());

    // Only exactly 1 counts as done.
    g.prefs.setInt("player_rating_done", 2);
    EXPECT_FALSE(RateUsUtil::isRatingDone());
    // Overwrites the 2 with 1, so an odd stored number does not block later marking.
    RateUsUtil::setRatingDone();
    EXPECT_TRUE(RateUsUtil::isRatingDone());
}

// --- store links ---

TEST(NativeFunctions, OpenGamePageReportsTheIdAndOpensOneStoreLink) {
    testing_support::TestGame g;
    LinkEngine e(g);
    engine::TraceRecorder rec;
    NativeFunctions::openGamePage("truckhaul");
    EXPECT_EQ(rec.count("analytics", "name", "link_clicked_truckhaul"), 1);
    EXPECT_EQ(rec.ofType("analytics").size(), 1u);
    // Asserted rather than expected, because indexing an empty list below would be undefined.
    ASSERT_EQ(e.machine.opened.size(), 1u);
    EXPECT_EQ(e.machine.opened[0], "market://details?id=com.drivewright.truckhaul");
}

TEST(NativeFunctions, TheFixtureMachineSeesTheLinkAndTheAllAppsPageOpensNothing) {
    testing_support::TestGame g;
    engine::TraceRecorder rec;
    NativeFunctions::openAllAppsPage();
    EXPECT_EQ(rec.count("analytics", "name", "link_clicked_all_apps"), 1);
    // Has to be checked before the next call, which sets lastUrl.
    EXPECT_EQ(g.machine.lastUrl, "");

    NativeFunctions::openGamePage("kartclub");
    EXPECT_EQ(g.machine.lastUrl, "market://details?id=com.drivewright.kartclub");
}

TEST(NativeFunctions, EveryPromotedAppOpensItsOwnPage) {
    testing_support::TestGame g;
    LinkEngine e(g);
    engine::TraceRecorder rec;
    // Listed in the order of promotedAppIds, because the loop below matches button i with id i.
    void (*const buttons[])() = {
        NativeFunctions::openPromotedApp1, NativeFunctions::openPromotedApp2, NativeFunctions::openPromotedApp3,
        NativeFunctions::openPromotedApp4, NativeFunctions::openPromotedApp5, NativeFunctions::openPromotedApp6,
        NativeFunctions::openPromotedApp7, NativeFunctions::openPromotedApp8, NativeFunctions::openPromotedApp9,
        NativeFunctions::openPromotedApp10,
    };
    for (auto* press : buttons) press();
    ASSERT_EQ(e.machine.opened.size(), 10u);
    // A set drops duplicates, so a size of 10 means no two buttons open the same page.
    EXPECT_EQ(std::set<std::string>(e.machine.opened.begin(), e.machine.opened.end()).size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        const std::string id(NativeFunctions::promotedAppIds[i]);
        EXPECT_EQ(e.machine.opened[i], kStorePrefix + "com.drivewright." + id);
        EXPECT_EQ(rec.count("analytics", "name", "link_clicked_" + id), 1);
    }
}

// Whatever an id holds, the link stays one store link with one id query, and
// the id can be read back from it unchanged.
TEST(NativeFunctions, AWeirdIdCannotChangeTheLinksShape) {
    // "x%26y" looks already escaped, so its '%' must be escaped too: "x%2526y" decodes back to
    // "x%26y", whereas an untouched one would come back as "x&y". The literal before "ber" is
    // split because 'b' and 'e' are hex digits and would be taken into the \xBC escape.
    const std::string ids[] = {
        "x&id=evil", "a b", "../../etc", "app?ref=1#top", "x%26y", "\xC3\xBC" "ber", "tab\there", "",
    };
    testing_support::TestGame g;
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        // Built anew for each id, so the list of opened links starts empty and must end with one
        // entry.
        LinkEngine e(g);
        engine::TraceRecorder rec;
        NativeFunctions::openGamePage(id);
        // Analytics receives the id as given; escaping applies to the link alone.
        EXPECT_EQ(rec.count("analytics", "name", "link_clicked_" + id), 1);
        ASSERT_EQ(e.machine.opened.size(), 1u);
        const std::string& link = e.machine.opened[0];
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        ASSERT_EQ(link.rfind(kStorePrefix, 0), 0u) << link;
        const std::string packageId = link.substr(kStorePrefix.size());
        for (const char c : packageId) {
            // '&', '=', '?' and '#' are not in this set, so an id cannot add a query field or a
            // fragment.
            const bool allowed = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-' ||
                                 c == '%';
            EXPECT_TRUE(allowed) << "'" << c << "' in " << link;
        }
        EXPECT_EQ(decode(packageId), "com.drivewright." + id);
    }
}

// --- analytics hook and sound player ---

TEST(NativeController, TheFirstStartClearsFirstObject) {
    testing_support::TestGame g;
    // Asserted first, since the later checks for false would mean nothing if the flag did not
    // begin as true.
    ASSERT_TRUE(game::NativeController::firstObject);
    g.scene().createObject("NativeController").addComponent<game::NativeController>();
    g.frames(1);
    EXPECT_FALSE(game::NativeController::firstObject);
    g.scene().createObject("Another").addComponent<game::NativeController>();
    g.frames(1);
    // A second controller must not turn the flag back on.
    EXPECT_FALSE(game::NativeController::firstObject);
}

TEST(SoundEffects, ANamedClipSoundsOnlyWhileAPlayerIsLoaded) {
    testing_support::TestGame g;
    engine::TraceRecorder rec;
    // The clip is named by a pointer to member, so it is looked up in the loaded player at the
    // time of the call. Without a player there is nothing to look it up in, and the call does
    // nothing.
    game::SoundEffects::play(&game::SoundEffects::deathSound);  // no player yet
    EXPECT_TRUE(rec.ofType("sound").empty());

    engine::SceneObject& o = g.scene().createObject("SoundEffects");
    auto& s = o.addComponent<game::SoundEffects>();  // brings its own source
    s.deathSound = engine::makeClip("deathSound");
    game::SoundEffects::play(&game::SoundEffects::deathSound);
    game::SoundEffects::play(&game::SoundEffects::winSound);  // no clip set: silent
    EXPECT_EQ(rec.count("sound", "clip", "deathSound"), 1);
    // Counts sounds of any clip, so the unset winSound would show here if it left a record.
    EXPECT_EQ(rec.ofType("sound").size(), 1u);

    // The frame that follows completes the destruction; o and s must not be used after it.
    g->destroy(&o);
    g.frames(1);
    // The static pointer has to be cleared with the object, or the next play would follow it to a
    // destroyed player.
    EXPECT_EQ(game::SoundEffects::instance, nullptr);
    game::SoundEffects::play(&game::SoundEffects::deathSound);
    EXPECT_EQ(rec.count("sound", "clip", "deathSound"), 1);
}
