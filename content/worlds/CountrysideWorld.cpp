// The world "countryside": gently rolling farmland, about 600 m across, on
// a 200 × 200 field of 3.6 m cells, 2 km north of the island, between low
// green hills.
//
//   The Circuit Lane, a hedged loop about 170 m from the middle, runs
//   through the two villages: Greenham in the south, where a car starts on
//   the square, and Millford in the north, each a paved square with houses
//   and a church whose weather vane turns. The Crest Lane runs straight
//   between the squares over the round hill in the middle, with an earth
//   hump on its crest for a jump. Lanes lead out to the three gates: south
//   to the island, west to the forest, east to the spring city.
//   Gravel tracks run to the depots: Hollow Farm in the west and Hilltop
//   Farm in the east (barns, silos, hay bales) and the mill in the north-west,
//   whose windmill's sails turn. A pond lies east of the Crest Lane.
//   Between the lanes the land is a patchwork of long fields, wheat, green
//   crops, ploughed earth and pasture, with copses of broadleaves.
//   Eight checkpoint spawn points follow each other round the Circuit Lane.
#include "content/worlds/CountrysideWorld.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/worlds/Blend.h"
#include "content/worlds/FarmKit.h"
#include "content/worlds/JumpHump.h"
#include "content/worlds/Landscape.h"
#include "content/worlds/LowObstacles.h"
#include "content/worlds/Noise.h"
#include "content/worlds/TrailMeshes.h"
#include "content/worlds/WorldAtmosphere.h"
#include "content/worlds/WorldBuilder.h"
#include "content/worlds/WorldCatalogue.h"
#include "platform/render/MeshRenderer.h"

namespace content::worlds {

namespace {

// Builds the farmland world from a seed in two stages. countrysideLandscape makes the bare ground,
// levels yards into it and lays roads, with no scene needed. buildCountrysideScene starts from
// that landscape, paints it, and places buildings, jobs, checkpoints, gates and bonuses by looking
// up yards and roads by name. Fields have no stored map: the Farmland class computes them from
// position and seed, so ground paint, driving surface and bale placing agree as long as they get
// one seed. Buildings reserve their ground before the trees, bales and stones are scattered over
// what is left.
constexpr int kSamples = 200;
constexpr float kCell = 3.6f;
// Everything below works in coordinates centred on (0, 0). The origin is applied once, when it is
// handed to WorldBuilder, so it must not be added to a landscape position as well.
constexpr Vec3 kOrigin{0.0f, 0.0f, 2000.0f};
constexpr float kPond = kCountryPondLevel;
// Sits just under the floor of kPond + 1.5 that countryGround gives the land away from the pond,
// so the limit matters mainly where a road or yard would dip towards the pond's bowl.
constexpr float kRoadMinHeight = kPond + 1.4f;  // (m)

constexpr Vec2 kPondCentre{105.0f, -30.0f};
constexpr float kPondRadius = 22.0f;
constexpr Vec2 kCrestHill{0.0f, 20.0f};
constexpr Vec2 kMillHill{-165.0f, 272.0f};
constexpr Vec2 kGreenham{0.0f, -150.0f};
constexpr Vec2 kMillford{0.0f, 190.0f};
constexpr Vec2 kLoopCentre{0.0f, 20.0f};

// These names tie the depots together: jobPosition registers a depot under one and offerJobs uses
// the same constants as sources and destinations.
constexpr const char* kHollow = "JobPosition_HollowFarm";
constexpr const char* kHilltop = "JobPosition_HilltopFarm";
constexpr const char* kMill = "JobPosition_Mill";


// A Gaussian bump: full height at c, about 37% of it one radius out, and never quite zero. The
// crest hill's 6 m is therefore about 2.2 m at 55 m from its middle, and hills can be summed
// without a seam.
float hill(float x, float z, Vec2 c, float radius, float height) {
    const float d2 = ((x - c.x) * (x - c.x) + (z - c.y) * (z - c.y)) / (radius * radius);
    return height * std::exp(-d2);
}

// (m) from a point to c; cheaper than std::hypot, which the surface map asks for half a million times.
float distance(float x, float z, Vec2 c) { return std::sqrt((x - c.x) * (x - c.x) + (z - c.y) * (z - c.y)); }

// Half the field's width, (200 - 1) * 3.6 / 2 = 358.2 m, because 200 samples span 199 cells. It is
// a free function since the ground function needs it before any Landscape exists.
float half() { return (static_cast<float>(kSamples) - 1.0f) * kCell * 0.5f; }

// Returns the bare height, before yards and roads. The order of steps matters: noise and hills,
// then the floor above the pond's level, then the hills at the border, and the pond's bowl last,
// since a floor applied after it would fill the pond in. The closure holds its noise and edge by
// value because it outlives this call.
Landscape::HeightFn countryGround(std::uint64_t seed) {
    // Folds bits 31 to 62 of the seed onto the low ones before the cast drops the upper half, so
    // they still influence the ground.
    const Noise noise(static_cast<std::uint32_t>(seed ^ (seed >> 31)));
    const float edgeStart = half() - 55.0f;
    return [noise, edgeStart](float x, float z) {
        float h = 12.0f + 5.0f * noise.fbm(x * 0.005f + 7.0f, z * 0.005f - 3.0f, 3) +
                  0.8f * noise.fbm(x * 0.02f, z * 0.02f, 2);
        // Added before the floor below, so a hill counts towards reaching the minimum height
        // instead of standing on top of it.
        h += hill(x, z, kCrestHill, 55.0f, 6.0f) + hill(x, z, kMillHill, 40.0f, 7.0f);
        h = std::max(h, kPond + 1.5f);
        // Low green hills round the farmland.
        h += 22.0f * smooth(edgeStart, edgeStart + 50.0f, std::max(std::fabs(x), std::fabs(z)));
        const float d = std::hypot(x - kPondCentre.x, z - kPondCentre.y);
        const float rim =
            h + (std::max(h, kPond + 1.0f) - h) * (1.0f - smooth(kPondRadius + 8.0f, kPondRadius + 26.0f, d));
        // Cuts the bowl: a flat bed 2.2 m under the water up to 16 m from the centre, back at the
        // surrounding ground by 30 m. Halfway, at 23 m, ground that stood 1.5 m above the water
        // lies at (1.5 - 2.2) / 2 = -0.35 m, just under it.
        return rim + (kPond - 2.2f - rim) * (1.0f - smooth(kPondRadius - 6.0f, kPondRadius + 8.0f, d));
    };
}

Vec2 xz(Vec3 p) { return {p.x, p.z}; }
// Gives a branch its starting point on an existing road's course, so the two meet without a gap.
// The road must already have been added under that name, as the lookup is dereferenced unchecked.
Vec2 onRoad(const Landscape& land, const char* road, Vec2 p) {
    return xz(Landscape::nearestOn(*land.road(road), p).position);
}

// The controls run from end to end, as the road is not a closed loop. Besides its narrower 6 m,
// the Dirt surface is what sets a track apart from the lanes, which keep Road's default.
Road gravel(std::string name, std::vector<Vec2> controls) {
    Road r{std::move(name), std::move(controls), 6.0f, false, 6.0f};
    r.surface = engine::Surface::Dirt;
    return r;
}


// Mixes two cell numbers and a seed into 32 even-looking bits. The casts to unsigned come first
// because strips and pieces can be negative, and unsigned multiplication wraps by definition where
// signed overflow would not.
std::uint32_t hash2(std::int32_t a, std::int32_t b, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(a) * 0x9E3779B1u ^ static_cast<std::uint32_t>(b) * 0x85EBCA77u ^ seed;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 13;
    return h;
}

// The farmland: long strips of field turned 20 degrees from the grid, each
// cut into lengths, each length sown with its own crop, with grass margins.
enum class Crop { Margin, Wheat, Green, Ploughed, Pasture, Rapeseed, Barley };

struct FieldAt {
    Crop crop = Crop::Margin;
    float share = 0.0f;  // [0, 1] how much of the ground here is that field (0 off the farmland)
};

// Holds only a seed and computes any point's field on demand, so separate instances agree exactly
// when built from the same seed. countryPaint, countrySurface and the scattering function farmland
// each make their own and rely on this.
class Farmland {
public:
    explicit Farmland(std::uint64_t seed) : m_seed(static_cast<std::uint32_t>(seed * 2654435761u)) {}

