// The driving camera: sits on the camera object and follows a target car in
// one of its modes, easing towards the mode's pose in lateUpdate (after the
// car has moved) in real time, so it settles even while the game is paused.
// A target that jumps far (a reset, a move to a repair point) is followed at
// once.
#pragma once

#include <array>

#include "platform/math/Types.h"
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
        {{0.0f, 2.2f, -6.0f}, 2.0f, 1.0f, 60.0f, false},    // chase
        {{0.0f, 4.0f, -11.0f}, 3.0f, 1.0f, 55.0f, false},   // far chase
        {{0.0f, 1.25f, 0.6f}, 20.0f, 1.0f, 70.0f, true},    // bonnet
    }};
    float positionSmoothing = 6.0f;  // (1/s)
    float headingSmoothing = 4.0f;   // (1/s)
    float snapDistance = 30.0f;      // (m) a target further than this from where the camera follows it is jumped to

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    void nextCameraMode();
    SceneObject* target() const { return m_target.get(); }
    void setTarget(SceneObject* target);
    // Puts the camera at its pose for the current mode now.
    void snap();

    void lateUpdate() override;

private:
    void follow(float dt, bool instant);
    Ref<SceneObject> m_target;
    Mode m_mode = Mode::Chase;
    Vec3 m_followPosition{0.0f};
    float m_heading = 0.0f;  // (radians) eased heading of the target
    bool m_placed = false;
};

}  // namespace engine
