// What a player sees of a car's tyres: skid marks where a tyre slides, and
// what it throws up — smoke on asphalt and rock, dust on dirt, grass and
// sand, powder on snow, spray in shallow water. On a car's root, beside its
// wheels; it also works out how loud the tyres squeal, for the car's sound.
//
// Each physics step it reads every wheel's contact of the last step
// (WheelHit: the slip ratio and angle, the ground and what it is made of
// under the contact) and
// rates the slide [0, 1]: nothing while the tyre holds (its normalised slip
// up to about its peak) or the contact barely slips over the ground (a tyre
// spinning at walking pace), all of it once the tyre is well past its peak
// and slipping several metres a second. A wheel whose contact lies under a
// water surface ("Water" layer triggers) throws spray by its speed instead
// and lays no mark.
//
// Marks go into the SkidMarks of the ground's own scene (made on first use,
// "SkidMarks" at the scene's root), so a world's marks go with the world.
// The particle emitters, four kinds per wheel, are on child objects of the
// car placed at each contact point each frame, where the tyre is drawn
// between physics steps.
#pragma once

#include <array>
#include <cstdint>

#include "platform/math/Types.h"
#include "platform/physics/Surface.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/vehicle/SkidMarks.h"

namespace engine {

class ParticleEmitter;
class Rigidbody;
class SceneObject;
class WheelCollider;

// What a sliding tyre throws up.
enum class TyreSpray : std::uint8_t {
    Smoke,  // burnt rubber, asphalt and rock
    Dust,   // dirt, grass, sand
    Powder, // snow
    Water,  // shallow water, by speed rather than slide
};
inline constexpr int kTyreSprayKinds = 4;

// How each ground shows a sliding tyre.
struct TyreSurfaceLook {
    Color mark;          // the skid mark's colour, alpha its full opacity
    TyreSpray spray;     // what is thrown up
    Color sprayColor;    // the thrown particles' colour at birth (alpha its opacity)
    float sprayShare;    // [0, 1] of the kind's full rate
    float squeal;        // [0, 1] how much of the squeal this ground gives (rubber on a hard surface)
};
const TyreSurfaceLook& tyreSurfaceLook(Surface surface);

class TyreEffects : public Component {
public:
    static constexpr int kWheels = 4;

    // The slide rating: the normalised combined slip (1 at the tyre's peak)
    // and the contact's slip speed (m/s) where it starts and where it is full.
    float slideFrom = 1.3f;
    float slideFullAt = 2.6f;
    float slipSpeedFrom = 1.0f;       // (m/s)
    float slipSpeedFullAt = 5.0f;     // (m/s)
    float markWidth = 0.24f;          // (m) across a tyre's mark
    float sprayFrom = 1.5f;           // (m/s) over the ground before water sprays
    float sprayFullAt = 12.0f;        // (m/s)
    float waterProbe = 0.6f;          // (m) deepest water a tyre counts as running in
    // Particles a second from one wheel at a full slide, each kind.
    std::array<float, kTyreSprayKinds> fullRate{{10.0f, 10.0f, 14.0f, 40.0f}};

    // --- the last step, per wheel (front left, front right, rear left, rear right) ---
    float slide(int wheel) const;            // [0, 1]
    bool grounded(int wheel) const;
    Surface surface(int wheel) const;        // of the ground under it (asphalt in the air)
    float waterDepth(int wheel) const;       // (m) of water over its contact, 0 when dry
    // [0, 1] how loud the tyres squeal: the slides on hard ground, two sliding tyres for the full sound.
    float squealLevel() const { return m_squeal; }
    // The emitter of a kind at a wheel (nullptr before onCreate).
    ParticleEmitter* emitter(int wheel, TyreSpray kind) const;
    SkidMarks* marks() const { return m_marks.get(); }

    void onCreate() override;
    void onDisable() override;
    void onDestroy() override;
    void fixedUpdate() override;
    void lateUpdate() override;

private:
    struct Wheel {
        WheelCollider* collider = nullptr;
        SceneObject* effects = nullptr;   // the emitters' object
        std::array<ParticleEmitter*, kTyreSprayKinds> emitters{};
        SkidMarks::StripId strip = SkidMarks::kNoStrip;
        bool grounded = false;
        Surface surface = Surface::Asphalt;
        float slide = 0.0f;
        float water = 0.0f;               // (m) depth
        float spray = 0.0f;               // [0, 1] of the kind's full rate
        TyreSpray kind = TyreSpray::Smoke;
    };

    SkidMarks* marksFor(SceneObject& ground);
    void setMarks(SkidMarks* marks);
    void stopEmitting();

    std::array<Wheel, kWheels> m_wheels{};
    int m_wheelCount = 0;
    Ref<SkidMarks> m_marks;
    float m_squeal = 0.0f;
};

}  // namespace engine
