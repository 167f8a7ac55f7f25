// The world "racetrack": a closed circuit of about 3.3 km in rolling green
// country, on a 220 × 220 field of 4.25 m cells, 2 km north of the Sahara.
//
//   The Circuit runs anticlockwise seen from above: the main straight east
//   along the south side past the grandstands and under the start/finish
//   gantry, the long left-hand sweeper of turn 1, the esses up the east
//   side, the back straight west along the north, the hairpin in the
//   north-west corner, a short run east, the chicane down the west side and
//   the final corner back onto the straight. The start is on the grid.
//   The pit lane runs beside the main straight behind its wall, the pit
//   building behind it, and the paddock behind that; the gates to the
//   Sahara and the spring city leave from the paddock's roads, east and west.
//   In the infield: the lake, and a jump field with a kicker, reached by a
//   service road from the end of the main straight.
//   Kerbs lie on the apexes, gravel traps beside the corners and tyre walls
//   beyond them; the mown grass is striped.
#include "content/worlds/RacetrackWorld.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/worlds/Blend.h"
#include "content/worlds/Landscape.h"
#include "content/worlds/LowObstacles.h"
#include "content/worlds/Noise.h"
#include "content/worlds/TrackKit.h"
#include "content/worlds/WorldAtmosphere.h"
#include "content/worlds/WorldBuilder.h"
#include "content/worlds/WorldCatalogue.h"
#include "platform/render/TextMesh.h"

namespace content::worlds {

namespace {

constexpr int kSamples = 220;
constexpr float kCell = 4.25f;
constexpr float kTrackWidth = 13.0f;                          // (m)
constexpr float kRoadMinHeight = kRacetrackLakeLevel + 2.5f;  // (m)

constexpr float kPlazaHeight = 6.5f;  // (m) the gate plazas, at the foot of the hills

constexpr Vec2 kLake{90.0f, 40.0f};
constexpr float kLakeRadius = 55.0f;

// Where the circuit turns tighter than this it gets gravel outside (1/m).
constexpr float kGravelCurvature = 1.0f / 150.0f;
constexpr float kGravelDepth = 16.0f;  // (m) of a trap beyond the track's edge



// The circuit's controls, in driving order from the start of the main straight.
const std::vector<Vec2>& circuitControls() {
    static const std::vector<Vec2> controls = {
        {-300.0f, -330.0f}, {-60.0f, -330.0f}, {180.0f, -330.0f}, {300.0f, -322.0f},  // main straight
        {390.0f, -275.0f},  {430.0f, -175.0f}, {420.0f, -65.0f},                     // turn 1, the long sweeper
        {360.0f, 5.0f},     {370.0f, 85.0f},   {430.0f, 160.0f},                     // the esses
        {440.0f, 265.0f},   {385.0f, 335.0f},                                         // the north-east corner
        {250.0f, 350.0f},   {0.0f, 350.0f},    {-250.0f, 350.0f},                     // the back straight
        {-335.0f, 335.0f},  {-355.0f, 290.0f}, {-320.0f, 258.0f},                     // the hairpin
        {-240.0f, 250.0f},  {-185.0f, 225.0f}, {-170.0f, 160.0f}, {-170.0f, 70.0f},   // the run to the chicane
        {-148.0f, 15.0f},   {-192.0f, -40.0f}, {-170.0f, -105.0f},                    // the chicane
        {-205.0f, -180.0f}, {-300.0f, -225.0f}, {-360.0f, -285.0f},                   // the final corner
    };
    return controls;
}

Landscape::HeightFn racetrackGround(std::uint64_t seed, float half) {
    const Noise noise(static_cast<std::uint32_t>(seed ^ (seed >> 31)));
    return [noise, half](float x, float z) {
        // Gently rolling land, and wooded hills round the outside.
        float h = 6.5f + 2.2f * noise.fbm(x * 0.006f + 1.7f, z * 0.006f, 3);
        const float edge = std::max(std::fabs(x), std::fabs(z));
        h += (16.0f + 8.0f * noise.fbm(x * 0.01f, z * 0.01f + 4.0f, 2)) * smooth(half - 30.0f, half - 2.0f, edge);
        const float d = std::hypot(x - kLake.x, z - kLake.y);
        const float bowl = 1.0f - smooth(kLakeRadius - 12.0f, kLakeRadius + 10.0f, d);
        const float rim = std::max(h, kRacetrackLakeLevel + 1.2f);
        return rim + (kRacetrackLakeLevel - 3.0f - rim) * bowl;
    };
}

// Where the gravel traps lie, on a 2 m grid over the field: the outside of
// every corner, from the track's edge to kGravelDepth beyond it.
class GravelMap {
public:
    explicit GravelMap(const Landscape& land) : m_half(land.half()) {
        m_n = static_cast<int>(std::ceil(2.0f * m_half / kStep)) + 1;
        m_cells.assign(static_cast<size_t>(m_n) * static_cast<size_t>(m_n), 0);
        const Road* circuit = land.road("Circuit");
        if (!circuit) return;
        const std::vector<float> k = roadCurvature(*circuit);
        for (size_t i = 0; i < circuit->centre.size(); ++i) {
            if (std::fabs(k[i]) < kGravelCurvature) continue;
            const float heading = glm::radians(roadHeadingAt(*circuit, i));
            const Vec2 across{std::cos(heading), -std::sin(heading)}, along{std::sin(heading), std::cos(heading)};
            const float outside = k[i] > 0.0f ? -1.0f : 1.0f;
            const Vec2 c{circuit->centre[i].x, circuit->centre[i].z};
            for (float d = kTrackWidth * 0.5f + 1.0f; d <= kTrackWidth * 0.5f + kGravelDepth; d += 1.5f)
                for (float a = -2.0f; a <= 2.0f; a += 1.5f) mark(c + across * (outside * d) + along * a);
        }
        // Keep the traps off the paving and its verges.
        for (int iz = 0; iz < m_n; ++iz)
            for (int ix = 0; ix < m_n; ++ix) {
                const float x = -m_half + static_cast<float>(ix) * kStep, z = -m_half + static_cast<float>(iz) * kStep;
                if (m_cells[index(ix, iz)] && land.pavedDistance(x, z) < 1.0f) m_cells[index(ix, iz)] = 0;
            }
    }

