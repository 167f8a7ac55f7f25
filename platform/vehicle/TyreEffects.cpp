/*
 * Turns each wheel's ground contact into skid marks, particles and a squeal level. The physics
 * step rates how hard a wheel slides, picks a kind of spray, lays or breaks its strip and leaves
 * the results in the wheel's record. The late step reads that record to place the emitters, set
 * their rates and carry the strip's end to the drawn tyre. Strip handles belong to one SkidMarks
 * at a time, so they are swapped together with it. onCreate must run first, since it fills the
 * wheel records that both steps use.
 */
#include "platform/vehicle/TyreEffects.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace engine {

namespace {

// Used both to look up and to create the object, so cars on the same scene's ground share one set
// of marks.
constexpr const char* kMarksName = "SkidMarks";

// 0 below from, 1 above to, smooth between.
float ramp(float x, float from, float to) {
    // An empty or reversed range would divide by zero or a negative; it acts as a plain step at
    // from instead.
    if (!(to > from)) return x >= from ? 1.0f : 0.0f;
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    // A quarter of the way gives 0.0625 * 2.5, about 0.16; half way gives 0.5. The slope is flat
    // at both ends, so effects start and fill without a jolt.
    return t * t * (3.0f - 2.0f * t);
}

// The particles of each kind: sizes in metres, lifetimes in seconds, speeds
// in m/s. Few and soft: they are drawn blended over the whole sprite.
void configure(ParticleEmitter& e, TyreSpray kind) {
    // Emitters start silent; lateUpdate switches them on and sets their rate from the wheel's
    // spray.
    e.emitting = false;
    e.rate = 0.0f;
    switch (kind) {
        case TyreSpray::Smoke:
            // Grey-white, rising slowly and spreading into a haze behind the car.
            e.particleLifetime = 1.1f;
            e.startSize = 0.35f;
            e.endSize = 1.4f;
            e.startColor = Color{0.86f, 0.86f, 0.86f, 0.55f};
            e.endColor = Color{0.92f, 0.92f, 0.92f, 0.0f};
            e.velocity = Vec3(0.0f, 0.6f, 0.0f);
            e.velocitySpread = 0.6f;
            e.gravity = Vec3(0.0f, 0.3f, 0.0f);
            e.shapeSize = Vec3(0.25f, 0.05f, 0.35f);
            // Room for the full rate: 10 particles a second living 1.1 s make about 11 alive at
            // once. Raising fullRate or the lifetime needs a higher cap.
            e.maxParticles = 16;
            break;
        case TyreSpray::Dust:
            // Thrown up and settling: heavier than smoke, its colour from the ground.
            e.particleLifetime = 1.1f;
            e.startSize = 0.35f;
            e.endSize = 1.4f;
            e.startColor = Color{0.58f, 0.48f, 0.34f, 0.55f};
            e.endColor = Color{0.62f, 0.54f, 0.42f, 0.0f};
            e.velocity = Vec3(0.0f, 1.2f, 0.0f);
            e.velocitySpread = 1.1f;
            e.gravity = Vec3(0.0f, -0.8f, 0.0f);
            e.shapeSize = Vec3(0.3f, 0.05f, 0.4f);
            e.maxParticles = 16;
            break;
        case TyreSpray::Powder:
            // Snow: a bright puff that falls back quickly.
            e.particleLifetime = 0.8f;
            e.startSize = 0.25f;
            e.endSize = 1.1f;
            e.startColor = Color{0.95f, 0.97f, 1.0f, 0.6f};
            e.endColor = Color{0.95f, 0.97f, 1.0f, 0.0f};
            e.velocity = Vec3(0.0f, 1.6f, 0.0f);
            e.velocitySpread = 1.4f;
            e.gravity = Vec3(0.0f, -3.0f, 0.0f);
            e.shapeSize = Vec3(0.3f, 0.05f, 0.4f);
            e.maxParticles = 20;
            break;
        case TyreSpray::Water:
            // Drops flung up and out, falling under gravity.
            e.particleLifetime = 0.6f;
            e.startSize = 0.12f;
            e.endSize = 0.4f;
            // Water keeps these colours, while lateUpdate overwrites those of the other kinds from
            // the ground's look.
            e.startColor = Color{0.86f, 0.93f, 1.0f, 0.7f};
            e.endColor = Color{0.9f, 0.95f, 1.0f, 0.0f};
            e.velocity = Vec3(0.0f, 2.6f, 0.0f);
            e.velocitySpread = 2.2f;
            e.gravity = Vec3(0.0f, -9.81f, 0.0f);
            e.shapeSize = Vec3(0.3f, 0.05f, 0.3f);
            e.maxParticles = 30;
            break;
    }
}

}  // namespace

