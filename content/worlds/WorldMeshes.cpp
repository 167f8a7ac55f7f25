/*
 * Turns a landscape and a few sizes into triangle meshes. Two building blocks carry the work: flat
 * triangles with their own vertices and normals, which quads, boxes, cones and props are made of,
 * and indexed grids with shared vertices, used for terrain, asphalt, edge lines and yards. The
 * grids get positions and colours first and their normals from recalculateNormals at the end,
 * while flat pieces have theirs from the start. Props are appended to the caller's mesh, so many
 * can share one; the landscape needs its field, roads and yards ready before terrainMesh or
 * roadsMesh reads them.
 */
#include "content/worlds/WorldMeshes.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace content::worlds {

namespace {

// The 1 in w lets the translation part of the transform act on the point.
Vec3 apply(const Mat4& m, Vec3 p) { return Vec3(m * engine::Vec4(p, 1.0f)); }

constexpr float kPi = 3.14159265f;


// The corners go round counter-clockwise seen from outside. The cut runs from a to c and each half
// gets its own normal, so four corners that are not in one plane show a crease there.
void quad(Mesh& m, const Mat4& place, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
    addFlatTriangle(m, place, a, b, c, color);
    addFlatTriangle(m, place, a, c, d, color);
}

// Factors above 1 brighten, and the cap keeps a light colour in range; alpha passes unchanged.
Color shade(Color c, float f) { return {std::min(c.r * f, 1.0f), std::min(c.g * f, 1.0f), std::min(c.b * f, 1.0f), c.a}; }

// A cone (or a frustum when topRadius > 0) around +y, flat faces.
void cone(Mesh& m, const Mat4& place, float y0, float radius, float y1, float topRadius, int sides, Color color) {
    for (int i = 0; i < sides; ++i) {
        // Angle 0 points along +z and grows towards +x, which makes b0, b1 and the tip run
        // counter-clockwise from outside.
        const float a0 = 2.0f * kPi * i / sides, a1 = 2.0f * kPi * (i + 1) / sides;
        const Vec3 b0{radius * std::sin(a0), y0, radius * std::cos(a0)}, b1{radius * std::sin(a1), y0, radius * std::cos(a1)};
        // Alternating brightness keeps neighbouring faces apart. With an odd count the last and
        // first match: of 7 sides, faces 6 and 0 both get 0.85.
        const Color c = shade(color, 0.85f + 0.15f * static_cast<float>(i % 2));
        // With a top radius of 0 both upper corners fall on the tip, so one triangle does; a
        // frustum needs a quad and a slice of its lid.
        if (topRadius > 0.0f) {
            const Vec3 t0{topRadius * std::sin(a0), y1, topRadius * std::cos(a0)}, t1{topRadius * std::sin(a1), y1, topRadius * std::cos(a1)};
            quad(m, place, b0, b1, t1, t0, c);
            addFlatTriangle(m, place, t0, t1, {0, y1, 0}, c);
        } else {
            addFlatTriangle(m, place, b0, b1, {0, y1, 0}, c);
        }
        // b1 comes before b0 so that this slice of the base faces down.
        addFlatTriangle(m, place, b1, b0, {0, y0, 0}, shade(color, 0.6f));
    }
}

// A closed strip of vertices shared along the road: rows of `across` points.
void strip(Mesh& m, const std::vector<std::vector<Vec3>>& rows, Color color) {
    if (rows.size() < 2) return;
    // Indices count from what the mesh already holds, which lets several strips share one mesh.
    const auto first = static_cast<std::uint32_t>(m.vertices.size());
    // Every row must have as many points as the first, because the indices step from row to row by
    // this count.
    const auto across = static_cast<std::uint32_t>(rows.front().size());
    for (const auto& row : rows) {
        for (const Vec3& p : row) {
            engine::Vertex v;
            v.position = p;
            // A placeholder: roadsMesh recalculates the normals once all its strips are in.
            v.normal = {0, 1, 0};
            v.color = color;
            m.vertices.push_back(v);
        }
    }
    // Two rows of 3 points make 2 cells, so 12 indices. The triangles face up as long as each row
    // lies ahead of the one before and runs left to right.
    for (std::uint32_t r = 0; r + 1 < rows.size(); ++r) {
        for (std::uint32_t k = 0; k + 1 < across; ++k) {
            // Row r runs from the road's left edge (k = 0) to its right.
            const std::uint32_t a = first + r * across + k, b = first + (r + 1) * across + k;
            m.indices.insert(m.indices.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    }
}

}  // namespace

// The normal is taken from the corners after they are placed, so turning or scaling needs no
// separate normal matrix.
void addFlatTriangle(Mesh& m, const Mat4& place, Vec3 a, Vec3 b, Vec3 c, Color color) {
    a = apply(place, a);
    b = apply(place, b);
    c = apply(place, c);
    Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // Corners on one line or one point give a zero cross product; dividing by its length would put
    // NaN in the normal, so straight up is used.
    n = len > 0.0f ? n / len : Vec3(0, 1, 0);
    const auto i = static_cast<std::uint32_t>(m.vertices.size());
    for (const Vec3& p : {a, b, c}) {
        engine::Vertex v;
        v.position = p;
        v.normal = n;
        v.color = color;
        m.vertices.push_back(v);
    }
    m.indices.insert(m.indices.end(), {i, i + 1, i + 2});
}

// The last factor acts first: a point is scaled in its own frame, turned, then moved, so p is
// neither scaled nor turned. A heading of 90 takes the prop's +z to +x, in agreement with alongOf.
Mat4 placeAt(Vec3 p, float heading, float scale) {
    Mat4 t = glm::translate(Mat4(1.0f), p);
    t = glm::rotate(t, glm::radians(heading), Vec3(0, 1, 0));
    return glm::scale(t, Vec3(scale));
}

MeshRef terrainMesh(const Landscape& land, const TerrainPaint& paint, const std::string& name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    // The landscape must hold a field by now: the pointer is followed unchecked.
    const engine::HeightField& f = *land.field();
    mesh->vertices.reserve(static_cast<size_t>(f.resolutionX) * static_cast<size_t>(f.resolutionZ));
    for (int z = 0; z < f.resolutionZ; ++z) {
        for (int x = 0; x < f.resolutionX; ++x) {
            engine::Vertex v;
            const float h = f.at(x, z);
            v.position = {static_cast<float>(x) * f.cellSize, h, static_cast<float>(z) * f.cellSize};
            // The mesh starts at sample (0, 0), but the landscape is asked relative to its centre:
            // with a half side of 800 m the first sample lies at (−800, −800). Slope takes these
            // metres, shaping takes the sample's indices.
            const float wx = v.position.x - land.half(), wz = v.position.z - land.half();
            v.color = paint(wx, wz, h, land.slope(wx, wz), land.shaping(x, z));
            // One texture repeat per 8 samples, whatever the cell size.
            v.uv = {static_cast<float>(x) / 8.0f, static_cast<float>(z) / 8.0f};
            mesh->vertices.push_back(v);
        }
    }
    // Must match the order the vertices were pushed in, x running fastest.
    const auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * f.resolutionX + x); };
    // Two triangles a cell make 6 indices: 3 × 3 samples have 4 cells and 24 indices.
    mesh->indices.reserve(static_cast<size_t>(f.resolutionX - 1) * static_cast<size_t>(f.resolutionZ - 1) * 6);
    for (int z = 0; z + 1 < f.resolutionZ; ++z) {
        for (int x = 0; x + 1 < f.resolutionX; ++x) {
            // Split along (x + 1, z)–(x, z + 1), as the physics splits its cells.
            mesh->indices.insert(mesh->indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
            mesh->indices.insert(mesh->indices.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
        }
    }
    mesh->recalculateNormals();
    mesh->releaseAfterUpload = true;  // the physics reads the height field, not the mesh
    return mesh;
}

// Each road becomes three strips side by side, asphalt between two edge lines, plus loose quads
// for the dashes. Every point takes its height from the landscape, so the surface follows the
// ground across the road as well as along it.
MeshRef roadsMesh(const Landscape& land, const RoadLook& look, const std::string& name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    constexpr float kLine = 0.3f;  // (m) edge line width
    // Counts only the roads drawn here. With the default lift the first lies 6 cm up, the second
    // 6.4 cm, the third 6.8 cm.
    int order = 0;
    for (const Road& road : land.roads()) {
        if (road.surface) continue;  // an unpaved way, drawn by its world
        // Each road a hair above the one before, so that crossings do not flicker.
        const float lift = look.lift + 0.004f * static_cast<float>(order++);
        const float hw = road.width * 0.5f;
        const size_t n = road.centre.size();
        std::vector<std::vector<Vec3>> asphalt, left, right;
        for (size_t i = 0; i < n; ++i) {
            // The direction at a point runs from its predecessor to its successor; an open road's
            // ends use themselves for the missing one. The indices for a loop expect its last
            // point to repeat its first: both ends then take points n − 2 and 1, get the same
            // direction, and the seam closes.
            const Vec3 a = road.centre[i == 0 ? (road.loop ? n - 2 : 0) : i - 1];
            const Vec3 b = road.centre[i + 1 < n ? i + 1 : (road.loop ? 1 : n - 1)];
            Vec2 t{b.x - a.x, b.z - a.z};
            // Neighbours at the same spot on the level give no direction, and normalising a zero
            // vector would yield NaN.
            t = glm::length(t) > 0.0f ? glm::normalize(t) : Vec2(0, 1);
            const Vec2 side{t.y, -t.x};  // to the right of the direction of travel
            const Vec2 c{road.centre[i].x, road.centre[i].z};
            // offset is in metres from the centre line, negative to the left; extra raises paint
            // above the asphalt.
            const auto at = [&](float offset, float extra) {
                const Vec2 p = c + side * offset;
                return Vec3(p.x, land.height(p.x, p.y) + lift + extra, p.y);
            };
            // Asphalt stops where the edge lines begin, and those sit 2 mm higher. A road 8 m wide
            // has asphalt from −3.7 to 3.7 m and lines out to ±4 m.
            asphalt.push_back({at(-hw + kLine, 0), at(0, 0), at(hw - kLine, 0)});
            left.push_back({at(-hw, 0.002f), at(-hw + kLine, 0.002f)});
            right.push_back({at(hw - kLine, 0.002f), at(hw, 0.002f)});
            // A dashed centre line: 4 m painted, 4 m not.
            if (i + 1 < n && (i % 4) < 2) {
                // Segments 0 and 1 are painted, 2 and 3 left bare, 4 and 5 painted again. Both
                // ends use the side vector of point i, so each piece is equally wide at both ends
                // in a bend.
                const Vec2 c1{road.centre[i + 1].x, road.centre[i + 1].z};
                const auto dashAt = [&](Vec2 base, float offset) {
                    const Vec2 p = base + side * offset;
                    return Vec3(p.x, land.height(p.x, p.y) + lift + 0.004f, p.y);
                };
                const Mat4 id(1.0f);
                quad(*mesh, id, dashAt(c, -0.12f), dashAt(c1, -0.12f), dashAt(c1, 0.12f), dashAt(c, 0.12f), look.dash);
            }
        }
        strip(*mesh, asphalt, look.asphalt);
        strip(*mesh, left, look.edge);
        strip(*mesh, right, look.edge);
    }
    for (const Yard& y : land.yards()) {
        if (!y.paved) continue;
        // Enough cells that none is longer than 4 m, and at least one: a half size of 5 m gives 10
        // / 4 = 2.5, rounded up to 3 cells of 3.33 m. Finer cells let the concrete follow the
        // ground.
        const int nx = std::max(1, static_cast<int>(std::ceil(y.halfSize.x * 2.0f / 4.0f)));
        const int nz = std::max(1, static_cast<int>(std::ceil(y.halfSize.y * 2.0f / 4.0f)));
        std::vector<std::vector<Vec3>> rows;
        for (int k = 0; k <= nz; ++k) {
            std::vector<Vec3> row;
            for (int i = 0; i <= nx; ++i) {
                const Vec2 p = yardPoint(y, {-y.halfSize.x + 2.0f * y.halfSize.x * i / nx, -y.halfSize.y + 2.0f * y.halfSize.y * k / nz});
                // One centimetre below the first road's asphalt, so a road crossing the yard shows
                // on top.
                row.emplace_back(p.x, land.height(p.x, p.y) + look.lift - 0.01f, p.y);
            }
            rows.push_back(std::move(row));
        }
        strip(*mesh, rows, look.concrete);
    }
    mesh->recalculateNormals();
    mesh->releaseAfterUpload = true;  // drawn only: the cars drive on the height field
    return mesh;
}

MeshRef waterMesh(float halfX, float halfZ, const std::string& name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    quad(*mesh, Mat4(1.0f), {-halfX, 0, -halfZ}, {-halfX, 0, halfZ}, {halfX, 0, halfZ}, {halfX, 0, -halfZ},
         Color::rgba8(255, 255, 255));
    // Set after the quad because addFlatTriangle writes no texture coordinates. The texture
    // repeats every 16 m: a half side of 64 m runs from −4 to 4.
    for (engine::Vertex& v : mesh->vertices) v.uv = {v.position.x / 16.0f, v.position.z / 16.0f};
    return mesh;
}

// With a bury of 0 the front wall and half of each side shrink to nothing and take
// addFlatTriangle's fallback normal; the ramp stays closed.
MeshRef rampMesh(float width, float length, float height, float bury, Color a, Color b, const std::string& name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    const Mat4 id(1.0f);
    const float hw = width * 0.5f;
    // The running surface in stripes, alternating colours.
    constexpr int kStripes = 6;
    for (int i = 0; i < kStripes; ++i) {
        const float z0 = length * i / kStripes, z1 = length * (i + 1) / kStripes;
        // Height grows in step with length, so the stripes form one plane: 3 m over 12 m puts
        // stripe 2 between z 4 and 6, climbing from 1 to 1.5 m.
        const float y0 = height * i / kStripes, y1 = height * (i + 1) / kStripes;
        quad(*mesh, id, {-hw, y0, z0}, {-hw, y1, z1}, {hw, y1, z1}, {hw, y0, z0}, i % 2 == 0 ? a : b);
    }
    const Color side = shade(a, 0.7f);
    // Sides: the triangle above ground and the buried band under it.
    quad(*mesh, id, {hw, -bury, 0}, {hw, 0, 0}, {hw, height, length}, {hw, -bury, length}, side);
    quad(*mesh, id, {-hw, -bury, length}, {-hw, height, length}, {-hw, 0, 0}, {-hw, -bury, 0}, side);
    // Back face under the lip, the buried front and the bottom.
    quad(*mesh, id, {hw, -bury, length}, {hw, height, length}, {-hw, height, length}, {-hw, -bury, length}, side);
    quad(*mesh, id, {-hw, -bury, 0}, {-hw, 0, 0}, {hw, 0, 0}, {hw, -bury, 0}, side);
    // Wound the other way round from the running surface, so that it faces down.
    quad(*mesh, id, {-hw, -bury, 0}, {hw, -bury, 0}, {hw, -bury, length}, {-hw, -bury, length}, side);
    return mesh;
}

// c is the centre and h the half sizes; p picks a corner by signs. Each face has a fixed
// brightness, full on top and half underneath, which belongs to the box's own frame and turns with
// it.
void addBox(Mesh& m, const Mat4& place, Vec3 c, Vec3 h, Color color) {
    const auto p = [&](float x, float y, float z) { return c + Vec3(x * h.x, y * h.y, z * h.z); };
    quad(m, place, p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), shade(color, 0.85f));
    quad(m, place, p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1), shade(color, 0.8f));
    quad(m, place, p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), color);
    quad(m, place, p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), shade(color, 0.5f));
    quad(m, place, p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1), shade(color, 0.9f));
    quad(m, place, p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1), shade(color, 0.75f));
}

