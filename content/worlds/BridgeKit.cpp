/*
 * Builds road bridges out of boxes: sloping decks with railings and piers, suspension towers with
 * their cables, and a span that lifts. Slabs and struts are placed by two end points and added to
 * the builder's shared Buildings mesh, where they stay put; a slab that collides gets a separate
 * object for its collider. Parts that have to move are made as objects with their own mesh
 * instead, and liftSpan hands them to a LiftSpanScript. The functions share no state but the
 * builder, so towers line up with a deck only if both get the same a, b and width.
 */
#include "content/worlds/BridgeKit.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "content/Layers.h"
#include "content/worlds/LiftSpanScript.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace content::worlds {

namespace {

// Turns a box's +z axis along a to b, so a box's length must be its z size. The pitch is negated
// because a positive turn about x tips +z downwards: a rise of 1 m over a run of 1 m gives -45
// degrees. A vertical pair has no heading, which comes out as 0.
engine::Quat slabRotation(Vec3 a, Vec3 b) {
    const Vec3 d = b - a;
    const float run = std::hypot(d.x, d.z);
    const float heading = glm::degrees(std::atan2(d.x, d.z));
    const float pitch = -glm::degrees(std::atan2(d.y, std::max(run, 1e-4f)));
    return engine::eulerDegrees(pitch, heading, 0.0f);
}

Mat4 pose(Vec3 p, const engine::Quat& q) { return glm::translate(Mat4(1.0f), p) * glm::mat4_cast(q); }

// A thin box from a to b, drawn only (cables, hangers).
void strut(WorldBuilder& w, Vec3 a, Vec3 b, float thickness, Color color) {
    const float length = glm::length(b - a);
    // With no length there is no direction to turn the box to, so nothing is drawn.
    if (length < 1e-3f) return;
    addBox(w.propMesh(WorldBuilder::PropMesh::Buildings), pose((a + b) * 0.5f, slabRotation(a, b)), Vec3(0.0f),
           {thickness * 0.5f, thickness * 0.5f, length * 0.5f}, color);
}

SceneObject& movingPart(WorldBuilder& w, std::string name, Vec3 p, float heading, engine::Mesh mesh) {
    SceneObject& o = w.object(std::move(name), p, heading);
    auto shared = std::make_shared<engine::Mesh>(std::move(mesh));
    // The name is read back from the object because the parameter has already been moved from.
    shared->name = o.name() + "Mesh";
    auto& r = o.addComponent<engine::MeshRenderer>();
    r.mesh = shared;
    // White, so that the colours given to the boxes show unchanged.
    r.setSharedMaterial(engine::makeMaterial("BridgeSteel", Color::rgba8(255, 255, 255)));
    return o;
}

}  // namespace

// The line from a to b runs along the middle of the top face, not through the box's centre. The
// drawn box is baked into the shared mesh, so moving the returned object moves the collider alone.
// Without collision the result is null.
SceneObject* slab(WorldBuilder& w, std::string name, Vec3 a, Vec3 b, float width, float thickness, Color color,
                  bool collides) {
    const engine::Quat q = slabRotation(a, b);
    const float length = glm::length(b - a);
    // Half the thickness is taken off along the slab's own up axis, which keeps the top face on
    // the line when the slab slopes.
    const Vec3 centre = (a + b) * 0.5f - q * Vec3(0.0f, thickness * 0.5f, 0.0f);
    const Vec3 half{width * 0.5f, thickness * 0.5f, length * 0.5f};
    addBox(w.propMesh(WorldBuilder::PropMesh::Buildings), pose(centre, q), Vec3(0.0f), half, color);
    if (!collides) return nullptr;
    SceneObject& o = w.object(std::move(name), centre);
    o.setLayer(kLayerGround);
    o.setLocalRotation(q);
    o.addComponent<engine::BoxCollider>().size = half * 2.0f;
    return &o;
}

