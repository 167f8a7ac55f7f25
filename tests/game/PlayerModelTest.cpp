/*
 * Checks the player profile against the preference store it reads and writes: first-run set-up,
 * currencies, plain values, the world to load and the saved pose per world. Most tests make a
 * fresh game, put values in the store where needed, and only then call PlayerModel::instance(),
 * because that call runs the first-run set-up. restartProcess() stands for a new start of the
 * program with the store kept, which shows what was really saved. Where the number or order of
 * writes matters, a trace recorder is made before the calls it watches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/GameManager.h"
#include "game/core/GameScript.h"
#include "game/core/GameSettings.h"
#include "game/core/PlayerModel.h"
#include "platform/log/Trace.h"
#include "support/GameFixture.h"

using game::Enums;
using game::GameSettings;
using game::PlayerModel;

namespace {

// The keys the store was written under, in order.
std::vector<std::string> writtenKeys(const engine::TraceRecorder& rec) {
    // A key written twice appears twice, so comparing the result with a fixed list also catches
    // repeated writes.
    std::vector<std::string> keys;
    for (const auto& e : rec.ofType("prefs")) keys.push_back(e.value("key", ""));
    return keys;
}

}  // namespace

// --- first run ---

TEST(PlayerModel, FirstRunSetUpRunsOnceAcrossTwoProcessStarts) {
    testing_support::TestGame g;
    {
        // Made before the first instance() call, since that call does the set-up. The block ends
        // its life before the restart, and the second start is counted by a recorder of its own.
        engine::TraceRecorder rec;
        PlayerModel::instance();
        // The fallback 0 differs from the expected 1, so a key that was never written fails the
        // check.
        EXPECT_EQ(g.prefs.getInt("player_first_run", 0), 1);
        EXPECT_EQ(g.prefs.getString("sensetivity", ""), "Fast");
        EXPECT_EQ(g.prefs.getString("ControlType", ""), "LRButtons");
        EXPECT_EQ(g.prefs.getString("SpeedUnits", ""), "KMH");
        EXPECT_EQ(rec.count("analytics", "name", "Install"), 1);
        // The flag goes first, the report last.
        const std::vector<std::string> order{"player_first_run", "sensetivity", "ControlType", "SpeedUnits"};
        EXPECT_EQ(writtenKeys(rec), order);
        ASSERT_FALSE(rec.events.empty());
        // The last event of any kind has to be the report, so a setting stored after it would fail
        // here.
        EXPECT_EQ(rec.events.back().value("type", ""), "analytics");

        // The settings caches are filled by the set-up: reading them writes nothing more.
        EXPECT_EQ(GameSettings::getControlType(), GameSettings::controlType::LRButtons);
        EXPECT_EQ(GameSettings::getSpeedUnits(), GameSettings::speedUnits::KMH);
        // Still the four writes of the set-up.
        EXPECT_EQ(rec.ofType("prefs").size(), 4u);

        PlayerModel::instance();  // the same process: the same profile
        EXPECT_EQ(rec.count("analytics", "name", "Install"), 1);
    }

    // The store survives the restart, so the next instance() finds player_first_run at 1 and
    // neither reports an install nor writes a setting.
    g.restartProcess();
    engine::TraceRecorder rec;
    PlayerModel::instance();
    EXPECT_EQ(rec.count("analytics", "name", "Install"), 0);
    EXPECT_TRUE(rec.ofType("prefs").empty());
}

TEST(PlayerModel, ALaterStartLeavesTheStoredSettingsAlone) {
    testing_support::TestGame g;
    // Setting the flag by hand makes this a later start. It must be stored before instance(), or
    // the set-up would run and put its own values over the two below.
    g.prefs.setInt("player_first_run", 1);
    g.prefs.setString("ControlType", "SWheel");
    g.prefs.setString("sensetivity", "Slow");
    engine::TraceRecorder rec;
    PlayerModel& p = PlayerModel::instance();
    EXPECT_EQ(p.getSensetivity(), "Slow");
    EXPECT_EQ(GameSettings::getControlType(), GameSettings::controlType::SWheel);
    EXPECT_EQ(rec.count("analytics", "name", "Install"), 0);
    EXPECT_TRUE(rec.ofType("prefs").empty());
}

// --- currencies ---

TEST(PlayerModel, AFreshStoreHoldsTheStartingCurrencies) {
    testing_support::TestGame g;
    PlayerModel& p = PlayerModel::instance();
    // Nothing was stored beforehand, so these are the amounts a new player begins with.
    EXPECT_EQ(p.money(), 20000);
    EXPECT_EQ(p.diamond(), 50);
}

TEST(PlayerModel, SpendingTable) {
    struct Case {
        const char* what;
        std::int32_t start;
        std::int32_t spend;
        bool paid;
        std::int32_t after;
    };
    // A price above the balance is refused and changes nothing: 499 against 500 stays 499. A
    // negative price is paid by adding: 100 and -5 give 105. The last row would reach 2147484000,
    // which is 353 more than a 32-bit integer holds, so it stops at 2147483647 and does not wrap
    // to a negative balance.
    const Case cases[] = {
        {"all of it", 20000, 20000, true, 0},
        {"one more than there is", 0, 1, false, 0},
        {"a little short", 499, 500, false, 499},
        {"exactly enough", 500, 500, true, 0},
        {"nothing", 0, 0, true, 0},
        {"a negative price adds", 100, -5, true, 105},
        {"a sum past the limit stops at it", 2147483000, -1000, true, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TestGame g;
        // Both currencies get the same start, so one row tests both. The amounts are stored before
        // the profile is created in this round's own game.
        g.prefs.setInt("money", c.start);
        g.prefs.setInt("diamond", c.start);
        PlayerModel& p = PlayerModel::instance();
        EXPECT_EQ(p.spendMoney(c.spend), c.paid);
        EXPECT_EQ(p.money(), c.after);
        // The stored amount is checked beside the one the profile reports, so a balance changed in
        // memory alone would fail.
        EXPECT_EQ(g.prefs.getInt("money", -1), c.after);
        EXPECT_EQ(p.spendDiamond(c.spend), c.paid);
        EXPECT_EQ(p.diamond(), c.after);
        EXPECT_EQ(g.prefs.getInt("diamond", -1), c.after);
    }
}

TEST(PlayerModel, SpendingTwiceOnAFreshStore) {
    testing_support::TestGame g;
    PlayerModel& p = PlayerModel::instance();
    EXPECT_TRUE(p.spendMoney(20000));
    // Once spent, the stored 0 counts as a real balance and is not taken for a missing value,
    // which would bring the 20000 back.
    EXPECT_EQ(p.money(), 0);
    EXPECT_FALSE(p.spendMoney(1));
    EXPECT_EQ(p.money(), 0);
    // One more than the starting 50.
    EXPECT_FALSE(p.spendDiamond(51));
    EXPECT_EQ(p.diamond(), 50);
}

TEST(PlayerModel, EarningGoesToTheNamedCurrencyAndIsStored) {
    testing_support::TestGame g;
    PlayerModel& p = PlayerModel::instance();
    p.earnCurrency(5, Enums::Currency::Diamond);
    EXPECT_EQ(p.diamond(), 55);
    // Each earning also checks the other currency, so an amount added to the wrong balance, or to
    // both, is noticed.
    EXPECT_EQ(p.money(), 20000);
    p.earnCurrency(300, Enums::Currency::Money);
    EXPECT_EQ(p.money(), 20300);
    EXPECT_EQ(p.diamond(), 55);
    p.earnCurrency(1000, static_cast<Enums::Currency>(7));  // no such currency: nothing
    EXPECT_EQ(p.money(), 20300);
    EXPECT_EQ(p.diamond(), 55);

    g.restartProcess();
    // The profile is fetched again and not used through p, so the amounts have to come from the
    // store.
    EXPECT_EQ(PlayerModel::instance().money(), 20300);
    EXPECT_EQ(PlayerModel::instance().diamond(), 55);
}

// --- plain stored values ---

TEST(PlayerModel, StoredValuesAndTheirDefaults) {
    testing_support::TestGame g;
    PlayerModel& p = PlayerModel::instance();
    EXPECT_EQ(p.getTotalExperience(), 0);
    p.setTotalExperience(3);
    p.setTotalExperience(3);
    EXPECT_EQ(p.getTotalExperience(), 3);  // replaced, not added

    EXPECT_TRUE(p.isFirstRace());
    p.setFirstRace(false);
    EXPECT_FALSE(p.isFirstRace());
    // The flag is stored as 0 or 1; the fallback -1 tells a stored 0 from a missing key.
    EXPECT_EQ(g.prefs.getInt("_firstRace_", -1), 0);
    p.setFirstRace(true);
    EXPECT_EQ(g.prefs.getInt("_firstRace_", -1), 1);

    EXPECT_EQ(p.lastCoosedSceneIndex(), 0);
    p.setLastCoosedSceneIndex(4);
    EXPECT_EQ(g.prefs.getInt("_scene_index", -1), 4);
    EXPECT_EQ(p.lastCoosedSceneIndex(), 4);
}

// --- the world the driving scene loads ---

TEST(PlayerModel, TheFirstRaceLoadsDemoThenTheChosenWorld) {
    struct Case {
        const char* what;
        std::string chosen;     // the game manager's choosedSceneName
        bool drivingScene;      // a GameScript with chooseScene = desert is loaded
        std::string saved;      // "saved_scene_name_1", "" = absent
        std::string firstRead;
        std::string secondRead;
    };
    // With no stored name, the first read gives "demo" and the second gives the chosen world,
    // "canyon" or "desert". A stored name answers both reads, even during the first race.
    const Case cases[] = {
        {"world chosen in the garage", "canyon", false, "", "demo", "canyon"},
        {"the driving scene's fallback", "", true, "", "demo", "desert"},
        {"a stored name wins", "canyon", false, "bridges", "bridges", "bridges"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TestGame g;
        if (!c.saved.empty()) g.prefs.setString("saved_scene_name_1", c.saved);
        game::GameManager::instance().choosedSceneName = c.chosen;
        if (c.drivingScene) {
            // With choosedSceneName empty, the world comes from the loaded GameScript, whose enum
            // value is read back as the text "desert".
            g.scene().createObject("GameScript").addComponent<game::GameScript>().chooseScene = Enums::Scenes::desert;
        }
        PlayerModel& p = PlayerModel::instance();
        ASSERT_TRUE(p.isFirstRace());
        EXPECT_EQ(p.savedPositionSceneName(), c.firstRead);
        // Reading the name has a side effect: it ends the first race, even when a stored name gave
        // the answer. An extra read before the real one would therefore skip the demo world.
        EXPECT_FALSE(p.isFirstRace());
        EXPECT_EQ(p.savedPositionSceneName(), c.secondRead);
    }
}

// --- the saved pose per world ---

TEST(PlayerModel, PoseKeysAreTheWorldNameFollowedByTheSuffix) {
    testing_support::TestGame g;
    PlayerModel& p = PlayerModel::instance();
    p.setPosition("desert", {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(g.prefs.getFloat("desertpos_x", 0.0f), 1.0f);
    EXPECT_EQ(g.prefs.getFloat("desertpos_y", 0.0f), 2.0f);
    EXPECT_EQ(g.prefs.getFloat("desertpos_z", 0.0f), 3.0f);

    // The squares of these parts add up to 0.95, not 1, so the read after the restart also shows
    // that a rotation comes back as it was given, without being normalised.
    p.setRotation("demo", engine::quatXYZW(0.1f, 0.2f, 0.3f, 0.9f));
    EXPECT_FLOAT_EQ(g.prefs.getFloat("demorot_x", 0.0f), 0.1f);
    EXPECT_FLOAT_EQ(g.prefs.getFloat("demorot_y", 0.0f), 0.2f);
    EXPECT_FLOAT_EQ(g.prefs.getFloat("demorot_z", 0.0f), 0.3f);
    EXPECT_FLOAT_EQ(g.prefs.getFloat("demorot_w", 0.0f), 0.9f);

    g.restartProcess();
    PlayerModel& q = PlayerModel::instance();
    EXPECT_EQ(q.getPosition("desert"), engine::Vec3(1.0f, 2.0f, 3.0f));
    const engine::Quat r = q.getRotation("demo");
    EXPECT_FLOAT_EQ(r.x, 0.1f);
    EXPECT_FLOAT_EQ(r.y, 0.2f);
    EXPECT_FLOAT_EQ(r.z, 0.3f);
    EXPECT_FLOAT_EQ(r.w, 0.9f);

    // Worlds do not share keys, and an unsaved world reads all zero (w included).
    EXPECT_EQ(q.getPosition("demo"), engine::Vec3(0.0f));
    const engine::Quat none = q.getRotation("desert");
    EXPECT_EQ(none.x, 0.0f);
    // A w of 0 means the result is not the identity rotation, whose w is 1, so a caller must not
    // use an unsaved rotation as if it meant "not turned".
    EXPECT_EQ(none.w, 0.0f);
}