// The pieces overlap so no gap shows: at 10 m the trunk reaches 2.4 m, the lower cone spans 2 to 7
// m and the upper 5 to 10 m. The trunk's thickness does not grow with height.
void addConifer(Mesh& m, const Mat4& place, float height, Color leaves, Color trunk) {
    addBox(m, place, {0, height * 0.12f, 0}, {0.18f, height * 0.12f, 0.18f}, trunk);
    cone(m, place, height * 0.2f, height * 0.28f, height * 0.7f, 0.0f, 6, leaves);
    cone(m, place, height * 0.5f, height * 0.2f, height, 0.0f, 6, shade(leaves, 1.1f));
}

void addBroadleaf(Mesh& m, const Mat4& place, float height, Color leaves, Color trunk) {
    addBox(m, place, {0, height * 0.25f, 0}, {0.2f, height * 0.25f, 0.2f}, trunk);
    // A crown of two frustums, wide in the middle.
    cone(m, place, height * 0.4f, height * 0.18f, height * 0.68f, height * 0.32f, 7, leaves);
    // Starts with the height, radius and side count the lower frustum ended with, so the two meet
    // edge to edge.
    cone(m, place, height * 0.68f, height * 0.32f, height, height * 0.1f, 7, shade(leaves, 1.12f));
}

