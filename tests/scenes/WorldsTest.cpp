// The worlds as the game streams them in: what each must carry for play
// (start position, water, repair points, depots with jobs whose destinations
// exist, a gate to each neighbour on the map), that every job
// destination can be reached by road from the start, that a seed always
// gives the same world, and the island's jump and drifting area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/worlds/BonusMeshes.h"
#include "content/worlds/Landscape.h"
#include "content/worlds/LowObstacles.h"
#include "content/worlds/WorldBuilder.h"
#include "content/worlds/WorldCatalogue.h"
#include "game/core/Enums.h"
#include "content/worlds/Worlds.h"
#include "game/core/CheckpointBornPositionScript.h"
#include "game/core/GameManager.h"
#include "game/core/JobPositionScript.h"
#include "game/scenes/AdditiveSceneLoader.h"
#include "game/world/PlaceBonusesRandomly.h"
#include "game/world/StartPosition.h"
#include "game/world/GiveBonusesScript.h"
#include "game/world/WaterScript.h"
#include "game/world/WorldMap.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SurfaceGrip.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Templates.h"
#include "platform/time/Time.h"
#include "platform/vehicle/VehicleController.h"
#include "support/GameFixture.h"

namespace content::worlds {
void PrintTo(const WorldEntry& e, std::ostream* os) { *os << e.scene; }
}  // namespace content::worlds

namespace {

using content::worlds::Landscape;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// A world loaded on its own in a fresh game process with a physics world.
struct LoadedWorld {
    // Unless asked not to, one frame runs: every component starts.
    explicit LoadedWorld(const std::string& name, bool start = true) {
        content::registerContent();
        EXPECT_TRUE(game->scenes().loadSceneNow(name));
        scene = game->scenes().getSceneByName(name);
        if (start) game.frames(1);
    }
    ~LoadedWorld() { physics.reset(); }

    // Shown objects of this world with the tag, or the component.
    std::vector<SceneObject*> tagged(const char* tag) const {
        std::vector<SceneObject*> out;
        for (SceneObject* o : game.get().findObjectsWithTag(tag))
            if (o->scene() == scene) out.push_back(o);
        return out;
    }
    template <typename T>
    std::vector<T*> all() const {
        std::vector<T*> out;
        scene->forEachObject([&](SceneObject& o) {
            if (T* c = o.getComponent<T>()) out.push_back(c);
        });
        return out;
    }

    mutable testing_support::TestGame game;
    std::unique_ptr<engine::PhysicsWorld> physics = std::make_unique<engine::PhysicsWorld>(*game);
    engine::Scene* scene = nullptr;
};

using WorldCase = content::worlds::WorldEntry;

// Every world built so far, as the catalogue lists them.
std::vector<WorldCase> builtWorlds() {
    std::vector<WorldCase> out;
    for (const WorldCase& w : content::worlds::worldCatalogue())
        if (w.built()) out.push_back(w);
    return out;
}

class World : public ::testing::TestWithParam<WorldCase> {};

// A point of the world in its own coordinates.
Vec2 local(const WorldCase& w, Vec3 p) { return {p.x - w.origin.x, p.z - w.origin.z}; }

TEST_P(World, CarriesWhatPlayNeeds) {
    const WorldCase& c = GetParam();
    LoadedWorld world(c.scene);
    ASSERT_NE(world.scene, nullptr);
    const std::unique_ptr<Landscape> land = c.landscape(c.seed);

    // Inside its own square on the map.
    EXPECT_LE(land->half(), content::worlds::kMaxWorldHalf);

    // One start position, standing on the road surface.
    const std::vector<SceneObject*> starts = world.tagged("StartPosition");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_NE(starts[0]->getComponent<game::StartPosition>(), nullptr);
    const Vec2 start = local(c, starts[0]->worldPosition());
    EXPECT_EQ(land->distanceToPaved(start), 0.0f);
    EXPECT_NEAR(starts[0]->worldPosition().y, land->height(start.x, start.y), 0.05f);

    // Water: trigger volumes on the "Water" layer that end the run.
    const int waterLayer = engine::Layers::nameToLayer("Water");
    const std::vector<game::WaterScript*> waters = world.all<game::WaterScript>();
    ASSERT_FALSE(waters.empty());
    for (const game::WaterScript* w : waters) {
        const SceneObject& o = w->object();
        EXPECT_EQ(o.layer(), waterLayer) << o.name();
        const auto* box = o.getComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr) << o.name();
        EXPECT_TRUE(box->isTrigger) << o.name();
        // The volume hangs below the object, which marks the surface.
        EXPECT_LT(box->center.y, 0.0f) << o.name();
    }

    // Repair points on the roads.
    const std::vector<SceneObject*> repairs = world.tagged("RepairPoint");
    EXPECT_GE(repairs.size(), 3u);
    for (const SceneObject* r : repairs) EXPECT_EQ(land->distanceToPaved(local(c, r->worldPosition())), 0.0f) << r->name();

