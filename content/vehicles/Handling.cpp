#include "content/vehicles/Handling.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace content {

namespace {

constexpr float kGravity = 9.81f;  // (m/s²)
constexpr float kTwoPi = 6.2831853f;
// How much more a tyre grips along its heading than across it (at the peak):
// what lets a car pull and stop harder than it corners.
constexpr float kLongitudinalGrip = 1.25f;

float unit(float v, float lo, float hi) { return std::clamp((v - lo) / (hi - lo), 0.0f, 1.0f); }

// (kg per m² of footprint) how heavy each kind of car is for its size.
float density(BodyStyle style) {
    switch (style) {
        case BodyStyle::Formula: return 150.0f;
        case BodyStyle::Super: return 155.0f;
        case BodyStyle::Coupe: return 168.0f;
        case BodyStyle::Muscle: return 180.0f;
        case BodyStyle::Suv: return 225.0f;
        case BodyStyle::Pickup: return 200.0f;
    }
    return 170.0f;
}

// (N per (m/s)²) aerodynamic downforce.
float downforce(BodyStyle style) {
    switch (style) {
        case BodyStyle::Formula: return 3.0f;
        case BodyStyle::Super: return 0.9f;
        case BodyStyle::Coupe: return 0.5f;
        case BodyStyle::Muscle: return 0.3f;
        case BodyStyle::Suv:
        case BodyStyle::Pickup: return 0.1f;
    }
    return 0.3f;
}

bool offRoadBody(BodyStyle style) { return style == BodyStyle::Suv || style == BodyStyle::Pickup; }

}  // namespace

