#include "content/worlds/CarPark.h"

#include <memory>
#include <string>

#include "content/Layers.h"
#include "content/worlds/WorldMeshes.h"
#include "game/world/LiftObjectScript.h"
#include "game/world/PoseAnimation.h"
#include "game/world/QAParking_Door.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace content::worlds {

namespace {

using Plan = CarParkPlan;

engine::MeshRenderer& drawMesh(SceneObject& o, engine::Mesh&& mesh, const std::string& name) {
    auto shared = std::make_shared<engine::Mesh>(std::move(mesh));
    shared->name = name;
    shared->recalculateNormals();
    auto& r = o.addComponent<engine::MeshRenderer>();
    r.mesh = shared;
    static const engine::MaterialRef kConcrete = [] {
        auto m = engine::makeMaterial("CarParkConcrete", Color::rgba8(255, 255, 255));
        m->smoothness = 0.15f;
        return m;
    }();
    r.setSharedMaterial(kConcrete);
    return r;
}

// A solid box of the car park, centre and size in its own frame.
void wall(engine::Scene& scene, SceneObject& parent, engine::Mesh& mesh, Vec3 centre, Vec3 size, Color color,
          const char* name = "CarParkWall") {
    addBox(mesh, Mat4(1.0f), centre, size * 0.5f, color);
    SceneObject& o = scene.createObject(name, &parent);
    o.setLayer(kLayerGround);
    o.setLocalPosition(centre);
    o.addComponent<engine::BoxCollider>().size = size;
}

}  // namespace