    // Depots with two to four jobs each, in different goods, to other depots of this world.
    const std::vector<game::JobPositionScript*> depots = world.all<game::JobPositionScript>();
    EXPECT_GE(depots.size(), c.hasJobs ? 2u : 0u);
    std::set<game::ItemType> goods;
    for (const game::JobPositionScript* d : depots) {
        const SceneObject& o = d->object();
        EXPECT_EQ(o.tag(), game::JobPositionScript::kActiveTag) << o.name();
        const auto* volume = o.getComponent<engine::BoxCollider>();
        ASSERT_NE(volume, nullptr) << o.name();
        EXPECT_TRUE(volume->isTrigger) << o.name();
        EXPECT_GE(d->jobs.size(), 2u) << o.name();
        EXPECT_LE(d->jobs.size(), 4u) << o.name();
        for (const auto& job : d->jobs) {
            goods.insert(job.item);
            const SceneObject* to = job.destination.get();
            ASSERT_NE(to, nullptr) << o.name() << ": " << job.title;
            EXPECT_NE(to, &o) << job.title;
            EXPECT_EQ(to->scene(), world.scene) << job.title;
            EXPECT_EQ(to->name(), job.destinationName) << job.title;
            EXPECT_NE(to->getComponent<game::JobPositionScript>(), nullptr) << job.title;
            EXPECT_GT(job.reward, job.cost) << job.title;
        }
    }
    if (c.hasJobs) {
        EXPECT_GE(goods.size(), 3u);
    }

    // A gate to each neighbour on the map, named for it, unloading this world.
    const std::vector<game::AdditiveSceneLoader*> gates = world.all<game::AdditiveSceneLoader>();
    std::vector<std::string> leadsTo;
    for (const game::AdditiveSceneLoader* gate : gates) {
        const std::string& name = gate->object().name();
        leadsTo.push_back(gate->sceneToLoad);
        EXPECT_EQ(name, content::worlds::gateName(gate->sceneToLoad));
        const content::worlds::WorldEntry* to = content::worlds::findWorld(gate->sceneToLoad);
        ASSERT_NE(to, nullptr) << name;
        if (to->built()) {
            EXPECT_TRUE(engine::SceneRegistry::has(gate->sceneToLoad)) << name;
        }
        EXPECT_EQ(gate->scenesToUnload, std::vector<std::string>{c.scene}) << name;
        const auto* opening = gate->object().getComponent<engine::BoxCollider>();
        ASSERT_NE(opening, nullptr) << name;
        EXPECT_TRUE(opening->isTrigger) << name;
        EXPECT_EQ(land->distanceToPaved(local(c, gate->object().worldPosition())), 0.0f) << name;
        // Far from the start, so that a car arriving is not sent straight back.
        EXPECT_GT(glm::length(gate->object().worldPosition() - starts[0]->worldPosition()), 100.0f) << name;
    }
    std::vector<std::string> neighbours = content::worlds::neighboursOf(c.scene);
    std::sort(leadsTo.begin(), leadsTo.end());
    std::sort(neighbours.begin(), neighbours.end());
    EXPECT_EQ(leadsTo, neighbours);

    // Modest enough for the software renderer.
    const engine::HeightField& field = *land->field();
    EXPECT_LE(field.resolutionX * field.resolutionZ, 256 * 256);
    size_t triangles = 0;
    for (const engine::MeshRenderer* r : world.all<engine::MeshRenderer>()) triangles += r->mesh ? r->mesh->triangleCount() : 0;
    EXPECT_LT(triangles, 200000u);
}

// A coarse drive over the paved surface: 2 m cells of the roads and yards,
// where a ray from above meets the terrain itself (not a prop, a ramp or
// water) and neighbouring cells differ in height by no more than a car
// climbs; flooded from the start position.
// The minimap's map: it covers the whole field, so every marker of the world
// is on it, and its picture shows the ground: roads where the roads are,
// water where the car would sink.
TEST_P(World, CarriesItsMapForTheMinimap) {
    const WorldCase& c = GetParam();
    LoadedWorld world(c.scene);
    ASSERT_NE(world.scene, nullptr);
    const std::vector<game::WorldMap*> maps = world.all<game::WorldMap>();
    ASSERT_EQ(maps.size(), 1u);
    game::WorldMap& map = *maps[0];
    EXPECT_EQ(game::WorldMap::at(world.tagged("StartPosition")[0]->worldPosition()), &map);
    for (const char* tag : {"RepairPoint", game::JobPositionScript::kActiveTag})
        for (const SceneObject* o : world.tagged(tag)) EXPECT_TRUE(map.covers(o->worldPosition())) << o->name();

    const engine::TextureRef& picture = map.picture();
    ASSERT_TRUE(picture);
    ASSERT_GT(picture->width, 1);
    const auto at = [&](Vec3 p) {
        const float u = (p.x - (map.centre.x - map.half)) / (2.0f * map.half);
        const float v = (p.z - (map.centre.y - map.half)) / (2.0f * map.half);
        const int x = std::clamp(static_cast<int>(u * static_cast<float>(picture->width)), 0, picture->width - 1);
        const int y = std::clamp(static_cast<int>(v * static_cast<float>(picture->height)), 0, picture->height - 1);
        return picture->getPixel(x, y);
    };
    // The start is on a road: grey, no colour stands out.
    const engine::Color road = at(world.tagged("StartPosition")[0]->worldPosition());
    EXPECT_LT(std::max({road.r, road.g, road.b}) - std::min({road.r, road.g, road.b}), 0.1f) << c.scene;
    // Water is blue: the lake or oasis in the middle of its volume, and the island's sea at the field's corner.
    const auto blue = [](const engine::Color& p) { return p.b > p.r + 0.1f; };
    for (const game::WaterScript* w : world.all<game::WaterScript>()) {
        const SceneObject& o = w->object();
        if (o.name() == "Sea") {
            EXPECT_TRUE(blue(at(o.worldPosition() + Vec3(map.half - 1.0f, 0.0f, map.half - 1.0f)))) << "the sea";
        } else {
            EXPECT_TRUE(blue(at(o.worldPosition()))) << o.name();
        }
    }
}

