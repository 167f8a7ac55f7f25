// Where the objects that the fixed steps move are drawn between two steps.
//
// The physics moves its bodies 50 times a second while a display shows 60 or
// more frames: drawn at the last step's pose, a body would stand still on one
// frame in six at 60 Hz and jump on the next. So each object moved by the
// steps (a physics body marks its object, SceneObject::setMovedBySteps) keeps
// its world pose from before the frame's last step and from after it, and a
// frame draws it between the two, as far past the earlier as the frame's time
// lies past that step (Time::fixedStepInterpolation, [0, 1)): one step behind
// the simulation, at an even pace whatever the frame rate.
//
// Nothing is blended across a jump: an object that game code moved after the
// last step (a reset, a move to a repair point) is drawn where it is, and a
// step that carried it further than kLongestBlend or turned it more than
// kWidestBlend (a teleport from inside the step) is drawn at its end.
// Descendants of such an object ride with it: a car's wheels and lights are
// drawn with the body's drawn pose (drawnCorrection). Game logic keeps
// reading the objects' own poses; only drawing (the window's renderer) and
// what must move with the drawn picture (the driving camera) read these.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Types.h"
#include "platform/scene/Ref.h"

namespace engine {

class SceneObject;

// An object's world poses around its last fixed step.
struct StepPose {
    Vec3 fromPosition{0.0f};  // (m) before the step
    Quat fromRotation = identityQuat();
    Vec3 toPosition{0.0f};    // (m) after it
    Quat toRotation = identityQuat();
    std::int64_t step = -1;   // Time::fixedStepCount() at the step it was taken; -1 none yet
    int holders = 0;          // setMovedBySteps(true) calls not yet taken back
};

class StepPoses {
public:
    static constexpr float kLongestBlend = 8.0f;  // (m) a step that moves an object further is a jump
    static constexpr float kWidestBlend = 90.0f;  // (degrees) and one that turns it further

    // --- driven by the engine, around each fixed step ---
    void track(SceneObject& object);
    void untrack(SceneObject& object);
    void beforeStep();
    void afterStep();
    size_t trackedCount() const;

private:
    std::vector<Ref<SceneObject>> m_objects;
    bool m_holes = false;
};

// The world pose to draw the object at this frame, `interpolation` of the way
// from its pose before the last fixed step to the one after it; its own pose
// when it is not moved by the steps, was moved since, or jumped.
void drawnPose(const SceneObject& object, float interpolation, Vec3& position, Quat& rotation);
// The rigid move from the object's own world pose to its drawn pose, for the
// object itself and everything below it; false (and the identity) when they
// are the same (not moved by the steps, moved since, a jump, or at rest).
bool drawnCorrection(const SceneObject& object, float interpolation, Mat4& out);
// The same for any object: the correction of the nearest object moved by the
// steps among it and its ancestors.
bool drawnCorrectionOfTree(const SceneObject& object, float interpolation, Mat4& out);

}  // namespace engine
