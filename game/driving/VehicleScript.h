// The game's side of the car being driven, on every game vehicle's root:
//   - jumps: all four physics wheels off the ground for half a second or
//     more, upright, scores a frame-counted jump on the HUD's hint line and
//     in the car's record;
//   - drifts: moving at over 12 km/h at 15° or more off the heading, not in
//     a jump, scores a frame-counted drift likewise; the count drops to 0
//     0.6 s after the last drifting frame;
//   - drift mode ("DriftMode"): retunes the steering assist, traction control,
//     anti-roll and drive balance for sliding, and puts them back;
//   - water: the roof going under a water volume's centre moves the car to
//     the nearest repair point (the run itself ends at the water's edge,
//     WaterScript);
//   - bonuses driven through are collected; goToNearChechkpoint() is the
//     rescue to the nearest repair point ("RepairPoint") that the Refresh
//     button asks for after five quick presses;
//   - the lights: front lights toggled by "FrontLights", brake lamps while
//     "Reverse Pedal" is held;
//   - top speed: the best figure the speedometer showed in km/h while
//     playing with a wheel on the ground goes into the car's record
//     ("_maxSpeed_", kept only when higher), once the car has slowed
//     kTopSpeedSettle below it (so a run of rising figures is one write) and
//     when the car leaves play.
// It also releases the car's body for play once the countdown has set the
// phase Playing. The car in play is the driving scene controller's current
// vehicle; without a controller (the test ground) it is this car.
#pragma once

#include <cstdint>

#include "game/core/Enums.h"
#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace engine {
class MeshRenderer;
class VehicleController;
class VehicleLights;
}  // namespace engine

namespace game {

class PoseAnimation;

class VehicleScript : public engine::Component {
public:
    static constexpr float kDriftAngle = 15.0f;     // (degrees) slip at which a slide counts
    static constexpr float kDriftSpeed = 12.0f;     // (km/h) a drift needs more than this
    static constexpr float kDriftHold = 0.6f;       // (s) without drifting before the count drops
    static constexpr float kDriftSteeringAssistRatio = 0.7f;
    static constexpr float kDriftAntiRoll = 0.5f;
    static constexpr float kDriftDriveBalance = 0.05f;
    static constexpr long kTopSpeedSettle = 3;      // (km/h on the speedometer) below the best before it is stored
    static inline const engine::Color kFrontLightsOn = engine::Color::rgba8(255, 255, 255, 255);
    static inline const engine::Color kFrontLightsOff = engine::Color::rgba8(90, 90, 90, 255);
    static inline const engine::Color kBrakeLampsOn = engine::Color::rgba8(255, 0, 0, 255);
    static inline const engine::Color kBrakeLampsOff = engine::Color::rgba8(65, 0, 0, 255);

    // --- scene settings ---
    engine::Ref<engine::SceneObject> top;     // a point on the roof
    engine::Ref<engine::SceneObject> bottom;  // a point under the floor; also where the car stands on a start position
    // The lights; each may be absent. Without objects, those of the car's
    // VehicleLights are taken when it starts.
    engine::Ref<engine::SceneObject> frontLights;
    engine::Ref<engine::MeshRenderer> frontLightsRenderer;
    engine::Ref<engine::SceneObject> brakeLights;
    engine::Ref<engine::MeshRenderer> brakeRenderer;
    engine::Ref<PoseAnimation> brakeAnimation;  // its bool parameter "isBrakeing" follows the brake lamps

    // --- state ---
    bool driftMode = false;
    float cacheingSteeringAssistRatio = 0.0f;
    float cacheingAntiRoll = 0.0f;
    float cacheingDriveBalance = 0.0f;
    bool kinematicSetted = false;
    std::int32_t driftCounter = 0;
    float driftTimer = 0.0f;             // (s) game time of the last drifting frame
    std::int32_t countOfDetachedWheels = 0;
    bool isOnAir = false;
    float duration = 0.5f;               // (s) of air time before a jump scores
    float jumpTimer = 0.0f;              // (s) game time the airborne phase began; 0 when on the ground
    std::int32_t jumpCounter = 0;
    bool isJumping = false;
    bool goingToNearPosition = false;
    bool braking = false;
    long runTopSpeed = 0;          // (km/h on the speedometer) the best of this run
    bool runTopSpeedStored = true;  // whether the record has seen runTopSpeed

    // Moves the car in play onto the nearest "RepairPoint" (its bottom point
    // on it, turned as the point is) and stops it. Nothing moves when the
    // world has none.
    void goToNearChechkpoint();
    // Applies driftMode to the car in play and to the HUD's label.
    void DriftMode();
    void Drift();
    void JumpingTime();
    void TopSpeed();
    // Hands the run's best speed to the car's record if it has not seen it yet.
    void storeTopSpeed();

    // The car in play: the driving scene controller's current vehicle, or
    // this car when there is no controller.
    engine::VehicleController* currentVehicle() const;

    void start() override;
    void update() override;
    void onDisable() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;

private:
    void lightsStart();
    void lightsUpdate();
    void collectBonus(engine::SceneObject& volume);
    void showFrontLights(bool on);
    void showBrakeLights(bool on);
    engine::Ref<engine::VehicleLights> m_lights;
};

}  // namespace game