void bridgeDeck(WorldBuilder& w, const Landscape& land, const std::string& name, Vec3 a, Vec3 b, float width,
                const DeckLook& look, DeckEnd atA, DeckEnd atB) {
    // Needs a and b to be apart horizontally; one straight above the other would give a zero
    // vector to normalize.
    const Vec3 flat = glm::normalize(Vec3(b.x - a.x, 0.0f, b.z - a.z));
    // The level parts keep the height of their own end, so the middle piece takes up the whole
    // climb and is steeper than the line from a to b. With 100 m of run, 10 m of rise and 20 m
    // level at each end, it climbs 10 m in 60 m.
    const Vec3 a2 = a + flat * atA.level, b2 = b - flat * atB.level;
    // The deck: level off each end as asked, sloping straight between.
    const std::pair<Vec3, Vec3> pieces[] = {{a, a2}, {a2, b2}, {b2, b}};
    const Vec3 across = glm::normalize(Vec3(flat.z, 0.0f, -flat.x));
    for (const auto& [from, to] : pieces) {
        // An end with a level of 0 gives a piece of no length, which is dropped here.
        if (glm::length(to - from) < 0.1f) continue;
        slab(w, "BridgeDeck_" + name, from, to, width, look.thickness, look.deck);
    }
    const Vec3 along = glm::normalize(b - a);
    const float length = glm::length(b - a);
    for (float s = 0.0f; s <= length; s += 6.0f) {
        const Vec3 p = a + along * s;
        w.keepClear({p.x, p.z}, width * 0.5f + 5.0f);  // no tree through the deck
    }
    // Railings: a low solid wall along each edge, a white rail on top, from atA.bare to atB.bare.
    const float run = std::hypot(b.x - a.x, b.z - a.z);
    for (const auto& [from, to] : pieces) {
        const float s0 = std::hypot(from.x - a.x, from.z - a.z), s1 = std::hypot(to.x - a.x, to.z - a.z);
        // Distances are measured horizontally from a, and the bare stretches are cut from
        // whichever piece they fall in. With 5 m bare at a and a first piece of 20 m, lo is 5 and
        // the railing starts a quarter of the way along that piece.
        const float lo = std::max(s0, atA.bare), hi = std::min(s1, run - atB.bare);
        // Also protects the division below: hi - lo can't exceed s1 - s0, so a piece that passes
        // is at least 0.5 m long.
        if (hi - lo < 0.5f) continue;
        const Vec3 p0 = glm::mix(from, to, (lo - s0) / (s1 - s0)), p1 = glm::mix(from, to, (hi - s0) / (s1 - s0));
        for (float side : {-1.0f, 1.0f}) {
            // Raised by the railing's full height, since slab takes the line of the top face; the
            // wall then stands on the deck with its outer face flush with the deck's edge.
            const Vec3 off = across * side * (width * 0.5f - 0.2f) + Vec3(0.0f, 1.0f, 0.0f);
            slab(w, "Railing", p0 + off, p1 + off, 0.4f, 1.0f, look.railing);
        }
    }
    // Piers: a pair of columns under the deck's edges, down to the sea floor.
    const int piers = static_cast<int>(length / look.pierSpacing);
    for (int i = 1; i <= piers; ++i) {
        // Dividing by piers + 1 keeps piers off both ends: 100 m at a spacing of 30 gives three,
        // at 25, 50 and 75 m. A bridge shorter than the spacing gets none.
        const Vec3 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(piers + 1));
        const float bottom = p.y - look.thickness;
        // The foot goes 2 m into the ground, and never ends higher than 2 m above seaFloor, even
        // where the land is higher. With seaFloor at -8, land at -12 gives -14 and land at 3 gives
        // -6.
        const float ground = std::min(land.height(p.x, p.z), look.seaFloor + 4.0f) - 2.0f;
        if (bottom - ground < 1.0f) continue;
        const float heading = glm::degrees(std::atan2(along.x, along.z));
        for (float side : {-1.0f, 1.0f}) {
            const Vec3 c = p + across * side * (width * 0.5f - 1.0f);
            const Vec3 size{1.6f, bottom - ground, 1.6f};
            const Vec3 mid{c.x, (bottom + ground) * 0.5f, c.z};
            w.block(mid, heading, size, look.pier, false);
            w.solid("Pier", mid, heading, size);
        }
        // The cross beam the deck rests on.
        w.block({p.x, bottom - 0.4f, p.z}, heading, {width, 0.8f, 1.8f}, look.pier, false);
    }
}

