/*
 * Builds a city's streetscape as boxes and trees added to the world builder's merged meshes, with
 * collision boxes registered beside them. The shared state is the list of taken footprints:
 * reservations, buildings, street lamps and blossom trees add to it, and the clearance test reads
 * it, so whatever is placed first wins the ground. Limits and reservations therefore have to be
 * set before streets are lined. Sizes and colours come from the builder's dice, so changing the
 * number or order of draws changes everything drawn after. Lamp heads gather in a separate mesh
 * that becomes a scene object only at the end.
 */
#include "content/worlds/CityKit.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/worlds/WorldMeshes.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace content::worlds {

namespace {

// Each channel stops at 1, so a factor above 1 cannot push a pale wall out of range; alpha is
// always set to 1.
Color scaled(Color c, float f) { return {std::min(c.r * f, 1.0f), std::min(c.g * f, 1.0f), std::min(c.b * f, 1.0f), 1.0f}; }

// The axes of a footprint turned heading degrees: across (x) and along (z).
void axes(float heading, Vec2& across, Vec2& along) {
    // Heading 0 gives along = +z and across = +x; heading 90 gives along = +x and across = −z.
    // Both are unit vectors, which overlaps() relies on to compare metres with metres.
    const float r = glm::radians(heading);
    along = {std::sin(r), std::cos(r)};
    across = {std::cos(r), -std::sin(r)};
}

// Whether two turned rectangles overlap (separating axes).
bool overlaps(Vec2 ca, Vec2 ha, float headingA, Vec2 cb, Vec2 hb, float headingB) {
    Vec2 ax[4];
    axes(headingA, ax[0], ax[1]);
    axes(headingB, ax[2], ax[3]);
    const Vec2 d = cb - ca;
    for (const Vec2& n : ax) {
        const float ra = ha.x * std::fabs(glm::dot(ax[0], n)) + ha.y * std::fabs(glm::dot(ax[1], n));
        const float rb = hb.x * std::fabs(glm::dot(ax[2], n)) + hb.y * std::fabs(glm::dot(ax[3], n));
        // One axis with a gap proves the rectangles apart. Rectangles that just touch count as
        // overlapping, because the comparison is strict.
        if (std::fabs(glm::dot(d, n)) > ra + rb) return false;
    }
    return true;
}

}  // namespace

// Gives 24 points, six per corner, without repeating the first. r must stay below half the shorter
// side, or the points of neighbouring corners cross over on the straight between them.
std::vector<Vec2> roundedRectLoop(Vec2 lo, Vec2 hi, float r) {
    std::vector<Vec2> out;
    const Vec2 corners[] = {{hi.x, hi.y}, {hi.x, lo.y}, {lo.x, lo.y}, {lo.x, hi.y}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 c = corners[i], next = corners[(i + 1) % 4], prev = corners[(i + 3) % 4];
        const Vec2 in = glm::normalize(next - c);     // along the side leaving the corner
        const Vec2 from = glm::normalize(prev - c);   // back along the side arriving
        out.push_back(c + from * r);
        // The arc's middle lies r × (1 − cos 45°) in from both sides: with r = 30 that is about
        // 8.8 m.
        out.push_back(c + (from + in) * (r * (1.0f - 0.7071f)));
        out.push_back(c + in * r);
        // Points along the straight side keep it straight.
        const Vec2 a = c + in * r, b = next - in * r;
        for (float t : {0.25f, 0.5f, 0.75f}) out.push_back(a + (b - a) * t);
    }
    return out;
}

// Starts at +z and turns towards +x; 12 points stand 30° apart. The first point is not repeated at
// the end, so the road made from it has to be marked closed.
std::vector<Vec2> circleLoop(Vec2 centre, float r, int points) {
    std::vector<Vec2> out;
    for (int i = 0; i < points; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(points);
        out.push_back(centre + Vec2(r * std::sin(a), r * std::cos(a)));
    }
    return out;
}

// The builder and the landscape are held by reference and must outlive the kit.
CityKit::CityKit(WorldBuilder& w, const Landscape& land, CityLook look) : m_w(w), m_land(land), m_look(std::move(look)) {
    m_glow.name = "CityLampGlow";
}

