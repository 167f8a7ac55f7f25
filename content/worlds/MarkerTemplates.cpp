// The templates of the markers the worlds make copies of while they run:
//   "Markers/Checkpoint"    a checkpoint gate spawned by the checkpoint chain:
//                           a translucent frame across the road with its
//                           trigger and CheckpointScript on the root;
//   "Markers/DiamondBonus"  a bonus of one diamond, "Markers/MoneyBonus" one
//                           of 100 money: the root holds a "Pickup" child
//                           tagged "Bonuses" (trigger, GiveBonusesScript),
//                           whose spinning, bobbing cut gem or gold "$" coin
//                           is drawn (BonusMeshes.h).
#include <memory>

#include "content/worlds/BonusMeshes.h"
#include "content/worlds/WorldBuilder.h"
#include "content/worlds/WorldMeshes.h"
#include "content/worlds/Worlds.h"
#include "game/core/CheckpointScript.h"
#include "game/world/GiveBonusesScript.h"
#include "game/world/SpinScript.h"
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

void buildBonus(SceneObject& root, game::Enums::Currency currency, std::int32_t quantity, MeshRef look,
                float degreesPerSecond) {
    SceneObject& pickup = root.createChild("Pickup");
    pickup.setTag("Bonuses");
    auto& volume = pickup.addComponent<engine::SphereCollider>();
    volume.isTrigger = true;
    volume.radius = 1.6f;
    auto& give = pickup.addComponent<game::GiveBonusesScript>();
    give.bonusType = currency;
    give.quantity = quantity;
    SceneObject& shape = pickup.createChild("Shape");
    // White: the shapes carry their colours; glossy, but not metallic, which
    // would darken them against the sky.
    static const engine::MaterialRef kMaterial = [] {
        auto m = engine::makeMaterial("Bonus", Color::rgba8(255, 255, 255));
        m->smoothness = 0.8f;
        return m;
    }();
    draw(shape, std::move(look), kMaterial);
    auto& spin = shape.addComponent<game::SpinScript>();
    spin.degreesPerSecond = degreesPerSecond;
    spin.bobHeight = 0.18f;
    spin.bobPeriod = 2.2f;
}

}  // namespace

void registerMarkerTemplates() {
    engine::Templates::add(kCheckpointTemplate, buildCheckpoint);
    engine::Templates::add(kDiamondBonusTemplate, [](SceneObject& root) {
        buildBonus(root, game::Enums::Currency::Diamond, 1, gemMesh(), 90.0f);
    });
    engine::Templates::add(kMoneyBonusTemplate, [](SceneObject& root) {
        buildBonus(root, game::Enums::Currency::Money, 100, coinMesh(), 150.0f);
    });
}

}  // namespace content::worlds
