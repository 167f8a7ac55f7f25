/*
 * Builds trackside furniture out of simple boxes and triangles, and works out a road's heading and
 * curvature from its centre points to decide where kerbs go. Most pieces are laid out in a frame
 * of "along" and "across" vectors taken from a heading in degrees, where 0 faces +z and 90 faces
 * +x. Some go through the builder's blocks; the tyre wall and fence instead append to a shared
 * prop mesh and add their solids separately, so drawn shape and solid must be changed together.
 * The fence and the kerbs query the landscape for heights or paving, so it has to be ready before
 * they are called.
 */
#include "content/worlds/TrackKit.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/worlds/LowObstacles.h"
#include "content/worlds/WorldMeshes.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"

namespace content::worlds {

namespace {

const Color kTyre = Color::rgba8(28, 28, 30);

// A cone's body: an orange frustum on a square black foot, with a white band.
engine::MeshRef coneMesh() {
    // Built on the first call and shared by the cones afterwards, so altering this mesh later
    // would alter them all.
    static const engine::MeshRef mesh = [] {
        auto m = std::make_shared<engine::Mesh>();
        m->name = "TrafficCone";
        const Mat4 id(1.0f);
        // Box sizes are half extents: the foot spans heights 0 to 0.06 m, and the frustum's lowest
        // ring starts exactly there.
        addBox(*m, id, {0.0f, 0.03f, 0.0f}, {0.22f, 0.03f, 0.22f}, Color::rgba8(30, 30, 32));
        constexpr int kSides = 8;
        const Color orange = Color::rgba8(250, 110, 20), white = Color::rgba8(244, 244, 240);
        // Three rings of the frustum: foot, band, tip.
        const float ys[] = {0.06f, 0.30f, 0.42f, kConeHeight};
        // Radii pair with the heights above by index. Four levels make three bands, and the loop
        // reads level ring + 1, so both arrays need one entry more than there are bands.
        const float rs[] = {0.17f, 0.115f, 0.09f, 0.025f};
        for (int ring = 0; ring < 3; ++ring) {
            const Color c = ring == 1 ? white : orange;
            for (int i = 0; i < kSides; ++i) {
                const float a0 = 6.2831853f * static_cast<float>(i) / kSides;
                const float a1 = 6.2831853f * static_cast<float>(i + 1) / kSides;
                const auto at = [&](int k, float a) { return Vec3(rs[k] * std::sin(a), ys[k], rs[k] * std::cos(a)); };
                // Two triangles per side, wound so that their right-hand normals point away from
                // the cone's axis.
                addFlatTriangle(*m, id, at(ring, a0), at(ring, a1), at(ring + 1, a1), c);
                addFlatTriangle(*m, id, at(ring, a0), at(ring + 1, a1), at(ring + 1, a0), c);
            }
        }
        m->recalculateNormals();
        return m;
    }();
    return mesh;
}

// One material for the cones, made on first use like their mesh; changing it repaints every cone.
engine::MaterialRef conePaint() {
    static const engine::MaterialRef material = [] {
        auto m = engine::makeMaterial("ConePaint", Color::rgba8(255, 255, 255));
        m->smoothness = 0.3f;
        return m;
    }();
    return material;
}

}  // namespace

// Takes the direction from the previous centre point to the next, which smooths the heading at a
// bend; at the first and last points it uses the one neighbour there is. The result lies within
// ±180 degrees, and a road of fewer than two points gives 0. The index must be a valid centre
// point. Loops are not joined up here: point 0 looks only forwards.
float roadHeadingAt(const Road& road, size_t i) {
    const size_t n = road.centre.size();
    if (n < 2) return 0.0f;
    const size_t a = i == 0 ? 0 : i - 1, b = std::min(i + 1, n - 1);
    const Vec3 d = road.centre[b] - road.centre[a];
    return glm::degrees(std::atan2(d.x, d.z));
}

// Signed curvature in radians per metre at each centre point, positive where the road turns right.
// It compares the heading of a short chord behind the point with one ahead and divides by the
// distance between them, so small kinks in the centre line are evened out. Fewer than eight points
// give zeros throughout.
std::vector<float> roadCurvature(const Road& road) {
    const size_t n = road.centre.size();
    std::vector<float> k(n, 0.0f);
    constexpr size_t kSpan = 3;  // centre points either side (about 6 m each way)
    if (n < 2 * kSpan + 2) return k;
    // On a loop the last centre point repeats the first, so indices wrap over n − 1 points: with
    // 101 points, index −4 becomes 96. The second modulo is needed because % keeps the sign of a
    // negative index.
    const auto wrapped = [&](long i) {
        const long m = static_cast<long>(n) - (road.loop ? 1 : 0);
        if (road.loop) return static_cast<size_t>(((i % m) + m) % m);
        return static_cast<size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1));
    };
    for (size_t i = 0; i < n; ++i) {
        const long c = static_cast<long>(i);
        const Vec3 a = road.centre[wrapped(c - kSpan - 1)], b = road.centre[wrapped(c - kSpan)];
        const Vec3 p = road.centre[wrapped(c + kSpan)], q = road.centre[wrapped(c + kSpan + 1)];
        const float h0 = std::atan2(b.x - a.x, b.z - a.z), h1 = std::atan2(q.x - p.x, q.z - p.z);
        // Turns are taken the short way round: going from 170° to −170° gives −340°, which the
        // loops below bring to +20°. Without this, a bend through due south would look like a
        // violent turn the other way.
        float dh = h1 - h0;
        while (dh > 3.14159265f) dh -= 6.2831853f;
        while (dh < -3.14159265f) dh += 6.2831853f;
        // The headings belong to the middles of the two chords, half a chord beyond b and p. With
        // points about 2 m apart that adds 2 m: 12 + 2 = 14 m, and a turn of 0.28 rad over it
        // gives 0.02, a 50 m radius.
        const float ds = glm::length(Vec2(p.x - b.x, p.z - b.z)) + 2.0f;
        k[i] = dh / std::max(ds, 1.0f);
    }
    return k;
}