// The looks are built once and returned by reference, so a caller may hold on to one. The values
// follow the order of the struct's fields: mark, spray, sprayColor, sprayShare, squeal.
const TyreSurfaceLook& tyreSurfaceLook(Surface surface) {
    // Marks: black rubber on hard ground, darker ruts in soft ground.
    static const TyreSurfaceLook kAsphalt{Color{0.04f, 0.04f, 0.045f, 0.62f}, TyreSpray::Smoke,
                                          Color{0.86f, 0.86f, 0.86f, 0.42f}, 1.0f, 1.0f};
    static const TyreSurfaceLook kRock{Color{0.05f, 0.05f, 0.05f, 0.45f}, TyreSpray::Smoke,
                                       Color{0.84f, 0.83f, 0.8f, 0.36f}, 0.7f, 0.8f};
    // With a share of 0.5, a full slide on grass throws 5 of the 10 dust particles a second that
    // dirt would.
    static const TyreSurfaceLook kGrass{Color{0.16f, 0.13f, 0.07f, 0.5f}, TyreSpray::Dust,
                                        Color{0.42f, 0.38f, 0.24f, 0.4f}, 0.5f, 0.0f};
    static const TyreSurfaceLook kDirt{Color{0.22f, 0.15f, 0.09f, 0.55f}, TyreSpray::Dust,
                                       Color{0.56f, 0.45f, 0.31f, 0.5f}, 1.0f, 0.0f};
    static const TyreSurfaceLook kSand{Color{0.45f, 0.34f, 0.2f, 0.5f}, TyreSpray::Dust,
                                       Color{0.82f, 0.7f, 0.5f, 0.5f}, 1.0f, 0.0f};
    static const TyreSurfaceLook kSnow{Color{0.5f, 0.55f, 0.62f, 0.45f}, TyreSpray::Powder,
                                       Color{0.95f, 0.97f, 1.0f, 0.6f}, 1.0f, 0.0f};
    switch (surface) {
        case Surface::Asphalt: return kAsphalt;
        case Surface::Grass: return kGrass;
        case Surface::Dirt: return kDirt;
        case Surface::Sand: return kSand;
        case Surface::Snow: return kSnow;
        case Surface::Rock: return kRock;
    }
    // Reached only by a value that matches none of the cases, which is then treated as asphalt.
    return kAsphalt;
}

void TyreEffects::onCreate() {
    std::vector<WheelCollider*> found;
    object().getComponentsInChildren<WheelCollider>(found, true);
    // Wheels past the fourth are ignored. With fewer, the remaining records keep null pointers, so
    // loops that use the collider stop at m_wheelCount.
    m_wheelCount = static_cast<int>(std::min<size_t>(found.size(), kWheels));
    for (int i = 0; i < m_wheelCount; ++i) {
        Wheel& w = m_wheels[static_cast<size_t>(i)];
        w.collider = found[static_cast<size_t>(i)];
        // The emitters sit on an object of the car's own, moved to the contact each frame.
        w.effects = &object().createChild("TyreEffects" + std::to_string(i));
        // Starts the emitters at the wheel, in the car's local space, until a first contact places
        // them.
        w.effects->setLocalPosition(object().inverseTransformPoint(w.collider->object().worldPosition()));
        for (int k = 0; k < kTyreSprayKinds; ++k) {
            auto& e = w.effects->addComponent<ParticleEmitter>();
            configure(e, static_cast<TyreSpray>(k));
            // The slot is the enumerator's own value, so TyreSpray, kTyreSprayKinds and fullRate
            // must keep the same order and size.
            w.emitters[static_cast<size_t>(k)] = &e;
        }
    }
}

