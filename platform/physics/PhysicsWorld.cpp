/*
 * Runs a Bullet world behind the scene graph. Registering a component mostly queues it; flush
 * later places colliders, rebuilds changed bodies and attaches wheels, which is why steps and
 * public ray queries begin with it. A step copies scene poses into Bullet, runs the wheels,
 * simulates once, copies body poses back, then compares two sorted overlap lists to send trigger
 * enter, stay and exit calls. Registration flags, serial numbers and remembered poses in the
 * components' state tie the two sides together.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/detail/WorldState.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace engine {

using detail::CollisionTag;
using detail::fromBt;
using detail::ObjectKind;
using detail::Overlap;
using detail::tagOf;
using detail::toBt;

// ---------------------------------------------------------------------------
// Helpers shared by the physics layer

namespace detail {

// Climbs the parents, applying position, rotation and scale to the point but only rotation to the
// quaternion. The ancestor itself adds just its scale, so the result is in the ancestor's own
// axes: a direct child at x = 3 under an ancestor scaled by 2 comes out at x = 6. A null ancestor
// gives the world pose.
void poseIn(const SceneObject& object, const SceneObject* ancestor, Vec3& outPosition, Quat& outRotation) {
    if (&object == ancestor) {
        outPosition = Vec3(0.0f);
        outRotation = identityQuat();
        return;
    }
    Vec3 p = object.localPosition();
    Quat q = object.localRotation();
    for (const SceneObject* a = object.parent(); a && a != ancestor; a = a->parent()) {
        p = a->localPosition() + a->localRotation() * (a->localScale() * p);
        q = a->localRotation() * q;
    }
    if (ancestor) p = ancestor->localScale() * p;
    outPosition = p;
    outRotation = q;
}

// The search starts at the object itself and goes up, so the nearest registered body wins.
// Unregistered ones are passed over, which lets colliders fall through to an outer body once
// removeBody has cleared the flag.
Rigidbody* registeredBodyOf(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            auto* b = dynamic_cast<Rigidbody*>(c.get());
            if (b && b->state().registered) return b;
        }
    }
    return nullptr;
}

// Children of a body's compound are in the order of parts, so the child index picks the collider;
// other objects name theirs in the tag. An index out of range, such as -1, falls back to the first
// part. Null means an untagged object or a body with no parts.
Collider* colliderOfHit(const btCollisionObject* object, int childIndex) {
    const CollisionTag* tag = tagOf(object);
    if (!tag) return nullptr;
    if (tag->kind != ObjectKind::Body) return tag->collider;
    const auto& parts = tag->body->state().parts;
    if (childIndex < 0 || static_cast<size_t>(childIndex) >= parts.size()) return parts.empty() ? nullptr : parts.front();
    return parts[static_cast<size_t>(childIndex)];
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const CollisionTag* a = tagOf(o0);
    const CollisionTag* b = tagOf(o1);
    if (!a || !b) return true;
    if (a->body && a->body == b->body) return false;  // parts and triggers of one body
    // Scenery and triggers without a body count as fixed, and two fixed things make no pair. Such
    // a trigger can therefore meet bodies, triggers on bodies and the capsule, but not static
    // colliders.
    const bool aFixed = a->kind == ObjectKind::StaticSolid || (a->kind == ObjectKind::Trigger && !a->body);
    const bool bFixed = b->kind == ObjectKind::StaticSolid || (b->kind == ObjectKind::Trigger && !b->body);
    if (aFixed && bFixed) return false;
    // Kerbs and low stones: the wheels' rays stand on them, bodies pass through.
    if ((a->kind == ObjectKind::StaticSolid && a->collider && a->collider->wheelsOnly) ||
        (b->kind == ObjectKind::StaticSolid && b->collider && b->collider->wheelsOnly))
        return false;
    // The walking capsule finds its own way round scenery (it sweeps).
    if ((a->kind == ObjectKind::Character && b->kind == ObjectKind::StaticSolid) ||
        (b->kind == ObjectKind::Character && a->kind == ObjectKind::StaticSolid))
        return false;
    // With a on layer 3 and b on layer 5 this tests bit 5 of row 3. One row is enough because
    // ignoreLayerCollision writes both, and the & 31 keeps index and shift in range.
    if (((*ignore)[static_cast<unsigned>(a->layer) & 31u] >> (static_cast<unsigned>(b->layer) & 31u)) & 1u) return false;
    return true;
}

bool NearestRayCallback::needsCollision(btBroadphaseProxy* proxy) const {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == filter.skip) return false;
    const CollisionTag* t = tagOf(o);
    if (!t) return false;
    if (t->kind == ObjectKind::Trigger && !filter.hitTriggers) return false;
    // A body has one tag but its parts may be on different layers, so the mask isn't applied to
    // bodies here; addSingleResult does it once the struck part is known.
    if (t->kind != ObjectKind::Body && !((filter.layerMask >> (static_cast<unsigned>(t->layer) & 31u)) & 1u)) return false;
    return true;
}

// Keeps the nearest hit that passes the mask. A rejected part returns the closest fraction
// unchanged, so the ray isn't shortened and can still find what lies behind that part.
btScalar NearestRayCallback::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    const CollisionTag* t = tagOf(r.m_collisionObject);
    int child = -1;
    if (t && t->kind == ObjectKind::Body) {
        // For a compound, Bullet puts the child's index in m_triangleIndex. Without shape info the
        // first part is taken.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        const Collider* c = colliderOfHit(r.m_collisionObject, child);
        if (!c || !((filter.layerMask >> (static_cast<unsigned>(c->object().layer()) & 31u)) & 1u))
            return m_closestHitFraction;
    }
    // Only a strictly farther hit is turned away, so of two hits at the same fraction the one
    // reported last is kept.
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    childIndex = child;
    // Some of Bullet's tests give the normal in the object's own axes; the object's rotation then
    // brings it into the world's.
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
}

namespace {

// Where the segment from → to (in the box's own frame) enters the box of the
// given half extents: the fraction along it and the face's normal; false
// when it misses. A segment starting inside hits at once, on the face nearest
// its start.
bool segmentIntoBox(const btVector3& from, const btVector3& to, const btVector3& half, btScalar& outFraction,
                    btVector3& outNormal) {
    const btVector3 d = to - from;
    // enter and leave bound the stretch of the segment that is inside all the slabs tested so far,
    // as fractions of its length. From x = -3 to x = 1 with a half extent of 1, d is 4, t0 is 0.5
    // and t1 is 1: it enters halfway along, through the face at -1.
    btScalar enter = 0.0f;
    btScalar leave = 1.0f;
    int enterAxis = -1;
    btScalar enterSide = 0.0f;
    for (int a = 0; a < 3; ++a) {
        // Parallel to this pair of faces there is nothing to divide by: the start is either
        // outside the slab, which settles a miss, or inside it, and then the axis sets no limit.
        if (std::fabs(d[a]) < 1e-12f) {
            if (from[a] < -half[a] || from[a] > half[a]) return false;
            continue;
        }
        btScalar t0 = (-half[a] - from[a]) / d[a];
        btScalar t1 = (half[a] - from[a]) / d[a];
        btScalar side = -1.0f;  // the face at −half is met first
        if (t0 > t1) {
            std::swap(t0, t1);
            side = 1.0f;
        }
        if (t0 > enter) {
            enter = t0;
            enterAxis = a;
            enterSide = side;
        }
        leave = std::min(leave, t1);
        // An empty stretch is a miss. This covers passing beside the box, a box behind the start
        // (leave falls below 0) and a box beyond the end (enter rises above 1).
        if (enter > leave) return false;
    }
    // No axis was entered after fraction 0, so the start is inside the box or on its surface and
    // the fraction stays 0.
    if (enterAxis < 0) {
        // Starting inside: the face the start is nearest to, relative to the box's size.
        btScalar best = -1.0f;
        for (int a = 0; a < 3; ++a) {
            // The share is 0 at the centre and 1 on the face: a start at (0.5, 0.9, 0) with half
            // extents (1, 3, 1) has shares 0.5, 0.3 and 0, so x is chosen. As best begins at -1,
            // even the exact centre gets an axis, which outNormal needs for its index.
            const btScalar share = half[a] > 0.0f ? std::fabs(from[a]) / half[a] : 0.0f;
            if (share > best) {
                best = share;
                enterAxis = a;
                enterSide = from[a] >= 0.0f ? 1.0f : -1.0f;
            }
        }
    }
    outFraction = enter;
    outNormal = btVector3(0, 0, 0);
    outNormal[enterAxis] = enterSide;
    return true;
}

// The broadphase's walk along the ray: boxes exactly, anything else by Bullet's own test.
struct ExactRayWalk : btBroadphaseRayCallback {
    // Fills the fields Bullet's broadphase reads while walking a ray: the inverse direction, the
    // sign for each axis and the length. The two points must differ, since a zero direction can't
    // be normalized.
    ExactRayWalk(const btVector3& from, const btVector3& to, NearestRayCallback& cb) : m_from(from), m_to(to), m_callback(cb) {
        m_fromTransform.setIdentity();
        m_fromTransform.setOrigin(from);
        m_toTransform.setIdentity();
        m_toTransform.setOrigin(to);
        btVector3 dir = to - from;
        dir.normalize();
        for (int a = 0; a < 3; ++a) {
            // A ray parallel to an axis gets a very large inverse in place of a division by zero.
            m_rayDirectionInverse[a] = dir[a] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[a];
            m_signs[a] = m_rayDirectionInverse[a] < 0.0f;
        }
        // dir has length 1, so this dot product is the length of the segment.
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        // Nothing can be nearer than a hit at fraction 0, so the remaining objects are passed
        // over.
        if (m_callback.m_closestHitFraction == btScalar(0.0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!m_callback.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        // A bare box here belongs to a standalone collider. Bodies have a compound or the empty
        // shape, so a box that is part of a body takes Bullet's own test below.
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            const auto* box = static_cast<const btBoxShape*>(shape);
            const btTransform& t = object->getWorldTransform();
            const btTransform inv = t.inverse();
            btScalar fraction = 1.0f;
            btVector3 normal;
            // In the box's frame its faces line up with the axes. The transform has no scale, so
            // the fraction found there is also the fraction along the world ray and can be
            // compared with earlier hits; only the normal has to be turned back.
            if (segmentIntoBox(inv * m_from, inv * m_to, box->getHalfExtentsWithMargin(), fraction, normal) &&
                fraction <= m_callback.m_closestHitFraction) {
                btCollisionWorld::LocalRayResult result(object, nullptr, t.getBasis() * normal, fraction);
                m_callback.addSingleResult(result, true);
            }
            return true;
        }
        btCollisionWorld::rayTestSingle(m_fromTransform, m_toTransform, object, shape, object->getWorldTransform(), m_callback);
        return true;
    }
    btVector3 m_from, m_to;
    btTransform m_fromTransform, m_toTransform;
    NearestRayCallback& m_callback;
};

}  // namespace

// Uses the same filter and hit handling as Bullet's own ray test. Nothing is flushed here, so the
// ray sees the world as the last flush and the last step left it.
void rayTestExact(WorldState& ws, const btVector3& from, const btVector3& to, NearestRayCallback& callback) {
    ExactRayWalk walk(from, to, callback);
    ws.broadphase.rayTest(from, to, walk);
}

// ---------------------------------------------------------------------------
// The world's lists

WorldState::WorldState(const PhysicsSettings& settings) {
    // The filter holds a pointer to the layer matrix, not a copy, so it reads what
    // ignoreLayerCollision wrote last.
    filter.ignore = &ignore;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(toBt(settings.gravity));
    // At least one solver iteration is kept, even if the settings ask for zero or fewer.
    world.getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
    // Static things are placed once and moved only when their object moves.
    world.setForceUpdateAllAabbs(false);
}

// Takes the Bullet objects out of the world before its members go, and clears flags and back
// pointers so that components which live on no longer point to this world.
WorldState::~WorldState() {
    // Components outlive the world in some shutdown orders: leave them inert.
    auto forget = [](Collider* c) {
        c->state().registered = false;
        c->state().pending = false;
        c->state().body = nullptr;
        c->state().childIndex = -1;
        c->m_world = nullptr;
    };
    for (Collider* c : standalone) {
        if (c->state().object) world.removeCollisionObject(c->state().object.get());
        c->state().inWorld = false;
        if (c->state().watching) c->object().removeTransformWatcher(*c);
        c->state().watching = false;
        c->state().follows = false;
        c->state().moved = false;
        forget(c);
    }
    for (Collider* c : pending) forget(c);
    for (Rigidbody* b : bodies) {
        detail::BodyState& s = b->state();
        if (s.body && s.body->isInWorld()) world.removeRigidBody(s.body.get());
        // Solid parts of a body are not in standalone, so they are reached through their body.
        for (Collider* c : s.parts) forget(c);
        if (s.watching) b->object().removeTransformWatcher(*b);
        s.watching = false;
        s.registered = false;
        s.parts.clear();
        s.triggers.clear();
        s.wheels.clear();
        b->m_world = nullptr;
    }
    for (WheelCollider* w : wheels) {
        w->state().registered = false;
        w->state().body = nullptr;
        w->m_world = nullptr;
    }
}

// Marks the body for flush, which builds its shape and puts it into the Bullet world; here it only
// gets its pose, its tag and its place in the list. A second call for a registered body does
// nothing.
void WorldState::addBody(Rigidbody& b) {
    detail::BodyState& s = b.state();
    if (s.registered) return;
    s.registered = true;
    s.serial = nextSerial++;
    s.shapeDirty = true;
    s.tag.kind = ObjectKind::Body;
    s.tag.body = &b;
    s.tag.layer = b.object().layer();
    // The Bullet body is made once and used again if the component comes back. The empty shape and
    // mass 1 are placeholders until rebuildBody and applyBodySettings fill in the real ones.
    if (!s.body) {
        s.empty = std::make_unique<btEmptyShape>();
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, s.empty.get(), btVector3(1, 1, 1));
        s.body = std::make_unique<btRigidBody>(info);
        s.body->setUserPointer(&s.tag);
    }
    // Start where the object is.
    Vec3 p;
    Quat q;
    poseIn(b.object(), nullptr, p, q);
    // Bullet's origin for a body is its centre of mass, while the object's is its pivot; comScaled
    // is the offset between them. An unrotated object at y = 2 with an offset of -0.5 has its
    // Bullet body at y = 1.5, and bodiesToScene takes the offset off again to get back to 2.
    s.comScaled = b.centerOfMass() * b.object().lossyScale();
    const btTransform t = toBt(p + q * s.comScaled, q);
    s.body->setWorldTransform(t);
    s.body->setInterpolationWorldTransform(t);
    s.syncedPosition = p;
    s.syncedRotation = q;
    if (!s.watching) b.object().addTransformWatcher(b);
    s.watching = true;
    s.moved = false;
    bodies.push_back(&b);
    bodiesDirty = true;
    // Colliders and wheels below it that belonged to another body, or to none, now belong to it.
    std::vector<Collider*> colliders;
    b.object().getComponentsInChildren<Collider>(colliders, true);
    for (Collider* c : colliders) {
        // refreshCollider takes it from its present owner and queues it. place then looks for the
        // owner afresh, and may still find a body nearer to the collider than this one.
        if (c->state().registered) refreshCollider(*c);
    }
    std::vector<WheelCollider*> ws;
    b.object().getComponentsInChildren<WheelCollider>(ws, true);
    for (WheelCollider* w : ws) {
        if (!w->state().registered) continue;
        // Needed before queuing, because attachWheel skips a wheel that still has a body.
        detachWheel(*w);
        pendingWheels.push_back(w);
    }
}

void WorldState::removeBody(Rigidbody& b) {
    detail::BodyState& s = b.state();
    if (!s.registered) return;
    // Cleared before the parts are queued again, so that registeredBodyOf doesn't find this body
    // for them.
    s.registered = false;
    if (s.body && s.body->isInWorld()) world.removeRigidBody(s.body.get());
    if (s.watching) b.object().removeTransformWatcher(b);
    s.watching = false;
    std::erase(bodies, &b);
    // Copies, because the body's own lists are emptied before the loops below, and unplace also
    // erases from them.
    const std::vector<Collider*> parts = s.parts;
    const std::vector<Collider*> triggers = s.triggers;
    const std::vector<WheelCollider*> bodyWheels = s.wheels;
    for (Collider* c : parts) purgeOverlaps(*c);
    s.parts.clear();
    s.triggers.clear();
    s.wheels.clear();
    // What it carried looks for another body, or becomes static.
    for (Collider* c : parts) {
        c->state().body = nullptr;
        c->state().childIndex = -1;
        refreshCollider(*c);
    }
    for (Collider* c : triggers) refreshCollider(*c);
    for (WheelCollider* w : bodyWheels) {
        w->state().body = nullptr;
        pendingWheels.push_back(w);
    }
}

// Shape and placing wait for the next flush, so a body may register after its colliders. The
// serial is taken here, so the order in the sorted lists follows registration, not placing.
void WorldState::addCollider(Collider& c) {
    detail::ColliderState& s = c.state();
    if (s.registered) return;
    s.registered = true;
    s.serial = nextSerial++;
    s.pending = true;
    pending.push_back(&c);
}

void WorldState::removeCollider(Collider& c) {
    detail::ColliderState& s = c.state();
    if (!s.registered) return;
    unplace(c);
    s.registered = false;
    s.pending = false;
    // The collider may be destroyed after this, so no pointer to it can stay in the queue for
    // flush to follow.
    std::erase(pending, &c);
}

// Withdraws the collider and has flush place it anew, with its shape rebuilt. The serial is kept,
// so it returns to its old position in the lists, and the pending flag stops it from being queued
// twice.
void WorldState::refreshCollider(Collider& c) {
    detail::ColliderState& s = c.state();
    if (!s.registered) return;
    unplace(c);
    if (!s.pending) {
        s.pending = true;
        pending.push_back(&c);
    }
}

// A pair erased here gets no exit call, since physicsStep no longer finds it in the last step's
// list. If the collider is placed again and still overlaps, the pair counts as new and gets an
// enter call. Erasing leaves the rest in sorted order, which the set operations there need.
void WorldState::purgeOverlaps(const Collider& c) {
    std::erase_if(overlaps, [&](const Overlap& o) { return o.trigger == &c || o.other == &c; });
}

// Undoes place, whichever way it went: standalone object, follower or part of a body. The flags
// tell which lists hold the collider, so the others aren't searched. The registered and pending
// flags are left to the callers.
void WorldState::unplace(Collider& c) {
    detail::ColliderState& s = c.state();
    purgeOverlaps(c);
    if (s.inWorld && s.object) {
        world.removeCollisionObject(s.object.get());
        s.inWorld = false;
        std::erase(standalone, &c);
    }
    if (s.watching) c.object().removeTransformWatcher(c);
    if (s.follows) std::erase(followers, &c);
    if (s.moved) std::erase(moved, &c);
    s.watching = false;
    s.follows = false;
    s.moved = false;
    if (Rigidbody* b = s.body) {
        detail::BodyState& bs = b->state();
        if (std::erase(bs.parts, &c) > 0) {
            // With a part gone, the compound, the share of mass and the child indices of the
            // remaining parts all change, so the body has to be rebuilt.
            bs.shapeDirty = true;
            bodiesDirty = true;
        }
        std::erase(bs.triggers, &c);
        s.body = nullptr;
    }
    s.childIndex = -1;
}

// Builds the shape, then takes one of two ways. A solid collider under a registered body becomes
// one of its parts and gets no Bullet object; anything else becomes a collision object of its own.
// flush calls this after unplace, or for a collider just added, so it starts from an unplaced
// state.
void WorldState::place(Collider& c) {
    detail::ColliderState& s = c.state();
    SceneObject& obj = c.object();
    const bool character = dynamic_cast<CharacterController*>(&c) != nullptr;
    // The walking capsule stays on its own, even when its object is below a body.
    Rigidbody* body = character ? nullptr : registeredBodyOf(obj);

    const Vec3 scale = obj.lossyScale();
    s.ownedParts.clear();
    s.meshData.reset();
    // A solid shape that must be static can't go into a moving body. A triangle mesh is built as a
    // convex shape instead, and anything else of this sort is left out with a warning.
    if (body && !c.isTrigger && c.staticOnly()) {
        auto* mesh = dynamic_cast<MeshCollider*>(&c);
        if (!mesh) {
            Log::warningf("the collider on \"{}\" can only be static scenery; it is left out of the body", obj.path());
            return;
        }
        if (!s.warnedStatic) {
            Log::warningf("the triangle mesh collider on \"{}\" is part of a body: taken as convex", obj.path());
            s.warnedStatic = true;
        }
        // The flag is turned on just for this build and then put back, so the component's own
        // setting doesn't change.
        const bool wasConvex = mesh->convex;
        mesh->convex = true;
        s.shape = c.buildShape(scale);
        mesh->convex = wasConvex;
    } else {
        s.shape = c.buildShape(scale);
    }
    // The collider stays registered but is neither in the world nor in a body; a later
    // refreshCollider tries again.
    if (!s.shape) {
        Log::warningf("the collider on \"{}\" has no usable shape", obj.path());
        return;
    }

    if (body && !c.isTrigger) {
        detail::BodyState& bs = body->state();
        s.body = body;
        bs.parts.push_back(&c);
        // The position in parts becomes the child index in the compound, and the first part gives
        // the body its friction and bounciness, so the order must not depend on when each part was
        // placed.
        std::sort(bs.parts.begin(), bs.parts.end(),
                  [](Collider* x, Collider* y) { return x->state().serial < y->state().serial; });
        bs.shapeDirty = true;
        bodiesDirty = true;
        return;
    }

    // A standalone object: static scenery, a trigger, or the walking capsule.
    s.tag.collider = &c;
    s.tag.body = nullptr;
    s.tag.layer = obj.layer();
    int flags = 0;
    if (character) {
        s.tag.kind = ObjectKind::Character;
        flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    } else if (c.isTrigger) {
        s.tag.kind = ObjectKind::Trigger;
        // With the body in the tag, PairFilter can drop pairs between this trigger and its own
        // body, and treats the trigger as something that moves.
        s.tag.body = body;
        s.body = body;
        flags = btCollisionObject::CF_NO_CONTACT_RESPONSE |
                (body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
        if (body) body->state().triggers.push_back(&c);
    } else {
        s.tag.kind = ObjectKind::StaticSolid;
        flags = btCollisionObject::CF_STATIC_OBJECT;
    }
    if (!s.object) s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(s.shape.get());
    s.object->setCollisionFlags(flags);
    s.object->setUserPointer(&s.tag);
    s.object->setFriction(c.friction);
    s.object->setRestitution(c.bounciness);
    Vec3 p;
    Quat q;
    poseIn(obj, nullptr, p, q);
    s.placedPosition = p;
    s.placedRotation = q;
    // The capsule and terrain stay lined up with the world's axes and take only their position
    // from the object. sceneToBodies has to make the same choice when it moves them.
    const bool fixedFrame = character || dynamic_cast<TerrainCollider*>(&c) != nullptr;
    const Quat shapeRotation = fixedFrame ? identityQuat() : q;
    s.object->setWorldTransform(toBt(p + shapeRotation * c.shapeCenter(scale), shapeRotation));
    s.object->setInterpolationWorldTransform(s.object->getWorldTransform());
    // Bullet skips the contact test when both sides of a pair are asleep. Static objects may
    // sleep, but the capsule and triggers on bodies are kept awake, or they would miss overlaps
    // with static triggers and scenery.
    if (flags & btCollisionObject::CF_STATIC_OBJECT) {
        s.object->setActivationState(ISLAND_SLEEPING);
    } else {
        s.object->setActivationState(DISABLE_DEACTIVATION);
    }
    world.addCollisionObject(s.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    world.updateSingleAabb(s.object.get());
    s.inWorld = true;
    // Kept in creation order, whatever order they were placed in.
    const auto bySerial = [](Collider* x, Collider* y) { return x->state().serial < y->state().serial; };
    standalone.insert(std::upper_bound(standalone.begin(), standalone.end(), &c, bySerial), &c);
    // A trigger on a body goes with it every step; anything else stays where
    // it is until its object, or an ancestor, is moved.
    if (s.tag.kind == ObjectKind::Trigger && s.body) {
        s.follows = true;
        followers.insert(std::upper_bound(followers.begin(), followers.end(), &c, bySerial), &c);
    } else {
        s.watching = true;
        obj.addTransformWatcher(c);
    }
}

// Only notes that the collider moved; sceneToBodies reads the pose later, so many moves between
// two steps cost one update. Body parts and followers aren't watching and are ignored.
void WorldState::colliderMoved(Collider& c) {
    detail::ColliderState& s = c.state();
    if (!s.watching || s.moved) return;
    s.moved = true;
    moved.push_back(&c);
}

void WorldState::addWheel(WheelCollider& w) {
    detail::WheelState& s = w.state();
    if (s.registered) return;
    s.registered = true;
    // This list keeps the order of registration, which attachWheel sorts by; pendingWheels holds
    // those still looking for a body.
    wheels.push_back(&w);
    pendingWheels.push_back(&w);
}

void WorldState::removeWheel(WheelCollider& w) {
    detail::WheelState& s = w.state();
    if (!s.registered) return;
    detachWheel(w);
    s.registered = false;
    std::erase(wheels, &w);
    std::erase(pendingWheels, &w);
}

void WorldState::attachWheel(WheelCollider& w) {
    detail::WheelState& s = w.state();
    // A wheel that already has a body is left alone, so being queued twice does no harm.
    if (!s.registered || s.body) return;
    Rigidbody* body = registeredBodyOf(w.object());
    if (!body) return;  // waits for a body
    s.body = body;
    auto& list = body->state().wheels;
    list.push_back(&w);
    // In the order the wheels were registered.
    std::stable_sort(list.begin(), list.end(), [&](WheelCollider* a, WheelCollider* b) {
        return std::find(wheels.begin(), wheels.end(), a) < std::find(wheels.begin(), wheels.end(), b);
    });
}

void WorldState::detachWheel(WheelCollider& w) {
    detail::WheelState& s = w.state();
    if (s.body) std::erase(s.body->state().wheels, &w);
    s.body = nullptr;
    // Wheels are stepped through their body, so without one nothing would clear an old ground
    // contact.
    s.grounded = false;
}

// The order of the three stages matters. Placing colliders settles the parts and marks their
// bodies, rebuilding then uses the shapes just made, and the wheels look for their bodies last.
// With nothing queued it costs three tests.
void WorldState::flush() {
    if (!pending.empty()) {
        std::vector<Collider*> todo;
        // Swapping first means that anything queued during the loop goes into the emptied list and
        // waits for the next flush, instead of growing the vector being walked.
        todo.swap(pending);
        for (Collider* c : todo) {
            if (!c->state().registered || !c->state().pending) continue;
            c->state().pending = false;
            place(*c);
        }
    }
    if (bodiesDirty) {
        bodiesDirty = false;
        for (Rigidbody* b : bodies) {
            if (b->state().shapeDirty) rebuildBody(*b);
        }
    }
    if (!pendingWheels.empty()) {
        std::vector<WheelCollider*> todo;
        todo.swap(pendingWheels);
        for (WheelCollider* w : todo) attachWheel(*w);
        // Wheels that found no body go back into the queue, so a wheel may register before its
        // body and is picked up at a flush after the body has come.
        for (WheelCollider* w : todo) {
            if (w->state().registered && !w->state().body) pendingWheels.push_back(w);
        }
        // Wheels still without a body keep waiting; drop duplicates.
        std::sort(pendingWheels.begin(), pendingWheels.end());
        pendingWheels.erase(std::unique(pendingWheels.begin(), pendingWheels.end()), pendingWheels.end());
    }
}

// Makes the body anew from its parts: compound, inertia, surface values and pose, then back into
// the world. Each part must have its shape already, which flush ensures by placing colliders
// first.
void WorldState::rebuildBody(Rigidbody& b) {
    detail::BodyState& s = b.state();
    s.shapeDirty = false;
    btRigidBody& rb = *s.body;
    const bool wasInWorld = rb.isInWorld();
    // Shape and mass may not change under a body the world is using. Adding it again below gives
    // it a new bounding box and new pairs.
    if (wasInWorld) world.removeRigidBody(&rb);

    SceneObject& obj = b.object();
    s.comScaled = b.centerOfMass() * obj.lossyScale();
    // Bullet takes a mass of 0 to mean static, so the mass is held just above it.
    const float mass = std::max(b.mass, 1e-4f);

    // The compound: every solid part placed relative to the centre of mass.
    btVector3 inertia(0, 0, 0);
    if (s.parts.empty()) {
        s.compound.reset();
        rb.setCollisionShape(s.empty.get());
        // This is the inertia of a solid sphere of radius 1, two fifths of the mass, so a body
        // without parts can still turn: mass 10 gives 4 about each axis.
        inertia = btVector3(1, 1, 1) * (0.4f * mass);
    } else {
        s.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(s.parts.size()));
        // Mass shared by the parts' volumes (their bounding boxes), each
        // part's inertia moved to the centre of mass.
        std::vector<float> volumes;
        float total = 0.0f;
        for (Collider* c : s.parts) {
            btVector3 lo, hi;
            c->state().shape->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 e = hi - lo;
            // The floor keeps a flat part from having no volume, and total from being zero where
            // it is divided by.
            const float v = std::max(e.x() * e.y() * e.z(), 1e-6f);
            volumes.push_back(v);
            total += v;
        }
        for (size_t i = 0; i < s.parts.size(); ++i) {
            Collider* c = s.parts[i];
            Vec3 p;
            Quat q;
            poseIn(c->object(), &obj, p, q);
            // The compound's origin is the centre of mass, so the part's centre, first found from
            // the object's pivot, is shifted by comScaled.
            const Vec3 center = p + q * c->shapeCenter(c->object().lossyScale()) - s.comScaled;
            const btTransform t = toBt(center, q);
            s.compound->addChildShape(t, c->state().shape.get());
            // Child i is parts[i]; colliderOfHit relies on this to turn a hit back into its
            // collider.
            c->state().childIndex = static_cast<int>(i);
            // Box volumes of 1 and 3 in a body of mass 20 give the parts 5 and 15.
            const float m = mass * volumes[i] / total;
            btVector3 local(0, 0, 0);
            c->state().shape->calculateLocalInertia(m, local);
            // Rotate the principal inertia into the body frame (diagonal kept) and shift it.
            const btMatrix3x3 basis(toBt(q));
            const btMatrix3x3 tensor = basis.scaled(local) * basis.transpose();
            const btVector3 d = toBt(center);
            // The parallel axis rule: a part of mass 2 whose centre is 3 up the y axis adds 2 * 9
            // = 18 about x and z, and nothing about y. Only the diagonal is summed, as Bullet
            // takes a body's inertia as three values.
            inertia += btVector3(tensor[0][0] + m * (d.y() * d.y() + d.z() * d.z()),
                                 tensor[1][1] + m * (d.x() * d.x() + d.z() * d.z()),
                                 tensor[2][2] + m * (d.x() * d.x() + d.y() * d.y()));
        }
        s.compound->recalculateLocalAabb();
        rb.setCollisionShape(s.compound.get());
        // Bullet has one friction and one bounciness for a whole body, so the part registered
        // first decides for all.
        rb.setFriction(s.parts.front()->friction);
        rb.setRestitution(s.parts.front()->bounciness);
    }
    s.inertia = inertia;
    s.inertiaMass = mass;
    s.appliedMass = -1.0f;  // mass properties are applied with the other settings
    // Set to the opposite of the real state so that applyBodySettings sees a change and runs its
    // mass block after a rebuild.
    s.appliedKinematic = !b.isKinematic();
    s.tag.layer = obj.layer();

    // Keep the body where the object is.
    const btTransform t = toBt(s.syncedPosition + s.syncedRotation * s.comScaled, s.syncedRotation);
    rb.setWorldTransform(t);
    rb.setInterpolationWorldTransform(t);
    world.addRigidBody(&rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Comes after addRigidBody, which gives a dynamic body the world's gravity; this way
    // useGravity has the last word.
    applyBodySettings(b);
}

// Compares the component's settings with the values applied last and touches Bullet only where
// they differ. sceneToBodies calls it for each body on every step, so a field written by game code
// takes effect at the next step. An applied value of -1 for gravity or sleep means it must be set
// again.
void WorldState::applyBodySettings(Rigidbody& b) {
    detail::BodyState& s = b.state();
    btRigidBody& rb = *s.body;
    const bool kinematic = b.isKinematic();
    if (kinematic != s.appliedKinematic || b.mass != s.appliedMass) {
        int flags = rb.getCollisionFlags();
        if (kinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            // Mass 0 makes the body immune to forces. It is kept awake because Bullet doesn't work
            // out the motion of a sleeping kinematic body.
            rb.setMassProps(0.0f, btVector3(0, 0, 0));
            rb.setActivationState(DISABLE_DEACTIVATION);
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
            const float mass = std::max(b.mass, 1e-4f);
            // Inertia grows in proportion to mass, so a new mass needs scaling but no rebuild: 4
            // at mass 10 becomes 8 at mass 20.
            rb.setMassProps(mass, s.inertia * (mass / s.inertiaMass));
            // Gravity and sleep are skipped while a body is kinematic, so both are marked to be
            // applied afresh below.
            s.appliedSleep = -1;
            s.appliedGravity = -1;
        }
        rb.setCollisionFlags(flags);
        rb.updateInertiaTensor();
        rb.setInterpolationWorldTransform(rb.getWorldTransform());
        rb.activate(true);
        s.appliedKinematic = kinematic;
        // The value as written is remembered, not the clamped one; otherwise a mass below 1e-4
        // would look changed at every step. The damping values below follow the same rule.
        s.appliedMass = b.mass;
    }
    if (b.drag != s.appliedDrag || b.angularDrag != s.appliedAngularDrag) {
        rb.setDamping(std::clamp(b.drag, 0.0f, 1.0f), std::clamp(b.angularDrag, 0.0f, 1.0f));
        s.appliedDrag = b.drag;
        s.appliedAngularDrag = b.angularDrag;
    }
    const int gravity = b.useGravity ? 1 : 0;
    if (!kinematic && gravity != s.appliedGravity) {
        rb.setGravity(b.useGravity ? world.getGravity() : btVector3(0, 0, 0));
        s.appliedGravity = gravity;
    }
    const int sleep = b.canSleep ? 1 : 0;
    if (!kinematic && sleep != s.appliedSleep) {
        if (b.canSleep) {
            // setActivationState has no effect on a body in DISABLE_DEACTIVATION, so leaving that
            // state has to be forced.
            if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
        } else {
            rb.setActivationState(DISABLE_DEACTIVATION);
        }
        s.appliedSleep = sleep;
    }
    if (b.object().layer() != s.tag.layer) {
        s.tag.layer = b.object().layer();
        if (rb.getBroadphaseHandle()) broadphase.getOverlappingPairCache()->cleanProxyFromPairs(rb.getBroadphaseHandle(), &dispatcher);
    }
}

// Applies the switch at once instead of at the next step. A body not yet in the world gets it from
// rebuildBody.
void WorldState::setKinematic(Rigidbody& b) {
    if (b.state().registered && b.state().body->isInWorld()) applyBodySettings(b);
}

// ---------------------------------------------------------------------------
// Scene <-> bodies

void WorldState::sceneToBodies() {
    for (Rigidbody* b : bodies) {
        detail::BodyState& s = b->state();
        btRigidBody& rb = *s.body;
        applyBodySettings(*b);
        // A kinematic body that nobody moved is where it was.
        const bool look = s.moved || !b->isKinematic();
        s.moved = false;
        Vec3 p = s.syncedPosition;
        Quat q = s.syncedRotation;
        if (look) poseIn(b->object(), nullptr, p, q);
        // The synced pose is the one bodiesToScene last read back from the scene, so an exact
        // comparison works: a difference means that something else moved the object.
        if (p != s.syncedPosition || q != s.syncedRotation) {
            // Moved by game code: the body goes along, keeping its velocity.
            const btTransform t = toBt(p + q * s.comScaled, q);
            rb.setWorldTransform(t);
            rb.setInterpolationWorldTransform(t);
            rb.activate(true);
            s.syncedPosition = p;
            s.syncedRotation = q;
            world.updateSingleAabb(&rb);
        }
        if (s.hasMovePosition || s.hasMoveRotation) {
            // A requested move wins over the pose found above, and a half that wasn't requested is
            // filled in from that pose.
            const Vec3 tp = s.hasMovePosition ? s.movePosition : p;
            const Quat tq = s.hasMoveRotation ? s.moveRotation : q;
            const btTransform t = toBt(tp + tq * s.comScaled, tq);
            rb.setWorldTransform(t);
            // Bullet derives a kinematic body's velocity from the gap between its interpolation
            // pose and its new pose. Leaving the old one in place makes the body push what it
            // meets, while a dynamic body is simply set down at the target.
            if (!b->isKinematic()) rb.setInterpolationWorldTransform(t);
            rb.activate(true);
        }
        // Cleared before the simulation because gatherContacts adds this step's impulses to them
        // afterwards.
        s.contactImpulse = 0.0f;
        s.largestImpulse = 0.0f;
    }
    // Standalone colliders: the followers and the moved ones, in creation
    // order as they are in the world's lists; the others have not moved.
    if (followers.empty() && moved.empty()) return;
    std::vector<Collider*>& work = syncScratch;
    work.assign(followers.begin(), followers.end());
    work.insert(work.end(), moved.begin(), moved.end());
    // With the flags cleared, a move that comes later is queued again by colliderMoved.
    for (Collider* c : moved) c->state().moved = false;
    moved.clear();
    std::sort(work.begin(), work.end(), [](Collider* x, Collider* y) { return x->state().serial < y->state().serial; });
    for (Collider* c : work) {
        detail::ColliderState& s = c->state();
        const bool follows = s.follows;
        Vec3 p;
        Quat q;
        poseIn(c->object(), nullptr, p, q);
        // A reported move may leave the world pose as it was, and then there is nothing to do.
        // Followers are placed regardless, since their body can carry them along at any step.
        if (!follows && p == s.placedPosition && q == s.placedRotation && c->object().layer() == s.tag.layer) continue;
        s.placedPosition = p;
        s.placedRotation = q;
        const bool fixedFrame = s.tag.kind == ObjectKind::Character || dynamic_cast<TerrainCollider*>(c) != nullptr;
        const Quat shapeRotation = fixedFrame ? identityQuat() : q;
        const Vec3 scale = c->object().lossyScale();
        s.object->setWorldTransform(toBt(p + shapeRotation * c->shapeCenter(scale), shapeRotation));
        // With forced updates off, Bullet refreshes the bounding boxes of active objects only.
        // Static ones are asleep, so without this call a moved one would be looked for at its old
        // place.
        world.updateSingleAabb(s.object.get());
        if (c->object().layer() != s.tag.layer) {
            s.tag.layer = c->object().layer();
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(s.object->getBroadphaseHandle(), &dispatcher);
        }
    }
}

void WorldState::bodiesToScene() {
    for (Rigidbody* b : bodies) {
        detail::BodyState& s = b->state();
        const btRigidBody& rb = *s.body;
        const bool moved = s.hasMovePosition || s.hasMoveRotation;
        s.hasMovePosition = false;
        s.hasMoveRotation = false;
        // A kinematic or sleeping body is already where the scene has it. The exception is a
        // requested move, which sceneToBodies gave to Bullet alone and which must now reach the
        // object.
        if (!moved && (b->isKinematic() || !rb.isActive())) continue;
        const btTransform& t = rb.getWorldTransform();
        const Quat q = fromBt(t.getRotation());
        const Vec3 p = fromBt(t.getOrigin()) - q * s.comScaled;
        SceneObject& obj = b->object();
        if (!obj.parent()) {
            obj.setLocalPosition(p);
            obj.setLocalRotation(q);
        } else {
            obj.setWorldPose(p, q);
        }
        // The pose is read back rather than copied from p and q, because passing through a
        // parent's transform can round it. The next step compares exactly and would take such a
        // difference for a move by game code.
        poseIn(obj, nullptr, s.syncedPosition, s.syncedRotation);
    }
}

// Sorts Bullet's contacts into two uses: solid pairs add to the impulse totals of their bodies,
// and pairs with a trigger become entries in out.
void WorldState::gatherContacts(std::vector<Overlap>& out) {
    out.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Bullet keeps a manifold for pairs that are merely close, so one without points says
        // nothing about touching.
        if (points == 0) continue;
        const CollisionTag* a = tagOf(m->getBody0());
        const CollisionTag* b = tagOf(m->getBody1());
        if (!a || !b) continue;
        const bool trigger = a->kind == ObjectKind::Trigger || b->kind == ObjectKind::Trigger;
        if (!trigger) {
            // Points with impulses 2, 5 and 1 add 8 to the body's contactImpulse and raise its
            // largestImpulse to at least 5. Both sides get the same figures if both are bodies.
            float sum = 0.0f;
            float largest = 0.0f;
            for (int k = 0; k < points; ++k) {
                const float imp = m->getContactPoint(k).getAppliedImpulse();
                sum += imp;
                largest = std::max(largest, imp);
            }
            for (const CollisionTag* t : {a, b}) {
                if (t->kind != ObjectKind::Body) continue;
                t->body->state().contactImpulse += sum;
                t->body->state().largestImpulse = std::max(t->body->state().largestImpulse, largest);
            }
            continue;
        }
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Contact points can exist a little before the shapes meet; a trigger counts only real
            // penetration, where the distance is negative.
            if (pt.getDistance() >= 0.0f) continue;
            Collider* ca = colliderOfHit(m->getBody0(), pt.m_index0);
            Collider* cb = colliderOfHit(m->getBody1(), pt.m_index1);
            if (!ca || !cb) continue;
            const bool aTrig = a->kind == ObjectKind::Trigger;
            const bool bTrig = b->kind == ObjectKind::Trigger;
            Overlap o;
            // When both are triggers, the one with the lower serial takes the trigger's role. The
            // pair then looks the same whichever way round Bullet lists it, and physicsStep
            // doesn't mistake a swap for an exit and an enter.
            if (aTrig && (!bTrig || ca->state().serial < cb->state().serial)) {
                o.trigger = ca;
                o.other = cb;
            } else {
                o.trigger = cb;
                o.other = ca;
            }
            o.triggerSerial = o.trigger->state().serial;
            o.otherSerial = o.other->state().serial;
            out.push_back(o);
        }
    }
    // Several contact points of one pair give equal entries. Sorting brings them together for
    // unique, and the set operations in physicsStep need the order too.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace detail

// ---------------------------------------------------------------------------
// RaycastHit

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
SceneObject* RaycastHit::object() const { return collider ? &collider->object() : nullptr; }

// ---------------------------------------------------------------------------
// PhysicsWorld

namespace {

enum class TriggerCall { Enter, Stay, Exit };

// Calls the trigger callback on the shown, enabled components of an object.
void callObject(SceneObject& obj, TriggerCall call, Collider& other) {
    // Goes by index and asks for the size each time, because a callback may add components and
    // move the vector's storage.
    for (size_t i = 0; i < obj.components().size(); ++i) {
        Component* c = obj.components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        switch (call) {
            case TriggerCall::Enter: c->onTriggerEnter(other); break;
            case TriggerCall::Stay: c->onTriggerStay(other); break;
            case TriggerCall::Exit: c->onTriggerExit(other); break;
        }
    }
}

// The objects told about a pair: both colliders' objects, then their bodies' objects.
void deliver(TriggerCall call, Collider& trigger, Collider& other) {
    // targets and about run in parallel: each object is told about the collider on the opposite
    // side of the pair. A body's object joins only when it isn't the collider's own.
    SceneObject* targets[4] = {&trigger.object(), &other.object(), nullptr, nullptr};
    Collider* about[4] = {&other, &trigger, nullptr, nullptr};
    int count = 2;
    if (Rigidbody* b = trigger.attachedRigidbody(); b && &b->object() != &trigger.object()) {
        targets[count] = &b->object();
        about[count++] = &other;
    }
    if (Rigidbody* b = other.attachedRigidbody(); b && &b->object() != &other.object()) {
        targets[count] = &b->object();
        about[count++] = &trigger;
    }
    for (int i = 0; i < count; ++i) {
        bool seen = false;
        // An object that comes up twice is called once, about the collider of its first entry.
        for (int j = 0; j < i; ++j) seen = seen || targets[j] == targets[i];
        if (seen) continue;
        // Tested before each object, since the callback just made may have disabled either
        // collider; the pair's remaining calls are then dropped.
        if (!trigger.state().registered || !other.state().registered) return;
        callObject(*targets[i], call, *about[i]);
    }
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine, PhysicsSettings settings)
    : m_engine(engine), m_state(std::make_unique<detail::WorldState>(settings)) {
    // Worlds can be nested: the newest is the current one, and its destructor hands the place back
    // to the one remembered here.
    m_previous = s_current;
    s_current = this;
    m_engine.addSystem(this);
    // Components already alive (a world made after its scenes) join now.
    m_engine.forEachLoadedScene([&](const Scene& scene) {
        scene.forEachObject(
            [&](SceneObject& o) {
                for (const auto& c : o.components()) {
                    if (!c->isActiveAndEnabled()) continue;
                    // The test of m_world leaves out components that have already joined a world.
                    if (auto* b = dynamic_cast<Rigidbody*>(c.get()); b && !b->m_world) b->onEnable();
                    if (auto* col = dynamic_cast<Collider*>(c.get()); col && !col->m_world) col->onEnable();
                    if (auto* w = dynamic_cast<WheelCollider*>(c.get()); w && !w->m_world) w->onEnable();
                }
            },
            false);
    });
}

PhysicsWorld::~PhysicsWorld() {
    // Leaves the engine's list first, so the engine can't step a world whose state is already
    // gone.
    m_engine.removeSystem(this);
    m_state.reset();
    if (s_current == this) s_current = m_previous;
}

Vec3 PhysicsWorld::gravity() const { return fromBt(m_state->world.getGravity()); }

void PhysicsWorld::setGravity(const Vec3& g) {
    m_state->world.setGravity(toBt(g));
    // Bullet hands the new gravity to awake bodies whatever their useGravity says. The -1 makes
    // applyBodySettings set it again for each dynamic body at the next step: the new value, or
    // zero.
    for (Rigidbody* b : m_state->bodies) b->state().appliedGravity = -1;
}

void PhysicsWorld::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return;
    const unsigned a = static_cast<unsigned>(layerA);
    const unsigned b = static_cast<unsigned>(layerB);
    if (ignore) {
        // Both rows are written to keep the matrix symmetric: layers 2 and 5 set bit 5 of row 2
        // and bit 2 of row 5.
        m_state->ignore[a] |= 1u << b;
        m_state->ignore[b] |= 1u << a;
    } else {
        m_state->ignore[a] &= ~(1u << b);
        m_state->ignore[b] &= ~(1u << a);
    }
    // Pairs made under the old matrix are dropped; the broadphase makes them again as allowed now.
    btCollisionObjectArray& all = m_state->world.getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) {
        if (btBroadphaseProxy* proxy = all[i]->getBroadphaseHandle())
            m_state->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &m_state->dispatcher);
    }
}

bool PhysicsWorld::getIgnoreLayerCollision(int layerA, int layerB) const {
    // Layers outside 0 to 31 have no bit in the matrix and are reported as not ignored.
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return (m_state->ignore[static_cast<unsigned>(layerA)] >> static_cast<unsigned>(layerB)) & 1u;
}

void PhysicsWorld::flush() { m_state->flush(); }

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& outHit, float maxDistance,
                           unsigned layerMask, bool hitTriggers) {
    return raycastPast(nullptr, origin, direction, outHit, maxDistance, layerMask, hitTriggers);
}

bool PhysicsWorld::raycastPast(const Rigidbody* ignoredBody, const Vec3& origin, const Vec3& direction,
                               RaycastHit& outHit, float maxDistance, unsigned layerMask, bool hitTriggers) {
    const float len = glm::length(direction);
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // values.
    if (!(len > 0.0f) || !(maxDistance > 0.0f)) return false;
    // Lets the ray find colliders that were added or refreshed since the last step.
    flush();
    const Vec3 dir = direction / len;
    // Bullet needs an end point, so an unlimited or huge distance is cut to 100,000 to keep the
    // coordinates finite.
    const float reach = std::min(maxDistance, 1.0e5f);
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + dir * reach);
    // The ray passes the body with all its solid parts. Triggers on it are objects of their own
    // and can still be hit when hitTriggers is set.
    const btCollisionObject* skip = ignoredBody ? ignoredBody->state().body.get() : nullptr;
    detail::NearestRayCallback cb({layerMask, hitTriggers, skip});
    m_state->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    outHit.collider = detail::colliderOfHit(cb.m_collisionObject, cb.childIndex);
    // The fraction is measured along the cut length: 0.25 of a reach of 40 is a distance of 10.
    outHit.distance = cb.m_closestHitFraction * reach;
    outHit.point = origin + dir * outHit.distance;
    outHit.normal = glm::normalize(fromBt(cb.normal));
    return outHit.collider != nullptr;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 unsigned layerMask, bool hitTriggers) {
    std::vector<RaycastHit> hits;
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !(maxDistance > 0.0f)) return hits;
    flush();
    const Vec3 dir = direction / len;
    const float reach = std::min(maxDistance, 1.0e5f);
    // Every object the ray crosses: one nearest-hit test per object the
    // broadphase finds along the ray.
    struct Collect : btCollisionWorld::RayResultCallback {
        detail::RayFilter filter;
        std::vector<RaycastHit>* out = nullptr;
        Vec3 origin{0.0f};
        Vec3 dir{0.0f};
        float reach = 0.0f;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            // A short-lived callback lends its filter rules, so this query accepts the same
            // objects as raycast does.
            detail::NearestRayCallback probe(filter);
            return probe.needsCollision(proxy);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            // A new callback starts with a closest fraction of 1, so earlier hits can't turn this
            // one away. Its object stays null only when the mask rejects the struck part.
            detail::NearestRayCallback one(filter);
            one.addSingleResult(r, normalInWorldSpace);
            if (!one.m_collisionObject) return m_closestHitFraction;
            RaycastHit h;
            h.collider = detail::colliderOfHit(one.m_collisionObject, one.childIndex);
            h.distance = r.m_hitFraction * reach;
            h.point = origin + dir * h.distance;
            h.normal = glm::normalize(fromBt(one.normal));
            if (h.collider) out->push_back(h);
            return m_closestHitFraction;  // keep looking
        }
    } cb;
    cb.filter = {layerMask, hitTriggers, nullptr};
    cb.out = &hits;
    cb.origin = origin;
    cb.dir = dir;
    cb.reach = reach;
    m_state->world.rayTest(toBt(origin), toBt(origin + dir * reach), cb);
    // Sorting comes first so that the first hit met for a collider below is also its nearest.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // One hit per collider (a mesh may report several triangles).
    std::vector<RaycastHit> unique;
    for (const RaycastHit& h : hits) {
        if (std::none_of(unique.begin(), unique.end(), [&](const RaycastHit& u) { return u.collider == h.collider; }))
            unique.push_back(h);
    }
    return unique;
}

void PhysicsWorld::physicsStep(float dt) {
    if (!(dt > 0.0f)) return;
    detail::WorldState& ws = *m_state;
    ws.flush();
    ws.sceneToBodies();
    // Wheels run after the poses are in Bullet and before the simulation, so what they do to their
    // bodies counts in this same step.
    for (Rigidbody* b : ws.bodies) {
        if (!b->state().wheels.empty()) detail::stepBodyWheels(ws, *b, dt);
    }
    // With zero substeps Bullet advances by exactly dt in one go and carries no left-over time to
    // the next call.
    ws.world.stepSimulation(dt, 0, dt);
    ++m_stepCount;
    ws.bodiesToScene();

    // Trigger events: compare this step's overlaps with the last step's. The
    // lists are the world's own, kept from step to step with their room.
    std::vector<Overlap>& now = ws.overlapScratch;
    ws.gatherContacts(now);
    std::vector<Overlap>& enters = ws.enters;
    std::vector<Overlap>& stays = ws.stays;
    std::vector<Overlap>& exits = ws.exits;
    enters.clear();
    stays.clear();
    exits.clear();
    // If the last step had pairs P and Q and this one has Q and R, then R enters, Q stays and P
    // exits. Both lists must be sorted for this.
    std::set_difference(now.begin(), now.end(), ws.overlaps.begin(), ws.overlaps.end(), std::back_inserter(enters));
    std::set_intersection(now.begin(), now.end(), ws.overlaps.begin(), ws.overlaps.end(), std::back_inserter(stays));
    std::set_difference(ws.overlaps.begin(), ws.overlaps.end(), now.begin(), now.end(), std::back_inserter(exits));
    // Swapped before the callbacks, so that purgeOverlaps, when a callback disables a collider,
    // edits the list the next step will compare with. The three lists walked below aren't touched
    // by it.
    ws.overlaps.swap(now);
    if (enters.empty() && stays.empty() && exits.empty()) return;
    // Colliders are not destroyed before step 5 of the frame, but a callback
    // may disable one: its pairs leave ws.overlaps and it gets no more calls.
    for (const Overlap& o : enters) deliver(TriggerCall::Enter, *o.trigger, *o.other);
    for (const Overlap& o : stays) deliver(TriggerCall::Stay, *o.trigger, *o.other);
    for (const Overlap& o : exits) deliver(TriggerCall::Exit, *o.trigger, *o.other);
}

void PhysicsWorld::beforeDestroy(SceneObject& object) {
    // Components leave the world in onDisable; this catches any that did not.
    for (const auto& c : object.components()) {
        // The order of the components doesn't matter: a body that goes first queues its parts
        // again, and removeCollider then takes this object's colliders out of the queue.
        if (auto* b = dynamic_cast<Rigidbody*>(c.get()); b && b->state().registered) m_state->removeBody(*b);
        if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->state().registered) m_state->removeCollider(*col);
        if (auto* w = dynamic_cast<WheelCollider*>(c.get()); w && w->state().registered) m_state->removeWheel(*w);
    }
}

}  // namespace engine
