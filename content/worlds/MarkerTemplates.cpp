// The templates of the markers the worlds make copies of while they run:
//   "Markers/Checkpoint"    a checkpoint gate spawned by the checkpoint chain:
//                           a translucent frame across the road with its
//                           trigger and CheckpointScript on the root;
//   "Markers/DiamondBonus"  a bonus of one diamond, "Markers/MoneyBonus" one
//                           of 100 money: the root holds a "Pickup" child
//                           tagged "Bonuses" (trigger, GiveBonusesScript),
//                           whose pulsing gem or bundle of notes is drawn.
#include <memory>

#include "content/worlds/WorldBuilder.h"
#include "content/worlds/WorldMeshes.h"
#include "content/worlds/Worlds.h"
#include "game/core/CheckpointScript.h"
#include "game/world/GiveBonusesScript.h"
#include "game/world/SizeChangeAnimationScript.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Templates.h"

namespace content::worlds {

namespace {

constexpr float kCheckpointWidth = 10.0f;  // (m) the opening, across a road
constexpr float kCheckpointHeight = 5.0f;  // (m)

MeshRef checkpointMesh() {
    static const MeshRef mesh = [] {
        auto m = std::make_shared<Mesh>();
        m->name = "CheckpointFrame";
        const float hw = kCheckpointWidth * 0.5f;
        const Color c = Color::rgba8(255, 255, 255);
        addBox(*m, Mat4(1.0f), {-hw, kCheckpointHeight * 0.5f, 0.0f}, {0.25f, kCheckpointHeight * 0.5f, 0.25f}, c);
        addBox(*m, Mat4(1.0f), {hw, kCheckpointHeight * 0.5f, 0.0f}, {0.25f, kCheckpointHeight * 0.5f, 0.25f}, c);
        addBox(*m, Mat4(1.0f), {0.0f, kCheckpointHeight, 0.0f}, {hw + 0.25f, 0.3f, 0.25f}, c);
        return m;
    }();
    return mesh;
}

// A gem: two four-sided pyramids base to base.
MeshRef gemMesh() {
    static const MeshRef mesh = [] {
        auto m = std::make_shared<Mesh>();
        m->name = "BonusGem";
        const Color c = Color::rgba8(255, 255, 255);
        const Vec3 top{0.0f, 0.7f, 0.0f}, bottom{0.0f, -0.7f, 0.0f};
        const Vec3 ring[4] = {{0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.5f}, {-0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, -0.5f}};
        for (int i = 0; i < 4; ++i) {
            const Vec3 a = ring[i], b = ring[(i + 1) % 4];
            const auto tri = [&](Vec3 p, Vec3 q, Vec3 r) {
                const Vec3 n = glm::normalize(glm::cross(q - p, r - p));
                const auto base = static_cast<std::uint32_t>(m->vertices.size());
                for (const Vec3& v : {p, q, r}) {
                    engine::Vertex vx;
                    vx.position = v;
                    vx.normal = n;
                    vx.color = c;
                    m->vertices.push_back(vx);
                }
                m->indices.insert(m->indices.end(), {base, base + 1, base + 2});
            };
            tri(a, top, b);
            tri(b, bottom, a);
        }
        return m;
    }();
    return mesh;
}

MeshRef notesMesh() {
    static const MeshRef mesh = [] {
        auto m = std::make_shared<Mesh>();
        m->name = "BonusNotes";
        addBox(*m, Mat4(1.0f), Vec3(0.0f), {0.7f, 0.18f, 0.4f}, Color::rgba8(110, 190, 100));
        addBox(*m, Mat4(1.0f), {0.0f, 0.0f, 0.0f}, {0.12f, 0.2f, 0.42f}, Color::rgba8(240, 230, 170));
        return m;
    }();
    return mesh;
}

engine::MeshRenderer& draw(SceneObject& o, MeshRef mesh, engine::MaterialRef material) {
    auto& r = o.addComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.setSharedMaterial(std::move(material));
    r.castShadows = false;
    return r;
}

void buildCheckpoint(SceneObject& root) {
    auto& volume = root.addComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.size = {kCheckpointWidth, kCheckpointHeight, 1.5f};
    volume.center = {0.0f, kCheckpointHeight * 0.5f, 0.0f};
    // A material of its own per copy: a spawned checkpoint fades its alpha out.
    auto material = engine::makeMaterial("Checkpoint", Color::rgba8(80, 230, 110, 200), engine::Material::Shading::Unlit);
    material->transparent = true;
    draw(root, checkpointMesh(), material);
    root.addComponent<game::CheckpointScript>();
}

void buildBonus(SceneObject& root, game::Enums::Currency currency, std::int32_t quantity, MeshRef look, Color color) {
    SceneObject& pickup = root.createChild("Pickup");
    pickup.setTag("Bonuses");
    auto& volume = pickup.addComponent<engine::SphereCollider>();
    volume.isTrigger = true;
    volume.radius = 1.6f;
    auto& give = pickup.addComponent<game::GiveBonusesScript>();
    give.bonusType = currency;
    give.quantity = quantity;
    SceneObject& shape = pickup.createChild("Shape");
    auto material = engine::makeMaterial("Bonus", color);
    material->smoothness = 0.8f;
    material->metallic = 0.3f;
    draw(shape, std::move(look), material);
    auto& pulse = shape.addComponent<game::SizeChangeAnimationScript>();
    pulse.scaleSize = {0.25f, 0.25f, 0.25f};
    pulse.scaleSpeed = 0.06f;
}

}  // namespace

void registerMarkerTemplates() {
    engine::Templates::add(kCheckpointTemplate, buildCheckpoint);
    engine::Templates::add(kDiamondBonusTemplate, [](SceneObject& root) {
        buildBonus(root, game::Enums::Currency::Diamond, 1, gemMesh(), Color::rgba8(120, 220, 255));
    });
    engine::Templates::add(kMoneyBonusTemplate, [](SceneObject& root) {
        buildBonus(root, game::Enums::Currency::Money, 100, notesMesh(), Color::rgba8(255, 255, 255));
    });
}

}  // namespace content::worlds
