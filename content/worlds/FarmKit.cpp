/*
 * Builds farm and village props for a WorldBuilder: hedges along a road, barns, silos, hay bales,
 * a church and a windmill. Still parts of the buildings go as flat coloured shapes into the
 * builder's shared Buildings mesh, and solid boxes are registered separately, so a change to a
 * drawn size needs the same change in its box. Parts that turn, the church's vane and the
 * windmill's sails, cannot live in that merged mesh; each gets its own object, its own mesh
 * through drawPart and a WeatherVaneBlade. The hedges draw from the builder's dice, so calling
 * them in another order changes what later draws from it yield.
 */
#include "content/worlds/FarmKit.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/worlds/Blend.h"
#include "content/worlds/ForestKit.h"
#include "game/world/WeatherVaneBlade.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace content::worlds {

namespace {

using engine::Color;

constexpr float kPi = 3.14159265f;


// The corners must run round the edge in order, since both triangles share the diagonal a to c.
// Calls here wind them so that (b - a) × (c - a) points out of the visible face.
void quad(engine::Mesh& m, const Mat4& place, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
    addFlatTriangle(m, place, a, b, c, color);
    addFlatTriangle(m, place, a, c, d, color);
}

// A frustum around +y with flat faces, from radius r0 at y0 to r1 at y1 (a cone when r1 is 0), and its top.
void frustum(engine::Mesh& m, const Mat4& place, float y0, float r0, float y1, float r1, int sides, Color color) {
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
        const auto at = [](float r, float y, float a) { return Vec3(r * std::sin(a), y, r * std::cos(a)); };
        // The shade is baked in from the face's middle angle: full colour towards ±z, down to 0.84
        // towards ±x.
        const Color c = scaled(color, 0.84f + 0.16f * std::fabs(std::cos(0.5f * (a0 + a1))));
        // With r1 at 0 the upper edge shrinks to a point, so one triangle per side does and there
        // is no top to close. The underside is left open in both cases.
        if (r1 > 0.0f) {
            quad(m, place, at(r0, y0, a0), at(r0, y0, a1), at(r1, y1, a1), at(r1, y1, a0), c);
            addFlatTriangle(m, place, at(r1, y1, a0), at(r1, y1, a1), {0, y1, 0}, color);
        } else {
            addFlatTriangle(m, place, at(r0, y0, a0), at(r0, y0, a1), {0, y1, 0}, c);
        }
    }
}

// A mesh of its own on a new child object, for a part that moves.
void drawPart(engine::SceneObject& o, engine::Mesh mesh, const std::string& name) {
    auto shared = std::make_shared<engine::Mesh>(std::move(mesh));
    shared->name = name;
    shared->recalculateNormals();
    auto& r = o.addComponent<engine::MeshRenderer>();
    r.mesh = shared;
    // Made once, on the first call, and shared by the parts of every church and windmill, so
    // changing it alters them all.
    static const engine::MaterialRef kMaterial = [] {
        auto m = engine::makeMaterial("FarmParts", Color::rgba8(255, 255, 255));
        m->smoothness = 0.15f;
        return m;
    }();
    r.setSharedMaterial(kMaterial);
}

}  // namespace