void CityKit::reserve(Vec2 centre, Vec2 half, float heading) { occupy(centre, half, heading); }

void CityKit::occupy(Vec2 centre, Vec2 half, float heading) { m_taken.push_back({centre, half, heading}); }

// Cheap tests on nine sample points come first, then a scan of every taken area. Nothing is
// recorded here; the caller occupies the ground once it builds.
bool CityKit::clear(Vec2 centre, Vec2 half, float heading) const {
    Vec2 across, along;
    axes(heading, across, along);
    // The footprint's corners, edge middles and centre stay behind the pavement and inside the city.
    for (float a : {-1.0f, 0.0f, 1.0f}) {
        for (float b : {-1.0f, 0.0f, 1.0f}) {
            const Vec2 p = centre + across * (a * half.x) + along * (b * half.y);
            if (std::fabs(p.x) > m_limit || std::fabs(p.y) > m_limit) return false;
            // lineStreets() sets fronts exactly kPavement from the kerb, so the half metre of
            // slack keeps rounding and gentle bends from rejecting them.
            if (m_land.pavedDistance(p.x, p.y) < kPavement - 0.5f) return false;
            if (m_land.slope(p.x, p.y) > 20.0f) return false;
        }
    }
    for (const Area& t : m_taken)
        if (overlaps(centre, half, heading, t.centre, t.half, t.heading)) return false;
    // The markers' clearings (and the roads once more, exactly).
    return m_w.clearForProp(m_land, centre, std::min(half.x, half.y) * 0.5f, -1e9f);
}

// Does not test the ground itself: callers check clear() or choose the spot by hand. The collision
// box ends at the wall top, so the roof slab and hut are only drawn.
void CityKit::building(Vec3 base, float heading, Vec3 size, Color walls) {
    engine::Mesh& m = m_w.propMesh(WorldBuilder::PropMesh::Buildings);
    const Mat4 place = placeAt(base, heading);
    const float w = size.x * 0.5f, h = size.y, d = size.z * 0.5f;
    constexpr float kBury = 0.6f;  // (m) below the ground, so that no gap shows on a slope
    addBox(m, place, {0.0f, (h - kBury) * 0.5f, 0.0f}, {w, (h + kBury) * 0.5f, d}, walls);
    // The floors' windows: a darker band round each storey, broken by pilasters on the long walls.
    const Color glass = scaled(walls, m_look.windowShade);
    // A 7 m building gets one storey and a 32 m one nine; the metre taken off leaves plain wall
    // under the roof.
    const int floors = std::max(1, static_cast<int>((h - 1.0f) / kFloor));
    for (int f = 0; f < floors; ++f) {
        const float y = static_cast<float>(f) * kFloor + kFloor * 0.55f;
        addBox(m, place, {0.0f, y, 0.0f}, {w + 0.06f, 0.65f, d + 0.06f}, glass);
    }
    const float bandTop = static_cast<float>(floors) * kFloor;
    // A 20 m front has five bays and so four pilasters, at x = −6, −2, 2 and 6. They stand out
    // 0.12 m against the bands' 0.06 m, which is what makes them break the glass.
    const int bays = std::max(2, static_cast<int>(size.x / 4.0f));
    for (int b = 1; b < bays; ++b) {
        const float x = -w + size.x * static_cast<float>(b) / static_cast<float>(bays);
        addBox(m, place, {x, bandTop * 0.5f, 0.0f}, {0.3f, bandTop * 0.5f, d + 0.12f}, walls);
    }
    // The flat roof behind its parapet, and a stair hut or a water tank on the taller ones.
    addBox(m, place, {0.0f, h + 0.2f, 0.0f}, {w + 0.25f, 0.2f, d + 0.25f}, m_look.roof);
    if (h > 14.0f) addBox(m, place, {w * 0.4f, h + 1.6f, -d * 0.3f}, {1.6f, 1.2f, 1.8f}, scaled(walls, 0.8f));
    m_w.solid("Building", base + Vec3(0.0f, h * 0.5f, 0.0f), heading, {size.x, h, size.z});
    occupy({base.x, base.z}, {w, d}, heading);
    ++m_buildings;
}

