/*
 * Connects colliders to the physics world and builds the Bullet shape of each kind. Enabling a
 * collider takes the current world and adds the collider to it; disabling removes it and drops the
 * pointer, and refreshes and moves are passed on only while a world is held. buildShape returns
 * null when a mesh or terrain has no usable data. Enabled terrains also stand in a shared list, in
 * the order they were enabled.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/WorldState.h"
#include "platform/scene/SceneObject.h"

namespace engine {

using detail::toBt;

namespace {

constexpr float kSmallest = 0.001f;  // (m) no shape is thinner than this

float largest(const Vec3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// A triangle mesh shape that owns the triangles it reads.
struct TriangleStore {
    std::unique_ptr<btTriangleMesh> triangles;
};
// The store must stay the first base: bases are built in order and destroyed in reverse, so the
// triangles exist before Bullet's constructor reads them and outlive the shape that points to
// them.
struct OwnedTriangleMeshShape : private TriangleStore, public btBvhTriangleMeshShape {
    explicit OwnedTriangleMeshShape(std::unique_ptr<btTriangleMesh> t)
        : TriangleStore{std::move(t)}, btBvhTriangleMeshShape(TriangleStore::triangles.get(), true) {}
};

// A height-field shape that keeps its heights alive.
struct HeightStore {
    std::shared_ptr<const HeightField> field;
};
// Bullet keeps a pointer to the heights and does not copy them, so the shape shares ownership of
// the field. The base order matters here as it does for the triangle mesh.
struct OwnedHeightfieldShape : private HeightStore, public btHeightfieldTerrainShape {
    explicit OwnedHeightfieldShape(std::shared_ptr<const HeightField> f)
        : HeightStore{std::move(f)},
          btHeightfieldTerrainShape(HeightStore::field->resolutionX, HeightStore::field->resolutionZ,
                                    HeightStore::field->heights.data(), HeightStore::field->minHeight(),
                                    HeightStore::field->maxHeight(), 1, false) {}
};

std::vector<TerrainCollider*>& activeTerrains() {
    static std::vector<TerrainCollider*> list;
    return list;
}

}  // namespace

// --- Collider ---

Collider::Collider() : m_state(std::make_unique<detail::ColliderState>()) {}

Collider::~Collider() {
    // Reached with a world still set when the collider is destroyed without onDisable, which
    // clears the pointer.
    if (m_world && m_state->registered) m_world->state().removeCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return m_state->registered ? m_state->body : nullptr; }

void Collider::refresh() {
    if (m_world) m_world->state().refreshCollider(*this);
}

void Collider::onEnable() {
    // A world that is already held is kept, so later calls go to the world the collider was added
    // to.
    if (!m_world) m_world = PhysicsWorld::currentOrNull();
    if (m_world) m_world->state().addCollider(*this);
}

void Collider::onDisable() {
    if (m_world) m_world->state().removeCollider(*this);
    m_world = nullptr;
}

void Collider::transformChanged(SceneObject&) {
    if (m_world) m_world->state().colliderMoved(*this);
}

// --- shapes ---

std::unique_ptr<btCollisionShape> BoxCollider::buildShape(const Vec3& scale) const {
    // The absolute value lets mirrored scales work: size 1 at scale -2 gives a half extent of 1. A
    // flat side gets the smallest half extent instead of zero.
    const Vec3 half = glm::max(glm::abs(size * scale) * 0.5f, Vec3(kSmallest));
    return std::make_unique<btBoxShape>(toBt(half));
}

std::unique_ptr<btCollisionShape> SphereCollider::buildShape(const Vec3& scale) const {
    // A sphere cannot be stretched, so the largest scale counts: radius 0.5 at scale (1, 2, 1)
    // gives 1.
    return std::make_unique<btSphereShape>(std::max(std::fabs(radius) * largest(scale), kSmallest));
}

std::unique_ptr<btCollisionShape> CapsuleCollider::buildShape(const Vec3& scale) const {
    const int axis = std::clamp(direction, 0, 2);
    const Vec3 s = glm::abs(scale);
    // The radius follows the larger of the two scales across the axis, the height the scale along
    // it. For a y capsule of radius 0.5 and height 2 at scale (1, 3, 2), r is 1 and the straight
    // part is 6 - 2 = 4.
    const float across = axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
    const float along = s[axis];
    const float r = std::max(std::fabs(radius) * across, kSmallest);
    const float straight = std::max(std::fabs(height) * along - 2.0f * r, 0.0f);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
    return std::make_unique<btCapsuleShape>(r, straight);
}

std::unique_ptr<btCollisionShape> MeshCollider::buildShape(const Vec3& scale) const {
    if (!mesh || mesh->vertices.empty()) return nullptr;
    if (convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounding box, which is computed once after the loop instead
        // of at every point.
        for (const Vertex& v : mesh->vertices) hull->addPoint(toBt(v.position * scale), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        return hull;
    }
    if (mesh->indices.size() < 3) return nullptr;
    auto triangles = std::make_unique<btTriangleMesh>(true, false);
    // Drops an incomplete last triangle: 8 indices are read as 6.
    const size_t n = mesh->indices.size() / 3 * 3;
    for (size_t i = 0; i < n; i += 3) {
        const std::uint32_t a = mesh->indices[i];
        const std::uint32_t b = mesh->indices[i + 1];
        const std::uint32_t c = mesh->indices[i + 2];
        // A triangle that names a vertex the mesh does not have is left out, since reading it
        // would run past the array.
        if (a >= mesh->vertices.size() || b >= mesh->vertices.size() || c >= mesh->vertices.size()) continue;
        triangles->addTriangle(toBt(mesh->vertices[a].position * scale), toBt(mesh->vertices[b].position * scale),
                               toBt(mesh->vertices[c].position * scale), false);
    }
    if (triangles->getNumTriangles() == 0) return nullptr;
    return std::make_unique<OwnedTriangleMeshShape>(std::move(triangles));
}

// --- terrain ---

TerrainCollider* TerrainCollider::active() {
    auto& list = activeTerrains();
    return list.empty() ? nullptr : list.front();
}

void TerrainCollider::onEnable() {
    auto& list = activeTerrains();
    // Enabling twice must not list the terrain twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    Collider::onEnable();
}

void TerrainCollider::onDisable() {
    // If this was the first in the list, the next enabled terrain becomes the active one.
    std::erase(activeTerrains(), this);
    Collider::onDisable();
}

Vec3 TerrainCollider::size() const {
    if (!heightField || !heightField->valid()) return Vec3(0.0f);
    return {heightField->width(), heightField->maxHeight() - heightField->minHeight(), heightField->length()};
}

Vec3 TerrainCollider::position() const { return object().worldPosition(); }

float TerrainCollider::sampleHeight(float worldX, float worldZ) const {
    const Vec3 p = position();
    // Without a height field the ground counts as flat at the object's own height.
    if (!heightField) return p.y;
    return p.y + heightField->sampleHeight(worldX - p.x, worldZ - p.z);
}

Surface TerrainCollider::surfaceAt(const Vec3& worldPoint) const {
    if (!surfaceMap) return surface;
    const Vec3 p = position();
    // The map is asked in terrain space, with the collider's own surface as the fallback.
    return surfaceMap->surfaceAt(worldPoint.x - p.x, worldPoint.z - p.z, surface);
}

std::unique_ptr<btCollisionShape> TerrainCollider::buildShape(const Vec3&) const {
    if (!heightField || !heightField->valid()) return nullptr;
    auto shape = std::make_unique<OwnedHeightfieldShape>(heightField);
    // Bullet places samples one unit apart, so x and z are stretched to the cell size; heights are
    // used as they are.
    shape->setLocalScaling(btVector3(heightField->cellSize, 1.0f, heightField->cellSize));
    shape->buildAccelerator();
    return shape;
}

Vec3 TerrainCollider::shapeCenter(const Vec3&) const {
    // Bullet centres the field on its middle sample and on the middle of its height range.
    if (!heightField || !heightField->valid()) return Vec3(0.0f);
    // Shifting the shape by this puts sample (0, 0) back at the object's position. Heights from 2
    // to 10 give a centre at y = 6.
    return {heightField->width() * 0.5f, (heightField->minHeight() + heightField->maxHeight()) * 0.5f,
            heightField->length() * 0.5f};
}

}  // namespace engine