TEST_P(World, EveryDestinationIsReachableByRoad) {
    const WorldCase& c = GetParam();
    LoadedWorld world(c.scene);
    ASSERT_NE(world.scene, nullptr);
    const std::unique_ptr<Landscape> land = c.landscape(c.seed);
    constexpr float kCell = 2.0f;
    const float half = land->half();
    const int n = static_cast<int>(std::ceil(2.0f * half / kCell));
    const auto cellOf = [&](Vec2 p) {
        const int ix = std::clamp(static_cast<int>((p.x + half) / kCell), 0, n - 1);
        const int iz = std::clamp(static_cast<int>((p.y + half) / kCell), 0, n - 1);
        return iz * n + ix;
    };
    const auto centreOf = [&](int cell) {
        return Vec2(-half + (static_cast<float>(cell % n) + 0.5f) * kCell, -half + (static_cast<float>(cell / n) + 0.5f) * kCell);
    };

    // The paved cells.
    std::vector<char> paved(static_cast<size_t>(n) * static_cast<size_t>(n), 0);
    for (const content::worlds::Road& r : land->roads()) {
        for (size_t k = 0; k + 1 < r.centre.size(); ++k) {
            for (float t = 0.0f; t <= 1.0f; t += 0.25f) {
                const Vec3 p = r.centre[k] + (r.centre[k + 1] - r.centre[k]) * t;
                const Vec2 dir = glm::normalize(Vec2(r.centre[k + 1].x - r.centre[k].x, r.centre[k + 1].z - r.centre[k].z));
                const Vec2 side{dir.y, -dir.x};
                for (float o = -r.width * 0.5f + 0.5f; o <= r.width * 0.5f - 0.5f; o += 1.0f)
                    paved[static_cast<size_t>(cellOf(Vec2(p.x, p.z) + side * o))] = 1;
            }
        }
    }
    for (const content::worlds::Yard& y : land->yards()) {
        for (float a = -y.halfSize.x + 0.5f; a <= y.halfSize.x - 0.5f; a += 1.0f)
            for (float b = -y.halfSize.y + 0.5f; b <= y.halfSize.y - 0.5f; b += 1.0f)
                paved[static_cast<size_t>(cellOf(content::worlds::yardPoint(y, {a, b})))] = 1;
    }

    // A bridge may also be an object of its own over the water, beyond the
    // ends of the roads: the cells under its deck are drivable where a ray
    // from above meets the deck first.
    constexpr char kNotPaved = 0, kPaved = 1, kUnderDeck = 2;
    const auto isDeck = [](const std::string& name) { return name.rfind("BridgeDeck", 0) == 0; };
    world.scene->forEachObject([&](SceneObject& o) {
        const auto* box = o.getComponent<engine::BoxCollider>();
        if (!box || box->isTrigger || !isDeck(o.name())) return;
        const engine::Quat q = o.worldRotation();
        Vec2 lo{1e9f}, hi{-1e9f};
        for (float sx : {-0.5f, 0.5f})
            for (float sz : {-0.5f, 0.5f}) {
                const Vec2 p = local(c, o.worldPosition() + q * (box->center + Vec3(sx * box->size.x, 0.0f, sz * box->size.z)));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
        for (float x = lo.x; x <= hi.x; x += 1.0f)
            for (float z = lo.y; z <= hi.y; z += 1.0f) {
                char& cell = paved[static_cast<size_t>(cellOf({x, z}))];
                if (cell == kNotPaved) cell = kUnderDeck;
            }
    });

    // Which paved cells a car can stand on, and at what height: the terrain,
    // or the deck of a bridge ("BridgeDeck…") carrying the road. Nothing
    // solid stands on a road or a yard but the kickers and the gates' pillars
    // (and loose things a car knocks aside, such as the drift port's cones);
    // the kerbs at a road's edge are ground to the wheels, as the terrain is.
    const int waterLayer = engine::Layers::nameToLayer("Water");
    std::vector<float> surface(paved.size(), NAN);
    std::vector<std::string> obstacles;
    for (size_t i = 0; i < paved.size(); ++i) {
        if (!paved[i]) continue;
        const Vec2 p = centreOf(static_cast<int>(i));
        const Vec3 from = c.origin + Vec3(p.x, 200.0f, p.y);
        const std::vector<engine::RaycastHit> hits =
            world.physics->raycastAll(from, {0, -1, 0}, 400.0f, engine::kAllLayers, /*hitTriggers=*/true);
        for (const engine::RaycastHit& h : hits) {
            if (h.object()->layer() == waterLayer) break;  // under water
            if (h.collider->isTrigger) continue;        // markers, depots, gates, bonuses
            const std::string& name = h.object()->name();
            const auto startsWith = [&](const char* prefix) { return name.rfind(prefix, 0) == 0; };
            if ((name == "Terrain" && paved[i] == kPaved) || isDeck(name)) {  // the ground, or a bridge's deck over it
                surface[i] = h.point.y;
            } else if (paved[i] == kPaved && h.collider->wheelsOnly) {
                surface[i] = h.point.y;
            } else if (paved[i] == kPaved && !startsWith("Ramp") && name != "Pillar" &&
                       !(h.rigidbody() && !h.rigidbody()->isKinematic())) {
                obstacles.push_back(name + " at " + std::to_string(static_cast<int>(p.x)) + ", " +
                                    std::to_string(static_cast<int>(p.y)));
            }
            break;  // the first solid thing: the ground, or something standing on it
        }
    }
    EXPECT_TRUE(obstacles.empty()) << obstacles.size() << " paved cells are covered, the first by "
                                   << (obstacles.empty() ? "" : obstacles.front());

    std::vector<char> reached(paved.size(), 0);
    const SceneObject* start = world.game->findObjectWithTag("StartPosition");
    ASSERT_NE(start, nullptr);
    const int first = cellOf(local(c, start->worldPosition()));
    ASSERT_FALSE(std::isnan(surface[static_cast<size_t>(first)])) << "the start is not on drivable road";
    std::deque<int> open{first};
    reached[static_cast<size_t>(first)] = 1;
    const float maxStep = std::tan(glm::radians(15.0f)) * kCell;
    while (!open.empty()) {
        const int cell = open.front();
        open.pop_front();
        const int x = cell % n, z = cell / n;
        for (const auto& [dx, dz] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            if (x + dx < 0 || x + dx >= n || z + dz < 0 || z + dz >= n) continue;
            const int next = (z + dz) * n + x + dx;
            const auto ni = static_cast<size_t>(next);
            if (reached[ni] || std::isnan(surface[ni])) continue;
            if (std::fabs(surface[ni] - surface[static_cast<size_t>(cell)]) > maxStep) continue;
            reached[ni] = 1;
            open.push_back(next);
        }
    }
    const auto isReached = [&](const SceneObject& o) { return reached[static_cast<size_t>(cellOf(local(c, o.worldPosition())))] != 0; };
    for (const game::JobPositionScript* d : world.all<game::JobPositionScript>()) {
        EXPECT_TRUE(isReached(d->object())) << d->object().name();
        for (const auto& job : d->jobs) {
            if (job.destination) {
                EXPECT_TRUE(isReached(*job.destination)) << job.title;
            }
        }
    }
    for (const SceneObject* r : world.tagged("RepairPoint")) EXPECT_TRUE(isReached(*r)) << r->name();
    for (const game::AdditiveSceneLoader* g : world.all<game::AdditiveSceneLoader>())
        EXPECT_TRUE(isReached(g->object())) << g->object().name();
}

// Every pick-up, floating over a road or scattered when the world starts,
// is one a player can drive through: over dry ground (not in the sea, a lake
// or a pool), with nothing solid where it floats (a tree, a house, a rock),
// and no further than a short drive off the paving over ground a car climbs
// (not on a mesa, a cliff or outside the walls).
TEST_P(World, PutsEveryBonusWhereACarGetsToIt) {
    const WorldCase& c = GetParam();
    LoadedWorld world(c.scene);
    ASSERT_NE(world.scene, nullptr);
    const std::unique_ptr<Landscape> land = c.landscape(c.seed);
    struct Pool {
        Vec3 centre;  // the surface's middle
        Vec3 half;    // of the trigger's box
    };
    std::vector<Pool> pools;
    for (const game::WaterScript* w : world.all<game::WaterScript>()) {
        const auto* box = w->object().getComponent<engine::BoxCollider>();
        if (box) pools.push_back({w->object().worldPosition(), box->size * 0.5f});
    }
    const auto wet = [&](Vec3 ground) {
        for (const Pool& p : pools)
            if (std::fabs(ground.x - p.centre.x) < p.half.x && std::fabs(ground.z - p.centre.z) < p.half.z &&
                ground.y < p.centre.y + 0.2f)
                return true;
        return false;
    };
    // The nearest point on the paving, from the roads' centre lines and the yards' nearest points.
    const auto nearestPaved = [&](Vec2 p) {
        Vec2 best{1e9f};
        for (const content::worlds::Road& r : land->roads())
            for (const Vec3& q : r.centre)
                if (glm::length(Vec2(q.x, q.z) - p) < glm::length(best - p)) best = {q.x, q.z};
        for (const content::worlds::Yard& y : land->yards()) {
            if (!y.paved) continue;
            const float a = glm::radians(y.yaw);
            const Vec2 d = p - y.centre, across{std::cos(a), -std::sin(a)}, along{std::sin(a), std::cos(a)};
            const Vec2 inside{std::clamp(glm::dot(d, across), -y.halfSize.x, y.halfSize.x),
                              std::clamp(glm::dot(d, along), -y.halfSize.y, y.halfSize.y)};
            const Vec2 q = content::worlds::yardPoint(y, inside);
            if (glm::length(q - p) < glm::length(best - p)) best = q;
        }
        return best;
    };
    const float maxRise = std::tan(glm::radians(30.0f));
    int bonuses = 0;
    std::vector<std::string> faults;
    for (SceneObject* b : world.tagged("Bonuses")) {
        ++bonuses;
        const Vec3 at = b->worldPosition();
        const Vec2 p = local(c, at);
        const std::string where = b->name() + " at " + std::to_string(static_cast<int>(p.x)) + ", " +
                                  std::to_string(static_cast<int>(p.y));
        engine::RaycastHit hit;
        ASSERT_TRUE(world.physics->raycast(at + Vec3(0.0f, 30.0f, 0.0f), {0, -1, 0}, hit, 60.0f)) << where;
        if (hit.object()->name() != "Terrain" && hit.object()->name() != "Ramp" && !hit.collider->wheelsOnly) {
            faults.push_back(where + " is in " + hit.object()->name());
            continue;
        }
        if (wet(hit.point)) {
            faults.push_back(where + " is over water");
            continue;
        }
        const float fromGround = at.y - hit.point.y;
        if (fromGround < 0.5f || fromGround > 4.0f) faults.push_back(where + " floats " + std::to_string(fromGround) + " m up");
        // A straight drive from the paving, 1 m at a time.
        const Vec2 from = nearestPaved(p);
        const float length = glm::length(p - from);
        if (length > content::worlds::WorldBuilder::kBonusReach + 15.0f) {
            faults.push_back(where + " is " + std::to_string(static_cast<int>(length)) + " m from the paving");
            continue;
        }
        float h = land->height(from.x, from.y);
        for (float s = 1.0f; s < length; s += 1.0f) {
            const Vec2 q = from + (p - from) * (s / length);
            const float nh = land->height(q.x, q.y);
            if (std::fabs(nh - h) > maxRise * 1.5f || wet(c.origin + Vec3(q.x, nh, q.y))) {
                faults.push_back(where + " is out of reach from the paving");
                break;
            }
            h = nh;
        }
    }
    EXPECT_GE(bonuses, 10);
    EXPECT_TRUE(faults.empty()) << faults.size() << " of " << bonuses << " bonuses: " << [&] {
        std::string all;
        for (const std::string& f : faults) all += "\n  " + f;
        return all;
    }();
}

// The game modes' checkpoint chain: six or more spawn points on the paving,
// one starter, each reachable from it; and a jump where a car driven
// straight at it flat out leaves the ground for more than half a second and
// comes down on its wheels. The run-up is the object "JumpRunUp…" where the
// world marks one (facing the jump), else 48 m before its kicker "Ramp…".
TEST_P(World, HasACheckpointChainAndAJump) {
    const WorldCase& c = GetParam();
    LoadedWorld world(c.scene, /*start=*/false);
    ASSERT_NE(world.scene, nullptr);
    const std::unique_ptr<Landscape> land = c.landscape(c.seed);
    // The chain: six or more spawn points, one starter, each reachable from it.
    const std::vector<game::CheckpointBornPositionScript*> spawns = world.all<game::CheckpointBornPositionScript>();
    EXPECT_GE(spawns.size(), 6u);
    EXPECT_EQ(std::count_if(spawns.begin(), spawns.end(), [](auto* s) { return s->isStarter; }), 1);
    std::set<const SceneObject*> seen;
    std::vector<const game::CheckpointBornPositionScript*> open;
    for (auto* s : spawns)
        if (s->isStarter) open.push_back(s);
    while (!open.empty()) {
        const auto* s = open.back();
        open.pop_back();
        if (!seen.insert(&s->object()).second) continue;
        EXPECT_TRUE(engine::Templates::has(s->checkpointPrefab));
        for (const auto& nearRef : s->nearPositions) {
            ASSERT_TRUE(nearRef) << s->object().name();
            open.push_back(nearRef->getComponent<game::CheckpointBornPositionScript>());
        }
    }
    EXPECT_EQ(seen.size(), spawns.size());
    for (const auto* spawn : spawns)
        EXPECT_EQ(land->distanceToPaved(local(c, spawn->object().worldPosition())), 0.0f) << spawn->object().name();
    // The starter has spawned the first checkpoint.
    world.game.frames(1);
    EXPECT_NE(world.game->findObjectByName(std::string("Checkpoint(Clone)")), nullptr);


    const SceneObject* runUp = nullptr;
    const SceneObject* ramp = nullptr;
    world.scene->forEachObject([&](SceneObject& o) {
        if (!runUp && o.name().rfind("JumpRunUp", 0) == 0) runUp = &o;
        if (!ramp && o.name().rfind("Ramp", 0) == 0 && o.getComponent<engine::MeshCollider>()) ramp = &o;
    });
    ASSERT_TRUE(runUp || ramp) << "no jump in " << c.scene;
    game::GameManager::instance().gamePhase = game::Enums::GamePhase::Playing;  // the car's body is released for play
    SceneObject* root = world.game->instantiate("Vehicles/MustangDefault", *world.scene);
    ASSERT_NE(root, nullptr);
    auto* car = root->getComponent<engine::VehicleController>();
    ASSERT_NE(car, nullptr);
    const Vec3 from = runUp ? runUp->worldPosition() : ramp->worldPosition() - ramp->forward() * 48.0f;
    const engine::Quat facing = runUp ? runUp->worldRotation() : ramp->worldRotation();
    const SceneObject* bottom = root->findDescendant("bottom");
    ASSERT_NE(bottom, nullptr);
    root->setWorldPose(from + (root->worldPosition() - bottom->worldPosition()) + Vec3(0, 0.05f, 0), facing);
    world.game.frames(20);

    float longest = 0.0f, current = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        car->throttleInput = 1.0f;
        car->steerInput = 0.0f;
        world.game.frames(1);
        if (car->groundedWheelCount() == 0) {
            current += 0.02f;
            longest = std::max(longest, current);
        } else if (current > 0.0f) {
            current = 0.0f;
            if (longest > 0.5f) break;  // landed after the jump
        }
    }
    EXPECT_GT(longest, 0.5f) << c.scene;
    EXPECT_GT(car->object().up().y, 0.8f) << "it did not come down on its wheels";
}

