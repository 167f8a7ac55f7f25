/*
 * Holds the fixed table of worlds and the table of roads between them, and answers lookups on both
 * by scene name. That name is the key throughout: the links refer to catalogue entries by spelling
 * alone, findWorld and neighboursOf compare it exactly, case included, and gateName and gateSign
 * turn it into a gate's object name and the text on its sign. The tables are constant, so no call
 * changes what a later one returns and the functions can be called in any order.
 */
#include "content/worlds/WorldCatalogue.h"

#include <algorithm>
#include <cctype>

#include "content/worlds/BridgesWorld.h"
#include "content/worlds/CanyonWorld.h"
#include "content/worlds/CitySnowWorld.h"
#include "content/worlds/CitySpringWorld.h"
#include "content/worlds/CountrysideWorld.h"
#include "content/worlds/DriftWorld.h"
#include "content/worlds/ForestWorld.h"
#include "content/worlds/FreestyleWorld.h"
#include "content/worlds/RacetrackWorld.h"
#include "content/worlds/SaharaWorld.h"
#include "content/worlds/Worlds.h"

namespace content::worlds {

namespace {

// Origins written with it are whole multiples, so no two of those worlds may share a pair of
// multiples: sahara at (2, 0) starts at x = 4000, z = 0, and canyon at (2, -1) at x = 4000, z =
// -2000. A world wider than this spacing would reach into its neighbour when both are loaded.
constexpr float kGrid = 2000.0f;  // (m) between neighbouring origins

using engine::Surface;

// Each entry is one world's own block; a world built later fills in its
// builder, ground and picture here and nothing else.
// clang-format off
const WorldEntry kCatalogue[] = {
    {"demo", "THE ISLAND",
     "A green island in the sea. The Ring road runs round it and the Avenue crosses it; four depots offer "
     "delivery jobs, with a jump strip, a drifting yard and a lake on the way. Gates lead on to the desert, "
     "the countryside and the bridges.",
     kDemoOrigin, kDemoSeed, buildDemoScene, demoLandscape, islandPicturePalette, Surface::Grass, true},

    {"desert", "THE DESERT",
     "A basin of dunes between high sand walls. The Highway runs north from the camp to the gate back to the "
     "island; the oil field and the outpost take jobs, an oasis lies beside the road among the mesas, and a "
     "track leads east to the Sahara.",
     kDesertOrigin, kDesertSeed, buildDesertScene, desertLandscape, desertPicturePalette, Surface::Sand, true},

    {"sahara", "THE SAHARA",
     "A sea of white-gold dunes under a low sun. The Dune Loop winds between crests thirty metres high to a "
     "caravan depot, a fort with its well and an oasis market; two sand kickers throw a fast car far off the crests.",
     {2.0f * kGrid, 0.0f, 0.0f}, 0x5A4A7A11D0E5ull,
     buildSaharaScene, saharaLandscape, saharaPicturePalette, Surface::Sand, true},

    {"canyon", "THE CANYON",
     "Banded red rock and a river far below. A switchback drops from the mine on the plateau to the canyon floor, "
     "a bridge crosses to the rafting camp, and a kicker on the rim throws you across a side gorge.",
     {2.0f * kGrid, 0.0f, -kGrid}, 0xCA27012B1ull,
     buildCanyonScene, canyonLandscape, canyonPicturePalette, Surface::Rock, true},

    {"drift", "THE DRIFT PORT",
     "A drift arena on the quays of a container port: a wide figure-eight, a hairpin and long sweepers between "
     "the container stacks and the cranes, cones to slide round, and goods to run between the warehouse and the "
     "ship in the harbour.",
     {kGrid, 0.0f, -kGrid}, 0xD21F7B0A7ull, buildDriftScene, driftLandscape, driftPicturePalette, Surface::Asphalt,
     true},

    {"bridges", "THE BRIDGES",
     "Three islands in open sea, joined by a drawbridge that lifts, a high suspension bridge and a long bridge "
     "on piers. Carry fish, oil and ferry freight between the market, the lighthouse and the ferry terminal.",
     {0.0f, 0.0f, -kGrid}, 0xB21D6E5ull, buildBridgesScene, bridgesLandscape, bridgesPicturePalette, Surface::Grass, true},

    {"freestyle", "THE STUNT PARK",
     "A painted stunt floor with kickers of every size, quarter pipes, a container chain, a tower to drive down "
     "and a long jump over the pool. No jobs here: just fly.",
     {-kGrid, 0.0f, -kGrid}, 0xF2EE57F1Eull, buildFreestyleScene, freestyleLandscape, freestylePicturePalette,
     Surface::Asphalt, false},

    {"citysnow", "THE WINTER CITY",
     "City blocks under falling snow, round a roundabout with a great tree. Slide along the icy Boulevard, jump "
     "the kicker by the frozen pond, and climb the car park's ramp or ride its lift; four depots take jobs.",
     {-kGrid, 0.0f, 0.0f}, kCitySnowSeed, buildCitySnowScene, citySnowLandscape, citySnowPicturePalette,
     Surface::Snow, true, Surface::Snow},

    {"forest", "THE FOREST",
     "Deep misty woods with a river running through. Dirt trails ford the river and jump a hump; the sawmill, "
     "the lumber camp and a cabin by the lake take jobs. Gates lead to the winter city and the countryside.",
     {-kGrid, 0.0f, kGrid}, 0xF02E57ull, buildForestScene, forestLandscape, forestPicturePalette, Surface::Grass, true},

    {"countryside", "THE COUNTRYSIDE",
     "Rolling farmland in strips of wheat, green and ploughed earth. Hedged lanes join two villages over a crest "
     "to jump; gravel tracks lead to the farms and the windmill. Gates lead to the island, the forest and the "
     "spring city.",
     {0.0f, 0.0f, kGrid}, 0xC0F27251DEull, buildCountrysideScene, countrysideLandscape, countrysidePicturePalette,
     Surface::Grass, true},

    {"cityspring", "THE SPRING CITY",
     "A harbour city in blossom. Six avenues run out from the clock tower's piazza past brick and pastel houses; "
     "jump the kicker in the cherry park, and take fish, flowers and bread between the quay and the market.",
     {kGrid, 0.0f, kGrid}, kCitySpringSeed, buildCitySpringScene, citySpringLandscape, citySpringPicturePalette,
     Surface::Grass, true},

    {"racetrack", "THE RACETRACK",
     "A closed circuit of fast straights, sweepers, a hairpin and a chicane, with kerbs, gravel traps, "
     "grandstands and a pit lane. Lap it against the checkpoints, or find the jump in the infield by the lake.",
     {2.0f * kGrid, 0.0f, kGrid}, 0x2ACE72ACull, buildRacetrackScene, racetrackLandscape, racetrackPicturePalette,
     Surface::Grass, false},
};

// Each pair is listed once and holds in both directions. Adding the reverse as well, such as
// desert to demo, would make neighboursOf return that neighbour twice. A misspelt name still
// compiles, but it matches no catalogue entry.
const WorldLink kLinks[] = {
    {"demo", "desert"},        {"demo", "countryside"},     {"demo", "bridges"},
    {"desert", "sahara"},      {"sahara", "canyon"},        {"sahara", "racetrack"},
    {"canyon", "drift"},       {"drift", "bridges"},        {"bridges", "freestyle"},
    {"freestyle", "citysnow"}, {"citysnow", "forest"},      {"forest", "countryside"},
    {"countryside", "cityspring"}, {"cityspring", "racetrack"},
};
// clang-format on

}  // namespace

// The span views the static table without copying it, so it stays valid while the program runs and
// keeps the table's order.
std::span<const WorldEntry> worldCatalogue() { return kCatalogue; }

// The pointer leads into the static table, so the caller must not delete it and may keep it.
const WorldEntry* findWorld(std::string_view scene) {
    for (const WorldEntry& e : kCatalogue)
        if (scene == e.scene) return &e;
    // An unknown or empty name ends up here, so callers must test for null before reading the
    // entry.
    return nullptr;
}

std::span<const WorldLink> worldLinks() { return kLinks; }

// Neighbours come in the order of the link table, not sorted: "bridges" gives demo, drift,
// freestyle. A name that no link mentions gives an empty list.
std::vector<std::string> neighboursOf(std::string_view scene) {
    std::vector<std::string> out;
    for (const WorldLink& l : kLinks) {
        // Both ends are tested because a world may stand on either side of its pair: "desert" is
        // second in its link with demo and first in its link with sahara.
        if (scene == l.a) out.emplace_back(l.b);
        if (scene == l.b) out.emplace_back(l.a);
    }
    return out;
}

// The result is an object name that gates are looked up by, so a change of format here must reach
// every place that spells such a name out. "desert" gives "Gate_ToDesert", and "citysnow" gives
// "Gate_ToCitysnow", as only the first letter is raised.
std::string gateName(std::string_view to) {
    std::string name = "Gate_To" + std::string(to);
    const size_t first = std::string("Gate_To").size();
    // With an empty name there is no letter after the prefix to change, and the bare prefix is
    // returned. The cast to unsigned char is needed because toupper is undefined for negative
    // values, which a plain char can hold.
    if (name.size() > first) name[first] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[first])));
    return name;
}

std::string gateSign(std::string_view to) {
    const WorldEntry* e = findWorld(to);
    // "canyon" becomes "TO THE CANYON". A name outside the catalogue is shown as it was given, so
    // the sign still has text when findWorld returns null.
    return "TO " + std::string(e ? e->title : to);
}

}  // namespace content::worlds