void addPalm(Mesh& m, const Mat4& place, float height, Color leaves, Color trunk) {
    // A slightly leaning trunk in three pieces.
    for (int i = 0; i < 3; ++i) {
        // Each piece is 0.3 of the height tall and starts where the last ended, shifted 0.25 m
        // sideways.
        const float y = height * (0.15f + 0.3f * i), lean = 0.25f * i;
        addBox(m, place, {lean, y, 0}, {0.15f - 0.02f * i, height * 0.15f, 0.15f - 0.02f * i}, shade(trunk, 1.0f - 0.08f * i));
    }
    const Vec3 top{0.75f, height, 0};
    for (int i = 0; i < 6; ++i) {
        const float a = 2.0f * kPi * i / 6.0f;
        const Vec3 dir{std::sin(a), 0, std::cos(a)};
        const Vec3 across{dir.z, 0, -dir.x};
        const Vec3 tip = top + dir * (height * 0.45f) + Vec3(0, -height * 0.22f, 0);
        const Vec3 mid = top + dir * (height * 0.22f) + Vec3(0, height * 0.04f, 0);
        // A frond is a flat kite, drawn twice with opposite winding to be seen from above and
        // below. At 10 m it rises 0.4 m by its middle, 2.2 m out, then droops to 2.2 m below the
        // top, 4.5 m out.
        quad(m, place, top, mid + across * 0.5f, tip, mid - across * 0.5f, leaves);
        quad(m, place, top, mid - across * 0.5f, tip, mid + across * 0.5f, shade(leaves, 0.8f));
    }
}