// Everything a world is made of, as one number: the terrain's heights, and
// each object's path, tag, layer and place, and the shape of what it draws.
std::uint64_t fingerprint(const engine::Scene& scene) {
    std::uint64_t h = 1469598103934665603ull;
    const auto eat = [&](const void* data, size_t size) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    scene.forEachObject([&](SceneObject& o) {
        const std::string id = o.path() + "|" + o.tag() + "|" + std::to_string(o.layer());
        eat(id.data(), id.size());
        const Vec3 p = o.worldPosition();
        eat(&p, sizeof p);
        if (const auto* t = o.getComponent<engine::TerrainCollider>()) {
            eat(t->heightField->heights.data(), t->heightField->heights.size() * sizeof(float));
        }
        if (const auto* r = o.getComponent<engine::MeshRenderer>(); r && r->mesh) {
            for (const engine::Vertex& v : r->mesh->vertices) eat(&v.position, sizeof v.position);
        }
        if (const auto* j = o.getComponent<game::JobPositionScript>()) {
            for (const auto& job : j->jobs) eat(job.title.data(), job.title.size());
        }
    });
    return h;
}

TEST_P(World, IsTheSameFromTheSameSeed) {
    const WorldCase& c = GetParam();
    std::uint64_t first = 0, second = 0;
    for (std::uint64_t* out : {&first, &second}) {
        // As built, before anything in it starts (the bonus scatter and the
        // checkpoint chain draw on the game's random stream when they do).
        LoadedWorld world(c.scene, /*start=*/false);
        ASSERT_NE(world.scene, nullptr);
        *out = fingerprint(*world.scene);
    }
    EXPECT_EQ(first, second);
    // Another seed shapes other land (and the roads still get laid).
    const std::unique_ptr<Landscape> a = c.landscape(c.seed), b = c.landscape(c.seed + 1);
    EXPECT_NE(a->field()->heights, b->field()->heights);
    EXPECT_EQ(a->roads().size(), b->roads().size());
}