// m_wheelCount is 0 until onCreate has run, so the range check also covers early calls.
float TyreEffects::slide(int wheel) const {
    return wheel >= 0 && wheel < m_wheelCount ? m_wheels[static_cast<size_t>(wheel)].slide : 0.0f;
}

bool TyreEffects::grounded(int wheel) const {
    return wheel >= 0 && wheel < m_wheelCount && m_wheels[static_cast<size_t>(wheel)].grounded;
}

Surface TyreEffects::surface(int wheel) const {
    return wheel >= 0 && wheel < m_wheelCount ? m_wheels[static_cast<size_t>(wheel)].surface : Surface::Asphalt;
}

float TyreEffects::waterDepth(int wheel) const {
    return wheel >= 0 && wheel < m_wheelCount ? m_wheels[static_cast<size_t>(wheel)].water : 0.0f;
}

// Only the wheel index is checked; kind must be one of the enumerators.
ParticleEmitter* TyreEffects::emitter(int wheel, TyreSpray kind) const {
    if (wheel < 0 || wheel >= m_wheelCount) return nullptr;
    return m_wheels[static_cast<size_t>(wheel)].emitters[static_cast<size_t>(kind)];
}

// Finds the marks for the scene the ground is in, making them if needed, and moves the car's
// strips there when that scene differs from the present one.
SkidMarks* TyreEffects::marksFor(SceneObject& ground) {
    Scene* scene = ground.scene();
    SkidMarks* current = m_marks.get();
    if (current && current->object().scene() == scene) return current;
    // Nothing is created in a scene that is not loaded; the caller then lays no mark for this
    // wheel in this step.
    if (!scene || !scene->isLoaded()) return nullptr;
    SkidMarks* marks = nullptr;
    if (SceneObject* o = scene->find(kMarksName)) marks = o->getComponent<SkidMarks>();
    if (!marks) marks = &scene->createObject(kMarksName).addComponent<SkidMarks>();
    setMarks(marks);
    return marks;
}

// The old strips must be released before their handles are overwritten, or their slots would stay
// in use. Passing null just lets go of the marks.
void TyreEffects::setMarks(SkidMarks* marks) {
    if (SkidMarks* old = m_marks.get()) {
        for (Wheel& w : m_wheels) old->releaseStrip(w.strip);
    }
    // SkidMarks ignores a negative handle, so records without a wheel can be passed to it like the
    // others.
    for (Wheel& w : m_wheels) w.strip = SkidMarks::kNoStrip;
    m_marks = marks;
    if (!marks) return;
    for (int i = 0; i < m_wheelCount; ++i) m_wheels[static_cast<size_t>(i)].strip = marks->beginStrip();
}

