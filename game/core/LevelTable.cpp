// The level data: every group of the catalogue, one row per level, in the
// order the catalogue numbers them. The "X5" group is listed too but left out
// of the selectable groups.
//
// Columns: id, name, game type, area, task text, hint (nullptr: none), good
// finish time, time limit, time per checkpoint, checkpoint count. Times are in
// seconds; 0 means not set.
#include "game/core/Levels.h"

namespace game {

namespace {

// Texts many levels share.
constexpr const char* offroadTask = "Pass all checkpoints and go to the finish line";
// Task of every racing row below. Those rows give a good finish time but leave the time limit at
// 0.
constexpr const char* raceTask = "Follow the road and pass the finish line";
// Mostly used by jump rows, but one offroad row has it too, so read the mode from the game type
// column and not from the task text.
constexpr const char* jumpTask = "Drive, jump, pass the finish line";
// The free-mode text is shown on two lines.
constexpr const char* freeModeText = "You can train your driving skills \nin free mode";
// Shared by offroad and jump rows, so rewording it changes both modes at once.
constexpr const char* onTimeHint = "Finish on time to get stars";
// Hint of every racing row, and of one offroad row as well.
constexpr const char* beFastHint = "Be fast to get more stars";
// Fits only checkpoints rows, the ones whose time per checkpoint is above 0.
constexpr const char* moreTimeHint = "Each checkpoint will give more time";

// Position comes from row order, not from the number in the name: here getByIndex(1) finds "3 -
// Race" and getByIndex(2) finds "2 - Jump". Keep each id equal to the row's position, because
// buildGroup copies the id as it stands and does not compare the two.
constexpr LevelRow hyundaiSantaFe[] = {
    {0, "1 - Offroad", "offroad", "forest", offroadTask, "Finish sooner to get stars", 100, 200, 0, 0},
    {1, "3 - Race", "racing", "special", raceTask, beFastHint, 80, 0, 0, 0},
    {2, "2 - Jump", "jump", "islands", "Jump to the bridge", "Be careful to not get in the water", 0, 0, 0, 0},
    {3, "4 - Checkpoints", "checkpoints", "desert", "Pass 4 checkpoints", moreTimeHint, 150, 190, 45, 4},
    {4, "5 - Offroad", "offroad", "winter", offroadTask, onTimeHint, 60, 140, 0, 0},
    {5, "6 - Checkpoints", "checkpoints", "mountains", "Pass 4 checkpoints", moreTimeHint, 30, 50, 15, 4},
    {6, "Free Mode : Hyundai Santa Fe", "free", "islands", freeModeText, freeModeText, 0, 0, 0, 0},
};

// The whole numbers in the time columns initialise float fields. Braces accept this because they
// are constants that a float holds exactly; a non-constant int in their place would not compile.
constexpr LevelRow hummerH2[] = {
    {0, "1 - Offroad", "offroad", "special", offroadTask, onTimeHint, 25, 140, 0, 0},
    {1, "2 - Race", "racing", "mountains", raceTask, beFastHint, 85, 0, 0, 0},
    {2, "3 - Checkpoints", "checkpoints", "winter", "Pass 4 checkpoints", moreTimeHint, 60, 90, 50, 4},
    {3, "4 - Jump", "jump", "forest", jumpTask, onTimeHint, 0, 0, 0, 0},
    {4, "5 - Offroad", "offroad", "islands", offroadTask, onTimeHint, 20, 135, 0, 0},
    {5, "6 - Offroad", "offroad", "winter", offroadTask, onTimeHint, 20, 125, 0, 0},
    {6, "Free Mode : Hummer H2", "free", "desert", freeModeText, freeModeText, 0, 0, 0, 0},
};

// A checkpoints row states its count twice, in the task text and in the last column: row 2 says
// "Pass 7 checkpoints" and ends in 7. Nothing derives one from the other, so change both together.
constexpr LevelRow hondaCrv[] = {
    {0, "1 - Hill Climb", "offroad", "mountains", offroadTask, onTimeHint, 20, 120, 0, 0},
    {1, "2 - Winter Race", "racing", "winter", raceTask, beFastHint, 80, 0, 0, 0},
    {2, "3 - Checkpoints", "checkpoints", "special", "Pass 7 checkpoints", moreTimeHint, 60, 60, 40, 7},
    {3, "4 - Checkpoints", "checkpoints", "islands", "Pass 6 checkpoints", moreTimeHint, 50, 120, 40, 6},
    {4, "5 - Jump", "jump", "desert", jumpTask, onTimeHint, 0, 0, 0, 0},
    {5, "6 - Secret Road", "offroad", "special", offroadTask, onTimeHint, 20, 100, 0, 0},
    {6, "Free Mode : Honda CRV", "free", "mountains", freeModeText, freeModeText, 0, 0, 0, 0},
};

// Names are the keys of the group, so they must differ within it. Rows 0 and 1 differ only in the
// leading number; with equal names, the second would replace the first in
// InsertionOrderedMap::add, leaving six levels and moving the later ones down a position.
constexpr LevelRow fordEscape[] = {
    {0, "1 - Winter Race", "racing", "winter", raceTask, beFastHint, 110, 0, 0, 0},
    {1, "2 - Winter Race", "racing", "winter", raceTask, beFastHint, 120, 0, 0, 0},
    {2, "3 - Desert Jump", "jump", "desert", jumpTask, onTimeHint, 0, 0, 0, 0},
    {3, "4 - Checkpoints", "checkpoints", "special", "Pass 10 checkpoints", moreTimeHint, 60, 60, 40, 10},
    {4, "5 - Extreme Jump", "jump", "special", jumpTask, onTimeHint, 0, 0, 0, 0},
    {5, "6 - Final Race", "racing", "special", raceTask, beFastHint, 100, 0, 0, 0},
    {6, "Free Mode : Ford Escape", "free", "forest", freeModeText, freeModeText, 0, 0, 0, 0},
};

// In rows 3 and 4 the good finish time, 60, is above the starting limit, 40, because passing
// checkpoints adds time. With all 15 counted, row 3 comes to 40 + 15 * 20 = 340 seconds and row 4
// to 40 + 15 * 22 = 370.
constexpr LevelRow nissanPathfinder[] = {
    {0, "1 - Hill Climb", "offroad", "mountains", offroadTask, onTimeHint, 25, 75, 0, 0},
    {1, "2 - Hill Climb", "offroad", "mountains", offroadTask, onTimeHint, 20, 115, 0, 0},
    {2, "3 - Hill Climb", "offroad", "mountains", offroadTask, onTimeHint, 10, 65, 0, 0},
    {3, "4 - Checkpoints", "checkpoints", "special", "Pass 15 checkpoints", moreTimeHint, 60, 40, 20, 15},
    {4, "5 - Checkpoints", "checkpoints", "special", "Pass 15 checkpoints", moreTimeHint, 60, 40, 22, 15},
    {5, "6 - Offroad Downhill", "offroad", "special", offroadTask, onTimeHint, 20, 65, 0, 0},
    {6, "Free Mode : Nissan Pathfinder", "free", "desert", freeModeText, freeModeText, 0, 0, 0, 0},
};

// Row 4 borrows the jump task but is an offroad level: its game type selects OffroadType, so the
// finish wins only once the registered checkpoints are passed.
constexpr LevelRow infinitiJx35[] = {
    {0, "1 - Race", "racing", "winter", raceTask, beFastHint, 170, 0, 0, 0},
    {1, "2 - Race", "racing", "winter", raceTask, beFastHint, 85, 0, 0, 0},
    {2, "3 - Race", "racing", "special", raceTask, beFastHint, 100, 0, 0, 0},
    {3, "4 - Forest Checkpoints", "checkpoints", "forest", "Pass 15 checkpoints", moreTimeHint, 50, 30, 25, 15},
    {4, "5 - Offroad Jumps", "offroad", "winter", jumpTask, onTimeHint, 15, 60, 0, 0},
    {5, "6 - Jump", "jump", "islands", jumpTask, onTimeHint, 0, 0, 0, 0},
    {6, "Free Mode : Infiniti JX35", "free", "desert", freeModeText, freeModeText, 0, 0, 0, 0},
};

// The free row comes last, at position 6, and leaves all its numbers 0: FreeType overrides neither
// timerFinished nor enterPositionEvent, so neither a time nor a count would decide anything there.
constexpr LevelRow jeepGrandCherokee[] = {
    {0, "1 - Desert Checkpoints", "checkpoints", "desert", "Pass 7 checkpoints", moreTimeHint, 30, 70, 70, 7},
    {1, "2 - Offroad", "offroad", "forest", offroadTask, onTimeHint, 15, 70, 0, 0},
    {2, "3 - Offroad", "offroad", "islands", offroadTask, "Be carefull to not get into water", 20, 60, 0, 0},
    {3, "4 - Race", "racing", "special", raceTask, beFastHint, 150, 0, 0, 0},
    {4, "5 - Snow Offroad", "offroad", "winter", offroadTask, onTimeHint, 20, 80, 0, 0},
    {5, "6 - Jump", "jump", "desert", jumpTask, onTimeHint, 0, 0, 0, 0},
    {6, "Free Mode : Jeep Grand Cherokee", "free", "special", freeModeText, freeModeText, 0, 0, 0, 0},
};

// Values are matched to columns by position, and missing ones at the end become 0 without an
// error. Dropping the 10 from row 5 would still compile, but give a good time of 60, a limit of
// 40, 8 seconds per checkpoint and a count of 0.
constexpr LevelRow toyotaLandCruiser[] = {
    {0, "1 - Offroad", "offroad", "winter", offroadTask, onTimeHint, 15, 120, 0, 0},
    {1, "2 - Checkpoints", "checkpoints", "special", "Pass 7 checkpoints", moreTimeHint, 20, 70, 60, 7},
    {2, "3 - Race", "racing", "special", raceTask, beFastHint, 150, 0, 0, 0},
    {3, "4 - Offroad", "offroad", "desert", offroadTask, "Sand...", 25, 180, 0, 0},
    {4, "5 - Jump", "jump", "special", "Jump and get into finish line",
     "Right speed is the most important factor", 0, 0, 0, 0},
    {5, "6 - Checkpoints", "checkpoints", "islands", "Pass 8 checkpoints",
     "Find right routes between islands", 10, 60, 40, 8},
    {6, "Free Mode : Toyota Land Cruiser", "free", "winter", freeModeText, freeModeText, 0, 0, 0, 0},
};

// A high count does not mean a long level: row 5 allows 30 + 20 * 13 = 290 seconds over 20
// checkpoints, while row 1 allows 60 + 10 * 60 = 660 over 10.
constexpr LevelRow dodge[] = {
    {0, "1 - Offroad", "offroad", "mountains", offroadTask, beFastHint, 20, 140, 0, 0},
    {1, "2 - Checkpoints", "checkpoints", "desert", "Pass 10 checkpoints",
     "Find right routes to not get into obstacles", 60, 60, 60, 10},
    {2, "3 - Checkpoints", "checkpoints", "mountains", "Pass 7 checkpoints", moreTimeHint, 180, 180, 180, 7},
    {3, "4 - Jump", "jump", "mountains", jumpTask, onTimeHint, 0, 0, 0, 0},
    {4, "5 - Jump", "jump", "desert", jumpTask, "Be fast", 0, 0, 0, 0},
    {5, "6 - Checkpoints", "checkpoints", "desert", "Pass 20 checkpoints", moreTimeHint, 60, 30, 13, 20},
    {6, "Free Mode : Dodge", "free", "mountains", freeModeText, freeModeText, 0, 0, 0, 0},
};

// Jump rows such as row 1 leave all four numbers 0. JumpType wins at the finish and answers three
// stars without looking at a time.
constexpr LevelRow fordExcursion[] = {
    {0, "1 - Race", "racing", "mountains", raceTask, beFastHint, 90, 0, 0, 0},
    {1, "2 - Snow Jump", "jump", "winter", jumpTask, "Be carefull, control your speed", 0, 0, 0, 0},
    {2, "3 - Offroad", "offroad", "special", offroadTask, onTimeHint, 10, 60, 0, 0},
    {3, "4 - Offroad", "offroad", "forest", offroadTask, onTimeHint, 10, 40, 0, 0},
    {4, "5 - Checkpoints", "checkpoints", "mountains", "Pass 5 checkpoints", moreTimeHint, 60, 80, 70, 5},
    {5, "6 - Checkpoints", "checkpoints", "winter", "Pass 7 checkpoints", moreTimeHint, 60, 80, 50, 7},
    {6, "Free Mode : Ford Excursion", "free", "winter", freeModeText, freeModeText, 0, 0, 0, 0},
};

// Offroad rows such as 0 and 4 keep the count column at 0, since OffroadType compares against the
// checkpoints registered with it and not against a number from the table.
constexpr LevelRow nissanXterra[] = {
    {0, "1 - Offroad", "offroad", "islands", offroadTask, onTimeHint, 10, 60, 0, 0},
    {1, "2 - Race", "racing", "winter", raceTask, beFastHint, 130, 0, 0, 0},
    {2, "3 - Winter Jump", "jump", "winter", jumpTask, onTimeHint, 0, 0, 0, 0},
    {3, "4 - Desert Jump", "jump", "desert", jumpTask, "Be fast", 0, 0, 0, 0},
    {4, "5 - Desert Safari", "offroad", "desert", offroadTask, onTimeHint, 20, 140, 0, 0},
    {5, "6 - Mountain Checkpoints", "checkpoints", "mountains", "Pass 10 checkpoints", moreTimeHint, 30, 50, 20, 10},
    {6, "Free Mode : Nissan Xterra", "free", "forest", freeModeText, freeModeText, 0, 0, 0, 0},
};

// Area and mode are independent columns: in this group "special" serves an offroad, a racing, a
// jump and the free level.
constexpr LevelRow rangeRover[] = {
    {0, "1 - Forest Checkpoints", "checkpoints", "forest", "Pass 20 checkpoints", moreTimeHint, 30, 50, 30, 20},
    {1, "2 - Offroad", "offroad", "special", offroadTask, onTimeHint, 25, 120, 0, 0},
    {2, "3 - Race", "racing", "special", raceTask, beFastHint, 95, 0, 0, 0},
    {3, "4 - Jump", "jump", "special", jumpTask, onTimeHint, 0, 0, 0, 0},
    {4, "5 - Checkpoints", "checkpoints", "winter", "Pass 10 checkpoints", moreTimeHint, 30, 90, 25, 10},
    {5, "6 - Offroad", "offroad", "islands", offroadTask, onTimeHint, 25, 90, 0, 0},
    {6, "Free Mode : Range Rover", "free", "special", freeModeText, freeModeText, 0, 0, 0, 0},
};

// Never offered: it sits here in table order but is not one of the selectable groups below.
constexpr LevelRow x5[] = {
    {0, "1 - Race", "racing", "winter", raceTask, beFastHint, 150, 0, 0, 0},
    {1, "2 - Jump", "jump", "winter", jumpTask, nullptr, 0, 0, 0, 0},
    {2, "3 - Offroad", "offroad", "?", offroadTask, onTimeHint, 10, 100, 0, 0},
    {3, "4 - Checkpoints", "checkpoints", "special", "Pass 5 checkpoints", moreTimeHint, 30, 40, 10, 5},
    {4, "5 - Race", "racing", "mountains", raceTask, beFastHint, 70, 0, 0, 0},
    {5, "6 - Checkpoints", "checkpoints", "desert", "Pass 5 checkpoints", moreTimeHint, 30, 40, 10, 5},
    {6, "Free Mode : X5", "free", "winter", freeModeText, freeModeText, 0, 0, 0, 0},
};

// Keys are compared character by character, so the leading space in the name of row 3 is part of
// its key. Lookup by position is not affected, since the name map holds the same text.
constexpr LevelRow landRover[] = {
    {0, "1 - Checkpoints", "checkpoints", "desert", "Pass 10 checkpoints", moreTimeHint, 60, 60, 60, 10},
    {1, "2 - Checkpoints", "checkpoints", "forest", "Pass 10 checkpoints", moreTimeHint, 40, 40, 40, 10},
    {2, "3 - Checkpoints", "checkpoints", "islands", "Pass 10 checkpoints", moreTimeHint, 60, 60, 60, 10},
    {3, " 4 - Checkpoints", "checkpoints", "special", "Pass 7 checkpoints", moreTimeHint, 75, 100, 100, 7},
    {4, "5 - Checkpoints", "checkpoints", "mountains", "Pass 5 checkpoints", moreTimeHint, 60, 100, 100, 5},
    {5, "6 - Offroad", "offroad", "winter", offroadTask, onTimeHint, 20, 70, 0, 0},
    {6, "Free Mode : Land Rover", "free", "mountains", freeModeText, freeModeText, 0, 0, 0, 0},
};

// The free row's name ends in the group's name, as in the other groups. The two texts are typed
// separately, so renaming a group takes an edit here and in the groups table.
constexpr LevelRow porcheCayene[] = {
    {0, "1 - Race", "racing", "special", raceTask, beFastHint, 120, 0, 0, 0},
    {1, "2 - Race", "racing", "winter", raceTask, beFastHint, 130, 0, 0, 0},
    {2, "3 - Checkpoints", "checkpoints", "desert", "Pass 7 checkpoints", moreTimeHint, 50, 60, 50, 7},
    {3, "4 - Jump", "jump", "mountains", jumpTask, onTimeHint, 0, 0, 0, 0},
    {4, "5 - Race", "racing", "special", raceTask, beFastHint, 130, 0, 0, 0},
    {5, "6 - Checkpoints", "checkpoints", "winter", "Pass 7 checkpoints", moreTimeHint, 30, 40, 20, 7},
    {6, "Free Mode : Porche Cayene", "free", "special", freeModeText, freeModeText, 0, 0, 0, 0},
};

// This order is the order of getLevelGroups(). A new array of rows can be selected only once it
// has an entry here, and its name must be new: a repeated name would replace the earlier group's
// levels while keeping that group's place.
constexpr LevelGroupRows groups[] = {
    {"Hyundai Santa Fe", hyundaiSantaFe},
    {"Hummer H2", hummerH2},
    {"Honda CRV", hondaCrv},
    {"Ford Escape", fordEscape},
    {"Nissan Pathfinder", nissanPathfinder},
    {"Infiniti JX35", infinitiJx35},
    {"Jeep Grand Cherokee", jeepGrandCherokee},
    {"Toyota Land Cruiser", toyotaLandCruiser},
    {"Dodge", dodge},
    {"Ford Excursion", fordExcursion},
    {"Nissan Xterra", nissanXterra},
    {"Range Rover", rangeRover},
    {"Land Rover", landRover},
    {"Porche Cayene", porcheCayene},
};

// Kept out of the array above so that the Levels constructor, which loops over that array, does
// not build it. Its jump row is the one row with a null hint.
constexpr LevelGroupRows unlistedGroup{"X5", x5};

}  // namespace

// The span views a constant array that lives as long as the program, so callers may keep it;
// nothing is copied.
std::span<const LevelGroupRows> levelGroupTable() { return groups; }

// The rows in the result can be passed to Levels::buildGroup like those of a listed group.
const LevelGroupRows& unlistedLevelGroupRows() { return unlistedGroup; }

}  // namespace game