// frontBase is the middle of the front edge at ground level; the stand faces the given heading and
// grows backwards from there. The list of seat colours must not be empty, as it is indexed modulo
// its size.
void grandstand(WorldBuilder& w, Vec3 frontBase, float facing, float length, int tiers,
                const std::vector<Color>& seats) {
    constexpr float kTierDepth = 1.7f, kTierRise = 0.9f;  // (m)
    const Vec3 back = -alongOf(facing), across = acrossOf(facing);
    const Color concrete = Color::rgba8(176, 172, 164), steel = Color::rgba8(90, 96, 108);
    // The base under the front row, then each tier a step further back and up.
    w.block(frontBase + Vec3(0.0f, 0.6f, 0.0f) + back * 0.8f, facing, {length, 1.2f, 1.6f}, concrete);
    // Sections are at least 6 m long, except that a shorter stand still gets one: 30 m makes five.
    const int sections = std::max(1, static_cast<int>(length / 6.0f));
    for (int t = 0; t < tiers; ++t) {
        // Each tier is a full block from the ground up to its step, so nothing hangs in the air.
        // The first step is at 1.2 + 0.9 = 2.1 m.
        const float top = 1.2f + kTierRise * static_cast<float>(t + 1);
        const Vec3 mid = frontBase + back * (1.6f + kTierDepth * (static_cast<float>(t) + 0.5f));
        w.block(mid + Vec3(0.0f, top * 0.5f, 0.0f), facing, {length, top, kTierDepth}, concrete);
        // The seats: a coloured strip at the back of each step, in blocks along the stand.
        for (int s = 0; s < sections; ++s) {
            const float offset = (static_cast<float>(s) + 0.5f) / static_cast<float>(sections) * length - length * 0.5f;
            // The colours shift along by one section after every three tiers, which staggers the
            // pattern up the stand.
            const Color c = seats[static_cast<size_t>(s + t / 3) % seats.size()];
            w.block(mid + across * offset + back * 0.35f + Vec3(0.0f, top + 0.22f, 0.0f), facing,
                    {length / static_cast<float>(sections) - 0.3f, 0.44f, 0.7f}, c, false);
        }
    }
    // The back wall and the roof on posts.
    const float depth = 1.6f + kTierDepth * static_cast<float>(tiers);
    // Leaves 3.2 m above the top step: three tiers give 1.2 + 2.7 + 3.2 = 7.1 m. This is the top
    // of the back wall and of the posts, and the underside of the roof.
    const float height = 1.2f + kTierRise * static_cast<float>(tiers) + 3.2f;
    w.block(frontBase + back * (depth + 0.2f) + Vec3(0.0f, height * 0.5f, 0.0f), facing, {length, height, 0.4f}, steel);
    w.block(frontBase + back * (depth * 0.5f) + Vec3(0.0f, height + 0.15f, 0.0f), facing, {length + 1.0f, 0.3f, depth + 1.2f},
            Color::rgba8(226, 228, 232), false);
    // Posts stand on every second section boundary; four sections put them at both ends and in the
    // middle.
    for (int p = 0; p <= sections; p += 2) {
        const float offset = static_cast<float>(p) / static_cast<float>(sections) * length - length * 0.5f;
        const float postHeight = height - (1.2f + kTierRise);
        w.block(frontBase + across * offset + back * 1.2f + Vec3(0.0f, 1.2f + kTierRise + postHeight * 0.5f, 0.0f),
                facing, {0.25f, postHeight, 0.25f}, steel, false);
    }
}