void TyreEffects::fixedUpdate() {
    PhysicsWorld* world = PhysicsWorld::currentOrNull();
    const int waterLayer = Layers::nameToLayer("Water");
    float squeal = 0.0f;
    for (int i = 0; i < m_wheelCount; ++i) {
        Wheel& w = m_wheels[static_cast<size_t>(i)];
        // Read again for each wheel, because marksFor may have switched to another SkidMarks while
        // handling the one before.
        SkidMarks* marks = m_marks.get();
        WheelHit hit;
        Collider* ground = w.collider->getGroundHit(hit) ? hit.collider.get() : nullptr;
        w.grounded = ground != nullptr;
        w.slide = 0.0f;
        w.spray = 0.0f;
        w.water = 0.0f;
        if (!ground) {
            // Ends the strip in the air, so a landing does not join its mark to the one before the
            // jump.
            if (marks) marks->breakStrip(w.strip);
            continue;
        }
        w.surface = hit.surface;  // the ground under the contact (a terrain's map cell)
        const Rigidbody* body = w.collider->attachedRigidbody();
        const Vec3 v = body ? body->pointVelocity(hit.point) : Vec3(0.0f);
        const float along = glm::dot(v, hit.forwardDir);
        const float sideways = glm::dot(v, hit.sidewaysDir);
        const TyreSettings& tyre = w.collider->tyre;
        // The slip ratio is measured against at least walking pace (1 m/s).
        const float slipAlong = std::fabs(hit.forwardSlip) * std::max(std::fabs(along), 1.0f);
        // Speed of the rubber over the ground in m/s: a slip ratio of 0.5 at 10 m/s is 5 m/s
        // along, joined at right angles with the sideways speed.
        const float slipSpeed = std::hypot(slipAlong, sideways);
        // Each slip is divided by its own peak, with floors against division by zero. A tyre
        // exactly at both peaks gets about 1.41, which by default is barely past slideFrom.
        const float rho = std::hypot(std::fabs(hit.forwardSlip) / std::max(tyre.peakSlipRatio, 0.01f),
                                     std::fabs(hit.sidewaysSlip) / std::max(tyre.peakSlipAngle, 0.1f));
        // Multiplied, so both must be present: a normalised slip of 1.95 and a slip speed of 3 m/s
        // each give 0.5, and the slide is 0.25.
        float slide = ramp(rho, slideFrom, slideFullAt) * ramp(slipSpeed, slipSpeedFrom, slipSpeedFullAt);
        // clamp lets a NaN through, and it would spread to the spray, the mark and the squeal.
        if (!std::isfinite(slide)) slide = 0.0f;
        w.slide = slide;

        // Water over the contact: a short ray down onto the surface of a water volume.
        const float speed = glm::length(v - hit.normal * glm::dot(v, hit.normal));
        // By default no ray is cast at 0.75 m/s or slower; the depth stays 0 and the wheel is
        // handled as on dry ground. The layer test also keeps a negative number out of the bit
        // shift below.
        if (world && waterLayer >= 0 && speed > sprayFrom * 0.5f) {
            RaycastHit surfaceHit;
            const Vec3 from = hit.point + Vec3(0.0f, waterProbe, 0.0f);
            // The ray starts waterProbe above the contact, so what is left of its length is the
            // depth: a hit after 0.45 m of 0.6 m means 0.15 m of water.
            if (world->raycast(from, Vec3(0.0f, -1.0f, 0.0f), surfaceHit, waterProbe, 1u << waterLayer, true))
                w.water = std::max(waterProbe - surfaceHit.distance, 0.0f);
        }
        if (w.water > 0.0f) {
            w.kind = TyreSpray::Water;
            // A tyre spinning at low speed still throws water through its slide, even where the
            // car's speed alone gives none.
            w.spray = std::max(ramp(speed, sprayFrom, sprayFullAt), slide);
            if (marks) marks->breakStrip(w.strip);
            continue;
        }
        const TyreSurfaceLook& look = tyreSurfaceLook(w.surface);
        w.kind = look.spray;
        w.spray = slide * look.sprayShare;
        squeal += slide * look.squeal;
        // A mark on the ground itself; not on another moving body, which would carry it away.
        const Rigidbody* carrier = ground->attachedRigidbody();
        if (slide > 0.0f && look.mark.a > 0.0f && (!carrier || carrier->isKinematic())) {
            // Must come before w.strip is read: a change of marks gives every wheel a new handle.
            marks = marksFor(ground->object());
            // The square root lifts weak slides into view: a slide of 0.25 gives strength 0.5, so
            // asphalt's 0.62 opacity becomes 0.31.
            if (marks) marks->extend(w.strip, hit.point, hit.normal, markWidth, std::sqrt(slide), look.mark);
        } else if (marks) {
            marks->breakStrip(w.strip);
        }
    }
    // One tyre in a full slide on asphalt gives 0.5, two give 1, and more are capped there.
    m_squeal = std::clamp(squeal * 0.5f, 0.0f, 1.0f);
}