void addCactus(Mesh& m, const Mat4& place, float height, Color color) {
    // All widths follow from r, so the cactus keeps its proportions at any height.
    const float r = height * 0.09f;
    addBox(m, place, {0, height * 0.5f, 0}, {r, height * 0.5f, r}, color);
    addBox(m, place, {r * 2.2f, height * 0.45f, 0}, {r * 1.2f, r * 0.6f, r * 0.7f}, color);
    // The upright arm starts at the middle of its stub: 0.62 − 0.17 = 0.45 of the height. The
    // other side does the same at 0.48 − 0.13 = 0.35.
    addBox(m, place, {r * 3.0f, height * 0.62f, 0}, {r * 0.7f, height * 0.17f, r * 0.7f}, color);
    addBox(m, place, {-r * 2.0f, height * 0.35f, 0}, {r * 1.0f, r * 0.6f, r * 0.7f}, color);
    addBox(m, place, {-r * 2.7f, height * 0.48f, 0}, {r * 0.7f, height * 0.13f, r * 0.7f}, color);
}

void addRock(Mesh& m, const Mat4& place, Vec3 size, Dice& dice, Color color) {
    // A box with its corners pulled about, so no two rocks are alike.
    Vec3 c[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner: 1 for +x, 2 for the top, 4 for +z. The bottom lies 0.15
        // of the height below the base and is not moved vertically, so the rock stays sunk in the
        // ground; that is why no bottom face is drawn.
        const Vec3 s{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 1.0f : -0.15f, (i & 4) ? 0.5f : -0.5f};
        // Braces fix the order of the draws from left to right, which keeps a rock the same for
        // the same dice. One rock uses 20 draws, 2 for each lower corner and 3 for each upper;
        // changing that alters everything drawn after it.
        const Vec3 j{dice.uniform(-0.18f, 0.18f), (i & 2) ? dice.uniform(-0.35f, 0.05f) : 0.0f, dice.uniform(-0.18f, 0.18f)};
        c[i] = (s + j) * size;
    }
    const Color top = shade(color, 1.08f), sideColor = shade(color, 0.85f);
    quad(m, place, c[2], c[6], c[7], c[3], top);        // top
    quad(m, place, c[1], c[3], c[7], c[5], sideColor);  // +x
    quad(m, place, c[4], c[6], c[2], c[0], sideColor);  // −x
    quad(m, place, c[5], c[7], c[6], c[4], color);      // +z
    quad(m, place, c[0], c[2], c[3], c[1], color);      // −z
}