// The ground says what it is made of, as it is painted: the world's paving
// (asphalt, or snow in winter) on every road (an unpaved way's own surface,
// dirt or gravel, on a trail or a farm track), the verge beside it and the
// land beyond something looser, the world's own ground covering most of it
// (the island's grass, the desert's sand). The stones and kerbs laid for wheels to roll over are low, off the
// paving, and only wheels stand on them.
TEST_P(World, TagsItsGroundAndLaysLowObstaclesOffThePaving) {
    const WorldCase& c = GetParam();
    LoadedWorld world(c.scene);
    ASSERT_NE(world.scene, nullptr);
    const std::unique_ptr<Landscape> land = c.landscape(c.seed);
    engine::TerrainCollider* terrain = nullptr;
    for (engine::TerrainCollider* t : world.all<engine::TerrainCollider>()) terrain = t;
    ASSERT_NE(terrain, nullptr);
    ASSERT_TRUE(terrain->surfaceMap && terrain->surfaceMap->valid());
    const auto at = [&](Vec2 p) { return terrain->surfaceAt(c.origin + Vec3(p.x, 0.0f, p.y)); };

    // Whether a point lies on a paved road or yard (where an unpaved way crosses one, the paving shows).
    const auto onPaving = [&](Vec2 p) {
        for (const content::worlds::Road& r : land->roads()) {
            if (r.surface) continue;
            const Vec3 q = Landscape::nearestOn(r, p).position;
            if (glm::length(Vec2(q.x, q.z) - p) < r.width * 0.5f + 1.0f) return true;
        }
        for (const content::worlds::Yard& y : land->yards()) {
            if (!y.paved) continue;
            const float a = glm::radians(y.yaw);
            const Vec2 d = p - y.centre;
            if (std::fabs(glm::dot(d, Vec2(std::cos(a), -std::sin(a)))) <= y.halfSize.x + 1.0f &&
                std::fabs(glm::dot(d, Vec2(std::sin(a), std::cos(a)))) <= y.halfSize.y + 1.0f)
                return true;
        }
        return false;
    };
    for (const content::worlds::Road& road : land->roads()) {
        for (size_t i = 0; i + 1 < road.centre.size(); i += 7) {
            const Vec3 a = road.centre[i], b = road.centre[i + 1];
            const Vec2 p{a.x, a.z};
            // An unpaved way (a trail, a gravel road) is its own surface, the paving elsewhere.
            if (road.surface && onPaving(p)) continue;
            EXPECT_EQ(at(p), road.surface.value_or(c.paved)) << road.name << " at " << i;
            const Vec2 across = glm::normalize(Vec2(b.z - a.z, a.x - b.x));
            for (float side : {-1.0f, 1.0f}) {
                const Vec2 verge = p + across * side * (road.width * 0.5f + 2.5f);
                if (land->distanceToPaved(verge) < 1.5f || std::fabs(verge.x) > land->half() - 2.0f ||
                    std::fabs(verge.y) > land->half() - 2.0f)
                    continue;  // another road or a yard beside this one
                EXPECT_NE(at(verge), c.paved) << road.name << " verge at " << i;
            }
        }
    }
    std::map<engine::Surface, size_t> cells;
    for (engine::Surface s : terrain->surfaceMap->cells) ++cells[s];
    const double total = static_cast<double>(terrain->surfaceMap->cells.size());
    const engine::Surface own = c.ground;
    EXPECT_GT(static_cast<double>(cells[own]) / total, 0.25) << "the world's own ground (the sea floor is sand)";
    // The paving, and at least two kinds of loose ground besides.
    EXPECT_GT(static_cast<double>(cells[c.paved]) / total, 0.01) << engine::surfaceName(c.paved);
    int kinds = 0;
    for (const auto& [surface, count] : cells)
        kinds += surface != c.paved && static_cast<double>(count) / total > 0.01 ? 1 : 0;
    EXPECT_GE(kinds, 2) << "the ground is all one thing";

    int stones = 0;
    for (engine::MeshCollider* m : world.all<engine::MeshCollider>()) {
        if (!m->wheelsOnly) continue;
        const bool kerb = m->object().name() == "Kerb";
        stones += kerb ? 0 : 1;
        float top = 0.0f;
        for (const engine::Vertex& v : m->mesh->vertices) top = std::max(top, v.position.y);
        EXPECT_LE(top, kerb ? content::worlds::kKerbHeight + 1e-4f : content::worlds::kStoneMaxHeight + 1e-4f);
        const Vec2 p = local(c, m->object().worldPosition());
        if (!kerb) {
            EXPECT_GT(land->distanceToPaved(p), 1.0f) << "a stone on the paving at " << p.x << ", " << p.y;
        }
        EXPECT_NEAR(m->object().worldPosition().y - c.origin.y, land->height(p.x, p.y), 0.05f);
    }
    EXPECT_GE(stones, 20);
}

