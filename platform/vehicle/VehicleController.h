// The car the game drives: turns the four driver inputs into steering,
// drive and brake on its four WheelColliders, and adds the anti-roll bars,
// air drag, downforce and the driving assists. Sits on the object of the
// car's Rigidbody.
//
// Wheels are in this order: 0 front left, 1 front right, 2 rear left,
// 3 rear right. The front pair steers; the drive is shared by driveBalance,
// the brakes by brakeBalance, the rear pair's share held below what its
// tyres can take (so a hard stop locks the fronts first and runs straight);
// the hand brake holds the rear pair, declutching their drive, and with the
// wheels turned helps the car round into a slide. Such a slide is one the
// driver asked for (state().slideAsked): the assists help hold it, and let
// go of everything, it is eased out (docs/physics.md, "Drifts on demand").
//
// Inputs are read at each physics step (fixedUpdate, before the world's
// step); the wheel meshes ("wheel parents") are posed in lateUpdate.
#pragma once

#include <array>

#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/vehicle/VehicleSettings.h"

namespace engine {

class Rigidbody;
class WheelCollider;

// What the car is doing, updated each physics step.
struct VehicleState {
    float steerAngle = 0.0f;        // (degrees) of the front wheels, + right
    float forwardSpeed = 0.0f;      // (m/s) signed, along the car's heading
    float slipAngle = 0.0f;         // (degrees) 0…180 between velocity and heading, in the car's ground plane
    int groundedWheels = 0;
    float driveForce = 0.0f;        // (N) asked of the drive this step, all driven wheels
    float drivenWheelSpeed = 0.0f;  // (m/s) mean surface speed of the driven wheels, signed
    bool tractionControlActing = false;
    bool brakeAssistActing = false;
    // A slide the driver asked for: the hand brake was pulled at speed, and
    // the car has not come out of the slide since. The assists help hold it
    // rather than stop it.
    bool slideAsked = false;
};

class VehicleController : public Component {
public:
    static constexpr int kWheelCount = 4;
    enum Wheel { FrontLeft = 0, FrontRight = 1, RearLeft = 2, RearRight = 3 };

    VehicleSettings settings;

    // --- driver inputs ---
    float steerInput = 0.0f;      // [-1, 1] + right
    float throttleInput = 0.0f;   // [-1, 1] − drives backwards
    float brakeInput = 0.0f;      // [0, 1]
    float handbrakeInput = 0.0f;  // [0, 1]

    // Scales the drive force (the damage part lowers it); [0, 1].
    float driveFactor = 1.0f;
    float resetLift = 0.5f;  // (m) how far reset() raises the car

    // The physics wheels and the objects that carry each wheel's meshes. If
    // the wheels are not set, the first four WheelColliders found below the
    // object are taken when the controller is created.
    std::array<Ref<WheelCollider>, kWheelCount> wheels;
    std::array<Ref<SceneObject>, kWheelCount> wheelVisuals;

    Rigidbody* rigidbody() const;
    WheelCollider* wheel(int index) const;

    // (m/s) signed forward speed; + forwards.
    float speed() const;
    // (km/h) speed over the ground whatever the direction, >= 0.
    float speedKmh() const;
    // (degrees) 0…180 between the velocity and the heading, both taken in
    // the car's ground plane (its forward and right axes), so that bouncing
    // or falling reads nothing; 0 when that velocity is below 0.1 m/s.
    float slipAngleDegrees() const;
    int groundedWheelCount() const;
    const VehicleState& state() const { return m_state; }

    // Upright on the current heading, stopped, raised by resetLift.
    void reset();

    void onCreate() override;
    void fixedUpdate() override;
    void lateUpdate() override;

private:
    void findParts();
    // Keeps state().slideAsked: set by the hand brake at speed, cleared once
    // the car has run straight for a moment or stopped.
    void updateSlideAsked(float handbrake, float groundSpeed, float dt);
    // The hand-brake turn, the spin guard and the let-go: with the hand brake
    // on and the wheels turned, the body is helped round towards a slide
    // that follows the steering; later in an asked slide, a deep slide that
    // keeps growing is slowed, and with every input let go (letGo) the slide
    // is eased out. slideRight (degrees): the velocity's angle to the right
    // of the nose.
    void guideSlide(float handbrake, float forwardSpeed, float slideRight, bool letGo, const Vec3& up, float dt);
    VehicleState m_state;
    float m_straightFor = 0.0f;  // (s) the car has run without sliding during an asked slide
    float m_lastSlide = 0.0f;    // (degrees) slideRight of the last step
    Rigidbody* m_body = nullptr;
    float m_steer = 0.0f;  // (degrees) current front wheel angle
};

}  // namespace engine
