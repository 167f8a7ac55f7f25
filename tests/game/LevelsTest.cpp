/*
 * Checks the level catalogue and the stored current level number through the shared Levels object.
 * Every fixture test begins with that object dropped and a new game with its own preferences, so
 * the first Levels::instance() call in a test decides what is read from or written to the store.
 * Lookups by index, by name and by map answer for the selected group, so the group tests call
 * setGroup first. One test walks the whole table for the rules its rows share, and another pins
 * rows whose texts or numbers are their own. The rest cover a group kept outside the table and
 * bare Level records.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/core/Levels.h"
#include "platform/log/Trace.h"
#include "support/GameFixture.h"

using game::Level;
using game::Levels;

namespace {

const std::string offroadTask = "Pass all checkpoints and go to the finish line";
const std::string raceTask = "Follow the road and pass the finish line";
// The space before the line break belongs to the text. The comparison is exact, so trimming it
// would fail the free mode row of all fourteen groups.
const std::string freeModeText = "You can train your driving skills \nin free mode";
const std::string beFastHint = "Be fast to get more stars";
const std::string moreTimeHint = "Each checkpoint will give more time";

// An unset text reads as "<none>", so it never equals a real text.
std::string text(const std::optional<std::string>& t) { return t ? *t : "<none>"; }

// Resets Levels on both sides of a test because the object outlives the fixture. The game is a
// member, so it exists before SetUp runs and is still alive during TearDown; both resets happen
// while its preferences are there.
class LevelsTest : public ::testing::Test {
protected:
    void SetUp() override { Levels::resetForTests(); }
    void TearDown() override { Levels::resetForTests(); }

    // Counts the recorded preference events for the key "Level". A recorder sees only what happens
    // after it is made, so where it is declared in a test decides which writes are counted.
    int levelWrites(const engine::TraceRecorder& rec) const { return rec.count("prefs", "key", "Level"); }

    testing_support::TestGame g;
};

// --- current level number ---

TEST_F(LevelsTest, FirstCreationStoresLevelOne) {
    // The recorder has to come before the first instance() call, because creating the object is
    // what writes the 1.
    engine::TraceRecorder rec;
    Levels& levels = Levels::instance();
    EXPECT_EQ(levels.getCurrentLevelID(), 1);
    EXPECT_EQ(g.prefs.getInt("Level", -1), 1);
    EXPECT_EQ(levelWrites(rec), 1);
}

TEST_F(LevelsTest, StoredLevelIsReadAndNotRewritten) {
    // Stored before Levels is created, as creation is the moment the number is read. The recorder
    // follows this line so that the test's own write is not counted.
    g.prefs.setInt("Level", 5);
    engine::TraceRecorder rec;
    EXPECT_EQ(Levels::instance().getCurrentLevelID(), 5);
    EXPECT_EQ(levelWrites(rec), 0);
    EXPECT_EQ(g.prefs.getInt("Level", -1), 5);
}

TEST_F(LevelsTest, IncreaseAndSetLevelWriteThroughAndSurviveARestart) {
    Levels& levels = Levels::instance();
    levels.increaseLevel();
    EXPECT_EQ(levels.getCurrentLevelID(), 2);
    EXPECT_EQ(g.prefs.getInt("Level", -1), 2);

    levels.setLevel(9);
    EXPECT_EQ(levels.getCurrentLevelID(), 9);
    EXPECT_EQ(g.prefs.getInt("Level", -1), 9);

    // With the old object dropped as well, the 9 can only come back from the store and not from
    // memory.
    g.restartProcess();
    Levels::resetForTests();
    engine::TraceRecorder rec;
    EXPECT_EQ(Levels::instance().getCurrentLevelID(), 9);
    EXPECT_EQ(levelWrites(rec), 0);
}

// --- group selection ---

TEST_F(LevelsTest, BeforeAnyGroupIsSelectedNothingIsFound) {
    Levels& levels = Levels::instance();
    // No selection yet gives an empty group and an empty name map, both present. That differs from
    // an unknown group name, which gives null and no map at all.
    ASSERT_NE(levels.getLevels(), nullptr);
    EXPECT_TRUE(levels.getLevels()->empty());
    ASSERT_TRUE(levels.getLevelNameMap().has_value());
    EXPECT_TRUE(levels.getLevelNameMap()->empty());
    EXPECT_EQ(levels.getByIndex(0), nullptr);
}

TEST_F(LevelsTest, LevelsAreNumberedInTableOrderNotByName) {
    Levels& levels = Levels::instance();
    levels.setGroup("Hyundai Santa Fe");
    // The table lists "3 - Race" before "2 - Jump"; a sorted map would swap them.
    ASSERT_NE(levels.getByIndex(1), nullptr);
    ASSERT_NE(levels.getByIndex(2), nullptr);
    EXPECT_EQ(levels.getByIndex(1)->name, "3 - Race");
    EXPECT_EQ(levels.getByIndex(2)->name, "2 - Jump");
    // The name map covers the whole group, so its size matches the seven rows.
    EXPECT_EQ(levels.getLevelNameMap()->size(), 7u);
}

TEST_F(LevelsTest, HondaCrvCheckpointLevelAndIndicesOutsideTheGroup) {
    Levels& levels = Levels::instance();
    levels.setGroup("Honda CRV");
    const Level* level = levels.getByIndex(3);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->name, "4 - Checkpoints");
    EXPECT_EQ(level->gameType, "checkpoints");
    EXPECT_EQ(level->scene, "islands");
    // Exact comparison works for these floats because whole numbers of this size have no rounding
    // error.
    EXPECT_EQ(level->goodFinishTime, 50.0f);
    EXPECT_EQ(level->gameTimeLimit, 120.0f);
    EXPECT_EQ(level->checkPointTimeToAdd, 40.0f);
    EXPECT_EQ(level->neededCheckpointsCount, 6);

    // A group has indices 0 to 6, so 7 is the first one past the end. Both sides of the range give
    // null, with no clamping or wrapping to a real level.
    EXPECT_EQ(levels.getByIndex(7), nullptr);
    EXPECT_EQ(levels.getByIndex(-1), nullptr);
}

TEST_F(LevelsTest, LandRoverLevelNameKeepsItsLeadingSpace) {
    Levels& levels = Levels::instance();
    levels.setGroup("Land Rover");
    const Level* level = levels.getByIndex(3);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->name, " 4 - Checkpoints");
    // Lookup by name takes the key letter for letter, so the space that the table holds must also
    // be in the name asked for.
    EXPECT_TRUE(levels.getLevels()->contains(" 4 - Checkpoints"));
    EXPECT_FALSE(levels.getLevels()->contains("4 - Checkpoints"));
}

TEST_F(LevelsTest, UnknownGroupLeavesNothingSelectedUntilAKnownOne) {
    Levels& levels = Levels::instance();
    // In order: an empty name, a group that exists only outside the table, a wrong letter case, a
    // trailing space, and the name of a level instead of a group. Matching is exact, so none of
    // them selects anything.
    for (const char* name : {"", "X5", "honda crv", "Honda CRV ", "Free Mode : Honda CRV"}) {
        SCOPED_TRACE(name);
        // A known group is selected first in each round. The null results below then prove that a
        // failed selection clears the previous one, and does not merely leave an older failure in
        // place.
        levels.setGroup("Honda CRV");
        levels.setGroup(name);
        EXPECT_EQ(levels.getLevels(), nullptr);
        EXPECT_FALSE(levels.getLevelNameMap().has_value());
        EXPECT_EQ(levels.getByIndex(0), nullptr);
    }
    // A failed selection does not stick: the next known name works as usual.
    levels.setGroup("Dodge");
    ASSERT_NE(levels.getByIndex(6), nullptr);
    EXPECT_EQ(levels.getByIndex(6)->name, "Free Mode : Dodge");
}

// --- catalogue contents ---

// The rules every level of the table keeps; a slip in copying the table breaks one of them.
TEST_F(LevelsTest, EveryGroupFollowsTheCataloguePatterns) {
    // Listed in table order. The names seen are collected into a vector and compared with this
    // one, so a moved group fails just as a missing one does.
    const std::vector<std::string> groupNames = {
        "Hyundai Santa Fe", "Hummer H2", "Honda CRV", "Ford Escape", "Nissan Pathfinder",
        "Infiniti JX35", "Jeep Grand Cherokee", "Toyota Land Cruiser", "Dodge", "Ford Excursion",
        "Nissan Xterra", "Range Rover", "Land Rover", "Porche Cayene"};
    // A set, since only membership matters here; adding a level in a new area means adding its
    // scene name here too.
    const std::set<std::string> areas = {"forest", "special", "islands", "desert", "winter", "mountains"};

    Levels& levels = Levels::instance();
    std::vector<std::string> seenGroups;
    int total = 0;
    // The loop holds references into the table while it changes the selection, so setGroup must
    // leave the table itself untouched.
    for (const auto& [groupName, group] : levels.getLevelGroups()) {
        seenGroups.push_back(groupName);
        levels.setGroup(groupName);
        // Compares addresses, not contents: the selected group has to be the table's own object,
        // not a copy. The size is asserted next because the index rules below rest on seven
        // levels.
        ASSERT_EQ(levels.getLevels(), &group);
        ASSERT_EQ(group.size(), 7u) << groupName;

        int index = 0;
        for (const auto& [key, level] : group) {
            SCOPED_TRACE(groupName + " / " + key);
            ++total;
            EXPECT_EQ(levels.getByIndex(index), &level);
            // A level's id is its position in the group, counted from 0, and the map key repeats
            // its name.
            EXPECT_EQ(level.id, index);
            EXPECT_EQ(key, level.name);
            EXPECT_TRUE(areas.contains(level.scene)) << level.scene;
            EXPECT_TRUE(level.description.has_value());
            EXPECT_TRUE(level.hintMessage1.has_value());
            EXPECT_FALSE(level.hintMessage2.has_value());
            EXPECT_FALSE(level.place.has_value());
            EXPECT_FALSE(level.country.has_value());
            EXPECT_EQ(level.neededStarsCount, 0);

            const bool last = index == 6;
            // Comparing two truth values checks both directions at once: the level at index 6 must
            // be free mode, and no earlier one may be.
            EXPECT_EQ(level.gameType == "free", last);
            if (level.gameType == "free") {
                EXPECT_EQ(level.name, "Free Mode : " + groupName);
                EXPECT_EQ(text(level.description), freeModeText);
                EXPECT_EQ(text(level.hintMessage1), freeModeText);
                EXPECT_EQ(level.goodFinishTime, 0.0f);
                EXPECT_EQ(level.gameTimeLimit, 0.0f);
            } else if (level.gameType == "racing") {
                EXPECT_EQ(text(level.description), raceTask);
                EXPECT_EQ(text(level.hintMessage1), beFastHint);
                EXPECT_GT(level.goodFinishTime, 0.0f);
                // A race has a finish time to beat but no time limit, unlike the offroad and
                // checkpoint levels below.
                EXPECT_EQ(level.gameTimeLimit, 0.0f);
            } else if (level.gameType == "jump") {
                // Jump texts differ from row to row, so only the zero times are a shared rule; the
                // spot checks below hold some of the texts.
                EXPECT_EQ(level.goodFinishTime, 0.0f);
                EXPECT_EQ(level.gameTimeLimit, 0.0f);
            } else if (level.gameType == "checkpoints") {
                // The expected text is built from the number field, so the two cannot drift apart:
                // a count of 6 requires "Pass 6 checkpoints".
                EXPECT_EQ(text(level.description),
                          "Pass " + std::to_string(level.neededCheckpointsCount) + " checkpoints");
                EXPECT_GT(level.neededCheckpointsCount, 0);
                EXPECT_GT(level.checkPointTimeToAdd, 0.0f);
                EXPECT_GT(level.goodFinishTime, 0.0f);
                EXPECT_GT(level.gameTimeLimit, 0.0f);
            } else if (level.gameType == "offroad") {
                // No text is compared here, because offroad rows do not all share one: Infiniti
                // JX35 has "Drive, jump, pass the finish line".
                EXPECT_GT(level.goodFinishTime, 0.0f);
                EXPECT_GT(level.gameTimeLimit, 0.0f);
            } else {
                // Without this branch a misspelt or new game type would pass with none of the
                // type's rules checked.
                ADD_FAILURE() << "unknown game type " << level.gameType;
            }
            // Only checkpoint levels may carry checkpoint numbers; a value left on another type,
            // for example by a shifted column, fails here.
            if (level.gameType != "checkpoints") {
                EXPECT_EQ(level.checkPointTimeToAdd, 0.0f);
                EXPECT_EQ(level.neededCheckpointsCount, 0);
            }
            ++index;
        }
    }
    EXPECT_EQ(seenGroups, groupNames);
    // 14 groups of 7 levels make 98.
    EXPECT_EQ(total, 98);
}

// Rows with texts or numbers of their own, which the patterns above do not pin down.
TEST_F(LevelsTest, SpotCheckedRowsHoldTheirValues) {
    // One expected level. The floats good, limit and perCheckpoint stand for goodFinishTime,
    // gameTimeLimit and checkPointTimeToAdd, in that order, and checkpoints for
    // neededCheckpointsCount.
    struct Row {
        const char* group;
        int index;
        const char* name;
        const char* gameType;
        const char* scene;
        std::string description;
        std::string hint;
        float good, limit, perCheckpoint;
        int checkpoints;
    };
    // The two times have no fixed order, so none may be assumed: Nissan Pathfinder index 4 has 60
    // and 40, while Dodge index 0 has 20 and 140.
    const Row rows[] = {
        {"Hyundai Santa Fe", 0, "1 - Offroad", "offroad", "forest", offroadTask, "Finish sooner to get stars", 100,
         200, 0, 0},
        {"Hyundai Santa Fe", 2, "2 - Jump", "jump", "islands", "Jump to the bridge",
         "Be careful to not get in the water", 0, 0, 0, 0},
        {"Hyundai Santa Fe", 3, "4 - Checkpoints", "checkpoints", "desert", "Pass 4 checkpoints", moreTimeHint, 150,
         190, 45, 4},
        {"Nissan Pathfinder", 4, "5 - Checkpoints", "checkpoints", "special", "Pass 15 checkpoints", moreTimeHint,
         60, 40, 22, 15},
        {"Infiniti JX35", 4, "5 - Offroad Jumps", "offroad", "winter", "Drive, jump, pass the finish line",
         "Finish on time to get stars", 15, 60, 0, 0},
        {"Jeep Grand Cherokee", 2, "3 - Offroad", "offroad", "islands", offroadTask,
         "Be carefull to not get into water", 20, 60, 0, 0},
        {"Toyota Land Cruiser", 3, "4 - Offroad", "offroad", "desert", offroadTask, "Sand...", 25, 180, 0, 0},
        {"Toyota Land Cruiser", 4, "5 - Jump", "jump", "special", "Jump and get into finish line",
         "Right speed is the most important factor", 0, 0, 0, 0},
        {"Toyota Land Cruiser", 5, "6 - Checkpoints", "checkpoints", "islands", "Pass 8 checkpoints",
         "Find right routes between islands", 10, 60, 40, 8},
        {"Dodge", 0, "1 - Offroad", "offroad", "mountains", offroadTask, beFastHint, 20, 140, 0, 0},
        {"Dodge", 1, "2 - Checkpoints", "checkpoints", "desert", "Pass 10 checkpoints",
         "Find right routes to not get into obstacles", 60, 60, 60, 10},
        {"Dodge", 2, "3 - Checkpoints", "checkpoints", "mountains", "Pass 7 checkpoints", moreTimeHint, 180, 180,
         180, 7},
        {"Dodge", 4, "5 - Jump", "jump", "desert", "Drive, jump, pass the finish line", "Be fast", 0, 0, 0, 0},
        {"Dodge", 5, "6 - Checkpoints", "checkpoints", "desert", "Pass 20 checkpoints", moreTimeHint, 60, 30, 13, 20},
        {"Ford Excursion", 1, "2 - Snow Jump", "jump", "winter", "Drive, jump, pass the finish line",
         "Be carefull, control your speed", 0, 0, 0, 0},
        {"Infiniti JX35", 0, "1 - Race", "racing", "winter", raceTask, beFastHint, 170, 0, 0, 0},
        {"Land Rover", 4, "5 - Checkpoints", "checkpoints", "mountains", "Pass 5 checkpoints", moreTimeHint, 60, 100,
         100, 5},
        {"Porche Cayene", 5, "6 - Checkpoints", "checkpoints", "winter", "Pass 7 checkpoints", moreTimeHint, 30, 40,
         20, 7},
    };

    Levels& levels = Levels::instance();
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.group) + " / " + r.name);
        levels.setGroup(r.group);
        const Level* level = levels.getByIndex(r.index);
        // Stops the test when a row is missing, since the lines below read through the pointer.
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->name, r.name);
        EXPECT_EQ(level->gameType, r.gameType);
        EXPECT_EQ(level->scene, r.scene);
        EXPECT_EQ(text(level->description), r.description);
        EXPECT_EQ(text(level->hintMessage1), r.hint);
        EXPECT_EQ(level->goodFinishTime, r.good);
        EXPECT_EQ(level->gameTimeLimit, r.limit);
        EXPECT_EQ(level->checkPointTimeToAdd, r.perCheckpoint);
        EXPECT_EQ(level->neededCheckpointsCount, r.checkpoints);
    }
}

TEST_F(LevelsTest, UnlistedX5GroupIsDataOnly) {
    const game::LevelGroupRows& rows = game::unlistedLevelGroupRows();
    EXPECT_STREQ(rows.name, "X5");
    // Built straight from the rows, without selecting a group, because setGroup does not know this
    // name.
    const game::LevelGroup group = Levels::buildGroup(rows.rows);
    ASSERT_EQ(group.size(), 7u);

    const Level* jump = group.find("2 - Jump");
    ASSERT_NE(jump, nullptr);
    // The rule that a first hint is present holds for the table's groups only; this group has a
    // level without one.
    EXPECT_FALSE(jump->hintMessage1.has_value());
    const Level* offroad = group.find("3 - Offroad");
    ASSERT_NE(offroad, nullptr);
    // "?" is not among the scenes allowed in the table, so listing this group as it stands would
    // fail the pattern test.
    EXPECT_EQ(offroad->scene, "?");
    EXPECT_EQ(offroad->gameTimeLimit, 100.0f);
    const Level* free = group.find("Free Mode : X5");
    ASSERT_NE(free, nullptr);
    // The last of seven rows numbered from 0.
    EXPECT_EQ(free->id, 6);

    EXPECT_FALSE(Levels::instance().getLevelGroups().contains("X5"));
}

// --- the record ---

TEST(Level, ConstructorsSetOnlyTheNamedFields) {
    // The two extra arguments are place and country; everything else must keep its default, which
    // is unset for the optional texts and zero for the numbers.
    const Level six(2, "name", "racing", "desert", "a place", "a country");
    EXPECT_EQ(six.id, 2);
    EXPECT_EQ(six.name, "name");
    EXPECT_EQ(six.gameType, "racing");
    EXPECT_EQ(six.scene, "desert");
    EXPECT_EQ(text(six.place), "a place");
    EXPECT_EQ(text(six.country), "a country");
    EXPECT_FALSE(six.description.has_value());
    EXPECT_FALSE(six.hintMessage1.has_value());
    EXPECT_EQ(six.goodFinishTime, 0.0f);
    EXPECT_EQ(six.neededCheckpointsCount, 0);

    const Level four(0, "name", "jump", "winter");
    // The short constructor leaves place and country unset, which is not the same as holding empty
    // texts.
    EXPECT_FALSE(four.place.has_value());
    EXPECT_FALSE(four.country.has_value());
    EXPECT_FALSE(four.hintMessage2.has_value());
    EXPECT_EQ(four.neededStarsCount, 0);
    EXPECT_EQ(four.gameTimeLimit, 0.0f);
    EXPECT_EQ(four.checkPointTimeToAdd, 0.0f);
}

}  // namespace