void hedgeLane(WorldBuilder& w, const Landscape& land, const Road& road) {
    Dice& dice = w.dice();
    const float offset = road.width * 0.5f + 1.9f;  // (m) from the centre line to the hedge's middle
    constexpr float kPiece = 6.0f;                  // (m)
    const auto inside = [&](Vec2 p) {
        return std::fabs(p.x) < land.half() - 4.0f && std::fabs(p.y) < land.half() - 4.0f;
    };
    // Only whole pieces are laid: a 20 m road gets three, centred at 3, 9 and 15 m, and its last 2
    // m stay bare.
    for (float s = kPiece * 0.5f; s + kPiece * 0.5f < road.length(); s += kPiece) {
        // Rolled once per piece, before the sides are split, so the gap opens on both sides of the
        // road at the same place.
        if (dice.chance(0.08f)) continue;  // a field gate
        const RoadPoint a = Landscape::along(road, s - kPiece * 0.5f), b = Landscape::along(road, s + kPiece * 0.5f);
        for (const float side : {-1.0f, 1.0f}) {
            const auto beside = [&](const RoadPoint& p) {
                // Heading 0 looks along +z, which makes (cos, -sin) the unit vector square to the
                // road; side picks the left or right hedge.
                const float r = glm::radians(p.heading);
                return Vec2(p.position.x, p.position.z) + Vec2(std::cos(r), -std::sin(r)) * (side * offset);
            };
            const Vec2 pa = beside(a), pb = beside(b), pc = (pa + pb) * 0.5f;
            bool clear = true;
            // Both ends and the middle are tested, which keeps hedges off other roads that join or
            // cross and away from the field's rim.
            for (const Vec2 p : {pa, pb, pc}) clear = clear && inside(p) && land.distanceToPaved(p) > 1.2f;
            if (!clear) continue;
            const float ha = land.height(pa.x, pa.y), hb = land.height(pb.x, pb.y), hc = land.height(pc.x, pc.y);
            const float low = std::min({ha, hb, hc}), high = std::max({ha, hb, hc});
            // Covers the slope under the piece: the block reaches from 0.2 below the lowest point
            // to 1.3 above the highest. With ground at 2.0, 2.2 and 2.4, tall is 1.9 and the block
            // spans 1.8 to 3.7.
            const float tall = 1.3f + (high - low) + 0.2f;
            const float tint = dice.uniform(0.85f, 1.1f);
            // The extra 0.3 m of length makes neighbouring pieces overlap, hiding the seams
            // between them.
            w.block({pc.x, low - 0.2f + tall * 0.5f, pc.y}, glm::degrees(std::atan2(pb.x - pa.x, pb.y - pa.y)),
                    {1.1f, tall, glm::length(pb - pa) + 0.3f}, scaled(Color::rgba8(52, 96, 44), tint));
        }
    }
}

void barn(WorldBuilder& w, Vec3 base, float heading, float width, float depth, float height, Color walls) {
    w.house(base, heading, width, depth, height, walls, Color::rgba8(70, 66, 64));
    engine::Mesh& m = w.propMesh(WorldBuilder::PropMesh::Buildings);
    const Mat4 place = placeAt(base, heading);
    // Big doors on the front (+z) with a white frame.
    const float hd = depth * 0.5f + 0.03f, dw = width * 0.3f, dh = height * 0.8f;
    quad(m, place, {dw + 0.3f, 0.0f, hd}, {dw + 0.3f, dh + 0.3f, hd}, {-dw - 0.3f, dh + 0.3f, hd},
         {-dw - 0.3f, 0.0f, hd}, Color::rgba8(236, 232, 222));
    // The door lies 0.02 in front of the frame, as the frame lies 0.03 in front of the wall; in
    // one plane they would flicker.
    quad(m, place, {dw, 0.0f, hd + 0.02f}, {dw, dh, hd + 0.02f}, {-dw, dh, hd + 0.02f}, {-dw, 0.0f, hd + 0.02f},
         scaled(walls, 0.7f));
}

void silo(WorldBuilder& w, Vec3 base, float radius, float height, Color color) {
    engine::Mesh& m = w.propMesh(WorldBuilder::PropMesh::Buildings);
    const Mat4 place = placeAt(base, 0.0f);
    // The wall starts 0.3 below the base so that uneven ground shows no gap under it.
    frustum(m, place, -0.3f, radius, height, radius, 10, color);
    frustum(m, place, height, radius * 1.05f, height + radius * 0.8f, 0.0f, 10, Color::rgba8(150, 152, 156));
    // The box covers the wall's height but not the roof. Its sides are 1.8 radii, a compromise
    // between the round wall and the box's corners, which stick out beyond it.
    w.solid("Silo", base + Vec3(0.0f, height * 0.5f, 0.0f), 0.0f, {radius * 1.8f, height, radius * 1.8f});
}