void addHouse(Mesh& m, const Mat4& place, float width, float depth, float height, Color walls, Color roof) {
    const float hw = width * 0.5f, hd = depth * 0.5f;
    addBox(m, place, {0, height * 0.5f, 0}, {hw, height * 0.5f, hd}, walls);
    // Walls 8 m wide and 3 m high put the ridge at 5.8 m. The eaves stand 0.35 m out and 0.1 m
    // below the wall tops.
    const float ridge = height + width * 0.35f, eave = 0.35f;
    // Two roof slopes overhanging the walls, and the gables.
    quad(m, place, {-hw - eave, height - 0.1f, -hd - eave}, {-hw - eave, height - 0.1f, hd + eave}, {0, ridge, hd + eave},
         {0, ridge, -hd - eave}, roof);
    quad(m, place, {hw + eave, height - 0.1f, hd + eave}, {hw + eave, height - 0.1f, -hd - eave}, {0, ridge, -hd - eave},
         {0, ridge, hd + eave}, shade(roof, 0.85f));
    addFlatTriangle(m, place, {-hw, height, hd}, {hw, height, hd}, {0, ridge, hd}, walls);
    addFlatTriangle(m, place, {hw, height, -hd}, {-hw, height, -hd}, {0, ridge, -hd}, shade(walls, 0.8f));
    // A door and two windows on the front (+z).
    const Color dark = Color::rgba8(60, 48, 40);
    const Color glass = Color::rgba8(70, 95, 120);
    // Held 2 cm in front of the wall so the two do not flicker. Door and windows have fixed sizes:
    // walls need to be at least 2.2 m high and about 3.7 m wide for the windows to fit clear of
    // the door.
    quad(m, place, {0.5f, 0.0f, hd + 0.02f}, {0.5f, 2.1f, hd + 0.02f}, {-0.5f, 2.1f, hd + 0.02f}, {-0.5f, 0.0f, hd + 0.02f}, dark);
    for (float x : {-hw * 0.6f, hw * 0.6f}) {
        quad(m, place, {x + 0.6f, 1.2f, hd + 0.02f}, {x + 0.6f, 2.2f, hd + 0.02f}, {x - 0.6f, 2.2f, hd + 0.02f},
             {x - 0.6f, 1.2f, hd + 0.02f}, glass);
    }
}

void addArch(Mesh& m, const Mat4& place, float width, float height, Color color) {
    const float hw = width * 0.5f;
    // The pillars stand outside the opening, leaving the full width free: an opening of 10 m makes
    // a gate 12.4 m wide, and the beam spans all of it.
    addBox(m, place, {-hw - 0.6f, height * 0.5f, 0}, {0.6f, height * 0.5f, 0.6f}, color);
    addBox(m, place, {hw + 0.6f, height * 0.5f, 0}, {0.6f, height * 0.5f, 0.6f}, color);
    addBox(m, place, {0, height + 0.5f, 0}, {hw + 1.2f, 0.5f, 0.7f}, shade(color, 1.1f));
}

}  // namespace content::worlds
