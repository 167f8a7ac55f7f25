// The driving camera: sits on the camera object and follows a target car in
// one of its modes, easing towards the mode's pose in lateUpdate (after the
// car has moved) in real time, so it settles even while the game is paused.
// It follows the car where the frame draws it (between the last two physics
// steps, platform/scene/StepPoses.h), so car and camera move together on
// every frame. A target that jumps far (a reset, a move to a repair point) is
// followed at once.
//
// The chase modes keep the car in view whatever it does: the camera always
// looks at the car itself; its heading eases after the heading it aims for,
// but never trails it by more than maxHeadingLag, and the point it follows
// never trails the car by more than maxPositionLag, so a spin, a U-turn or a
// hard stop cannot leave the car off screen. The heading aimed for is the way
// the nose points, turned towards the way the car travels through a slide
// (by up to maxSlideFollow, fully from slideFollowSpeed over the ground), so
// a drift is seen from along its path; after reversing for lookBackDelay the
// view turns round (in lookBackTurnTime) to look the way the car goes, and
// back once it no longer rolls backwards. The field of view widens with the
// speed over the ground, by speedFieldOfView at wideSpeed. Between the car and the camera's
// place one ray is cast each frame, past the car's own colliders and every
// trigger: when something solid (a wall, a hill, a house) is in the way, the
// camera comes in front of it at once, keeping `clearance` from its surface,
// and eases back out once the way is clear; it also stays `clearance` above
// the terrain under it. The bonnet view rides rigidly on the car.
#pragma once

#include <array>

#include "platform/math/Types.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace engine {

class VehicleCamera : public Component {
public:
    enum class Mode { Chase, FarChase, Bonnet };
    static constexpr int kModeCount = 3;

    struct View {
        Vec3 offset;       // (m) camera position in the target's heading frame (x right, y up, z forwards)
        float lookAhead;   // (m) the point looked at, ahead of the target along its heading
        float lookHeight;  // (m) and above it
        float fieldOfView; // (degrees)
        bool rigid;        // follows the target's full rotation at once (bonnet view)
    };
    std::array<View, kModeCount> views{{
        {{0.0f, 2.8f, -6.2f}, 2.5f, 0.2f, 60.0f, false},    // chase
        {{0.0f, 4.6f, -11.0f}, 3.0f, 0.2f, 55.0f, false},   // far chase
        {{0.0f, 1.25f, 0.6f}, 20.0f, 1.0f, 70.0f, true},    // bonnet
    }};
    float positionSmoothing = 6.0f;  // (1/s)
    float headingSmoothing = 4.0f;   // (1/s)
    float maxHeadingLag = 55.0f;     // (degrees) the eased heading never trails the car's by more
    float maxPositionLag = 1.0f;     // (m) nor the followed point the car
    float snapDistance = 30.0f;      // (m) a target further than this from where the camera follows it is jumped to
    // Slides: the heading aimed for turns from the nose towards the way the car travels.
    float maxSlideFollow = 60.0f;    // (degrees) at most; travel further round than twice this is not followed
    float slideFollowSpeed = 5.0f;   // (m/s) over the ground from which the travel is followed fully (none at 1 m/s)
    // Reversing: the view turns round to look the way the car goes.
    float lookBackDelay = 0.8f;      // (s) of game time reversing before it turns
    float lookBackSpeed = 1.5f;      // (m/s) backwards, with the driver asking to reverse, that counts
    float lookBackTurnTime = 0.6f;   // (s) the turn round, either way
    // The chase modes' field of view widens with the speed over the ground.
    float speedFieldOfView = 8.0f;   // (degrees) added at wideSpeed and beyond
    float wideSpeed = 45.0f;         // (m/s) about 160 km/h
    float fieldOfViewSmoothing = 3.0f;  // (1/s)
    // What the camera may not enter or look through (the car's own body and
    // triggers never count).
    unsigned obstacleLayers = kDefaultRaycastLayers;
    float clearance = 0.45f;     // (m) kept from a surface in the way and above the ground: the near plane's reach
    float pivotHeight = 1.0f;    // (m) above the target, where the ray towards the camera starts
    // Once nothing is in the way the camera eases back out, starting and
    // ending gently, in about pullOutTime and never faster than pullOutSpeed.
    float pullOutTime = 0.5f;    // (s)
    float pullOutSpeed = 8.0f;   // (m/s)

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    void nextCameraMode();
    SceneObject* target() const { return m_target.get(); }
    void setTarget(SceneObject* target);
    // Puts the camera at its pose for the current mode now.
    void snap();
    // (m) how far the camera is from the point it turns round, and how far
    // the mode would have it without anything in the way.
    float boomLength() const { return m_boom; }
    float fullBoomLength() const { return m_fullBoom; }
    // Whether the view is turned (or turning) round to look the way a reversing car goes.
    bool lookingBack() const { return m_lookingBack; }

    void lateUpdate() override;

private:
    void follow(float dt, bool instant);
    // (radians) the heading the chase view aims for, and what it follows the speed with.
    float aimedHeading(float noseHeading, const Vec3& groundVelocity, float dt, bool instant);
    // (m) how far from the pivot along dir (unit) the camera may be, at most `length`.
    float clearLength(const Vec3& pivot, const Vec3& dir, float length) const;
    Ref<SceneObject> m_target;
    Mode m_mode = Mode::Chase;
    Vec3 m_followPosition{0.0f};
    float m_heading = 0.0f;  // (radians) eased heading of the target
    float m_boom = 0.0f;     // (m) the camera's present distance from the pivot
    float m_fullBoom = 0.0f; // (m)
    float m_boomSpeed = 0.0f; // (m/s) of the way back out
    float m_reversing = 0.0f; // (s) of game time the car has been reversing
    float m_lookBack = 0.0f;  // [0, 1] how far the view has turned round
    float m_wider = 0.0f;     // (degrees) the field of view's present widening
    bool m_lookingBack = false;
    bool m_placed = false;
};

}  // namespace engine
