/*
 * Assembles port scenery from boxes turned to a heading: each builder takes a base point, gets its
 * along and across directions from the heading and offsets its parts by them. Large shapes
 * collide, while trim is drawn only. Stack heights and colours come from the builder's shared
 * dice, so the order of calls decides how a port looks. The sign is the one moving piece: a
 * trigger on its root runs SignKnock, which tilts the separate board object, and the board's
 * RotateScript brings it back.
 */
#include "content/worlds/PortKit.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/worlds/WorldMeshes.h"
#include "game/world/RotateScript.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"

namespace content::worlds {

namespace {

// The shipping lines' colours, faded a little by the sea air.
const Color kContainerColours[] = {
    Color::rgba8(176, 52, 40),  Color::rgba8(36, 92, 150),  Color::rgba8(30, 120, 90),  Color::rgba8(214, 150, 40),
    Color::rgba8(120, 124, 130), Color::rgba8(200, 90, 30), Color::rgba8(90, 60, 120), Color::rgba8(226, 226, 220),
};

// One container: its box, and darker ribs at the ends and the doors.
void container(WorldBuilder& w, Vec3 centre, float heading, Color c, bool collides) {
    // The same colour at 70% brightness, opaque.
    const Color rib{c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, 1.0f};
    w.block(centre, heading, {kContainerWidth, kContainerHeight, kContainerLength}, c, collides);
    const Vec3 along = alongOf(heading);
    // The ribs are 6 cm wider and taller than the box and reach 1 cm past its ends (6.1 - 0.1 +
    // 0.11 = 6.11 m), so that their faces never share a plane with its own.
    for (float end : {-1.0f, 1.0f})
        w.block(centre + along * (end * (kContainerLength * 0.5f - 0.1f)), heading,
                {kContainerWidth + 0.06f, kContainerHeight + 0.06f, 0.22f}, rib, false);
}

}  // namespace

void containerRow(WorldBuilder& w, Vec3 base, float heading, int count, int maxHigh) {
    Dice& dice = w.dice();
    const Vec3 across = acrossOf(heading);
    // The first stack stands on base and the others follow to one side at 2.6 m steps (2.45 +
    // 0.15), so the row is not centred on base.
    for (int i = 0; i < count; ++i) {
        const Vec3 foot = base + across * (static_cast<float>(i) * (kContainerWidth + 0.15f));
        // The upper bound is exclusive: maxHigh 3 gives 0 to 2, so 1 to 3 boxes. A maxHigh of 0 or
        // less still gives one.
        const int high = 1 + dice.range(0, std::max(1, maxHigh));
        for (int level = 0; level < high; ++level) {
            // The 8 must match the number of entries in kContainerColours. Each box makes its own
            // draw, so a taller stack also shifts the dice for the stacks after it.
            const Color c = kContainerColours[dice.range(0, 8)];
            container(w, foot + Vec3(0.0f, kContainerHeight * (static_cast<float>(level) + 0.5f), 0.0f), heading, c, false);
        }
        // One solid box for the whole stack.
        w.solid("Containers", foot + Vec3(0.0f, kContainerHeight * static_cast<float>(high) * 0.5f, 0.0f), heading,
                {kContainerWidth, kContainerHeight * static_cast<float>(high), kContainerLength});
    }
}

void quayCrane(WorldBuilder& w, Vec3 base, float heading, float height, Color paint) {
    const Vec3 along = alongOf(heading), across = acrossOf(heading);
    constexpr float kGauge = 8.0f, kSpan = 14.0f;  // (m) between the legs: along the boom, and across it
    for (float a : {-0.5f, 0.5f})
        for (float b : {-0.5f, 0.5f}) {
            // The legs stand 4 m either side of base along the boom and 7 m either side across it.
            const Vec3 foot = base + along * (a * kGauge) + across * (b * kSpan);
            w.block(foot + Vec3(0.0f, height * 0.5f, 0.0f), heading, {1.2f, height, 1.2f}, paint);
        }
    // Cross beams, the machinery house and the boom reaching out over the water and back over the quay.
    for (float a : {-0.5f, 0.5f})
        w.block(base + along * (a * kGauge) + Vec3(0.0f, height * 0.45f, 0.0f), heading, {kSpan, 1.0f, 1.0f}, paint, false);
    w.block(base + Vec3(0.0f, height + 1.0f, 0.0f), heading, {kSpan + 1.2f, 2.0f, kGauge + 1.2f}, paint, false);
    w.block(base + Vec3(0.0f, height + 4.0f, 0.0f), heading, {6.0f, 4.0f, 10.0f}, Color::rgba8(236, 236, 232), false);
    // The boom is 66 m long but centred 18 m forward, so it runs from 15 m behind base to 51 m in
    // front of it.
    w.block(base + along * 18.0f + Vec3(0.0f, height + 2.6f, 0.0f), heading, {3.0f, 1.4f, 66.0f}, paint, false);
    // The cab under the boom, and the stays up to the apex.
    w.block(base + along * 14.0f + Vec3(0.0f, height + 0.6f, 0.0f), heading, {2.4f, 2.0f, 2.6f},
            Color::rgba8(220, 220, 214), false);
    w.block(base + Vec3(0.0f, height + 9.0f, 0.0f), heading, {1.0f, 10.0f, 1.0f}, paint, false);
    // Each stay is a thin box from near the mast's top to a point 10 m lower, one behind and one
    // ahead. block() turns a box only about the vertical, so these are placed by hand and go
    // straight into the buildings mesh, with no collider.
    for (float reach : {-16.0f, 30.0f}) {
        const Vec3 top = base + Vec3(0.0f, height + 13.0f, 0.0f);
        const Vec3 end = base + along * reach + Vec3(0.0f, height + 3.0f, 0.0f);
        const Vec3 mid = (top + end) * 0.5f;
        const float length = glm::length(end - top);
        // The box runs along its own z, and a positive turn about x dips its +z end. Ahead,
        // atan2(10, 30) is about 18 degrees; behind, atan2(10, -16) is about 148, which carries
        // the same end over to point back and down.
        const float tilt = glm::degrees(std::atan2(top.y - end.y, reach));
        Mat4 place = placeAt(mid, heading);
        place = glm::rotate(place, glm::radians(tilt), Vec3(1.0f, 0.0f, 0.0f));
        // addBox takes half sizes, unlike block(): this is a stay 0.5 m square and of the full
        // length.
        addBox(w.propMesh(WorldBuilder::PropMesh::Buildings), place, Vec3(0.0f), {0.25f, 0.25f, length * 0.5f}, paint);
    }
}

void containerShip(WorldBuilder& w, Vec3 centre, float heading, float length, float beam) {
    const Vec3 along = alongOf(heading), across = acrossOf(heading);
    const Color hull = Color::rgba8(30, 44, 70), boot = Color::rgba8(150, 40, 34), deck = Color::rgba8(110, 112, 110);
    // The hull: red below the waterline, dark blue above, the bow drawn in.
    w.block(centre + Vec3(0.0f, -2.5f, 0.0f), heading, {beam, 5.0f, length}, boot);
    // centre.y is the waterline: the red part fills the 5 m below it and this one the 7 m above.
    w.block(centre + Vec3(0.0f, 3.5f, 0.0f), heading, {beam, 7.0f, length}, hull);
    // Three 3 m blocks carry the bow 9 m past the given length, narrowing to 78%, 56% and 34% of
    // the beam.
    for (int step = 1; step <= 3; ++step) {
        const float shrink = static_cast<float>(step) * 0.22f;
        w.block(centre + along * (length * 0.5f + 3.0f * static_cast<float>(step) - 1.5f) + Vec3(0.0f, 2.0f, 0.0f), heading,
                {beam * (1.0f - shrink), 9.0f, 3.0f}, hull);
    }
    w.block(centre + Vec3(0.0f, 7.05f, 0.0f), heading, {beam - 0.4f, 0.1f, length - 0.4f}, deck, false);
    // The bridge at the stern.
    const Vec3 stern = centre - along * (length * 0.5f - 9.0f);
    // The bridge stands on the hull's top at 7 m and ends 13.5 m from the stern, so the first bay,
    // starting at 22 m, clears it.
    w.block(stern + Vec3(0.0f, 14.0f, 0.0f), heading, {beam - 2.0f, 14.0f, 9.0f}, Color::rgba8(236, 236, 230), false);
    w.block(stern + along * 4.6f + Vec3(0.0f, 19.0f, 0.0f), heading, {beam - 2.2f, 1.4f, 0.2f},
            Color::rgba8(40, 60, 80), false);
    w.block(stern - along * 2.0f + Vec3(0.0f, 24.0f, 0.0f), heading, {3.0f, 6.0f, 3.0f}, Color::rgba8(200, 40, 34), false);
    // Containers on deck, in bays from the bridge to the bow.
    Dice& dice = w.dice();
    // Rounded down to whole boxes with 2 m of beam left free: a beam of 24 m gives 22 / 2.55, so 8
    // rows. A beam under 4.55 m carries none.
    const int rows = static_cast<int>((beam - 2.0f) / (kContainerWidth + 0.1f));
    for (float s = -length * 0.5f + 22.0f; s < length * 0.5f - 8.0f; s += kContainerLength + 0.6f) {
        for (int r = 0; r < rows; ++r) {
            // Centres the rows on the ship's middle line: 8 rows run from -8.925 to +8.925 m.
            const float x = (static_cast<float>(r) - static_cast<float>(rows - 1) * 0.5f) * (kContainerWidth + 0.1f);
            // One to four boxes, the first resting on the deck's top at 7.1 m.
            const int high = 1 + dice.range(0, 4);
            for (int level = 0; level < high; ++level)
                container(w, centre + along * (s + kContainerLength * 0.5f) + across * x +
                                 Vec3(0.0f, 7.1f + kContainerHeight * (static_cast<float>(level) + 0.5f), 0.0f),
                          heading, kContainerColours[dice.range(0, 8)], false);
        }
    }
}

void warehouse(WorldBuilder& w, Vec3 base, float heading, float width, float depth, float height) {
    const Vec3 along = alongOf(heading), across = acrossOf(heading);
    const Color walls = Color::rgba8(170, 176, 182), roof = Color::rgba8(96, 104, 112), doors = Color::rgba8(60, 90, 130);
    w.block(base + Vec3(0.0f, height * 0.5f, 0.0f), heading, {width, height, depth}, walls);
    // A shallow roof in two slopes drawn as steps, and roller doors on the front.
    w.block(base + Vec3(0.0f, height + 0.4f, 0.0f), heading, {width + 0.6f, 0.8f, depth + 0.6f}, roof, false);
    w.block(base + Vec3(0.0f, height + 1.2f, 0.0f), heading, {width * 0.6f, 0.8f, depth + 0.6f}, roof, false);
    // One door to each full 12 m of width, at least one. A width of 40 m gives 3, centred in equal
    // shares at -13.3, 0 and 13.3 m.
    const int count = std::max(1, static_cast<int>(width / 12.0f));
    for (int i = 0; i < count; ++i) {
        const float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(count) * width - width * 0.5f;
        w.block(base + across * x + along * (depth * 0.5f + 0.05f) + Vec3(0.0f, 2.6f, 0.0f), heading, {6.0f, 5.2f, 0.1f},
                doors, false);
    }
    // Set 1 cm further out than the doors, so that the faces do not coincide where the band
    // overlaps them, as it does on buildings lower than 7.4 m.
    w.block(base + along * (depth * 0.5f + 0.06f) + Vec3(0.0f, height - 1.4f, 0.0f), heading, {width * 0.8f, 1.6f, 0.1f},
            Color::rgba8(230, 200, 40), false);
}

void bollard(WorldBuilder& w, Vec3 base) {
    w.block(base + Vec3(0.0f, 0.4f, 0.0f), 0.0f, {0.5f, 0.8f, 0.5f}, Color::rgba8(230, 190, 40));
}

void SignKnock::onTriggerEnter(engine::Collider& other) {
    // The tag may sit on the collider's own object or on the body it belongs to, so both are
    // tried; a collider without a body is judged by its own tag alone.
    const engine::Rigidbody* body = other.attachedRigidbody();
    const bool player = other.object().compareTag("Player") || (body && body->object().compareTag("Player"));
    if (!player || !board) return;
    // Away from the car: a car coming from the south pushes the board's foot north.
    const float from = other.object().worldPosition().z - object().worldPosition().z;
    const float pitch = from < 0.0f ? -swing : swing;
    // Sets the angle outright instead of adding to it, so a second knock during a swing starts
    // again from the full throw. The 6 degrees of roll make the board hang askew.
    board->setWorldRotation(engine::eulerDegrees(pitch, 0.0f, from < 0.0f ? 6.0f : -6.0f));
}

SceneObject& swingingSign(WorldBuilder& w, engine::Scene& scene, Vec3 p, float span, const std::string& words) {
    constexpr float kHinge = 5.6f;                  // (m) the board hangs from here
    constexpr float kBoardHeight = 1.6f;            // (m)
    const Color frame = Color::rgba8(60, 64, 72);
    SceneObject& sign = w.object("SwingingSign", p, 0.0f);
    for (float s : {-0.5f, 0.5f})
        w.block(p + Vec3(s * span, (kHinge + 0.6f) * 0.5f, 0.0f), 0.0f, {0.5f, kHinge + 0.6f, 0.5f}, frame);
    w.block(p + Vec3(0.0f, kHinge + 0.3f, 0.0f), 0.0f, {span + 0.5f, 0.4f, 0.4f}, frame, false);
    // The trigger: the road's width under the board, up to a tall van's roof.
    auto& volume = sign.addComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    // Half a metre narrower than the posts' spacing at each side, and 3 m high from the road. The
    // board at rest hangs from 5.4 down to 3.8 m, above it.
    volume.size = {span - 1.0f, 3.0f, 1.6f};
    volume.center = {0.0f, 1.5f, 0.0f};
    // The board: its own object, hinged at its top edge, drawn from its own mesh so that it swings.
    SceneObject& board = scene.createObject("SignBoard", &sign);
    // The object's origin is the hinge and the mesh hangs below it, so turning the object swings
    // the board by its top edge.
    board.setLocalPosition({0.0f, kHinge, 0.0f});
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "SwingingSignBoard";
    // A board of span - 2 clears each post by 0.75 m, so span must be more than 2 m. Wide roads
    // stop at 12 m.
    const float boardWidth = std::min(span - 2.0f, 12.0f);
    addBox(*mesh, Mat4(1.0f), {0.0f, -kBoardHeight * 0.5f - 0.2f, 0.0f}, {boardWidth * 0.5f, kBoardHeight * 0.5f, 0.08f},
           Color::rgba8(244, 96, 30));
    for (float s : {-0.35f, 0.35f})
        addBox(*mesh, Mat4(1.0f), {s * boardWidth, -0.1f, 0.0f}, {0.04f, 0.12f, 0.04f}, frame);
    mesh->recalculateNormals();
    auto& r = board.addComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    auto material = engine::makeMaterial("SignPaint", Color::rgba8(255, 255, 255));
    material->smoothness = 0.3f;
    r.setSharedMaterial(material);
    for (float turn : {0.0f, 180.0f}) {
        SceneObject& text = scene.createObject("SignText", &board);
        // A text reads towards its −z: each face's words stand just off that face, turned to it.
        text.setLocalPosition({0.0f, -kBoardHeight * 0.5f - 0.2f, turn == 0.0f ? 0.1f : -0.1f});
        // The first pass stands on the +z face and turns 180 degrees to look out along +z; the
        // second stands on the other face and comes to 360, no turn at all. At 0.1 m the words are
        // 2 cm off the board's 0.08 m half thickness. As children of the board they swing with it.
        text.setLocalRotation(engine::eulerDegrees(0.0f, turn + 180.0f, 0.0f));
        auto& t = text.addComponent<engine::TextMesh>(words, 0.9f);
        t.color = Color::rgba8(255, 255, 255);
        t.bold = true;
    }
    board.addComponent<game::RotateScript>();
    // Without this pointer SignKnock ignores each car. It looks at z alone to tell the side, which
    // works because the sign is placed at heading 0.
    sign.addComponent<SignKnock>().board = &board;
    w.keepClear({p.x, p.z}, span * 0.5f + 2.0f);
    return sign;
}

}  // namespace content::worlds
