// Puts a car's stored look and wheel tuning onto a vehicle instance when the
// instance is created: body height, the fitted disk and tyre templates,
// wheel scales and width, physics wheel radius, suspension spring and
// damper, and the four paint colours. It sits on every vehicle template
// (garage models, the showroom copy, the game vehicle); the values come from
// the car's record in the default car table, found by the vehicle's name.
//
// The scene fields are set by the template before the component comes
// alive; onCreate then takes the renderers' own materials, records the
// template's spring and dampers (the base the suspension balance subtracts
// from) and its wheel scales, and calls initialize(). The garage calls
// initialize() again to show new tuning. Nothing here runs each frame.
//
// The wheel drawn is the wheel that rolls: the wheel parent's scale is the
// one at which the fitted tyre shows the physics radius (from the template's
// own drawn radius and scales), so no tyre sinks into the road or hangs above
// it. The car's arches are cut for the largest wheel the garage can give it
// (largestWheelRadius); a stored radius beyond that (an edited or damaged
// store) is used at that size, for the drawing and the physics alike, so the
// tyre stays inside its arch. A model without physics wheels (the
// showroom's) stands on its tyres as the driven car would: a larger or smaller
// wheel than the template's raises or lowers its wheels and body by the
// difference (groundLift).
//
// Bad input keeps the template's own parts and writes nothing to the store:
// a name with no record, a disk or tyre path that names no disk or tyre template, a missing
// wheel part. Each is one line in the log.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/vehicle/CarDataHolder.h"
#include "platform/math/Types.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace game {

class VehicleCustomizer : public engine::Component {
public:
    static constexpr int kWheelCount = 4;
    // Where the disk and tyre templates are: "Wheels/Prefabs/Disk_<n>", "Wheels/Prefabs/Tyre_<n>".
    static constexpr const char* kDiskPathPrefix = "Wheels/Prefabs/Disk_";
    static constexpr const char* kTyrePathPrefix = "Wheels/Prefabs/Tyre_";

    // --- scene ---
    engine::Ref<engine::MeshRenderer> bodyColorRenderer;
    engine::Ref<engine::MeshRenderer> windowGlassRenderer;
    // Wheel parents in the order front left, front right, rear left, rear
    // right; each one's parent is its wheel root. 0 and 1 are one pair, 2 and
    // 3 the mirrored pair.
    std::array<engine::Ref<engine::SceneObject>, kWheelCount> wheelParents;
    std::array<engine::Ref<engine::WheelCollider>, kWheelCount> wheelColliders;  // same order; may be empty (garage models)
    std::array<engine::Ref<engine::MeshRenderer>, kWheelCount> wheelCaliper;
    engine::Ref<engine::SceneObject> body;  // the object whose local height is tuned
    float templateWheelRadius = 0.0f;        // (m) the drawn radius of the template's wheels; 0: not known

    // --- set on creation ---
    engine::Material* bodyColorMaterial = nullptr;    // the body renderer's own material
    engine::Material* windowGlassMaterial = nullptr;  // the glass renderer's own material
    std::array<engine::Ref<engine::SceneObject>, kWheelCount> currentDisks;
    bool alreadyInitialized = false;
    // Local rotation of the disk and tyre of each wheel: none for 0 and 1, a
    // half turn about the vertical axis for 2 and 3. Stored as the
    // quaternions (x, y, z, w) (0, 0, 0, 0) and (0, 180, 0, 0); setting them
    // on an object normalises them to the identity and the half turn.
    std::array<engine::Quat, kWheelCount> wheelRotationArray{};
    std::string thisCarName;
    std::array<float, kWheelCount> copyOfWheelCollidersDamperValue{};  // (N s/m) as built into the template
    float wheelCollidersSpringValue = 0.0f;                            // (N/m) of wheel 0 as built
    float templateRootScale = 0.0f;    // wheel 0's root scale as built; 0 without wheels
    float templateParentScale = 0.0f;  // wheel 0's parent scale as built

    void onCreate() override;

    // Looks the record up and applies body, wheels and colours.
    void initialize();

    virtual void setupVehicleColors();
    virtual void setupVehicleWheels();
    virtual void setupVehicleBody();

    // The damper of wheel i after the suspension-balance rule: the template's
    // damper lowered on the rear pair (balance above the middle) or the front
    // pair (below it), never below 0. percent is MainMenuManager's suspensionPercent.
    static float balancedDamper(float templateDamper, int wheelIndex, float suspensionBalance, float suspension,
                                float percent);

    // (m) the largest physics radius the garage gives the car: its largest
    // tyre at the largest wheel size. The car's wheel arches are cut for it.
    static float largestWheelRadius(const CarDataHolder& data);
    // Shows a wheel size on the instance: each wheel root at rootScale, each
    // wheel parent at the scale that draws the tyre at the radius, each
    // physics wheel at the radius; the radius is taken at most at the
    // record's largestWheelRadius (without a record, as it is). Without the
    // template's drawn radius the wheel parents take fallbackParentScale, or
    // keep their scale when it is 0.
    void showWheelSize(const CarDataHolder* data, float rootScale, float radius, float fallbackParentScale = 0.0f);
    // The wheel parent's scale that draws the fitted tyre at the radius
    // (m) with the wheel root at rootScale; fallback when the template's
    // drawn radius is not known.
    float parentScaleFor(float radius, float rootScale, float fallback) const;
    // (m) how far a model without physics wheels stands raised (lowered when
    // negative) on its tyres against its template; 0 for a driven car.
    float groundLift() const { return m_groundLift; }

protected:
    // Whether the set-up reads the car's record (and a missing one is worth a log line).
    virtual bool usesCarRecord() const { return true; }
    // Destroys the children of wheel parent i whose names start with "Disk" (or "Tyre").
    static void removeFittedParts(engine::SceneObject& wheelParent, bool disks, bool tyres);
    // When the disks are kept, the template's own disk of wheel k is the one the garage paints.
    void rememberTemplateDisk(size_t k, engine::SceneObject& wheelParent);
    // A copy of the part template under the wheel parent with the given local pose.
    static engine::SceneObject* fitPart(const std::string& path, engine::SceneObject& wheelParent,
                                        const engine::Vec3& localScale, const engine::Vec3& localPosition,
                                        const engine::Quat& localRotation);
    // The record the set-up reads (GameManager::carDataHolder).
    static CarDataHolder* record();
    // Hands the physics wheels to the game manager when a game is being started.
    void publishWheelColliders() const;
    // Whether the path is a part template of the kind (its path starts with the prefix) that exists;
    // logs one line naming the car when it is not. The path comes from the store, so no other
    // template (a whole vehicle, whose customizer would fit the same path again) is ever fitted.
    bool partTemplateExists(const std::string& path, const char* what, std::string_view prefix) const;
    // A model without physics wheels: its wheel corners and body at the height where tyres of the radius (m) touch
    // the ground it stands on.
    void standOnTyres(float radius);

private:
    std::array<float, kWheelCount> m_cornerHeights{};  // (m) each wheel corner's local height as built
    bool m_hasPhysicsWheels = false;
    float m_groundLift = 0.0f;  // (m)
};

}  // namespace game
