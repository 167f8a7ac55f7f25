/*
 * Moves an upright capsule by sweeping it through the Bullet world instead of letting forces act
 * on it. A move goes up, across and down, and is tried again without the step if the first try
 * does not end on walkable ground. Only the chosen result is written to the scene object and to
 * the Bullet object. The grounded state left by one move decides whether the next may climb a
 * step.
 */
#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/WorldState.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace engine {

using detail::fromBt;
using detail::toBt;

namespace {

// The nearest thing a swept capsule meets, skipping itself, triggers,
// layers its own does not collide with, and surfaces it is leaving.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btCollisionObject* self, unsigned layers, const btVector3& from, const btVector3& to)
        : btCollisionWorld::ClosestConvexResultCallback(from, to), m_self(self), m_layers(layers), m_dir(to - from) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == m_self) return false;
        const detail::CollisionTag* t = detail::tagOf(o);
        if (!t || t->kind == detail::ObjectKind::Trigger) return false;
        return (m_layers >> (static_cast<unsigned>(t->layer) & 31u)) & 1u;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The base class is not called here, so the hit is not recorded and a capsule touching a
        // wall can still walk away from it.
        if (n.dot(m_dir) > 0.0f) return 1.0f;  // moving away from it
        return ClosestConvexResultCallback::addSingleResult(r, true);
    }

    const btCollisionObject* m_self;
    unsigned m_layers;
    btVector3 m_dir;
};

struct SweepHit {
    bool hit = false;
    float fraction = 1.0f;
    Vec3 normal{0.0f, 1.0f, 0.0f};
};

}  // namespace

std::unique_ptr<btCollisionShape> CharacterController::buildShape(const Vec3&) const {
    const float r = std::max(radius, 0.01f);
    // Bullet takes the length between the cap centres: height 1.8 and radius 0.4 give 1.0. A
    // height below two radii gives 0, which is a sphere.
    return std::make_unique<btCapsuleShape>(r, std::max(height - 2.0f * r, 0.0f));
}

