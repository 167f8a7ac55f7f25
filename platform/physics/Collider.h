// Colliders: the shapes of things. A solid collider under a Rigidbody (on
// its object or a descendant without a body of its own) is part of that
// body; any other solid collider is static scenery. A trigger collider is
// never solid: it reports what enters, stays in and leaves it.
//
// A body's colliders collide on the layer of the body's object (ray tests
// see each collider's own layer); any other collider on its object's layer.
//
// Sizes are in metres in the object's own space, scaled by the object's
// world scale when the shape is built (at the first physics step after the
// collider is enabled). After changing a size, isTrigger or the object's
// scale, call refresh(). Moving the object is picked up by itself.
#pragma once

#include <memory>

#include "platform/math/Types.h"
#include "platform/physics/HeightField.h"
#include "platform/physics/Surface.h"
#include "platform/physics/SurfaceMap.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

namespace detail {
struct ColliderState;
struct WorldState;
}

class Collider : public Component, public TransformWatcher {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    float friction = 0.6f;     // [0, 1+] contact friction with other bodies
    float bounciness = 0.0f;   // [0, 1] restitution
    float tyreGrip = 1.0f;     // scales the grip of tyres rolling on this surface (1 = road)
    // Static scenery that wheels and rays stand on while bodies pass through
    // it: kerbs and stones low enough for a wheel to roll over, which a car's
    // body box would otherwise meet as a wall. Ignored on a body's collider.
    bool wheelsOnly = false;
    Surface surface = Surface::Asphalt;  // what the ground is made of (read by the wheels standing on it)

    // What the ground is made of at a world point on this collider: `surface`,
    // or for a terrain with a surface map, the map's cell under the point.
    virtual Surface surfaceAt(const Vec3& /*worldPoint*/) const { return surface; }

    // The body this collider is part of or moves with; nullptr when static.
    Rigidbody* attachedRigidbody() const;
    // Rebuilds the shape at the next physics step (after a change of size,
    // isTrigger or scale).
    void refresh();

    void onEnable() override;
    void onDisable() override;

    // --- used by the physics world ---
    void transformChanged(SceneObject& object) override;
    // The shape, scaled by the object's world scale, around its own centre.
    virtual std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) const = 0;
    // (m) where the shape's centre lies in the object's space, scale applied.
    virtual Vec3 shapeCenter(const Vec3& /*scale*/) const { return Vec3(0.0f); }
    // Triangle meshes and height fields can only be static.
    virtual bool staticOnly() const { return false; }
    detail::ColliderState& state() { return *m_state; }
    const detail::ColliderState& state() const { return *m_state; }

private:
    std::unique_ptr<detail::ColliderState> m_state;
    PhysicsWorld* m_world = nullptr;
    friend class PhysicsWorld;
    friend struct detail::WorldState;
};

class BoxCollider : public Collider {
public:
    Vec3 center{0.0f};  // (m)
    Vec3 size{1.0f};    // (m) full extents
    std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) const override;
    Vec3 shapeCenter(const Vec3& scale) const override { return center * scale; }
};

class SphereCollider : public Collider {
public:
    Vec3 center{0.0f};    // (m)
    float radius = 0.5f;  // (m), scaled by the largest scale component
    std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) const override;
    Vec3 shapeCenter(const Vec3& scale) const override { return center * scale; }
};

class CapsuleCollider : public Collider {
public:
    Vec3 center{0.0f};    // (m)
    float radius = 0.5f;  // (m)
    float height = 2.0f;  // (m) end to end, caps included (at least 2 × radius)
    int direction = 1;    // axis of the capsule: 0 = x, 1 = y, 2 = z
    std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) const override;
    Vec3 shapeCenter(const Vec3& scale) const override { return center * scale; }
};

// A mesh as a convex hull of its vertices (convex = true, usable on bodies)
// or as its exact triangles (convex = false, static scenery only; on a body
// it is taken as convex, with a warning).
class MeshCollider : public Collider {
public:
    MeshRef mesh;
    bool convex = false;
    std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) const override;
    bool staticOnly() const override { return !convex; }
};

// Terrain: a height field whose sample (0, 0) lies at the object's position
// (the object's rotation and scale are not applied). Static only.
class TerrainCollider : public Collider {
public:
    std::shared_ptr<const HeightField> heightField;
    // What the ground is made of across the field (its corner at sample (0, 0));
    // `surface` where there is none and beyond its edges.
    std::shared_ptr<const SurfaceMap> surfaceMap;

    // The first enabled terrain of the running world, or nullptr.
    static TerrainCollider* active();

    // (m) the terrain's extent along x, its height range, its extent along z.
    Vec3 size() const;
    // (m) world position of sample (0, 0).
    Vec3 position() const;
    // (m) world height of the surface at a world x, z (edges extend outwards).
    float sampleHeight(float worldX, float worldZ) const;
    Surface surfaceAt(const Vec3& worldPoint) const override;

    std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) const override;
    Vec3 shapeCenter(const Vec3& scale) const override;
    bool staticOnly() const override { return true; }

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