    bool at(float x, float z) const {
        const int ix = static_cast<int>(std::lround((x + m_half) / kStep));
        const int iz = static_cast<int>(std::lround((z + m_half) / kStep));
        if (ix < 0 || iz < 0 || ix >= m_n || iz >= m_n) return false;
        return m_cells[index(ix, iz)] != 0;
    }

private:
    static constexpr float kStep = 2.0f;  // (m)
    size_t index(int ix, int iz) const { return static_cast<size_t>(iz) * static_cast<size_t>(m_n) + static_cast<size_t>(ix); }
    void mark(Vec2 p) {
        const int ix = static_cast<int>(std::lround((p.x + m_half) / kStep));
        const int iz = static_cast<int>(std::lround((p.y + m_half) / kStep));
        if (ix < 0 || iz < 0 || ix >= m_n || iz >= m_n) return;
        m_cells[index(ix, iz)] = 1;
    }
    float m_half;
    int m_n = 0;
    std::vector<unsigned char> m_cells;
};

bool nearLake(float x, float z, float h) {
    if (h >= kRacetrackLakeLevel + 0.7f) return false;  // asked of every metre of the field: the cheap test first
    const float dx = x - kLake.x, dz = z - kLake.y, r = kLakeRadius + 14.0f;
    return dx * dx + dz * dz < r * r;
}

TerrainPaint racetrackPaint(std::uint64_t seed, std::shared_ptr<const GravelMap> gravel) {
    const Noise noise(static_cast<std::uint32_t>(seed * 31u + 7u));
    return [noise, gravel](float x, float z, float h, float slope, float shaped) {
        const engine::Color mownA = engine::Color::rgba8(92, 156, 64), mownB = engine::Color::rgba8(76, 138, 54);
        const engine::Color rough = engine::Color::rgba8(86, 120, 56), wood = engine::Color::rgba8(58, 92, 46);
        const engine::Color stones = engine::Color::rgba8(196, 184, 158), sand = engine::Color::rgba8(206, 190, 142);
        const engine::Color rock = engine::Color::rgba8(128, 122, 110);
        // Mown stripes 12 m wide over the flat middle, rough grass and woods up the hills.
        const float stripe = smooth(-0.35f, 0.35f, std::sin(x * 3.14159265f / 12.0f));
        engine::Color c = mixColor(mownA, mownB, stripe);
        c = mixColor(c, rough, smooth(10.0f, 14.0f, h) + 0.25f * noise.fbm(x * 0.03f, z * 0.03f, 2));
        c = mixColor(c, wood, smooth(15.0f, 22.0f, h));
        c = mixColor(c, rock, smooth(26.0f, 36.0f, slope));
        c = mixColor(c, mownA, smooth(0.4f, 0.9f, shaped) * 0.5f);  // the verges, freshly cut
        if (nearLake(x, z, h)) c = sand;
        if (gravel->at(x, z)) c = mixColor(stones, sand, 0.3f + 0.3f * noise.value(x * 0.4f, z * 0.4f));
        return c;
    };
}

// What the ground is, as painted: gravel (dirt to the wheels) in the traps,
// the lake's sandy shore, rock on the steepest slopes, grass elsewhere.
WorldBuilder::SurfacePaint racetrackSurface(std::shared_ptr<const GravelMap> gravel) {
    return [gravel](float x, float z, float h, float slope, float) {
        if (gravel->at(x, z)) return engine::Surface::Dirt;
        if (nearLake(x, z, h)) return engine::Surface::Sand;
        if (smooth(26.0f, 36.0f, slope) >= 0.5f) return engine::Surface::Rock;
        return engine::Surface::Grass;
    };
}

Vec2 onRoad(const Landscape& land, const char* road, Vec2 p) {
    const Vec3 q = Landscape::nearestOn(*land.road(road), p).position;
    return {q.x, q.z};
}

}  // namespace

std::unique_ptr<Landscape> racetrackLandscape(std::uint64_t seed) {
    const float half = (static_cast<float>(kSamples) - 1.0f) * kCell * 0.5f;
    auto land = std::make_unique<Landscape>(kSamples, kCell, racetrackGround(seed, half));
    // The pit lane (its z along the straight, east), the paddock behind it, the jump field and the gate plazas.
    land->addYard({"PitLane", {-20.0f, -355.0f}, {5.5f, 165.0f}, 90.0f, 6.0f, 0.0f, true}, std::nullopt, kRoadMinHeight);
    land->addYard({"Paddock", {-20.0f, -412.0f}, {110.0f, 20.0f}, 0.0f, 8.0f, 0.0f, true}, std::nullopt, kRoadMinHeight);
    land->addYard({"JumpField", {150.0f, -190.0f}, {14.0f, 62.0f}, 0.0f, 8.0f, 0.0f, true}, std::nullopt, kRoadMinHeight);
    land->addYard({"EastGatePlaza", {225.0f, -440.0f}, {10.0f, 7.0f}, 90.0f, 6.0f, 0.0f, true}, kPlazaHeight);
    land->addYard({"WestGatePlaza", {-440.0f, -420.0f}, {10.0f, 7.0f}, -90.0f, 6.0f, 0.0f, true}, kPlazaHeight);
    Road circuit{"Circuit", circuitControls(), kTrackWidth, true, 12.0f};
    land->addRoad(std::move(circuit), kRoadMinHeight);
    land->addRoad({"PitEntry", {onRoad(*land, "Circuit", {-300.0f, -330.0f}), {-240.0f, -347.0f}, {-182.0f, -355.0f}}, 9.0f},
                  kRoadMinHeight);
    land->addRoad({"PitExit", {{142.0f, -355.0f}, {200.0f, -347.0f}, onRoad(*land, "Circuit", {262.0f, -328.0f})}, 9.0f},
                  kRoadMinHeight);
    land->addRoad({"PaddockLink", {{-180.0f, -357.0f}, {-212.0f, -378.0f}, {-180.0f, -402.0f}, {-126.0f, -405.0f}}, 9.0f},
                  kRoadMinHeight);
    land->addRoad({"JumpRoad", {onRoad(*land, "Circuit", {120.0f, -330.0f}), {128.0f, -295.0f}, {150.0f, -254.0f}}, 9.0f},
                  kRoadMinHeight);
    land->addRoad({"EastRoad", {{86.0f, -420.0f}, {150.0f, -432.0f}, {220.0f, -440.0f}}, 9.0f}, kRoadMinHeight);
    land->addRoad({"WestRoad", {{-126.0f, -418.0f}, {-250.0f, -430.0f}, {-360.0f, -424.0f}, {-436.0f, -420.0f}}, 9.0f},
                  kRoadMinHeight);
    land->finish();
    return land;
}

PicturePalette racetrackPicturePalette() {
    using engine::Color;
    PicturePalette p;
    p.waterLevel = kRacetrackLakeLevel;
    p.deep = p.shallow = Color::rgba8(44, 112, 156);
    p.water = Color::rgba8(44, 112, 156);
    p.beach = Color::rgba8(206, 190, 142);
    p.low = Color::rgba8(88, 150, 62);
    p.mid = Color::rgba8(84, 122, 56);
    p.high = Color::rgba8(58, 92, 46);
    p.rock = Color::rgba8(128, 122, 110);
    p.midHeight = 11.0f;
    p.highHeight = 17.0f;
    p.road = Color::rgba8(58, 60, 64);
    p.roadEdge = Color::rgba8(236, 236, 236);
    p.yard = Color::rgba8(160, 158, 152);
    return p;
}

void buildRacetrackScene(engine::Scene& scene, std::uint64_t seed) {
    const std::shared_ptr<const Landscape> landPtr = racetrackLandscape(seed);
    const Landscape& land = *landPtr;
    const Vec3 origin = findWorld("racetrack")->origin;
    WorldBuilder w(scene, "RacetrackWorld", origin, seed);
    const auto ground = [&](Vec2 p) { return Vec3(p.x, land.height(p.x, p.y), p.y); };
    const Road& circuit = *land.road("Circuit");
    const auto onCircuit = [&](float share) { return Landscape::along(circuit, circuit.length() * share); };

    auto& air = w.root().addComponent<WorldAtmosphere>();
    air.ambient = engine::Color::rgba8(100, 112, 122);
    air.fogColor = engine::Color::rgba8(196, 214, 228);
    air.fogDensity = 0.0014f;
    air.skyTop = engine::Color::rgba8(52, 112, 200);
    air.skyHorizon = engine::Color::rgba8(200, 222, 240);
    w.sun(55.0f, 150.0f, engine::Color::rgba8(255, 248, 232), 1.1f);

    const auto gravel = std::make_shared<const GravelMap>(land);
    w.terrain(land, racetrackPaint(seed, gravel), racetrackSurface(gravel));
    w.worldMap(landPtr, racetrackPicturePalette());
    // The circuit's asphalt is dark and fresh, with white edges; no centre line.
    w.roads(land, RoadLook{engine::Color::rgba8(52, 54, 58), engine::Color::rgba8(240, 240, 240),
                           engine::Color::rgba8(52, 54, 58), engine::Color::rgba8(150, 150, 146), 0.06f});
    w.water("Lake", kLake, {kLakeRadius + 4.0f, kLakeRadius + 4.0f}, kRacetrackLakeLevel, 5.0f,
            {kLakeRadius + 10.0f, kLakeRadius + 10.0f}, engine::Color::rgba8(44, 112, 156, 215));

    // The grid: the start on pole, facing down the main straight; slots painted behind the line.
    const RoadPoint line = Landscape::nearestOn(circuit, {-20.0f, -330.0f});
    const RoadPoint pole = Landscape::nearestOn(circuit, {-40.0f, -332.0f});
    w.startPosition(pole.position, pole.heading);
    startGantry(w, line.position, line.heading, kTrackWidth, "START  FINISH");
    chequeredLine(w, line.position, line.heading, kTrackWidth - 0.6f, 1.5f);
    {
        const float r = glm::radians(line.heading);
        const Vec3 along{std::sin(r), 0.0f, std::cos(r)}, across{std::cos(r), 0.0f, -std::sin(r)};
        for (int slot = 0; slot < 10; ++slot) {
            const Vec3 p = line.position - along * (22.0f + 8.0f * static_cast<float>(slot)) +
                           across * (slot % 2 == 0 ? 2.8f : -2.8f);
            paintedStripe(w, {p.x, land.height(p.x, p.z), p.z}, line.heading, {3.2f, 0.25f},
                          engine::Color::rgba8(236, 236, 236));
        }
    }

    // The pit lane: its wall to the track, the pit building and its boxes, the paddock's transporters.
    const Yard& pits = *land.yard("PitLane");
    for (int segment = 0; segment <= 30; ++segment) {
        const Vec2 p{-170.0f + 10.0f * static_cast<float>(segment), -342.8f};
        if (land.distanceToPaved(p) < 2.5f || land.distanceToPaved(p + Vec2(5.0f, 0.0f)) < 2.5f ||
            land.distanceToPaved(p - Vec2(5.0f, 0.0f)) < 2.5f)
            continue;
        w.block(ground(p) + Vec3(0.0f, 0.5f, 0.0f), 90.0f, {0.6f, 1.3f, 10.0f}, engine::Color::rgba8(226, 226, 222));
        w.block(ground(p) + Vec3(0.0f, 1.25f, 0.0f), 90.0f, {0.65f, 0.2f, 10.0f},
                segment % 2 == 0 ? engine::Color::rgba8(210, 30, 30) : engine::Color::rgba8(240, 240, 240),
                false);
    }
    {
        const float h = land.height(-20.0f, -369.0f);
        const engine::Color walls = engine::Color::rgba8(232, 234, 238), glass = engine::Color::rgba8(60, 90, 120);
        w.block({-20.0f, h + 4.0f, -369.5f}, 90.0f, {13.0f, 8.0f, 300.0f}, walls);
        w.block({-20.0f, h + 8.4f, -369.5f}, 90.0f, {14.0f, 0.8f, 302.0f}, engine::Color::rgba8(200, 32, 36), false);
        w.block({-20.0f, h + 6.2f, -362.9f}, 90.0f, {0.2f, 2.4f, 296.0f}, glass, false);
        for (int box = 0; box < 14; ++box) {
            const float x = -160.0f + 20.0f * static_cast<float>(box);
            w.block({x, h + 2.0f, -362.9f}, 90.0f, {0.2f, 3.8f, 14.0f}, engine::Color::rgba8(48, 50, 56), false);
            paintedStripe(w, ground({x + 10.0f, -355.0f}), 0.0f, {0.25f, 9.0f}, engine::Color::rgba8(236, 236, 236));
        }
        SceneObject& sign = w.object("PitSign", {-20.0f, h + 9.6f, -362.6f}, 180.0f);
        auto& text = sign.addComponent<engine::TextMesh>("THE RACETRACK", 2.2f);
        text.color = engine::Color::rgba8(255, 255, 255);
        text.bold = true;
    }
    const Yard& paddock = *land.yard("Paddock");
    {
        Dice& dice = w.dice();
        const engine::Color liveries[] = {engine::Color::rgba8(200, 30, 36), engine::Color::rgba8(30, 70, 170),
                                          engine::Color::rgba8(250, 200, 30), engine::Color::rgba8(30, 140, 80),
                                          engine::Color::rgba8(240, 240, 240), engine::Color::rgba8(240, 120, 20)};
        for (int i = 0; i < 9; ++i) {
            const Vec2 p = yardPoint(paddock, {-100.0f + 17.0f * static_cast<float>(i), -paddock.halfSize.y - 6.0f});
            if (land.distanceToPaved(p + Vec2(0.0f, 3.0f)) < 1.5f || land.distanceToPaved(p + Vec2(2.0f, 0.0f)) < 1.5f ||
                land.distanceToPaved(p - Vec2(2.0f, 0.0f)) < 1.5f)
                continue;
            const engine::Color c = liveries[dice.range(0, 6)];
            w.block(ground(p) + Vec3(0.0f, 2.2f, -4.0f), 0.0f, {2.6f, 3.4f, 13.0f}, c);
            w.block(ground(p) + Vec3(0.0f, 1.8f, 3.8f), 0.0f, {2.5f, 2.8f, 2.6f}, engine::Color::rgba8(40, 42, 48));
        }
    }

    // Grandstands along the main straight, facing the track, and outside the hairpin.
    const std::vector<engine::Color> seats = {engine::Color::rgba8(200, 30, 36), engine::Color::rgba8(240, 240, 240),
                                              engine::Color::rgba8(30, 70, 170), engine::Color::rgba8(250, 200, 30)};
    for (float x : {-170.0f, -50.0f}) grandstand(w, ground({x, -312.0f}), 180.0f, 100.0f, 8, seats);
    grandstand(w, ground({-392.0f, 292.0f}), 90.0f, 60.0f, 6, seats);

    // The kicker in the jump field, with a long run-up from its south end.
    const Yard& jumpField = *land.yard("JumpField");
    const Vec2 rampFoot = yardPoint(jumpField, {0.0f, -12.0f});
    w.ramp("Ramp", {rampFoot.x, jumpField.height, rampFoot.y}, jumpField.yaw, 6.0f, 10.0f, 3.0f);
    w.keepClear(yardPoint(jumpField, {0.0f, 40.0f}), 40.0f);
    // The run-up's start, where a car lined up on the kicker gets to its speed.
    w.object("JumpRunUp", ground(yardPoint(jumpField, {0.0f, -58.0f})), jumpField.yaw);
    for (float z : {-50.0f, 55.0f})
        for (float side : {-1.0f, 1.0f}) {
            const Vec2 p = yardPoint(jumpField, {side * (jumpField.halfSize.x + 6.0f), z});
            w.block(ground(p) + Vec3(0.0f, 1.0f, 0.0f), 0.0f, {1.0f, 2.0f, 1.0f}, engine::Color::rgba8(250, 120, 30));
        }

    // Kerbs on the apexes, tyre walls beyond the traps of the fast corners.
    kerbsOnApexes(w, land, circuit, 1.0f / 110.0f);
    {
        const std::vector<float> k = roadCurvature(circuit);
        for (size_t i = 0; i < circuit.centre.size(); i += 4) {
            if (std::fabs(k[i]) < kGravelCurvature) continue;
            const float heading = roadHeadingAt(circuit, i);
            const float r = glm::radians(heading);
            const Vec2 across{std::cos(r), -std::sin(r)};
            const float outside = k[i] > 0.0f ? -1.0f : 1.0f;
            const Vec2 p = Vec2(circuit.centre[i].x, circuit.centre[i].z) +
                           across * (outside * (kTrackWidth * 0.5f + kGravelDepth + 2.5f));
            if (land.distanceToPaved(p) < kGravelDepth || std::fabs(p.x) > land.half() - 6.0f ||
                std::fabs(p.y) > land.half() - 6.0f || land.height(p.x, p.y) < kRacetrackLakeLevel + 0.5f)
                continue;
            tyreWall(w, ground(p), heading, 8.0f, outside);
            w.keepClear(p, 3.0f);
        }
    }

    catchFence(w, land, 8.0f);

    // Repair points: the pit lane, the paddock and two round the lap.
    w.repairPoint("RepairPoint_Pits", ground(yardPoint(pits, {0.0f, 40.0f})), pits.yaw);
    w.repairPoint("RepairPoint_Paddock", ground(yardPoint(paddock, {40.0f, 0.0f})), 90.0f);
    for (const auto& [name, share] : {std::pair{"RepairPoint_Esses", 0.27f}, std::pair{"RepairPoint_BackStraight", 0.47f}}) {
        const RoadPoint p = onCircuit(share);
        w.repairPoint(name, p.position, p.heading);
    }

    // The checkpoint chain: twelve spawn points round the lap in driving order, the first after the line.
    float lineAt = 0.0f;
    Landscape::nearestOn(circuit, {line.position.x, line.position.z}, &lineAt);
    std::vector<SceneObject*> chain;
    for (int i = 0; i < 12; ++i) {
        const float s = std::fmod(lineAt + circuit.length() * (static_cast<float>(i) + 0.5f) / 12.0f, circuit.length());
        const RoadPoint p = Landscape::along(circuit, s);
        chain.push_back(&w.checkpointSpawn("CheckpointSpawn_" + std::to_string(i + 1), p.position, p.heading, i == 0));
    }
    w.linkCheckpointRing(chain);

    // The gates leave from the paddock's roads: east to the Sahara, west to the spring city.
    const Yard& east = *land.yard("EastGatePlaza");
    const Yard& west = *land.yard("WestGatePlaza");
    for (const std::string& to : neighboursOf("racetrack")) {
        const Yard& plaza = to == "sahara" ? east : west;
        w.gateTo("racetrack", to, ground(yardPoint(plaza, {0.0f, 0.0f})), plaza.yaw + 180.0f, 9.0f);
    }

    // Bonuses round the lap and on the service roads; more scattered over the grass.
    Dice& dice = w.dice();
    for (int i = 0; i < 14; ++i) {
        const RoadPoint p = i < 12 ? onCircuit((static_cast<float>(i) + dice.uniform(0.2f, 0.8f)) / 12.0f)
                                   : Landscape::along(*land.road(i == 12 ? "WestRoad" : "JumpRoad"), 20.0f);
        const bool diamond = i % 4 == 2;
        w.bonus("Bonus_" + std::to_string(i + 1), p.position + Vec3(0.0f, 1.3f, 0.0f),
                diamond ? game::Enums::Currency::Diamond : game::Enums::Currency::Money,
                diamond ? 1 + dice.range(0, 2) : 100 * (1 + dice.range(0, 4)));
    }
    w.scatterBonuses(landPtr, 18, kRacetrackLakeLevel + 0.3f);

    // Flood-light masts behind the grandstands and round the paddock.
    for (float x : {-230.0f, -110.0f, 10.0f}) lightMast(w, ground({x, -290.0f}), 180.0f, 18.0f);
    for (float x : {-120.0f, 80.0f}) lightMast(w, ground(yardPoint(paddock, {x, paddock.halfSize.y + 4.0f})), 180.0f, 14.0f);

    // Woods on the hills round the outside, trees by the lake, stones in the rough.
    for (int attempt = 0, planted = 0; attempt < 1400 && planted < 170; ++attempt) {
        const Vec2 p{dice.uniform(-land.half(), land.half()), dice.uniform(-land.half(), land.half())};
        const float edge = std::max(std::fabs(p.x), std::fabs(p.y));
        const bool byLake = std::hypot(p.x - kLake.x, p.y - kLake.y) < kLakeRadius + 30.0f;
        if (edge < land.half() - 110.0f && !byLake && !dice.chance(0.08f)) continue;
        if (land.pavedDistance(p.x, p.y) < 28.0f || gravel->at(p.x, p.y) ||
            !w.clearForProp(land, p, 2.5f, kRacetrackLakeLevel + 0.8f))
            continue;
        const int kind = edge > land.half() - 80.0f && dice.chance(0.6f) ? 0 : 1;
        w.tree(ground(p) - Vec3(0.0f, 0.1f, 0.0f), dice.uniform(0.0f, 360.0f), dice.uniform(7.0f, 12.0f), kind);
        ++planted;
    }
    for (int attempt = 0, laid = 0; attempt < 600 && laid < 30; ++attempt) {
        const Vec2 p{dice.uniform(-land.half(), land.half()), dice.uniform(-land.half(), land.half())};
        if (land.pavedDistance(p.x, p.y) < 24.0f || gravel->at(p.x, p.y) ||
            !w.clearForProp(land, p, 1.2f, kRacetrackLakeLevel + 0.8f))
            continue;
        w.stone(ground(p), dice.uniform(0.0f, 360.0f), dice.uniform(0.12f, kStoneMaxHeight),
                engine::Color::rgba8(150, 146, 136));
        ++laid;
    }
    w.finishProps();
}

}  // namespace content::worlds