    // Turns the point into strip coordinates, u across and v along, numbers its strip and its
    // length, and hashes that pair to a crop. For x = 100, z = 0, u is 93.97 and v is -34.2: 93.97
    // / 27 = 3.48 puts the point in strip 3, near the middle of its width. The share is worked out
    // separately and says how strongly the field shows.
    FieldAt at(float x, float z, float shaped, float slope) const {
        constexpr float kCos = 0.9397f, kSin = 0.3420f;    // the strips' turn of 20 degrees
        constexpr float kStrip = 27.0f, kLength = 115.0f;  // (m)
        const float u = x * kCos + z * kSin, v = -x * kSin + z * kCos;
        // Floor, not a plain cast: a cast rounds towards zero, which would merge the strips on
        // either side of u = 0 into one of double width.
        const auto strip = static_cast<std::int32_t>(std::floor(u / kStrip));
        // Slides each strip along itself by its own amount, from 0 to just under 115 m, so the
        // cross margins of neighbouring strips do not line up. A hash ending in 400 gives 0.4 *
        // 115 = 46 m.
        const float shift = static_cast<float>(hash2(strip, 7, m_seed) % 1000u) * 0.001f * kLength;
        const auto piece = static_cast<std::int32_t>(std::floor((v + shift) / kLength));
        const float fu = u / kStrip - static_cast<float>(strip), fv = (v + shift) / kLength - static_cast<float>(piece);
        // Fractions of the cell, so 0.07 is about 1.9 m on each long side and 0.03 about 3.5 m at
        // each end. Two neighbours together leave grass some 3.8 m wide between strips and 6.9 m
        // between lengths.
        const bool margin = fu < 0.07f || fu > 0.93f || fv < 0.03f || fv > 0.97f;
        // Off the farmland: the lanes' verges, the villages, the pond, steep ground and the hills round.
        float share = 1.0f - smooth(0.1f, 0.45f, shaped);
        // The factors multiply, so one that reaches zero removes the field whatever the others
        // say, and the order of these lines does not matter.
        share *= 1.0f - smooth(10.0f, 16.0f, slope);
        for (const Vec2 village : {kGreenham, kMillford}) share *= smooth(38.0f, 52.0f, distance(x, z, village));
        share *= smooth(kPondRadius + 10.0f, kPondRadius + 20.0f, distance(x, z, kPondCentre));
        // Fades from 288.2 m to 303.2 m, ending exactly where countryGround starts to raise the
        // border hills. Both use half() - 55, so the two should be changed together.
        share *= 1.0f - smooth(half() - 70.0f, half() - 55.0f, std::max(std::fabs(x), std::fabs(z)));
        // Returned after the share is known, because margins must fade out near lanes and villages
        // just as crops do.
        if (margin) return {Crop::Margin, share};
        // The table also sets the odds: wheat and ploughed earth hold two of the eight entries
        // each, the other crops one. Adding or reordering entries reshuffles the crops of the
        // whole map.
        static constexpr Crop kCrops[] = {Crop::Wheat, Crop::Green,    Crop::Ploughed, Crop::Pasture,
                                          Crop::Wheat, Crop::Rapeseed, Crop::Ploughed, Crop::Barley};
        return {kCrops[hash2(strip, piece, m_seed) % std::size(kCrops)], share};
    }

private:
    std::uint32_t m_seed;
};

engine::Color cropColour(Crop crop) {
    switch (crop) {
        case Crop::Wheat:
            return engine::Color::rgba8(206, 180, 90);
        case Crop::Green:
            return engine::Color::rgba8(96, 150, 60);
        case Crop::Ploughed:
            return engine::Color::rgba8(118, 88, 60);
        case Crop::Pasture:
            return engine::Color::rgba8(118, 164, 74);
        case Crop::Rapeseed:
            return engine::Color::rgba8(218, 204, 72);
        case Crop::Barley:
            return engine::Color::rgba8(184, 172, 104);
        // Margin leaves the switch for the return below. With no default case, a compiler can warn
        // when a new crop has no colour.
        case Crop::Margin:
            break;
    }
    return engine::Color::rgba8(86, 128, 58);
}

// Reaches 36 m, past the bowl's outer edge at 30 m, so the whole shore gets its sand and mud while
// low ground elsewhere does not.
bool nearPond(float x, float z) { return distance(x, z, kPondCentre) < kPondRadius + 14.0f; }

// Paints in layers, each blended over the one before: meadow, crop, rock, beach, mud, verge.
// countrySurface repeats several of these thresholds, so a change here usually needs one there.
TerrainPaint countryPaint(std::uint64_t seed) {
    const Noise noise(static_cast<std::uint32_t>(seed * 29u + 11u));
    const Farmland farmland(seed);
    return [noise, farmland](float x, float z, float h, float slope, float shaped) {
        const engine::Color lawn = engine::Color::rgba8(98, 144, 66), meadow = engine::Color::rgba8(84, 128, 58);
        const engine::Color rock = engine::Color::rgba8(130, 124, 110), beach = engine::Color::rgba8(190, 176, 130);
        const engine::Color mud = engine::Color::rgba8(96, 84, 62), verge = engine::Color::rgba8(128, 118, 90);
        engine::Color c = mixColor(lawn, meadow, 0.5f + 0.6f * noise.fbm(x * 0.015f, z * 0.015f, 3));
        const FieldAt f = farmland.at(x, z, shaped, slope);
        const float grain = 1.0f + 0.05f * noise.value(x * 0.3f, z * 0.3f);
        engine::Color crop = cropColour(f.crop);
        crop = {crop.r * grain, crop.g * grain, crop.b * grain, 1.0f};
        c = mixColor(c, crop, f.share);
        c = mixColor(c, rock, smooth(26.0f, 36.0f, slope));
        if (nearPond(x, z)) {
            c = mixColor(c, beach, 1.0f - smooth(kPond + 0.4f, kPond + 1.0f, h));
            // Mud goes on after the beach, which is already at full strength from 0.4 m above the
            // water downwards and would otherwise hide it.
            c = mixColor(c, mud, 1.0f - smooth(kPond - 0.6f, kPond + 0.1f, h));
        }
        // The verge covers at most 60%, so the ground's own colour still shows through.
        c = mixColor(c, verge, smooth(0.25f, 0.8f, shaped) * 0.6f);
        return c;
    };
}

// What the ground is made of, following its paint: the verges' packed dirt,
// the ploughed fields' earth, the pond's sandy shore, rock on the steepest
// slopes, and grass under every crop and meadow.
WorldBuilder::SurfacePaint countrySurface(std::uint64_t seed) {
    // Asks the questions in the reverse order of the painting, because the layer painted last is
    // the one seen. The returns also leave the costlier field lookup to the points that nothing
    // else has claimed.
    const Farmland farmland(seed);
    return [farmland](float x, float z, float h, float slope, float shaped) {
        if (smooth(0.25f, 0.8f, shaped) * 0.6f >= 0.5f) return engine::Surface::Dirt;
        // 0.7 m is the middle of the beach's blend from 0.4 to 1.0 m, so the surface turns to sand
        // where the colour is about half sand.
        if (nearPond(x, z) && h < kPond + 0.7f) return engine::Surface::Sand;
        if (smooth(26.0f, 36.0f, slope) >= 0.5f) return engine::Surface::Rock;
        const FieldAt f = farmland.at(x, z, shaped, slope);
        if (f.crop == Crop::Ploughed && f.share >= 0.5f) return engine::Surface::Dirt;
        return engine::Surface::Grass;
    };
}

}  // namespace

// Yards come first, then the Circuit Lane, then the branches, whose starts are looked up on it,
// and finish() after the last road. Yard and road names are keys: buildCountrysideScene looks them
// up and dereferences the result unchecked, so a rename must be made in both functions.
std::unique_ptr<Landscape> countrysideLandscape(std::uint64_t seed) {
    auto land = std::make_unique<Landscape>(kSamples, kCell, countryGround(seed));
    land->addYard({"GreenhamSquare", kGreenham, {16.0f, 12.0f}, 0.0f, 8.0f, 0.0f, true}, std::nullopt, kRoadMinHeight);
    land->addYard({"MillfordSquare", kMillford, {14.0f, 12.0f}, 0.0f, 8.0f, 0.0f, true}, std::nullopt, kRoadMinHeight);
    land->addYard({"HollowFarmYard", {-255.0f, -70.0f}, {16.0f, 14.0f}, 10.0f, 8.0f, 0.0f, true}, std::nullopt,
                  kRoadMinHeight);
    land->addYard({"HilltopFarmYard", {255.0f, 110.0f}, {16.0f, 14.0f}, -15.0f, 8.0f, 0.0f, true}, std::nullopt,
                  kRoadMinHeight);
    land->addYard({"MillYard", {-150.0f, 255.0f}, {12.0f, 10.0f}, 20.0f, 8.0f, 0.0f, true}, std::nullopt,
                  kRoadMinHeight);
    // The gate plazas' yaw points out of the world: 0 is north (+z) and 90 is east (+x), so the
    // south plaza has 180. The gates take their heading and their offset from it.
    land->addYard({"SouthGatePlaza", {0.0f, -290.0f}, {10.0f, 7.0f}, 180.0f, 6.0f, 0.0f, true}, std::nullopt,
                  kRoadMinHeight);
    land->addYard({"WestGatePlaza", {-290.0f, 30.0f}, {10.0f, 7.0f}, -90.0f, 6.0f, 0.0f, true}, std::nullopt,
                  kRoadMinHeight);
    land->addYard({"EastGatePlaza", {290.0f, -40.0f}, {10.0f, 7.0f}, 90.0f, 6.0f, 0.0f, true}, std::nullopt,
                  kRoadMinHeight);

    // The Circuit Lane, through both squares (due south and due north of its middle).
    Road circuit{"CircuitLane", {}, 7.0f, true, 7.0f};
    // Entries 3 and 9 must stay 0. They belong to 90 and 270 degrees, where a radius of exactly
    // 170 m around (0, 20) gives (0, 190) and (0, -150), the centres of the two squares.
    const float wobble[12] = {8.0f, -6.0f, 10.0f, 0.0f, -8.0f, 6.0f, 10.0f, -4.0f, 6.0f, 0.0f, -10.0f, 4.0f};
    for (int i = 0; i < 12; ++i) {
        const float a = glm::radians(30.0f * static_cast<float>(i));
        const float r = 170.0f + wobble[i];
        circuit.controls.emplace_back(kLoopCentre.x + r * std::cos(a), kLoopCentre.y + r * std::sin(a));
    }
    land->addRoad(circuit, kRoadMinHeight);
    land->addRoad({"CrestLane", {kGreenham, {0.0f, -60.0f}, kCrestHill, {0.0f, 100.0f}, kMillford}, 7.0f, false, 7.0f},
                  kRoadMinHeight);
    land->addRoad({"SouthLane", {kGreenham, {0.0f, -220.0f}, {0.0f, -290.0f}}, 7.0f, false, 7.0f}, kRoadMinHeight);
    // The hints given to onRoad are control points of the loop. Entry 6 has radius 170 + 10 at 180
    // degrees, which is (-180, 20). When the wobble table changes, the start still lands on the
    // lane, but the hints of this and the other branches should follow.
    land->addRoad({"WestLane",
                   {onRoad(*land, "CircuitLane", {-180.0f, 20.0f}), {-235.0f, 25.0f}, {-290.0f, 30.0f}},
                   7.0f,
                   false,
                   7.0f},
                  kRoadMinHeight);
    land->addRoad({"EastLane",
                   {onRoad(*land, "CircuitLane", {178.0f, 20.0f}), {235.0f, -25.0f}, {290.0f, -40.0f}},
                   7.0f,
                   false,
                   7.0f},
                  kRoadMinHeight);
    land->addRoad(gravel("HollowFarmTrack",
                         {onRoad(*land, "CircuitLane", {-144.0f, -63.0f}), {-200.0f, -76.0f}, {-255.0f, -70.0f}}),
                  kRoadMinHeight);
    land->addRoad(gravel("HilltopFarmTrack",
                         {onRoad(*land, "CircuitLane", {142.0f, 102.0f}), {200.0f, 112.0f}, {255.0f, 110.0f}}),
                  kRoadMinHeight);
    land->addRoad(
        gravel("MillTrack", {onRoad(*land, "CircuitLane", {-81.0f, 160.0f}), {-112.0f, 212.0f}, {-150.0f, 255.0f}}),
        kRoadMinHeight);
    land->finish();
    return land;
}

// The colours of the map picture, separate from the paint on the ground. Beach and rock repeat
// countryPaint's values by hand, and the water level comes from the same kPond as the ground.
PicturePalette countrysidePicturePalette() {
    PicturePalette p;
    p.waterLevel = kPond;
    p.deep = p.shallow = engine::Color::rgba8(52, 110, 150);
    p.water = engine::Color::rgba8(52, 110, 150);
    p.beach = engine::Color::rgba8(190, 176, 130);
    p.low = engine::Color::rgba8(120, 160, 72);
    p.mid = engine::Color::rgba8(150, 160, 80);
    p.high = engine::Color::rgba8(96, 136, 62);
    p.rock = engine::Color::rgba8(130, 124, 110);
    p.midHeight = 14.0f;
    // The land lies around 12 m and the border hills add up to 22 m, so this height mostly picks
    // out the hills at the edge.
    p.highHeight = 28.0f;
    p.rockSlope = 30.0f;
    p.road = engine::Color::rgba8(74, 76, 78);
    p.roadEdge = engine::Color::rgba8(60, 100, 50);  // the hedges
    p.yard = engine::Color::rgba8(164, 156, 140);
    p.trail = engine::Color::rgba8(176, 164, 134);
    return p;
}

namespace {

// Houses round a square, each facing it, on the spots that stand clear of the lanes.
void village(WorldBuilder& w, const Landscape& land, Vec2 square, std::initializer_list<Vec2> spots, Dice& dice) {
    const engine::Color walls[] = {engine::Color::rgba8(232, 222, 198), engine::Color::rgba8(214, 196, 160),
                                   engine::Color::rgba8(196, 150, 118), engine::Color::rgba8(236, 236, 228)};
    const engine::Color roofs[] = {engine::Color::rgba8(160, 70, 50), engine::Color::rgba8(96, 90, 88),
                                   engine::Color::rgba8(176, 98, 60), engine::Color::rgba8(130, 60, 48)};
    for (const Vec2 offset : spots) {
        const Vec2 p = square + offset;
        if (!w.clearForProp(land, p, 5.0f, kPond + 1.0f)) continue;
        // Heading from the house back to the square, with x as the first argument because 0
        // degrees is +z. The offset (-26, 21) gives atan2(26, -21), about 129 degrees, which is
        // south-east.
        const float heading = glm::degrees(std::atan2(-offset.x, -offset.y));
        // The bounds of range match the four entries of each table, its upper end being excluded,
        // so a longer table needs a larger bound.
        w.house({p.x, land.height(p.x, p.y), p.y}, heading, dice.uniform(7.0f, 9.5f), dice.uniform(6.0f, 7.5f),
                dice.uniform(3.6f, 4.8f), walls[dice.range(0, 4)], roofs[dice.range(0, 4)]);
        w.keepClear(p, 5.0f);
    }
}

// The first of the spots clear for a building of radius (m), or none.
std::optional<Vec2> firstClear(WorldBuilder& w, const Landscape& land, std::initializer_list<Vec2> spots,
                               float radius) {
    // The list order is the order of preference. Nothing is reserved here: a caller that wants the
    // place kept free has to call keepClear.
    for (const Vec2 p : spots)
        if (w.clearForProp(land, p, radius, kPond + 1.0f)) return p;
    return std::nullopt;
}

// Scatters trees, bales and stones by drawing random points and rejecting unsuitable ones. Each
// loop stops at its target count or its attempt limit, whichever comes first, so crowded land
// yields fewer props instead of an endless loop.
void farmland(WorldBuilder& w, const Landscape& land, std::uint64_t seed) {
    Dice& dice = w.dice();
    const Noise woods(static_cast<std::uint32_t>(seed * 7u + 1u));
    const Farmland fields(seed);
    // Copses of broadleaves where the land is left to grow, and a few conifers among them.
    int placed = 0;
    for (int attempt = 0; attempt < 5000 && placed < 320; ++attempt) {
        const Vec2 p{dice.uniform(-land.half(), land.half()), dice.uniform(-land.half(), land.half())};
        const float copse = woods.fbm(p.x * 0.012f, p.y * 0.012f, 2);
        const float edge = std::max(std::fabs(p.x), std::fabs(p.y));
        // Inside 298.2 m a tree needs a noise value of at least 0.25, except for a 4% chance of a
        // lone one. Beyond that the noise is ignored, which lets trees cover the border hills.
        if (copse < 0.25f && edge < half() - 60.0f && !dice.chance(0.04f)) continue;
        if (land.pavedDistance(p.x, p.y) < 3.5f) continue;  // a cheap first look before the exact one
        if (!w.clearForProp(land, p, 2.0f, kPond + 1.0f)) continue;
        // Sunk by 0.1 m so that the foot of the trunk does not show a gap on sloping ground.
        const float h = land.height(p.x, p.y);
        w.tree({p.x, h - 0.1f, p.y}, dice.uniform(0.0f, 360.0f), dice.uniform(6.0f, 10.0f), dice.chance(0.15f) ? 0 : 1);
        ++placed;
    }
    // Hay bales on the wheat and barley near the farms, field stones along the margins.
    for (int attempt = 0, bales = 0; attempt < 3000 && bales < 36; ++attempt) {
        const Vec2 p{dice.uniform(-land.half(), land.half()), dice.uniform(-land.half(), land.half())};
        // Passes 0 for the shaping, so the share does not drop beside lanes here. Keeping bales
        // off them is left to clearForProp.
        const FieldAt f = fields.at(p.x, p.y, 0.0f, land.slope(p.x, p.y));
        if ((f.crop != Crop::Wheat && f.crop != Crop::Barley) || f.share < 0.9f) continue;
        if (!w.clearForProp(land, p, 1.5f, kPond + 1.0f)) continue;
        hayBale(w, {p.x, land.height(p.x, p.y), p.y}, dice.uniform(0.0f, 360.0f));
        ++bales;
    }
    for (int attempt = 0, laid = 0; attempt < 800 && laid < 36; ++attempt) {
        const Vec2 p{dice.uniform(-land.half(), land.half()), dice.uniform(-land.half(), land.half())};
        if (!w.clearForProp(land, p, 1.2f, kPond + 1.0f)) continue;
        w.stone({p.x, land.height(p.x, p.y), p.y}, dice.uniform(0.0f, 360.0f), dice.uniform(0.12f, kStoneMaxHeight),
                engine::Color::rgba8(150, 144, 132));
        ++laid;
    }
}

}  // namespace

// Sets up air, ground and roads first, then the depots, villages and route points, and the loose
// props last. The landscape is held by shared pointer because the world map and the scattered
// bonuses are handed it too, while the local reference serves the rest of the function.
void buildCountrysideScene(engine::Scene& scene, std::uint64_t seed) {
    const std::shared_ptr<const Landscape> landPtr = countrysideLandscape(seed);
    const Landscape& land = *landPtr;
    WorldBuilder w(scene, "CountrysideWorld", kOrigin, seed);
    const auto ground = [&](Vec2 p) { return Vec3(p.x, land.height(p.x, p.y), p.y); };
    const auto onRoadAt = [&](const char* road, float share) {
        const Road& r = *land.road(road);
        return Landscape::along(r, r.length() * share);
    };

    auto& air = w.root().addComponent<WorldAtmosphere>();
    air.ambient = engine::Color::rgba8(104, 112, 118);
    air.fogColor = engine::Color::rgba8(196, 212, 224);
    air.fogDensity = 0.0018f;
    air.skyTop = engine::Color::rgba8(78, 140, 216);
    air.skyHorizon = engine::Color::rgba8(204, 222, 236);
    w.sun(52.0f, -20.0f, engine::Color::rgba8(255, 244, 222), 1.05f);

    // The paint and the surface must get the seed the landscape was built from, or crops, grip and
    // bales would follow different field patterns.
    w.terrain(land, countryPaint(seed), countrySurface(seed));
    w.worldMap(landPtr, countrysidePicturePalette());
    const engine::Color tarmac = engine::Color::rgba8(72, 74, 76);
    w.roads(land,
            RoadLook{tarmac, engine::Color::rgba8(214, 214, 204), tarmac, engine::Color::rgba8(172, 162, 142), 0.06f});
    {
        SceneObject& tracks = w.object("GravelTracks", Vec3(0.0f));
        auto& r = tracks.addComponent<engine::MeshRenderer>();
        r.mesh = trailsMesh(land,
                            TrailLook{engine::Color::rgba8(174, 162, 134), engine::Color::rgba8(146, 134, 110),
                                      engine::Color::rgba8(136, 136, 100), 0.12f, 0.05f},
                            "CountrysideWorldTracks");
        // White, so that the mesh's own track colours are not tinted.
        auto material = engine::makeMaterial("Gravel", engine::Color::rgba8(255, 255, 255));
        material->smoothness = 0.05f;
        r.setSharedMaterial(material);
        r.castShadows = false;
    }
    w.water("Pond", kPondCentre, {kPondRadius + 2.0f, kPondRadius + 2.0f}, kPond, 3.0f,
            {kPondRadius + 8.0f, kPondRadius + 8.0f}, engine::Color::rgba8(56, 112, 150, 210));

    // The start: on Greenham's square, looking up the Crest Lane.
    w.startPosition(ground(kGreenham + Vec2(0.0f, 8.0f)), 0.0f);

    // The jump: an earth hump on the Crest Lane, on top of the hill.
    float crestAt = 0.0f;
    const Road& crestLane = *land.road("CrestLane");
    // Aims 8 m south of the hilltop, at (0, 12), which is 162 m from the lane's Greenham end at z
    // = -150. The call writes the place along the lane into crestAt, and jumpHump needs that
    // value.
    Landscape::nearestOn(crestLane, kCrestHill - Vec2(0.0f, 8.0f), &crestAt);
    jumpHump(w, crestLane, crestAt,
             HumpShape{6.5f, 1.5f, 7.0f, 1.5f, engine::Color::rgba8(98, 96, 90), engine::Color::rgba8(124, 120, 110)},
             "Lane");

    // The depots and their buildings.
    const Yard& hollow = *land.yard("HollowFarmYard");
    const Yard& hilltop = *land.yard("HilltopFarmYard");
    const Yard& millYard = *land.yard("MillYard");
    w.jobPosition(kHollow, ground(hollow.centre), hollow.yaw, {10.0f, 10.0f});
    w.jobPosition(kHilltop, ground(hilltop.centre), hilltop.yaw, {10.0f, 10.0f});
    w.jobPosition(kMill, ground(millYard.centre), millYard.yaw, {9.0f, 9.0f});
    w.offerJobs(kHollow,
                {
                    {"Grain sacks for the mill", 300, 1200, kMill, game::ItemType::Box2, "Take the grain to the mill"},
                    {"Milk churns for Hilltop Farm", 250, 1000, kHilltop, game::ItemType::Barrel1,
                     "Take the milk to Hilltop Farm"},
                });
    w.offerJobs(
        kHilltop,
        {
            {"Wool bales for Hollow Farm", 300, 1300, kHollow, game::ItemType::Box1, "Take the wool to Hollow Farm"},
            {"Apple cider for the mill", 350, 1400, kMill, game::ItemType::Barrel2, "Take the cider to the mill"},
            {"Fence posts for Hollow Farm", 200, 900, kHollow, game::ItemType::Wood, "Take the posts to Hollow Farm"},
        });
    w.offerJobs(
        kMill,
        {
            {"Flour for Hilltop Farm", 300, 1200, kHilltop, game::ItemType::Box2, "Take the flour to Hilltop Farm"},
            {"Seed sacks for Hollow Farm", 250, 1100, kHollow, game::ItemType::Box1, "Take the seed to Hollow Farm"},
        });
    const engine::Color farmhouse = engine::Color::rgba8(226, 214, 188), tiles = engine::Color::rgba8(150, 68, 50);
    for (const Yard* y : {&hollow, &hilltop}) {
        w.yardHouses(land, *y, 9.0f, 7.0f, 4.4f, farmhouse, tiles);
        const float hx = y->halfSize.x, hz = y->halfSize.y;
        // Four places 14 m beyond the yard's edges, in the yard's own turned axes: left, right,
        // behind, in front. For a half width of 16 m the first lies 30 m from the centre. If all
        // are blocked, the farm simply has no barn.
        if (const auto p = firstClear(w, land,
                                      {yardPoint(*y, {-hx - 14.0f, 0.0f}), yardPoint(*y, {hx + 14.0f, 0.0f}),
                                       yardPoint(*y, {0.0f, -hz - 14.0f}), yardPoint(*y, {0.0f, hz + 14.0f})},
                                      8.5f)) {
            const float facing = glm::degrees(std::atan2(y->centre.x - p->x, y->centre.y - p->y));
            barn(w, ground(*p), facing, 12.0f, 16.0f, 6.5f,
                 y == &hollow ? engine::Color::rgba8(164, 52, 40) : engine::Color::rgba8(120, 124, 112));
            w.keepClear(*p, 8.5f);
        }
        // Tried after the barn has reserved its circle, so a silo gives way to it. Each side is
        // decided on its own, and a farm may end up with two, one or none.
        for (const float side : {-1.0f, 1.0f}) {
            const Vec2 p = yardPoint(*y, {side * (hx + 8.0f), hz + 4.0f});
            if (!w.clearForProp(land, p, 2.6f, kPond + 1.0f)) continue;
            silo(w, ground(p), 2.4f, side > 0.0f ? 12.0f : 10.0f, engine::Color::rgba8(196, 198, 196));
            w.keepClear(p, 2.6f);
        }
    }
    {
        const Vec2 millAt = yardPoint(millYard, {0.0f, millYard.halfSize.y + 9.0f});
        if (const auto p = firstClear(w, land,
                                      {millAt, yardPoint(millYard, {millYard.halfSize.x + 9.0f, 0.0f}),
                                       yardPoint(millYard, {-millYard.halfSize.x - 9.0f, 0.0f})},
                                      4.5f)) {
            // Turned by 180 degrees to look back at the yard from the preferred place beyond its
            // front edge, and sunk slightly to hide gaps under the base.
            windmill(w, scene, "Windmill", ground(*p) - Vec3(0.0f, 0.1f, 0.0f), millYard.yaw + 180.0f);
        }
        w.yardHouses(land, millYard, 7.0f, 6.0f, 3.8f, engine::Color::rgba8(210, 196, 170),
                     engine::Color::rgba8(110, 84, 64));
    }

    // The villages: a church and houses round each square.
    Dice& dice = w.dice();
    // The churches are placed before the houses so that they get first choice. On the first spot,
    // (-34, 22), the 11 m reserved covers the house spot at (-26, 21), only 8 m away, and village
    // then passes over it.
    if (const auto p = firstClear(
            w, land,
            {kGreenham + Vec2(-34.0f, 22.0f), kGreenham + Vec2(34.0f, 22.0f), kGreenham + Vec2(-34.0f, -24.0f)},
            10.0f)) {
        church(w, "WeatherVane_Greenham", ground(*p) - Vec3(0.0f, 0.1f, 0.0f), 90.0f);
        w.keepClear(*p, 11.0f);
    }
    if (const auto p = firstClear(
            w, land, {kMillford + Vec2(32.0f, 24.0f), kMillford + Vec2(-32.0f, 24.0f), kMillford + Vec2(32.0f, -24.0f)},
            10.0f)) {
        church(w, "WeatherVane_Millford", ground(*p) - Vec3(0.0f, 0.1f, 0.0f), -90.0f);
        w.keepClear(*p, 11.0f);
    }
    village(w, land, kGreenham,
            {{-26.0f, 21.0f},
             {-14.0f, 23.0f},
             {14.0f, 23.0f},
             {26.0f, 21.0f},
             {-26.0f, -21.0f},
             {-14.0f, -23.0f},
             {14.0f, -23.0f},
             {26.0f, -21.0f},
             {-40.0f, 8.0f},
             {40.0f, 8.0f},
             {-40.0f, -9.0f},
             {40.0f, -9.0f}},
            dice);
    village(w, land, kMillford,
            {{-24.0f, 21.0f},
             {-13.0f, 23.0f},
             {13.0f, 23.0f},
             {24.0f, 21.0f},
             {-24.0f, -21.0f},
             {-13.0f, -23.0f},
             {13.0f, -23.0f},
             {24.0f, -21.0f},
             {-38.0f, -8.0f},
             {38.0f, -8.0f}},
            dice);

    // Shares run from 0 to 1 along a road's length. The Circuit Lane starts in the east and turns
    // north, so Millford lies near 0.25 and Greenham near 0.75, and the shares used here stay
    // clear of both.
    const struct {
        const char* name;
        const char* road;
        float share;
    } repairs[] = {
        {"RepairPoint_East", "CircuitLane", 0.06f},       {"RepairPoint_North", "CircuitLane", 0.4f},
        {"RepairPoint_West", "CircuitLane", 0.56f},       {"RepairPoint_South", "SouthLane", 0.5f},
        {"RepairPoint_Hollow", "HollowFarmTrack", 0.55f},
    };
    for (const auto& r : repairs) {
        const RoadPoint p = onRoadAt(r.road, r.share);
        w.repairPoint(r.name, p.position, p.heading);
    }

    // The checkpoint chain: eight spawn points round the Circuit Lane.
    std::vector<SceneObject*> chain;
    for (int i = 0; i < 8; ++i) {
        // The half step keeps the points off the squares: the second and third fall at 0.1875 and
        // 0.3125, on either side of Millford at about 0.25.
        const RoadPoint p = onRoadAt("CircuitLane", (static_cast<float>(i) + 0.5f) / 8.0f);
        // The order of this vector is the order of the ring, so points must be added as they
        // follow along the lane. Index 6, at 0.8125, is the first one past Greenham and the only
        // one to get the final flag.
        chain.push_back(&w.checkpointSpawn("CheckpointSpawn_" + std::to_string(i + 1), p.position, p.heading, i == 6));
    }
    w.linkCheckpointRing(chain);

    for (const std::string& to : neighboursOf("countryside")) {
        // Any neighbour other than demo and forest goes to the east plaza, so a further neighbour
        // in the catalogue needs a plaza and a case of its own here.
        const char* plazaName = to == "demo" ? "SouthGatePlaza" : to == "forest" ? "WestGatePlaza" : "EastGatePlaza";
        const Yard& plaza = *land.yard(plazaName);
        w.gateTo("countryside", to, ground(yardPoint(plaza, {0.0f, 2.0f})), plaza.yaw, 9.0f);
    }

    const char* bonusRoads[] = {"CircuitLane", "HollowFarmTrack", "CircuitLane",
                                "MillTrack",   "CircuitLane",     "HilltopFarmTrack"};
    for (int i = 0; i < 12; ++i) {
        const Road& road = *land.road(bonusRoads[i % 6]);
        // Stays within the middle 70% of the road, away from the junctions and yards at the ends
        // of the tracks.
        const RoadPoint p = Landscape::along(road, dice.uniform(0.15f, 0.85f) * road.length());
        // True for 1, 5 and 9, which the road table maps to the Hollow Farm, Hilltop Farm and mill
        // tracks: one diamond bonus on each track. Changing either cycle breaks that match.
        const bool diamond = i % 4 == 1;
        w.bonus("Bonus_" + std::to_string(i + 1), p.position + Vec3(0.0f, 1.3f, 0.0f),
                diamond ? game::Enums::Currency::Diamond : game::Enums::Currency::Money,
                diamond ? 1 + dice.range(0, 3) : 100 * (1 + dice.range(0, 5)));
    }
    w.scatterBonuses(landPtr, 26, kPond + 0.2f);

    // Hedges along the asphalt lanes, then the trees, bales and stones of the farmland.
    for (const char* lane : {"CircuitLane", "CrestLane", "SouthLane", "WestLane", "EastLane"})
        hedgeLane(w, land, *land.road(lane));
    // Runs after every building and hedge, since its clearance tests can only avoid what is
    // already there.
    farmland(w, land, seed);
    w.finishProps();
}

}  // namespace content::worlds