SceneObject& carPark(WorldBuilder& w, engine::Scene& scene, Vec3 door, float heading) {
    const Color concrete = Color::rgba8(150, 150, 156), dark = Color::rgba8(58, 60, 66);
    const Color paint = Color::rgba8(236, 200, 40), white = Color::rgba8(232, 232, 226);
    const float h = Plan::kDeckHeight, half = Plan::kRampWidth * 0.5f;
    const float rampEnd = 0.5f + Plan::kRampLength, back = rampEnd + 10.0f;
    SceneObject& root = w.object("CarPark", door, heading);
    SceneObject& shell = scene.createObject("CarParkShell", &root);
    engine::Mesh mesh;

    // The block, its roof the deck; dark bands where its open storeys show.
    const float left = -27.5f, right = -half;
    wall(scene, shell, mesh, {(left + right) * 0.5f, h * 0.5f - 0.3f, (0.5f + back) * 0.5f},
         {right - left, h + 0.6f, back - 0.5f}, concrete, "CarParkBlock");
    for (float y : {1.6f, 4.4f})
        addBox(mesh, Mat4(1.0f), {(left + right) * 0.5f, y, (0.5f + back) * 0.5f},
               {(right - left) * 0.5f + 0.05f, 0.7f, (back - 0.5f) * 0.5f + 0.05f}, dark);
    // The landing at the top of the ramp, level with the deck.
    wall(scene, shell, mesh, {0.0f, h * 0.5f - 0.3f, (rampEnd + back) * 0.5f}, {Plan::kRampWidth, h + 0.6f, back - rampEnd},
         concrete, "CarParkLanding");
    // Parapets round the deck and the landing, with a gap to the lift.
    constexpr float kParapet = 1.1f, kThick = 0.4f;
    const float liftLo = 20.0f, liftHi = 28.0f;
    wall(scene, shell, mesh, {(left + half) * 0.5f, h + kParapet * 0.5f, back - kThick * 0.5f},
         {half - left, kParapet, kThick}, concrete);
    wall(scene, shell, mesh, {(left + right) * 0.5f, h + kParapet * 0.5f, 0.5f + kThick * 0.5f},
         {right - left, kParapet, kThick}, concrete);
    wall(scene, shell, mesh, {left + kThick * 0.5f, h + kParapet * 0.5f, (0.5f + liftLo) * 0.5f},
         {kThick, kParapet, liftLo - 0.5f}, concrete);
    wall(scene, shell, mesh, {left + kThick * 0.5f, h + kParapet * 0.5f, (liftHi + back) * 0.5f},
         {kThick, kParapet, back - liftHi}, concrete);
    wall(scene, shell, mesh, {half - kThick * 0.5f, h + kParapet * 0.5f, (rampEnd + back) * 0.5f},
         {kThick, kParapet, back - rampEnd}, concrete);
    // The ramp's open side: posts of a railing.
    for (float z = 4.0f; z < rampEnd; z += 6.0f) {
        const float y = h * (z - 0.5f) / Plan::kRampLength;
        addBox(mesh, Mat4(1.0f), {half + 0.15f, y + 0.5f, z}, {0.08f, 0.55f, 0.08f}, paint);
    }
    // Parking bays painted on the deck.
    for (float z = 4.0f; z < back - 3.0f; z += 3.0f) {
        addBox(mesh, Mat4(1.0f), {left + 3.2f, h + 0.02f, z}, {2.6f, 0.02f, 0.06f}, white);
        addBox(mesh, Mat4(1.0f), {right - 3.2f, h + 0.02f, z}, {2.6f, 0.02f, 0.06f}, white);
    }

    // The ramp: a concrete wedge from the doorway up to the landing.
    {
        SceneObject& ramp = scene.createObject("CarParkRamp", &root);
        ramp.setLayer(kLayerGround);
        ramp.setLocalPosition({0.0f, 0.0f, 0.5f});
        MeshRef rampShape = rampMesh(Plan::kRampWidth, Plan::kRampLength, h, 0.5f, Color::rgba8(128, 128, 134),
                                     Color::rgba8(138, 138, 142), "CarParkRampMesh");
        auto& collider = ramp.addComponent<engine::MeshCollider>();
        collider.mesh = rampShape;
        collider.convex = true;
        auto& r = ramp.addComponent<engine::MeshRenderer>();
        r.mesh = rampShape;
        r.setSharedMaterial(engine::makeMaterial("CarParkRampPaint", Color::rgba8(255, 255, 255)));
    }

    // The doorway: two pillars and a lintel with the door's housing above the opening.
    const float pillar = 0.8f;
    wall(scene, shell, mesh, {-half - pillar * 0.5f, (Plan::kDoorHeight + 1.2f) * 0.5f, 0.0f},
         {pillar, Plan::kDoorHeight + 1.2f, 1.0f}, paint);
    wall(scene, shell, mesh, {half + pillar * 0.5f, (Plan::kDoorHeight + 1.2f) * 0.5f, 0.0f},
         {pillar, Plan::kDoorHeight + 1.2f, 1.0f}, paint);
    addBox(mesh, Mat4(1.0f), {0.0f, Plan::kDoorHeight + 2.3f, 0.0f}, {half + pillar, 2.1f, 0.5f}, dark);
    addBox(mesh, Mat4(1.0f), {0.0f, Plan::kDoorHeight + 0.5f, -0.52f}, {half, 0.3f, 0.02f}, paint);

    // The door rolls up into its housing while the player's car is in the
    // volume round the doorway (out onto the yard and a little way up the ramp).
    {
        SceneObject& doorway = scene.createObject("CarParkDoorway", &root);
        auto& volume = doorway.addComponent<engine::BoxCollider>();
        volume.isTrigger = true;
        volume.size = {Plan::kRampWidth, 5.0f, 22.0f};
        volume.center = {0.0f, 2.5f, -4.0f};
        doorway.addComponent<game::QAParking_Door>().AnimSpeed = 1.0f;
        SceneObject& panel = scene.createObject("CarParkDoor", &doorway);
        panel.setLayer(kLayerGround);
        panel.setTag(kCarParkDoorTag);
        const Vec3 closed{0.0f, Plan::kDoorHeight * 0.5f, 0.0f}, open{0.0f, Plan::kDoorHeight * 1.5f + 0.3f, 0.0f};
        panel.setLocalPosition(closed);
        panel.addComponent<engine::BoxCollider>().size = {Plan::kRampWidth, Plan::kDoorHeight, 0.3f};
        engine::Mesh slats;
        for (int i = 0; i < 7; ++i) {
            const float y = -Plan::kDoorHeight * 0.5f + Plan::kDoorHeight * (static_cast<float>(i) + 0.5f) / 7.0f;
            addBox(slats, Mat4(1.0f), {0.0f, y, 0.0f}, {half, Plan::kDoorHeight / 14.0f - 0.03f, 0.15f},
                   i % 2 == 0 ? Color::rgba8(196, 60, 44) : Color::rgba8(226, 226, 220));
        }
        drawMesh(panel, std::move(slats), "CarParkDoorMesh");
        auto& clip = panel.addComponent<game::PoseAnimation>();
        clip.clipName = "Open";
        clip.length = 0.8f;
        clip.startPosition = closed;
        clip.endPosition = open;
    }

    // The lift: a platform in an open shaft beside the block, between the
    // yard and the deck. It turns round within LiftObjectScript::kTurnDistance
    // of its ends, so its ends lie that much beyond the two levels.
    {
        const Vec3 centre{-31.75f, 0.0f, (liftLo + liftHi) * 0.5f};
        const Vec2 size{7.5f, liftHi - liftLo};
        for (float x : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f})
                wall(scene, shell, mesh, centre + Vec3(x * (size.x * 0.5f + 0.3f), (h + 3.0f) * 0.5f, z * (size.y * 0.5f + 0.3f)),
                     {0.4f, h + 3.0f, 0.4f}, paint, "CarParkLiftPost");
        addBox(mesh, Mat4(1.0f), centre + Vec3(0.0f, h + 3.0f, 0.0f), {size.x * 0.5f + 0.5f, 0.3f, size.y * 0.5f + 0.5f}, dark);

        SceneObject& lift = scene.createObject("CarParkLift", &root);
        lift.setLayer(kLayerGround);
        constexpr float kThickness = 0.6f;
        lift.addComponent<engine::BoxCollider>().size = {size.x, kThickness, size.y};
        auto& body = lift.addComponent<engine::Rigidbody>();
        body.setKinematic(true);
        body.useGravity = false;
        engine::Mesh platform;
        addBox(platform, Mat4(1.0f), {0.0f, 0.0f, 0.0f}, {size.x * 0.5f, kThickness * 0.5f, size.y * 0.5f}, dark);
        for (float x = -size.x * 0.5f + 0.6f; x < size.x * 0.5f; x += 1.2f)
            addBox(platform, Mat4(1.0f), {x, kThickness * 0.5f + 0.01f, size.y * 0.5f - 0.3f}, {0.3f, 0.01f, 0.25f}, paint);
        drawMesh(lift, std::move(platform), "CarParkLiftMesh");
        // Where a car stands on it.
        scene.createObject("CarParkLiftDeck", &lift).setLocalPosition({0.0f, kThickness * 0.5f, 0.0f});
        const Mat4 toWorld = w.root().localToWorld() * placeAt(door, heading);
        const float top = -kThickness * 0.5f;  // the platform's centre when its top is level with a floor
        const float beyond = game::LiftObjectScript::kTurnDistance - 0.01f;
        auto& script = lift.addComponent<game::LiftObjectScript>();
        script.from = Vec3(toWorld * engine::Vec4(centre + Vec3(0.0f, top - beyond, 0.0f), 1.0f));
        script.to = Vec3(toWorld * engine::Vec4(centre + Vec3(0.0f, h + top + beyond, 0.0f), 1.0f));
        script.liftSpeed = Plan::kLiftSpeed;
        lift.setWorldPosition(script.from);
    }

    drawMesh(shell, std::move(mesh), "CarParkShellMesh");
    return root;
}

}  // namespace content::worlds
