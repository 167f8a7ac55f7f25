// The tour of the worlds by their gates (content/worlds/WorldTour.h): over the
// catalogue as it stands, and over its map with chosen worlds taken as built,
// a closed walk from the island over links between built worlds only,
// passing every built world it can reach, and no longer than it has to be.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "content/worlds/WorldCatalogue.h"
#include "content/worlds/WorldTour.h"

namespace {

using namespace content::worlds;

bool linked(const std::string& a, const std::string& b) {
    const std::vector<std::string> n = neighboursOf(a);
    return std::find(n.begin(), n.end(), b) != n.end();
}

TEST(WorldTour, IsAClosedWalkThroughEveryReachableBuiltWorldOverBuiltWorldsOnly) {
    const WorldTour tour = tourOfWorlds("demo");
    ASSERT_FALSE(tour.route.empty());
    EXPECT_EQ(tour.route.front(), "demo");
    EXPECT_EQ(tour.route.back(), "demo");
    for (size_t i = 0; i + 1 < tour.route.size(); ++i) {
        EXPECT_TRUE(linked(tour.route[i], tour.route[i + 1])) << tour.route[i] << " -> " << tour.route[i + 1];
        EXPECT_NE(tour.route[i], tour.route[i + 1]);
    }
    const std::set<std::string> visited(tour.route.begin(), tour.route.end());
    size_t built = 0;
    for (const WorldEntry& w : worldCatalogue()) {
        if (!w.built()) {
            EXPECT_FALSE(visited.count(w.scene)) << w.scene << " has no builder and so no gates";
            continue;
        }
        ++built;
        const std::vector<std::string>& out = tour.unreachable;
        const bool left = std::find(out.begin(), out.end(), w.scene) != out.end();
        EXPECT_NE(visited.count(w.scene) > 0, left) << w.scene;
    }
    // Every world visited costs a gate at least, and one more brings the car home.
    ASSERT_GE(built, 1u);
    if (visited.size() > 1) {
        EXPECT_GE(tour.route.size() - 1, visited.size());
    }
    // The map without a way round (a world with one neighbour on the way) is
    // walked there and back: never more than twice each tree edge.
    EXPECT_LE(tour.route.size() - 1, 2 * (visited.size() - 1));
}

// Whether the walk is closed at start and every step crosses a link.
void expectAWalkOfLinks(const WorldTour& tour, const std::string& start) {
    ASSERT_FALSE(tour.route.empty());
    EXPECT_EQ(tour.route.front(), start);
    EXPECT_EQ(tour.route.back(), start);
    for (size_t i = 0; i + 1 < tour.route.size(); ++i)
        EXPECT_TRUE(linked(tour.route[i], tour.route[i + 1])) << tour.route[i] << " -> " << tour.route[i + 1];
}

TEST(WorldTour, OverTheMapWithChosenWorldsBuilt) {
    struct Case {
        const char* what;
        std::set<std::string> built;
        size_t gates;                          // the fewest the walk can take
        std::vector<std::string> unreachable;  // built but only behind unbuilt worlds
    };
    std::set<std::string> all;
    for (const WorldEntry& w : worldCatalogue()) all.insert(w.scene);
    std::set<std::string> noSahara = all;
    noSahara.erase("sahara");
    const Case cases[] = {
        // The map is two-coloured (every closed walk has an even number of
        // gates) and has no round trip through all twelve: fourteen at least.
        {"all twelve", all, 14, {}},
        // Without it the desert, the canyon and the racetrack end their ways:
        // the ring of six round the island's west, and each way there and back
        // (the desert 2, the drift port and the canyon 4, the spring city and the racetrack 4).
        {"all but the sahara", noSahara, 16, {}},
        {"the island alone", {"demo"}, 0, {}},
        {"the island and the desert", {"demo", "desert"}, 2, {}},
        {"the sahara behind an unbuilt desert", {"demo", "bridges", "sahara"}, 2, {"sahara"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WorldTour tour =
            tourOfWorlds("demo", [&](std::string_view s) { return c.built.count(std::string(s)) > 0; });
        expectAWalkOfLinks(tour, "demo");
        EXPECT_EQ(tour.route.size() - 1, c.gates);
        EXPECT_EQ(tour.unreachable, c.unreachable);
        const std::set<std::string> visited(tour.route.begin(), tour.route.end());
        for (const std::string& w : c.built) {
            const bool left = std::find(c.unreachable.begin(), c.unreachable.end(), w) != c.unreachable.end();
            EXPECT_EQ(visited.count(w) > 0, !left) << w;
        }
        for (const std::string& w : visited) EXPECT_TRUE(c.built.count(w)) << w << " is not built";
    }
}

TEST(WorldTour, FromAWorldThatIsNotBuiltOrNotKnownThereIsNoRoute) {
    EXPECT_TRUE(tourOfWorlds("nowhere").route.empty());
    EXPECT_TRUE(tourOfWorlds("testground").route.empty());
    for (const WorldEntry& w : worldCatalogue()) {
        if (!w.built()) {
            EXPECT_TRUE(tourOfWorlds(w.scene).route.empty()) << w.scene;
        }
    }
}

TEST(WorldTour, AlsoStartsFromAnyOtherBuiltWorld) {
    for (const WorldEntry& w : worldCatalogue()) {
        if (!w.built()) continue;
        const WorldTour tour = tourOfWorlds(w.scene);
        ASSERT_FALSE(tour.route.empty()) << w.scene;
        EXPECT_EQ(tour.route.front(), w.scene);
        EXPECT_EQ(tour.route.back(), w.scene);
    }
}

}  // namespace