INSTANTIATE_TEST_SUITE_P(Worlds, World, ::testing::ValuesIn(builtWorlds()),
                         [](const ::testing::TestParamInfo<WorldCase>& param) { return std::string(param.param.scene); });

// The map: all twelve worlds built and registered, each in its own square,
// none overlapping another; each link joins two known worlds once; every
// world has gates to at least two others, and the links join all of them
// into one map.
TEST(WorldMapOfTheGame, JoinsEveryWorldAndKeepsThemApart) {
    content::registerContent();
    const auto catalogue = content::worlds::worldCatalogue();
    ASSERT_EQ(catalogue.size(), game::EnumNames<game::Enums::Scenes>::names.size());
    for (std::string_view name : game::EnumNames<game::Enums::Scenes>::names)
        EXPECT_NE(content::worlds::findWorld(name), nullptr) << name;
    for (size_t i = 0; i < catalogue.size(); ++i)
        for (size_t j = i + 1; j < catalogue.size(); ++j) {
            const Vec3 d = catalogue[i].origin - catalogue[j].origin;
            EXPECT_GE(std::max(std::fabs(d.x), std::fabs(d.z)), 2.0f * content::worlds::kMaxWorldHalf + 100.0f)
                << catalogue[i].scene << " and " << catalogue[j].scene;
        }
    std::set<std::pair<std::string, std::string>> seen;
    for (const content::worlds::WorldLink& l : content::worlds::worldLinks()) {
        EXPECT_NE(content::worlds::findWorld(l.a), nullptr) << l.a;
        EXPECT_NE(content::worlds::findWorld(l.b), nullptr) << l.b;
        EXPECT_NE(std::string(l.a), std::string(l.b));
        EXPECT_TRUE(seen.insert(std::minmax(std::string(l.a), std::string(l.b))).second) << l.a << " - " << l.b;
    }
    std::set<std::string> reached{"demo"};
    std::deque<std::string> open{"demo"};
    while (!open.empty()) {
        const std::string w = open.front();
        open.pop_front();
        for (const std::string& n : content::worlds::neighboursOf(w))
            if (reached.insert(n).second) open.push_back(n);
    }
    for (const content::worlds::WorldEntry& w : catalogue) {
        EXPECT_TRUE(w.built() && w.landscape && w.palette) << w.scene << " is not built";
        EXPECT_TRUE(engine::SceneRegistry::has(w.scene)) << w.scene;
        EXPECT_GE(content::worlds::neighboursOf(w.scene).size(), 2u) << w.scene;
        EXPECT_TRUE(reached.count(w.scene)) << w.scene << " cannot be reached from the island";
    }
    EXPECT_EQ(content::worlds::gateName("cityspring"), "Gate_ToCityspring");
}