// The posts' centres stand 2.5 m outside the road's edges, so a 12 m road puts them 8.5 m from its
// centre line. The centre is taken at road level, and the beam spans from post to post.
void startGantry(WorldBuilder& w, Vec3 centre, float heading, float roadWidth, const std::string& sign) {
    constexpr float kBeamHeight = 6.5f;  // (m) its underside over the road
    const Vec3 across = acrossOf(heading);
    const float side = roadWidth * 0.5f + 2.5f;
    const Color frame = Color::rgba8(40, 44, 52);
    for (float s : {-1.0f, 1.0f}) {
        const Vec3 foot = centre + across * side * s;
        // Posts reach the top of the beam, 6.5 + 1.6 = 8.1 m, so that beam and posts meet without
        // a gap.
        w.block(foot + Vec3(0.0f, (kBeamHeight + 1.6f) * 0.5f, 0.0f), heading, {0.8f, kBeamHeight + 1.6f, 0.8f}, frame);
    }
    const Vec3 beam = centre + Vec3(0.0f, kBeamHeight + 0.8f, 0.0f);
    w.block(beam, heading, {2.0f * side + 0.8f, 1.6f, 0.9f}, frame, false);
    // The chequered band on both faces of the beam, and the lights above it.
    const int squares = static_cast<int>((2.0f * side) / 0.8f);
    const Vec3 along = alongOf(heading);
    // Whole 0.8 m squares are laid from one post towards the other. For a 12 m road 17 m holds 21
    // of them, and the remaining 0.2 m stays frame-coloured.
    for (int i = 0; i < squares; ++i) {
        for (int row = 0; row < 2; ++row) {
            const bool black = (i + row) % 2 == 0;
            const float x = (static_cast<float>(i) + 0.5f) * 0.8f - side;
            // The beam's faces lie 0.45 m from its middle; tiles 0.04 m thick centred at 0.47 m
            // sit right on them.
            for (float face : {-1.0f, 1.0f})
                w.block(beam + across * x + along * (0.47f * face) + Vec3(0.0f, -0.4f + 0.8f * static_cast<float>(row), 0.0f),
                        heading, {0.8f, 0.8f, 0.04f}, black ? Color::rgba8(20, 20, 22) : Color::rgba8(246, 246, 246),
                        false);
        }
    }
    // Five lamps, 1.1 m apart and centred on the beam. Their 1 m high housings are centred 1.3 m
    // above the beam's middle, so they rest on its top, and the lamps sit on the housings' front
    // and back.
    for (int i = 0; i < 5; ++i) {
        const float x = (static_cast<float>(i) - 2.0f) * 1.1f;
        for (float face : {-1.0f, 1.0f})
            w.block(beam + across * x + along * (0.5f * face) + Vec3(0.0f, 1.3f, 0.0f), heading, {0.6f, 0.6f, 0.1f},
                    Color::rgba8(230, 30, 24), false);
        w.block(beam + across * x + Vec3(0.0f, 1.3f, 0.0f), heading, {0.8f, 1.0f, 0.9f}, frame, false);
    }
    // One sign on each side of the beam, turned half a circle from each other. They are placed 1.4
    // m below the beam's middle, 5.9 m above the road, and so take some of the clearance under the
    // beam.
    for (float turn : {0.0f, 180.0f}) {
        SceneObject& text = w.object("GantrySign", beam + along * (turn == 0.0f ? -0.6f : 0.6f) + Vec3(0.0f, -1.4f, 0.0f),
                                     heading + 180.0f + turn);
        auto& mesh = text.addComponent<engine::TextMesh>(sign, 0.7f);
        mesh.color = Color::rgba8(255, 255, 255);
        mesh.bold = true;
    }
}