void hayBale(WorldBuilder& w, Vec3 base, float heading) {
    addLog(w.propMesh(WorldBuilder::PropMesh::Buildings), placeAt(base - Vec3(0.0f, 0.1f, 0.0f), heading), 1.3f, 0.7f,
           Color::rgba8(206, 176, 96), Color::rgba8(222, 196, 124));
    w.solid("HayBale", base + Vec3(0.0f, 0.6f, 0.0f), heading, {1.3f, 1.2f, 1.2f});
}

void church(WorldBuilder& w, const std::string& name, Vec3 base, float heading) {
    const Color stone = Color::rgba8(198, 188, 166), slate = Color::rgba8(78, 82, 92);
    constexpr float kNaveWidth = 8.0f, kNaveLength = 16.0f, kTower = 4.6f, kTowerHeight = 14.0f, kSpire = 8.0f;
    w.house(base, heading, kNaveWidth, kNaveLength, 6.5f, stone, slate);
    engine::Mesh& m = w.propMesh(WorldBuilder::PropMesh::Buildings);
    const Mat4 place = placeAt(base, heading);
    // Puts the tower behind the nave, sunk 0.2 into its back wall: tz is -8 - 2.3 + 0.2 = -10.1,
    // so the tower's near face is at -7.8 and the wall at -8.
    const float tz = -kNaveLength * 0.5f - kTower * 0.5f + 0.2f;
    // addBox takes half sizes, while solid below takes full ones. The box runs from 0.6 below the
    // base up to exactly kTowerHeight, where the spire begins.
    addBox(m, place, {0.0f, kTowerHeight * 0.5f - 0.3f, tz}, {kTower * 0.5f, kTowerHeight * 0.5f + 0.3f, kTower * 0.5f},
           scaled(stone, 0.95f));
    // A clock face and belfry openings.
    for (const float y : {kTowerHeight - 2.2f}) {
        quad(m, place, {-0.8f, y - 0.8f, tz - kTower * 0.5f - 0.02f}, {-0.8f, y + 0.8f, tz - kTower * 0.5f - 0.02f},
             {0.8f, y + 0.8f, tz - kTower * 0.5f - 0.02f}, {0.8f, y - 0.8f, tz - kTower * 0.5f - 0.02f},
             Color::rgba8(40, 40, 46));
    }
    // A four-sided frustum has its corners on the axes, so it is turned by 45° to line up with the
    // square tower. The radius 0.72 × 4.6 = 3.31 just exceeds the tower's half diagonal of 3.25,
    // giving a slight overhang.
    frustum(m,
            placeAt(base, heading) * glm::translate(Mat4(1.0f), Vec3(0.0f, 0.0f, tz)) *
                glm::rotate(Mat4(1.0f), glm::radians(45.0f), Vec3(0, 1, 0)),
            kTowerHeight, kTower * 0.72f, kTowerHeight + kSpire, 0.0f, 4, slate);
    // The box's centre is a world position, so the tower's offset behind the nave has to be turned
    // by the heading first; the 0 in w makes it a direction, free of any shift.
    w.solid("ChurchTower",
            base + Vec3(glm::rotate(Mat4(1.0f), glm::radians(heading), Vec3(0, 1, 0)) *
                        engine::Vec4(0, kTowerHeight * 0.5f, tz, 0)),
            heading, {kTower, kTowerHeight, kTower});
    // The weather vane: a rod on the spire and an arrow turning slowly round it.
    const Vec3 top = Vec3(place * engine::Vec4(0.0f, kTowerHeight + kSpire, tz, 1.0f));
    addBox(m, placeAt(top, 0.0f), {0.0f, 0.7f, 0.0f}, {0.05f, 0.7f, 0.05f}, Color::rgba8(60, 60, 62));
    SceneObject& vane = w.object(name, top + Vec3(0.0f, 1.3f, 0.0f));
    vane.setLocalRotation(engine::eulerDegrees(-90.0f, 0.0f, 0.0f));  // its z axis up: it turns about the rod
    engine::Mesh arrow;
    const Color gold = Color::rgba8(214, 170, 60);
    addBox(arrow, Mat4(1.0f), {0.0f, 0.0f, 0.0f}, {0.9f, 0.05f, 0.05f}, gold);
    // The arrowhead is a flat sheet, so it is added twice with opposite winding to be seen from
    // above and below.
    addFlatTriangle(arrow, Mat4(1.0f), {0.9f, -0.25f, 0.0f}, {1.4f, 0.0f, 0.0f}, {0.9f, 0.25f, 0.0f}, gold);
    addFlatTriangle(arrow, Mat4(1.0f), {0.9f, 0.25f, 0.0f}, {1.4f, 0.0f, 0.0f}, {0.9f, -0.25f, 0.0f}, gold);
    addBox(arrow, Mat4(1.0f), {-0.8f, 0.0f, 0.0f}, {0.22f, 0.3f, 0.02f}, gold);
    drawPart(vane, std::move(arrow), name + "Arrow");
    vane.addComponent<game::WeatherVaneBlade>().speed = 0.35f;
}