// t0 and t1 are fractions of the way from a to b, with t0 the tower nearer a, because the cable
// from a is tied to the first tower and the cable from b to the second.
void suspensionTowers(WorldBuilder& w, Vec3 a, Vec3 b, float width, float t0, float t1, float towerHeight,
                      Color towers, Color cables) {
    const Vec3 along = glm::normalize(b - a);
    const Vec3 across = glm::normalize(Vec3(along.z, 0.0f, -along.x));
    const float heading = glm::degrees(std::atan2(along.x, along.z));
    const float legOut = width * 0.5f + 1.4f;  // (m) from the centre line: outside the railings
    Vec3 tops[2][2];
    int k = 0;
    for (float t : {t0, t1}) {
        const Vec3 p = a + (b - a) * t;
        for (int s = 0; s < 2; ++s) {
            const float side = s == 0 ? -1.0f : 1.0f;
            const Vec3 c = p + across * side * legOut;
            // A fixed world height, not one relative to the deck: with the deck at 20 and a
            // towerHeight of 30, the leg is 60 m tall and centred at 20.
            const float bottom = -10.0f;
            const Vec3 size{2.2f, p.y + towerHeight - bottom, 3.0f};
            const Vec3 mid{c.x, (p.y + towerHeight + bottom) * 0.5f, c.z};
            w.block(mid, heading, size, towers, false);
            w.solid("Tower", mid, heading, size);
            tops[k][s] = {c.x, p.y + towerHeight, c.z};
        }
        // Portal beams high over the lanes, drawn only.
        for (float up : {towerHeight - 1.0f, towerHeight * 0.6f})
            w.block(p + Vec3(0.0f, up, 0.0f), heading, {2.0f * legOut, 1.4f, 2.4f}, towers, false);
        ++k;
    }
    // The main cables: anchor, tower, sag to the middle, tower, anchor; hangers down to the deck.
    for (int s = 0; s < 2; ++s) {
        const float side = s == 0 ? -1.0f : 1.0f;
        const Vec3 edgeA = a + across * side * legOut + Vec3(0.0f, 1.0f, 0.0f);
        const Vec3 edgeB = b + across * side * legOut + Vec3(0.0f, 1.0f, 0.0f);
        strut(w, edgeA, tops[0][s], 0.35f, cables);
        strut(w, tops[1][s], edgeB, 0.35f, cables);
        constexpr int kPieces = 12;
        Vec3 last = tops[0][s];
        for (int i = 1; i <= kPieces; ++i) {
            const float u = static_cast<float>(i) / kPieces;
            const float t = t0 + (t1 - t0) * u;
            const Vec3 deck = a + (b - a) * t + across * side * legOut;
            // A parabola, 0 at both towers and deepest halfway, where the cable is 2 m above the
            // deck line. For a towerHeight of 30 it drops 21 m at u = 0.25 and 28 m at u = 0.5.
            const float sag = (towerHeight - 2.0f) * (1.0f - 4.0f * (u - 0.5f) * (u - 0.5f));
            const Vec3 top = glm::mix(tops[0][s], tops[1][s], u) - Vec3(0.0f, sag, 0.0f);
            strut(w, last, top, 0.35f, cables);
            // The last point is the second tower's top, which needs no hanger.
            if (i < kPieces) strut(w, top, deck + Vec3(0.0f, 1.0f, 0.0f), 0.12f, cables);
            last = top;
        }
    }
}