void paintedStripe(WorldBuilder& w, Vec3 centre, float heading, Vec2 size, Color color) {
    w.block(centre + Vec3(0.0f, 0.075f, 0.0f), heading, {size.x, 0.02f, size.y}, color, false);
}

void chequeredLine(WorldBuilder& w, Vec3 centre, float heading, float width, float depth) {
    const Vec3 across = acrossOf(heading), along = alongOf(heading);
    const int columns = std::max(2, static_cast<int>(width / 0.75f));
    const float cell = width / static_cast<float>(columns);
    const int rows = std::max(1, static_cast<int>(depth / cell + 0.5f));
    for (int i = 0; i < columns; ++i)
        for (int r = 0; r < rows; ++r) {
            const Vec3 p = centre + across * ((static_cast<float>(i) + 0.5f) * cell - width * 0.5f) +
                           along * ((static_cast<float>(r) + 0.5f) * cell - depth * 0.5f);
            paintedStripe(w, p, heading, {cell, cell},
                          (i + r) % 2 == 0 ? Color::rgba8(20, 20, 22) : Color::rgba8(246, 246, 246));
        }
}

// The wall is centred on base and runs along the heading. outwards is +1 or −1 and picks the side
// away from the track: the 2.8 m solid is shifted 1 m that way, so on the track side it ends 0.4 m
// from the middle, just in front of the drawn face at 0.37 m.
void tyreWall(WorldBuilder& w, Vec3 base, float heading, float length, float outwards) {
    // Three rows of tyres: black below and above, a band of red and white between.
    engine::Mesh& mesh = w.propMesh(WorldBuilder::PropMesh::Buildings);
    const Mat4 place = placeAt(base, heading);
    addBox(mesh, place, {0.0f, 0.19f, 0.0f}, {0.37f, 0.18f, length * 0.5f}, kTyre);
    addBox(mesh, place, {0.0f, 0.91f, 0.0f}, {0.37f, 0.18f, length * 0.5f}, kTyre);
    // Bands are stretched to fit the length in whole numbers: 10 m gives six of 1.67 m.
    const int bands = std::max(1, static_cast<int>(length / 1.6f));
    const float band = length / static_cast<float>(bands);
    for (int i = 0; i < bands; ++i)
        addBox(mesh, place, {0.0f, 0.55f, (static_cast<float>(i) + 0.5f) * band - length * 0.5f}, {0.36f, 0.18f, band * 0.5f},
               i % 2 == 0 ? Color::rgba8(220, 40, 34) : Color::rgba8(238, 238, 232));
    // Thicker than drawn, reaching back from the face, so that a car at full speed does not pass through it.
    w.solid("TyreWall", base + Vec3(0.0f, 0.55f, 0.0f) + acrossOf(heading) * (outwards * 1.0f), heading,
            {2.8f, 1.1f, length});
}