// Walks each side of each road, drawing a plot size and building only if the plot is clear. The
// palette needs at least one wall colour. Without keepInside() the reach is 1e9 m, so every
// building counts as central and the heights no longer fall off.
void CityKit::lineStreets(Vec2 centre, float minHeight, float maxHeight) {
    Dice& dice = m_w.dice();
    const float reach = std::max(m_limit, 1.0f);
    for (const Road& road : m_land.roads()) {
        for (float side : {-1.0f, 1.0f}) {
            float s = dice.uniform(4.0f, 10.0f);
            while (s < road.length()) {
                const float width = dice.uniform(12.0f, 22.0f), depth = dice.uniform(13.0f, 20.0f);
                const RoadPoint at = Landscape::along(road, s + width * 0.5f);
                Vec2 across, along;
                axes(at.heading, across, along);
                const Vec2 kerb{at.position.x, at.position.z};
                const Vec2 c = kerb + across * side * (road.width * 0.5f + kPavement + depth * 0.5f);
                const Vec2 half{width * 0.5f, depth * 0.5f};
                // Footprints are kept along the road: x across the frontage.
                const float heading = at.heading + 90.0f;
                if (clear(c, half, heading)) {
                    // Taller towards the middle, with a spread of its own.
                    const float central = 1.0f - std::clamp(glm::length(c - centre) / reach, 0.0f, 1.0f);
                    // With heights 7 to 32 and a reach of 250 m, a plot 125 m from the centre has
                    // top = 19.5 and draws between 11.7 and 19.5 m. At the edge the draw falls
                    // below 7 and is raised to it.
                    const float top = minHeight + (maxHeight - minHeight) * central;
                    const float h = std::max(minHeight, dice.uniform(top * 0.6f, top));
                    const Color walls = m_look.walls[static_cast<size_t>(dice.range(0, static_cast<int>(m_look.walls.size())))];
                    // The lowest sample is used so that walls sink into higher ground rather than
                    // hang above lower ground.
                    const float ground = std::min({m_land.height(c.x, c.y), m_land.height(c.x + half.x, c.y),
                                                   m_land.height(c.x - half.x, c.y), m_land.height(c.x, c.y + half.y),
                                                   m_land.height(c.x, c.y - half.y)});
                    building({c.x, ground, c.y}, heading, {width, h, depth}, scaled(walls, dice.uniform(0.92f, 1.06f)));
                }
                // Advances past blocked plots too, so the walk always ends and a refused plot
                // stays a gap.
                s += width + dice.uniform(1.5f, 5.0f);
            }
        }
    }
}

void CityKit::lamp(Vec3 base, float heading) {
    engine::Mesh& m = m_w.propMesh(WorldBuilder::PropMesh::Buildings);
    const Mat4 place = placeAt(base, heading);
    constexpr float kHeight = 6.0f;  // (m)
    // The post runs from 0.6 m below the ground to 6 m above it, hiding its foot on a slope.
    addBox(m, place, {0.0f, kHeight * 0.5f - 0.3f, 0.0f}, {0.1f, kHeight * 0.5f + 0.3f, 0.1f}, m_look.lampPost);
    addBox(m, place, {0.0f, kHeight, 0.8f}, {0.07f, 0.07f, 0.9f}, m_look.lampPost);
    // The head goes into the kit's own mesh and shows only once finish() has run.
    addBox(m_glow, place, {0.0f, kHeight - 0.15f, 1.5f}, {0.28f, 0.12f, 0.4f}, m_look.lampGlow);
    m_w.solid("Lamp", base + Vec3(0.0f, kHeight * 0.5f, 0.0f), heading, {0.3f, kHeight, 0.3f});
}