// centre is the middle of the road surface with the span down. The result is the control object
// that carries the script and trigger, not the span, so the trigger doesn't rise with it.
SceneObject& liftSpan(WorldBuilder& w, Vec3 centre, float heading, float length, float width, float liftHeight) {
    const Color steel = Color::rgba8(200, 60, 48), road = Color::rgba8(80, 82, 88), white = Color::rgba8(240, 240, 240);
    const Color red = Color::rgba8(255, 40, 30), dark = Color::rgba8(50, 50, 54);
    const engine::Quat turn = engine::eulerDegrees(0.0f, heading, 0.0f);
    const Vec3 along = turn * Vec3(0.0f, 0.0f, 1.0f), across = turn * Vec3(1.0f, 0.0f, 0.0f);

    // The span: its deck, red girders along its edges. Its object sits at the roadway's centre.
    engine::Mesh spanMesh;
    addBox(spanMesh, Mat4(1.0f), {0.0f, -0.45f, 0.0f}, {width * 0.5f, 0.45f, length * 0.5f}, road);
    for (float side : {-1.0f, 1.0f})
        addBox(spanMesh, Mat4(1.0f), {side * (width * 0.5f - 0.2f), 0.6f, 0.0f}, {0.2f, 0.6f, length * 0.5f}, steel);
    addBox(spanMesh, Mat4(1.0f), {0.0f, 0.01f, 0.0f}, {0.12f, 0.01f, length * 0.5f - 1.0f}, Color::rgba8(240, 205, 70));
    SceneObject& span = movingPart(w, "BridgeDeck_LiftSpan", centre, heading, std::move(spanMesh));
    span.setLayer(kLayerGround);
    auto& deck = span.addComponent<engine::BoxCollider>();
    deck.center = {0.0f, -0.45f, 0.0f};
    // 5 cm short at each end, so the collider stays clear of a fixed deck that begins where the
    // span ends.
    deck.size = {width, 0.9f, length - 0.1f};
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& girder = w.object("Railing", centre + across * side * (width * 0.5f - 0.2f), heading);
        // As children of the span, the girders' colliders travel with it; the local position then
        // places them over the girders drawn in the span's mesh.
        girder.setParent(&span);
        girder.setLocalPosition({side * (width * 0.5f - 0.2f), 0.6f, 0.0f});
        girder.setLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        girder.setLayer(kLayerGround);
        girder.addComponent<engine::BoxCollider>().size = {0.4f, 1.2f, length};
    }

    // Lifting towers at the four corners and their machinery house overhead (drawn high above the lanes).
    for (float end : {-1.0f, 1.0f}) {
        for (float side : {-1.0f, 1.0f}) {
            // With legs 1.8 m thick, this leaves 0.3 m between them and the span, both sideways
            // and lengthwise, for it to pass.
            const Vec3 c = centre + along * end * (length * 0.5f + 1.2f) + across * side * (width * 0.5f + 1.2f);
            const Vec3 size{1.8f, liftHeight + 14.0f, 1.8f};
            // The legs run from 10 m below the road to liftHeight + 4 m above it.
            const Vec3 mid{c.x, centre.y - 10.0f + size.y * 0.5f, c.z};
            w.block(mid, heading, size, steel, false);
            w.solid("Tower", mid, heading, size);
        }
        w.block(centre + along * end * (length * 0.5f + 1.2f) + Vec3(0.0f, liftHeight + 3.2f, 0.0f), heading,
                {width + 4.2f, 1.4f, 2.2f}, steel, false);
    }

    SceneObject& control = w.object("Drawbridge", centre, heading);
    auto& script = control.addComponent<LiftSpanScript>();
    script.span = &span;
    script.liftHeight = liftHeight;
    // The trigger: the span and 14 m of the deck beyond each end, where the barriers stand.
    auto& zone = control.addComponent<engine::BoxCollider>();
    zone.isTrigger = true;
    zone.center = {0.0f, 2.0f, 0.0f};
    zone.size = {width, 4.0f, length + 28.0f};

    for (float end : {-1.0f, 1.0f}) {
        const Vec3 at = centre + along * end * (length * 0.5f + 9.0f);
        // The barrier across the lanes, solid while the span is away.
        SceneObject& barrier = w.object("DrawbridgeBarrier", at + Vec3(0.0f, 0.8f, 0.0f), heading);
        barrier.setLayer(kLayerGround);
        barrier.addComponent<engine::BoxCollider>().size = {width, 1.6f, 0.4f};
        script.barriers.emplace_back(&barrier);
        // The arm that swings down over it, pivoting on a post at the right-hand edge.
        const float side = end > 0.0f ? -1.0f : 1.0f;
        const Vec3 post = at + across * side * (width * 0.5f - 0.5f);
        w.block(post + Vec3(0.0f, 0.6f, 0.0f), heading, {0.5f, 1.2f, 0.5f}, dark, false);
        // Its mesh runs along the pivot's +x, turned so that +x points across the lanes.
        engine::Mesh armMesh;
        for (int i = 0; i < 6; ++i) {
            // Six boxes end to end, starting 0.4 m from the pivot. For a width of 12 each is 1.8 m
            // long, with centres at 1.3, 3.1 and so on up to 10.3 m.
            const float x = 0.4f + (width - 1.2f) * (static_cast<float>(i) + 0.5f) / 6.0f;
            addBox(armMesh, Mat4(1.0f), {x, 0.0f, 0.0f}, {(width - 1.2f) / 12.0f, 0.12f, 0.08f}, i % 2 ? white : red);
        }
        // A post on the +across side needs the half turn, or its arm would point away from the
        // road.
        SceneObject& pivot = w.object("BarrierPivot", post + Vec3(0.0f, 1.25f, 0.0f), side < 0.0f ? heading : heading + 180.0f);
        SceneObject& arm = movingPart(w, "BarrierArm", post + Vec3(0.0f, 1.25f, 0.0f), 0.0f, std::move(armMesh));
        // The pivot holds the direction across the road, so the arm's own rotation starts at zero
        // and can be used for the swing alone.
        arm.setParent(&pivot, false);
        arm.setLocalPosition(Vec3(0.0f));
        script.arms.emplace_back(&arm);
        // The warning lamps: a post on each side, the lamp flashing red.
        for (float s : {-1.0f, 1.0f}) {
            const Vec3 p = at + along * end * 1.5f + across * s * (width * 0.5f - 0.2f);  // on the railing
            w.block(p + Vec3(0.0f, 1.5f, 0.0f), heading, {0.25f, 3.0f, 0.25f}, dark, false);
            engine::Mesh lampMesh;
            addBox(lampMesh, Mat4(1.0f), Vec3(0.0f), {0.45f, 0.45f, 0.45f}, red);
            // A separate object for each lamp, so the script can reach it without its post; at
            // 3.45 m its lower face rests on the 3 m post.
            SceneObject& lamp = movingPart(w, "WarningLamp", p + Vec3(0.0f, 3.45f, 0.0f), heading, std::move(lampMesh));
            script.lamps.emplace_back(&lamp);
        }
    }
    return control;
}

}  // namespace content::worlds