// Fences the chosen sides of a square set in from the landscape's edge. inset has to be smaller
// than land.half(). Each segment is a level piece fitted to the ground beneath it, so on a slope
// the fence climbs in steps.
void catchFence(WorldBuilder& w, const Landscape& land, float inset, FenceSides sides) {
    constexpr float kSegment = 40.0f;  // (m) of fence between two posts
    constexpr float kHeight = 5.0f;    // (m) above the ground
    const float at = land.half() - inset;
    const Color concrete = Color::rgba8(168, 166, 160), steel = Color::rgba8(120, 126, 134);
    engine::Mesh& mesh = w.propMesh(WorldBuilder::PropMesh::Buildings);
    struct Side {
        bool on;
        Vec2 from, to;
    };
    // The sides run on from one another round the square. Posts are placed only at the start of a
    // segment, so the one at a side's far corner comes from the next side.
    const Side all[] = {{sides.south, {-at, -at}, {at, -at}}, {sides.east, {at, -at}, {at, at}},
                        {sides.north, {at, at}, {-at, at}}, {sides.west, {-at, at}, {-at, -at}}};
    for (const Side& side : all) {
        if (!side.on) continue;
        const float length = glm::length(side.to - side.from);
        const Vec2 dir = (side.to - side.from) / length;
        const float heading = glm::degrees(std::atan2(dir.x, dir.y));
        // Rounded up, with the last segment cut short: 950 m gives 24 segments, the last of them
        // 30 m long.
        const int segments = static_cast<int>(std::ceil(length / kSegment));
        for (int i = 0; i < segments; ++i) {
            const Vec2 a = side.from + dir * (static_cast<float>(i) * kSegment);
            const Vec2 b = side.from + dir * std::min(length, static_cast<float>(i + 1) * kSegment);
            const Vec2 mid = (a + b) * 0.5f;
            const float span = glm::length(b - a);
            // The ground along the segment: the wall reaches below its lowest point and over its highest.
            float low = 1e9f, high = -1e9f;
            // Nine samples, both ends included. A step of 1/8 adds up exactly in floating point; a
            // step like 0.1 could miss the far end through rounding.
            for (float t = 0.0f; t <= 1.0f; t += 0.125f) {
                const Vec2 p = a + (b - a) * t;
                low = std::min(low, land.height(p.x, p.y));
                high = std::max(high, land.height(p.x, p.y));
            }
            const float bottom = low - 1.0f, top = high + kHeight;
            const Vec3 centre{mid.x, (bottom + top) * 0.5f, mid.y};
            const Mat4 place = placeAt(centre, heading);
            // The concrete runs from bottom to 1.2 m above the highest ground, expressed relative
            // to the segment's centre. With ground from 0 to 2 m it spans −1 to 3.2, and the
            // centre is at 3, so the offset is −1.9 and the half height 2.1. The extra 0.3 m at
            // each end overlaps the neighbours and closes the corners.
            addBox(mesh, place, {0.0f, (high + 1.2f - (bottom + top) * 0.5f) - (high + 1.2f - bottom) * 0.5f, 0.0f},
                   {0.3f, (high + 1.2f - bottom) * 0.5f, span * 0.5f + 0.3f}, concrete);
            addBox(mesh, place, {0.0f, top - 0.3f - (bottom + top) * 0.5f, 0.0f}, {0.08f, 0.08f, span * 0.5f}, steel);
            const Vec3 post{a.x, 0.0f, a.y};
            // The post starts from the ground at its own spot, not from the segment's lowest
            // point.
            const float base = land.height(a.x, a.y);
            addBox(mesh, placeAt({post.x, base, post.z}, heading), {0.0f, (top - base) * 0.5f, 0.0f},
                   {0.12f, (top - base) * 0.5f, 0.12f}, steel);
            // The solid covers the full height, including the open space between concrete and top
            // rail, and is thicker than the drawn wall.
            w.solid("CatchFence", centre, heading, {1.2f, top - bottom, span + 0.6f});
        }
    }
}