void TyreEffects::lateUpdate() {
    // The tyres are drawn between the last two physics steps; their contacts
    // were found at the start of the last one.
    const float running = Time::timeScale() > 0.0f ? 1.0f : 0.0f;
    // Time since the last step: half way through a 0.02 s step is 0.01 s, which moves a contact
    // 0.2 m at 20 m/s. While time is stopped it is 0, leaving the effects at the contact itself.
    const float ahead = Time::fixedStepInterpolation() * Time::fixedDeltaTime() * running;  // (s)
    SkidMarks* marks = m_marks.get();
    for (int i = 0; i < m_wheelCount; ++i) {
        Wheel& w = m_wheels[static_cast<size_t>(i)];
        WheelHit hit;
        const bool onGround = w.collider->getGroundHit(hit);
        if (onGround) {
            const Rigidbody* body = w.collider->attachedRigidbody();
            const Vec3 v = body ? body->pointVelocity(hit.point) : Vec3(0.0f);
            const Vec3 drawn = hit.point + v * ahead;
            w.effects->setWorldPosition(drawn);
            // Only moves the end of a strip that fixedUpdate is already laying; a strip broken in
            // water ignores it.
            if (marks && w.slide > 0.0f) marks->setTip(w.strip, drawn);
        }
        const Surface s = w.surface;
        const TyreSurfaceLook& look = tyreSurfaceLook(s);
        for (int k = 0; k < kTyreSprayKinds; ++k) {
            ParticleEmitter* e = w.emitters[static_cast<size_t>(k)];
            // At most one kind runs per wheel. The contact must hold both now and in the last
            // physics step, as spray was rated from the latter.
            const bool on = onGround && w.grounded && static_cast<int>(w.kind) == k && w.spray > 0.0f;
            e->emitting = on;
            e->rate = on ? fullRate[static_cast<size_t>(k)] * w.spray : 0.0f;
            if (on && w.kind != TyreSpray::Water) {
                // Smoke and dust take the ground's colour and fade to a lighter haze of it.
                e->startColor = look.sprayColor;
                // The cap matters for bright ground: snow's 0.95 times 1.1 would be 1.045. Zero
                // alpha lets the particles fade out completely.
                e->endColor = Color{std::min(look.sprayColor.r * 1.1f, 1.0f), std::min(look.sprayColor.g * 1.1f, 1.0f),
                                    std::min(look.sprayColor.b * 1.1f, 1.0f), 0.0f};
            }
        }
    }
}

// Covers all four records, including those without a wheel, whose emitter pointers are null. The
// ratings are cleared too, so slide() and squealLevel() report nothing while the component is off.
void TyreEffects::stopEmitting() {
    for (Wheel& w : m_wheels) {
        for (ParticleEmitter* e : w.emitters) {
            if (!e) continue;
            e->emitting = false;
            e->rate = 0.0f;
        }
        w.slide = 0.0f;
        w.spray = 0.0f;
    }
    m_squeal = 0.0f;
}

// Strips are broken but their handles kept, so sliding after being enabled again starts a separate
// mark on the same strips.
void TyreEffects::onDisable() {
    stopEmitting();
    if (SkidMarks* marks = m_marks.get()) {
        for (Wheel& w : m_wheels) marks->breakStrip(w.strip);
    }
}

// Hands the strips back for other tyres to use; segments already laid stay in the ring and fade as
// usual.
void TyreEffects::onDestroy() { setMarks(nullptr); }

}  // namespace engine