engine::SceneObject& windmill(WorldBuilder& w, engine::Scene& scene, const std::string& name, Vec3 base,
                              float heading) {
    constexpr float kHeight = 13.0f, kFoot = 3.6f, kTop = 2.3f;
    engine::Mesh& m = w.propMesh(WorldBuilder::PropMesh::Buildings);
    const Mat4 place = placeAt(base, heading);
    frustum(m, place, -0.4f, kFoot, kHeight, kTop, 8, Color::rgba8(236, 228, 208));
    // The cap, a door and a gallery round the tower.
    frustum(m, place, kHeight, kTop + 0.3f, kHeight + 2.6f, 0.4f, 8, Color::rgba8(92, 70, 54));
    quad(m, place, {0.6f, 0.0f, kFoot - 0.05f}, {0.6f, 2.2f, kFoot - 0.3f}, {-0.6f, 2.2f, kFoot - 0.3f},
         {-0.6f, 0.0f, kFoot - 0.05f}, Color::rgba8(80, 60, 44));
    frustum(m, place, 4.6f, kFoot + 0.4f, 4.8f, kFoot + 0.4f, 8, Color::rgba8(110, 84, 60));
    // One upright box stands in for the tapering tower: 5.76 m wide, between the foot's 7.2 m
    // across and the top's 4.6 m.
    w.solid("Windmill", base + Vec3(0.0f, kHeight * 0.5f, 0.0f), heading, {kFoot * 1.6f, kHeight, kFoot * 1.6f});

    // This object carries only the sails; the tower is already merged into the Buildings mesh at
    // fixed coordinates, so moving the returned object would leave the tower behind.
    SceneObject& mill = w.object(name, base, heading);
    SceneObject& sails = scene.createObject("Sails", &mill);
    // The hub sits 13.9 m up and in front of the tower. With arms 10 m long, the lowest tip passes
    // 3.9 m above the base.
    sails.setLocalPosition({0.0f, kHeight + 0.9f, kTop + 0.9f});
    engine::Mesh blades;
    const Color frame = Color::rgba8(88, 66, 48), cloth = Color::rgba8(232, 226, 212);
    addBox(blades, Mat4(1.0f), {0.0f, 0.0f, -0.3f}, {0.45f, 0.45f, 0.5f}, frame);
    // Each arm is modelled pointing up and turned about z, the shaft's axis, in quarter turns. The
    // cloth lies to one side of the spar, from x 0.1 to 1.4, as two thin sheets with the rear one
    // darker.
    for (int k = 0; k < 4; ++k) {
        const Mat4 turn = glm::rotate(Mat4(1.0f), glm::radians(90.0f * static_cast<float>(k)), Vec3(0, 0, 1));
        addBox(blades, turn, {0.0f, 5.0f, 0.0f}, {0.12f, 5.0f, 0.1f}, frame);
        addBox(blades, turn, {0.75f, 5.8f, 0.05f}, {0.65f, 4.0f, 0.03f}, cloth);
        addBox(blades, turn, {0.75f, 5.8f, -0.05f}, {0.65f, 4.0f, 0.03f}, scaled(cloth, 0.9f));
    }
    drawPart(sails, std::move(blades), name + "Sails");
    sails.addComponent<game::WeatherVaneBlade>().speed = 1.2f;
    w.keepClear({base.x, base.z}, 8.0f);
    return mill;
}

}  // namespace content::worlds