CarPhysics carPhysicsFor(const game::CarDataHolder& data, const CarLook& look, float wheelRadius) {
    const bool formula = look.style == BodyStyle::Formula;
    const float s = unit(data.speed, 80, 180);      // showroom speed
    const float h = unit(data.handling, 10, 110);   // showroom handling
    const float o = unit(data.offroad, 6, 120);     // showroom off-road
    const bool drifter = std::string_view(look.name) == "Drift";

    CarPhysics out;
    engine::VehicleRigSpec& spec = out.rig;
    spec.mass = density(look.style) * look.length * look.width;
    const float cornerMass = spec.mass * 0.25f;

    // --- suspension: travel and softness from the off-road stat ---
    spec.suspensionDistance = formula ? 0.12f : 0.12f + 0.26f * o;  // (m)
    // (Hz) bounce of each corner; the drift car is sprung as firmly as a
    // sports car whatever its travel, so that it does not lean its inside
    // rear wheel off the ground in a slide.
    const float frequency = formula ? 4.5f : drifter ? 2.3f : 2.3f - 1.0f * o;
    const float omega = kTwoPi * frequency;
    const float spring = cornerMass * omega * omega;                // (N/m)
    const float zeta = 0.35f + 0.1f * (1.0f - o);                  // share of critical damping
    // At least 2600 N s/m, so the suspension balance (which takes up to 2000 off a pair) leaves some.
    const float damper = std::max(2.0f * zeta * std::sqrt(spring * cornerMass), 2600.0f);
    spec.suspensionSpring = engine::JointSpring{spring, damper, 0.0f};
    spec.wheelRadius = wheelRadius;
    spec.wheelMass = offRoadBody(look.style) ? 35.0f : 22.0f;  // (kg) wheel, tyre and brake

    // Wheel centres with the springs fully compressed, so that at rest (sag
    // = corner weight / spring) each wheel stands on the ground under its arch.
    const float sag = std::min(kGravity / (omega * omega), spec.suspensionDistance * 0.8f);
    const float y = wheelRadius + spec.suspensionDistance - sag;
    const float x = look.track * 0.5f, z = look.wheelBase * 0.5f;
    spec.wheelPositions = {{{-x, y, z}, {x, y, z}, {-x, y, -z}, {x, y, -z}}};

    // --- body: a box from just above the floor to just above the belt line ---
    // (the single-seater's between its wings, clear of the ground under downforce)
    const float floor = formula ? 0.16f : look.rideHeight + 0.05f;
    const float top = formula ? 0.8f : look.beltHeight + 0.1f;
    spec.bodySize = {formula ? 0.9f : look.width, top - floor, look.length * (formula ? 0.8f : 0.96f)};
    spec.bodyCenter = {0.0f, (top + floor) * 0.5f, 0.0f};
    // Low centre of mass: never above the wheel centres by much, so tall cars keep their wheels down.
    const float comY = std::min(look.rideHeight + 0.3f * (look.beltHeight - look.rideHeight), wheelRadius + 0.08f);
    // Along the car: a mid-engined car's weight lies over its rear wheels
    // (which drive it), a front-driven car's over its front ones (its engine
    // sits over them); others a little behind the middle.
    const float comZ = look.style == BodyStyle::Super ? -0.25f : data.engineBalance > 0.5f ? 0.25f : -0.05f;  // (m)
    spec.centerOfMass = {0.0f, comY, comZ};
    // Tyre forces act this far under the centre of mass; the soft off-road cars lean the most.
    const float rollLever = 0.08f + 0.12f * o;  // (m)
    out.forceAppPointDistance = comY - rollLever - wheelRadius;
    // A little turning drag, so that a car let go in a slide settles rather
    // than turning on for ever once all four tyres slide.
    spec.angularDrag = 0.2f;

    // --- drive and brakes: pull and top speed from the speed stat ---
    engine::VehicleSettings& v = spec.settings;
    const float grip = formula ? 1.5f : 1.0f + 0.35f * h;  // the tyres' peak friction, below
    // (m/s²) what the engine asks from standstill, falling with the speed
    // towards the top speed (forceCurveShape). It is more than the tyres
    // hold at a start: the drive puts down what they hold and no more (the
    // driven wheels spin no faster than the tyres' peak slip unless the car
    // slides), so a car pulls at its tyres' peak until the engine's falling
    // push meets it, below 100 km/h; past that the engine decides, so the
    // engine and turbo upgrades shorten every car's 0-100 km/h. The drift
    // car pulls 1.5 times what its rear tyres hold at rest (across),
    // whatever its stats, so that the throttle can always keep its rear
    // wheels spinning in a slide.
    const float pull = (6.2f + 8.0f * s - 3.7f * s * s) * (formula ? 1.15f : 1.0f);
    const float rearHold = grip * kGravity * 0.5f;  // (m/s²) what the rear axle holds at rest, over the mass
    v.maxDriveForce = spec.mass * (drifter ? 1.5f * rearHold : pull) / 1000.0f;  // (kN)
    v.maxSpeedForward = 20.0f + 0.3f * data.speed;                          // (m/s)
    v.maxSpeedReverse = offRoadBody(look.style) ? 10.0f : 12.0f;
    v.forceCurveShape = 0.3f;   // the turbo raises it
    v.maxDriveSlip = data.driftMinMax.max;
    v.driveBalance = data.engineBalance;
    // Brakes a little short of what the front tyres hold at the even balance
    // the garage starts from (the rear pair is held below its tyres' grip by
    // the controller, the front pair at it), so that a brake upgrade takes a
    // car closer to the most its tyres can stop it with.
    v.maxBrakeForce = 0.9f * kLongitudinalGrip * grip * kGravity * spec.mass / 1000.0f;  // (kN)
    v.brakeBalance = 0.5f;
    // The hand brake locks the rear pair at any load: 1.4 times what its tyres hold.
    v.handbrakeForce = 1.4f * grip * kGravity * spec.mass * 0.5f / 1000.0f;  // (kN)
    v.engineBrakeForce = 0.6f * spec.mass / 1500.0f;
    v.airDrag = std::clamp(0.3f * v.maxDriveForce * 1000.0f / (v.maxSpeedForward * v.maxSpeedForward), 0.2f, 3.0f);
    v.downforce = downforce(look.style);

    // --- steering: lock and speed from the handling stat ---
    v.maxSteerAngle = formula ? 22.0f : drifter ? 45.0f : 30.0f + 8.0f * h;  // (degrees)
    v.steerSpeed = 150.0f + 250.0f * h;                    // (degrees/s)
    // The assists start switched on, as the HUD shows them with drift mode
    // off; each acts by its ratio, which is 0 on most cars until tuned.
    v.steeringAssist = true;
    v.tractionControl = true;
    v.brakeAssist = true;
    v.antiRoll = data.antiRollDefault;
    v.steeringAssistRatio = data.steeringAssistDefault;
    v.tractionControlRatio = data.tcDefault;
    v.brakeAssistRatio = data.brakeAssistDefault;

    // --- tyres: grip from handling; off-road tyres forgive, race tyres bite and let go ---
    engine::TyreSettings t;
    t.grip = grip;
    t.peakSlipAngle = formula ? 5.0f : offRoadBody(look.style) ? 9.5f : look.style == BodyStyle::Super ? 5.5f : 7.0f;
    t.peakSlipRatio = offRoadBody(look.style) ? 0.15f : 0.1f;
    t.slideGrip = std::min(0.52f + 0.15f * h + (offRoadBody(look.style) || formula ? 0.1f : 0.0f), 0.9f);
    t.slideStart = formula ? 2.2f : 3.0f;
    v.frontTyres = t;
    v.rearTyres = t;
    // Sliding, the rear tyres keep a little more grip than the front ones (as
    // road cars are set up): let go, a slide straightens by itself; the
    // throttle, spinning the driven rear wheels, is what holds it. Off-road
    // tyres forgive slides anyway and need less of it; the single-seater's
    // rear, pressed down by its wing, more.
    v.rearTyres.slideGrip = std::min(t.slideGrip + 0.06f - 0.04f * o + (formula ? 0.08f : 0.0f), 0.95f);
    // The drift car's harder rear tyres let go earlier, and sliding keep
    // only a little more than its front ones: just enough that a slide let
    // go straightens, so the throttle holds a slide easily.
    if (drifter) {
        v.rearTyres.grip = 0.95f * grip;
        v.rearTyres.slideGrip = t.slideGrip + 0.05f;
    }
    // Along the heading the tyres grip kLongitudinalGrip times their peak
    // across it; the side force (grip × lateralGrip) stays as set above.
    for (engine::TyreSettings* tyres : {&v.frontTyres, &v.rearTyres}) {
        tyres->grip *= kLongitudinalGrip;
        tyres->lateralGrip /= kLongitudinalGrip;
    }
    return out;
}

}  // namespace content
