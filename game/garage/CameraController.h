// The garage camera: it glides to the viewing pose of a garage page or of
// the tuning stand, goes back to its home under the rig, and orbits the car
// being tuned while a finger slides over the orbit area ("OrbitCameraSlide"
// held in the touch registry).
//
// The controller sits on the camera object and moves that object. At home
// the camera is a child of the rig (orriginalParent) at local (0, 0.8, 0);
// a glide detaches it and hides the rig. Each call of
// callChangeCameraPositionCorutine starts one more glide routine, and every
// running routine takes a step each frame, so repeated calls glide faster.
//
// Glide step: position moves the fraction t = frame time × transitionSpeed
// (at most 1) of the way; each Euler angle turns the same fraction along its
// shorter arc. Orbit: pitch 7°…35° looking down, yaw free, at `distance`
// from the target, one pointer-axis unit turning `speed` degrees.
#pragma once

#include "platform/math/Types.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace game {

class CameraController : public engine::Component {
public:
    static constexpr const char* kOrbitArea = "OrbitCameraSlide";
    // The pointer axes ("Mouse X", "Mouse Y") per pixel of pointer movement:
    // a drag across a 1280-pixel screen turns the orbit once round at speed 8.
    static constexpr float kPointerAxisPerPixel = 360.0f / (8.0f * 1280.0f);

    // The running controller, or nullptr.
    static CameraController* Instance() { return _instance; }

    engine::Ref<engine::SceneObject> orriginalParent;    // the rig: the camera's home parent
    engine::Ref<engine::SceneObject> cameraHolder;       // the tuning stand's viewing pose
    engine::Ref<engine::SceneObject> cameraWheelHolder;  // the wheels' viewing pose
    engine::Ref<engine::SceneObject> goToTransform;      // the pose being glided to; none: no glide
    float transitionSpeed = 3.0f;                        // (1/s) glide factor
    engine::Ref<engine::SceneObject> target;             // the car to orbit
    float speed = 8.0f;                                  // (degrees per pointer-axis unit)
    float distance = 3.0f;                               // (m) orbit radius
    engine::Vec2 input{0.0f};                            // (degrees) x yaw, y negative pitch

    // Detaches the camera, hides the rig and glides to the pose.
    void callChangeCameraPositionCorutine(engine::SceneObject* pose);
    // The camera back under the rig at its home pose; the glide stops.
    void changeCameraToDefaultPosition();
    engine::Routine changeCameraPositionCorutine();
    // One glide step towards goToTransform (none: nothing).
    void changeCameraPosition();
    // One orbit step, when the first touch moves and there is a target.
    void orbitCameraRotator();

    // The angle a turned the fraction t of the way to b along the shorter arc (degrees in 0…360).
    static float shorterArcStep(float a, float b, float t);
    // The orbit's rotation for the angles (x yaw, y negative pitch).
    static engine::Quat orbitRotation(engine::Vec2 angles);

    void onCreate() override;
    void update() override;
    void onDestroy() override;

private:
    static inline CameraController* _instance = nullptr;
};

}  // namespace game
