/*
 * Dresses a vehicle with fixed constants by overriding the body, wheel and colour steps that the
 * base class's initialize() calls in that order. The wheel step stores the fitted disks in
 * currentDisks and the colour step paints what it finds there, so the wheels must come first. A
 * missing body, wheel parent, collider, material or caliper is skipped and the rest is still set.
 */
#include "game/vehicle/DefaultVehicleCustomizer.h"

#include <string>

#include "platform/log/Log.h"

namespace game {

namespace {
constexpr int kDisk = 31;
constexpr int kTyre = 2;
constexpr float kRootScale = 1.28f;
// The wheel parent hangs under the root, so the two scales multiply: 1.28 × 1.216 is about 1.556.
constexpr float kParentScale = 1.216f;
constexpr float kRadius = 0.45f;         // (m)
constexpr float kBodyHeight = -0.14f;    // (m)
constexpr float kOffset = 1.0f / 18.0f;  // sideways offset of disk and tyre at width 1
}  // namespace

void DefaultVehicleCustomizer::setupVehicleBody() {
    engine::SceneObject* b = body.get();
    if (!b) return;
    // Only the sideways position survives; the height is replaced and the forward position becomes
    // 0.
    b->setLocalPosition({b->localPosition().x, kBodyHeight, 0.0f});
}

void DefaultVehicleCustomizer::setupVehicleWheels() {
    publishWheelColliders();
    engine::Log::info("Set disks");
    const std::string diskPath = "Wheels/Prefabs/Disk_" + std::to_string(kDisk);
    const std::string tyrePath = "Wheels/Prefabs/Tyre_" + std::to_string(kTyre);
    // Checked once before the loop, so a missing template gives one log line rather than four, and
    // the old parts are removed only when a replacement exists.
    const bool fitDisks = partTemplateExists(diskPath, "disk", kDiskPathPrefix);
    const bool fitTyres = partTemplateExists(tyrePath, "tyre", kTyrePathPrefix);
    for (int i = 0; i < kWheelCount; ++i) {
        const auto k = static_cast<size_t>(i);
        engine::SceneObject* parent = wheelParents[k].get();
        if (parent) {
            removeFittedParts(*parent, fitDisks, fitTyres);
            if (engine::SceneObject* root = parent->parent()) root->setLocalScale(engine::Vec3(kRootScale));
            // Wheels 2 and 3 are mirrored, so their offset is about -0.056 where wheels 0 and 1
            // get +0.056.
            const engine::Vec3 offset(i >= 2 ? -kOffset : kOffset, 0.0f, 0.0f);
            if (fitDisks)
                currentDisks[k] = fitPart(diskPath, *parent, engine::Vec3(1.0f), offset, wheelRotationArray[k]);
            else
                rememberTemplateDisk(k, *parent);
            parent->setLocalScale(engine::Vec3(kParentScale));
            if (fitTyres) fitPart(tyrePath, *parent, engine::Vec3(1.0f), offset, wheelRotationArray[k]);
        }
        // The suspension is left as built.
        if (engine::WheelCollider* wheel = wheelColliders[k].get()) wheel->radius = kRadius;
    }
}

void DefaultVehicleCustomizer::setupVehicleColors() {
    engine::Log::info("Set color");
    if (bodyColorMaterial) bodyColorMaterial->color = engine::Color::rgba8(34, 34, 34, 255);
    if (windowGlassMaterial) windowGlassMaterial->color = {0.0f, 0.0f, 0.0f, 0.67058825f};
    for (size_t i = 0; i < currentDisks.size(); ++i) {
        if (engine::SceneObject* d = currentDisks[i].get()) {
            if (auto* r = d->getComponent<engine::MeshRenderer>()) r->material().color = {0, 0, 0, 1};
        }
        if (engine::MeshRenderer* c = wheelCaliper[i].get()) c->material().color = {1, 0, 0, 1};
    }
}

}  // namespace game