unsigned CharacterController::move(const Vec3& motion) {
    SceneObject& obj = object();
    const Vec3 start = obj.worldPosition();
    PhysicsWorld* world = PhysicsWorld::currentOrNull();
    if (world) world->flush();
    detail::ColliderState& st = state();
    // Without a registered capsule there is nothing to sweep, so the object takes the full motion
    // and passes through whatever is in the way.
    if (!world || !st.registered || !st.object || !st.shape) {
        obj.setWorldPosition(start + motion);
        m_grounded = false;
        return None;
    }
    detail::WorldState& ws = world->state();
    auto* shape = static_cast<btConvexShape*>(st.shape.get());
    const unsigned layers = ws.collidingLayers(obj.layer());
    const float skin = std::max(skinWidth, 0.001f);
    // The slope limit as the smallest upward part of a walkable normal: 45° gives about 0.707, so
    // a normal with y = 0.8 is ground and one with y = 0.5 is a wall.
    const float minUpNormal = std::cos(std::clamp(slopeLimit, 0.0f, 89.0f) * std::numbers::pi_v<float> / 180.0f);

    auto sweep = [&](const Vec3& from, const Vec3& to) {
        SweepHit h;
        if (glm::length(to - from) < 1e-6f) return h;
        SweepCallback cb(st.object.get(), layers, toBt(from), toBt(to));
        ws.world.convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), toBt(from)),
                                 btTransform(btQuaternion::getIdentity(), toBt(to)), cb);
        if (cb.hasHit()) {
            h.hit = true;
            h.fraction = cb.m_closestHitFraction;
            h.normal = glm::normalize(fromBt(cb.m_hitNormalWorld));
        }
        return h;
    };
    // Moves as far as possible along a displacement, keeping the skin gap.
    auto advance = [&](Vec3& pos, const Vec3& delta, SweepHit* outHit) {
        const float len = glm::length(delta);
        // outHit is left untouched here, so the caller's fresh SweepHit still says that nothing
        // was met.
        if (len < 1e-6f) return;
        // Sweeps one skin further than asked, to notice a surface that the capsule would end up
        // too close to.
        const SweepHit h = sweep(pos, pos + delta + delta / len * skin);
        if (outHit) *outHit = h;
        if (!h.hit) {
            pos += delta;
            return;
        }
        // With len 1, skin 0.02 and a hit at fraction 0.5, the surface is 0.51 away and the
        // capsule moves 0.49. A surface already within the skin gives 0, never a move backwards.
        const float reach = std::max(h.fraction * (len + skin) - skin, 0.0f);
        pos += delta / len * reach;
    };

    const Vec3 up(0, 1, 0);
    const Vec3 horizontal(motion.x, 0.0f, motion.z);
    const float rise = std::max(motion.y, 0.0f);
    const float fall = std::max(-motion.y, 0.0f);

    // One try at the move: up by the step (and any upward motion), across
    // sliding along what is met, then down again and by the fall.
    struct Outcome {
        Vec3 pos{0.0f};
        unsigned flags = None;
        bool grounded = false;
    };
    auto attempt = [&](float stepUp) {
        Outcome o;
        // Each try begins again from the start position and changes nothing outside its Outcome,
        // so the first can be thrown away.
        Vec3 pos = start + center;
        const Vec3 beforeUp = pos;
        SweepHit upHit;
        advance(pos, up * (stepUp + rise), &upHit);
        // Above is reported only for upward motion the caller asked for, not when just the step
        // lift meets a ceiling.
        if (upHit.hit && rise > 0.0f) o.flags |= Above;
        // Under a low ceiling this is less than was asked; the way down has to undo the real
        // climb.
        const float climbed = pos.y - beforeUp.y;

        Vec3 remaining = horizontal;
        for (int i = 0; i < 4 && glm::length(remaining) > 1e-5f; ++i) {
            SweepHit h;
            const Vec3 before = pos;
            advance(pos, remaining, &h);
            if (!h.hit) break;
            if (h.normal.y < minUpNormal) o.flags |= Sides;
            remaining -= pos - before;
            // Takes out the part that runs into the surface: (1, 0, 1) against a wall with normal
            // (-1, 0, 0) leaves (0, 0, 1).
            remaining -= h.normal * glm::dot(remaining, h.normal);
            // Sliding stays level; height is left to the up and down sweeps.
            remaining.y = 0.0f;
        }

        SweepHit downHit;
        // Undoes the step but keeps the caller's rise: climbed 0.4 with rise 0.1 goes down 0.3.
        // The minimum of one skin makes sure the ground is looked for even when there is no fall.
        advance(pos, -up * std::max(climbed - rise + fall, skin), &downHit);
        if (downHit.hit) {
            // On the edge of a step the capsule touches a slanted corner:
            // what counts is the ground right under its foot.
            bool walkable = downHit.normal.y >= minUpNormal;
            if (!walkable) {
                const float foot = height * 0.5f;
                detail::NearestRayCallback ray({layers, false, st.object.get()});
                const float reach = foot + 3.0f * skin;
                ws.world.rayTest(toBt(pos), toBt(pos - up * reach), ray);
                walkable = ray.hasHit() && ray.normal.normalized().y() >= minUpNormal;
            }
            if (walkable) {
                o.grounded = true;
                o.flags |= Below;
            } else {
                o.flags |= Sides;
            }
        }
        o.pos = pos;
        return o;
    };

    // Only a character that the last move left on the ground may step, so one in the air cannot
    // climb ledges.
    const bool stepping = glm::length(horizontal) > 1e-6f && m_grounded && stepOffset > 0.0f;
    Outcome result = attempt(stepping ? stepOffset : 0.0f);
    // A step that leaves the capsule perched on an edge was not a step: move without it.
    if (stepping && !result.grounded) result = attempt(0.0f);
    const unsigned flags = result.flags;
    m_grounded = result.grounded;
    const Vec3 pos = result.pos;

    const Vec3 end = pos - center;
    obj.setWorldPosition(end);
    // Bullet's copy and its bounding box are updated at once, so that later queries find the
    // capsule at its new place before the next physics step.
    st.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(pos)));
    ws.world.updateSingleAabb(st.object.get());
    const float dt = Time::deltaTime();
    // Taken from the distance really covered, so walking straight into a wall gives about zero.
    m_velocity = dt > 0.0f ? (end - start) / dt : Vec3(0.0f);
    return flags;
}

}  // namespace engine