// Lays kerbs along the bends and returns how many were placed. minCurvature is in radians per
// metre: at 0.01, bends tighter than 100 m radius get a kerb on the inside, and from 0.016, about
// 62 m, one on the outside too.
int kerbsOnApexes(WorldBuilder& w, const Landscape& land, const Road& road, float minCurvature) {
    const std::vector<float> k = roadCurvature(road);
    constexpr float kLength = 4.0f;  // (m) of one kerb
    int laid = 0;
    // Every second centre point, about 4 m apart, which matches the kerb's length so that
    // neighbours meet. Writing the test as i + 1 keeps an empty road from wrapping below zero.
    for (size_t i = 1; i + 1 < road.centre.size(); i += 2) {
        const float curve = k[i];
        if (std::fabs(curve) < minCurvature) continue;
        const float heading = roadHeadingAt(road, i);
        const Vec3 across = acrossOf(heading), along = alongOf(heading);
        const float inside = curve > 0.0f ? 1.0f : -1.0f;  // a right-hand turn's inside is on the right
        for (float side : {inside, -inside}) {
            if (side != inside && std::fabs(curve) < 1.6f * minCurvature) continue;
            // Starts 5 cm outside the road's own edge.
            const Vec3 c = road.centre[i] + across * side * (road.width * 0.5f + kKerbWidth * 0.5f + 0.05f);
            // Wholly off the paving: both ends and both long edges.
            bool clear = true;
            for (float a : {-0.5f, 0.5f})
                for (float b : {-0.5f, 0.5f}) {
                    const Vec3 q = c + along * (a * kLength) + across * (b * kKerbWidth * 0.9f);
                    // Both distances are checked at four points just inside the kerb's corners.
                    // This drops kerbs that would lie across other paving, such as a joining road,
                    // and not only the one being followed.
                    clear = clear && land.pavedDistance(q.x, q.z) > 0.05f && land.distanceToPaved({q.x, q.z}) > 0.05f;
                }
            if (!clear) continue;
            // The height comes from the landscape beside the road, not from the centre line, as
            // the two can differ.
            w.kerb({c.x, land.height(c.x, c.z), c.z}, heading, kLength);
            ++laid;
        }
    }
    return laid;
}

// The lamp head is centred on the top of the mast and set 0.4 m forward, so it reaches 0.7 m above
// the given height. The three lamps stand out slightly from its front, facing the heading.
void lightMast(WorldBuilder& w, Vec3 base, float heading, float height) {
    const Color steel = Color::rgba8(150, 156, 166);
    w.block(base + Vec3(0.0f, height * 0.5f, 0.0f), heading, {0.45f, height, 0.45f}, steel);
    const Vec3 head = base + Vec3(0.0f, height, 0.0f) + alongOf(heading) * 0.4f;
    w.block(head, heading, {3.2f, 1.4f, 0.4f}, Color::rgba8(60, 64, 72), false);
    for (int i = 0; i < 3; ++i)
        w.block(head + acrossOf(heading) * (static_cast<float>(i - 1) * 1.0f) + alongOf(heading) * 0.22f, heading,
                {0.8f, 1.0f, 0.06f}, Color::rgba8(255, 246, 200), false);
}

// A loose body that can be knocked over. It begins 1 cm above base so that it does not start out
// overlapping the ground, and its box rises from the object's origin to the cone's full height.
// The physics body is its own, while mesh and material are shared with the other cones.
SceneObject& trafficCone(WorldBuilder& w, Vec3 base) {
    SceneObject& cone = w.object("Cone", base + Vec3(0.0f, 0.01f, 0.0f), 0.0f);
    auto& body = cone.addComponent<engine::BoxCollider>();
    body.size = {0.34f, kConeHeight, 0.34f};
    body.center = {0.0f, kConeHeight * 0.5f, 0.0f};
    body.friction = 0.5f;
    auto& rb = cone.addComponent<engine::Rigidbody>();
    rb.mass = kConeMass;
    rb.drag = 0.05f;
    rb.angularDrag = 0.2f;
    rb.setCenterOfMass({0.0f, 0.18f, 0.0f});  // heavy foot: it stands up on its own
    auto& r = cone.addComponent<engine::MeshRenderer>();
    r.mesh = coneMesh();
    r.setSharedMaterial(conePaint());
    r.castShadows = false;
    return cone;
}

}  // namespace content::worlds