void CityKit::lampsAlongStreets(float spacing) {
    for (const Road& road : m_land.roads()) {
        for (float side : {-1.0f, 1.0f}) {
            // The two sides are staggered by half a spacing: at 34 m one has lamps at 17, 51, 85
            // and the other at 34, 68, 102. The spacing must be positive or the loop never ends.
            for (float s = spacing * (side > 0.0f ? 0.5f : 1.0f); s < road.length(); s += spacing) {
                const RoadPoint at = Landscape::along(road, s);
                Vec2 across, along;
                axes(at.heading, across, along);
                // 1.8 m from its own kerb passes the 1.3 m test below, which then rejects only
                // spots too near another paved surface.
                const Vec2 p = Vec2(at.position.x, at.position.z) + across * side * (road.width * 0.5f + 1.8f);
                // On the pavement: not on another road or yard, and clear of what stands there.
                if (m_land.pavedDistance(p.x, p.y) < 1.3f || m_land.distanceToPaved(p) < 1.3f) continue;
                bool taken = false;
                for (const Area& t : m_taken) taken = taken || overlaps(p, {0.4f, 0.4f}, 0.0f, t.centre, t.half, t.heading);
                if (taken) continue;
                if (std::fabs(p.x) > m_limit || std::fabs(p.y) > m_limit) continue;
                // The arm reaches back over the road.
                lamp({p.x, m_land.height(p.x, p.y), p.y}, at.heading + (side > 0.0f ? -90.0f : 90.0f));
                occupy(p, {0.4f, 0.4f}, 0.0f);
            }
        }
    }
}

void CityKit::blossomTree(Vec3 base, float height, Color crown) {
    addBroadleaf(m_w.propMesh(WorldBuilder::PropMesh::Foliage), placeAt(base, m_w.dice().uniform(0.0f, 360.0f)), height,
                 crown, Color::rgba8(92, 70, 58));
    // Only a trunk 0.6 m wide and 3 m high is solid, whatever the tree's height, while a 3 m
    // square is kept free of later buildings.
    m_w.solid("Tree", base + Vec3(0.0f, 1.5f, 0.0f), 0.0f, {0.6f, 3.0f, 0.6f});
    occupy({base.x, base.z}, {1.5f, 1.5f}, 0.0f);
}

void CityKit::canopy(Vec3 centre, Vec2 half, float heading, float height, Color roof, Color posts) {
    engine::Mesh& m = m_w.propMesh(WorldBuilder::PropMesh::Buildings);
    const Mat4 place = placeAt(centre, heading);
    // The slab overhangs the posts: for half sizes 12 × 7 it reaches 8.9 m along z, and the posts'
    // outer faces 8.85 m.
    addBox(m, place, {0.0f, height + 0.4f, 0.0f}, {half.x * 0.8f, 0.4f, half.y + 1.9f}, roof);
    addBox(m, place, {0.0f, height + 0.95f, 0.0f}, {half.x * 0.8f - 0.2f, 0.15f, half.y + 1.7f}, scaled(roof, 0.7f));
    Vec2 across, along;
    axes(heading, across, along);
    for (float a : {-0.6f, 0.6f}) {
        for (float b : {-1.0f, 1.0f}) {
            const Vec3 local{a * half.x, height * 0.5f, b * (half.y + 1.6f)};
            addBox(m, place, local, {0.25f, height * 0.5f + 0.3f, 0.25f}, posts);
            // The mesh box is turned by the placement matrix, but solid() takes a centre already
            // turned, so the same offset is rotated by hand here.
            const Vec2 p = Vec2(centre.x, centre.z) + across * local.x + along * local.z;
            m_w.solid("Post", {p.x, centre.y + height * 0.5f, p.y}, heading, {0.5f, height, 0.5f});
        }
    }
}

void CityKit::finish() {
    // A kit without lamps adds no object.
    if (m_glow.vertices.empty()) return;
    // Placed at the origin because the heads' vertices already carry their positions in the
    // world's frame.
    SceneObject& o = m_w.object("LampGlow", Vec3(0.0f));
    auto mesh = std::make_shared<engine::Mesh>(std::move(m_glow));
    mesh->recalculateNormals();
    auto& r = o.addComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    r.setSharedMaterial(engine::makeMaterial("CityLampGlow", Color::rgba8(255, 255, 255), engine::Material::Shading::Unlit));
    r.castShadows = false;
    // A moved-from mesh has no dependable contents, so a fresh one replaces it.
    m_glow = engine::Mesh{};
}

}  // namespace content::worlds