TEST(DemoWorld, HasBonusesAndADriftingArea) {
    LoadedWorld world("demo");
    ASSERT_NE(world.scene, nullptr);
    // Bonuses over the roads, and the scatter with both templates.
    EXPECT_GE(world.tagged("Bonuses").size(), 16u);
    const std::vector<game::PlaceBonusesRandomly*> scatter = world.all<game::PlaceBonusesRandomly>();
    ASSERT_EQ(scatter.size(), 1u);
    EXPECT_TRUE(scatter[0]->terrain);
    for (const std::string& path : scatter[0]->bonuses) EXPECT_TRUE(engine::Templates::has(path)) << path;

    // The drifting area: a paved, level square of 50 m and more.
    const std::unique_ptr<Landscape> land = content::worlds::demoLandscape(content::worlds::kDemoSeed);
    const content::worlds::Yard* drift = land->yard("DriftArea");
    ASSERT_NE(drift, nullptr);
    EXPECT_TRUE(drift->paved);
    EXPECT_GE(std::min(drift->halfSize.x, drift->halfSize.y) * 2.0f, 45.0f);
    // Kerbs round it (and a gap for the road in): wheels ride over them.
    int kerbs = 0;
    for (const engine::MeshCollider* m : world.all<engine::MeshCollider>())
        kerbs += m->wheelsOnly && m->object().name() == "Kerb";
    EXPECT_EQ(kerbs, 5);
    for (float a : {-0.9f, 0.0f, 0.9f})
        for (float b : {-0.9f, 0.0f, 0.9f}) {
            const Vec2 p = content::worlds::yardPoint(*drift, {a * drift->halfSize.x, b * drift->halfSize.y});
            EXPECT_NEAR(land->height(p.x, p.y), drift->height, 0.01f);
        }
}

// The first-start car, from a run-up on the jump strip, over the kicker:
// all four wheels leave the ground for more than a second.
// Each world brings its sky and air; the one going out leaves the next
// one's look alone, and the last one out puts back the look from before.
// The pick-ups: a gold coin for money and a cut gem for diamonds, each
// turning in game time; the gem's facets all face outwards, and the coin
// carries its stamp on both faces.
TEST(Pickups, LookLikeWhatTheyGiveAndSpin) {
    testing_support::TestGame game;
    content::registerContent();
    engine::Scene& scene = game.scene();
    struct Case {
        const char* path;
        game::Enums::Currency gives;
        const char* mesh;
    };
    for (const Case c : {Case{content::worlds::kMoneyBonusTemplate, game::Enums::Currency::Money, "BonusCoin"},
                         Case{content::worlds::kDiamondBonusTemplate, game::Enums::Currency::Diamond, "BonusGem"}}) {
        SCOPED_TRACE(c.path);
        SceneObject* root = game->instantiate(c.path, scene);
        ASSERT_NE(root, nullptr);
        SceneObject* pickup = root->find("Pickup");
        ASSERT_NE(pickup, nullptr);
        EXPECT_EQ(pickup->tag(), "Bonuses");
        EXPECT_EQ(pickup->getComponent<game::GiveBonusesScript>()->bonusType, c.gives);
        SceneObject* shape = pickup->find("Shape");
        ASSERT_NE(shape, nullptr);
        const auto* drawn = shape->getComponent<engine::MeshRenderer>();
        ASSERT_TRUE(drawn && drawn->mesh);
        EXPECT_EQ(drawn->mesh->name, c.mesh);

        // It turns while game time runs, and holds still while it is stopped.
        game.frames(1);
        const engine::Quat before = shape->localRotation();
        game.frames(10);
        EXPECT_GT(std::abs(glm::dot(before, shape->localRotation()) - 1.0f), 1e-4f) << "not turning";
        engine::Time::setTimeScale(0.0f);
        const engine::Quat paused = shape->localRotation();
        const Vec3 where = shape->localPosition();
        game.frames(10);
        EXPECT_EQ(shape->localRotation(), paused);
        EXPECT_EQ(shape->localPosition(), where);
        engine::Time::setTimeScale(1.0f);
    }

    const engine::MeshRef gem = content::worlds::gemMesh();
    for (size_t i = 0; i + 2 < gem->indices.size(); i += 3) {
        const Vec3 a = gem->vertices[gem->indices[i]].position, b = gem->vertices[gem->indices[i + 1]].position,
                   d = gem->vertices[gem->indices[i + 2]].position;
        EXPECT_GT(glm::dot(glm::cross(b - a, d - a), a + b + d), 0.0f) << "facet " << i / 3 << " faces inwards";
    }
    const engine::MeshRef coin = content::worlds::coinMesh();
    float front = 0.0f, back = 0.0f;
    for (const engine::Vertex& v : coin->vertices) {
        // The middle of the faces: only the stamp stands out there.
        if (glm::length(Vec2(v.position.x, v.position.y)) > 0.4f) continue;
        front = std::max(front, v.position.z);
        back = std::min(back, v.position.z);
    }
    EXPECT_GT(front, 0.08f) << "no stamp on the front";
    EXPECT_LT(back, -0.08f) << "no stamp on the back";
}

TEST(WorldLook, GoesWithItsWorld) {
    engine::RenderSettings::reset();
    const engine::Color before = engine::RenderSettings::fogColor;
    {
        LoadedWorld world("demo");
        const engine::Color demo = engine::RenderSettings::fogColor;
        EXPECT_NE(demo, before);
        world.game->scenes().loadSceneNow("desert", engine::LoadMode::Additive);
        world.game.frames(1);
        const engine::Color desert = engine::RenderSettings::fogColor;
        EXPECT_NE(desert, demo);
        world.game->scenes().unloadSceneAsync("demo");
        world.game.frames(2);
        EXPECT_EQ(engine::RenderSettings::fogColor, desert);
        world.game->scenes().unloadSceneAsync("desert");
        world.game.frames(2);
        EXPECT_EQ(engine::RenderSettings::fogColor, before);
    }
    engine::RenderSettings::reset();
}

}  // namespace
