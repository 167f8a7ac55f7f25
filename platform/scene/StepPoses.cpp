/*
 * Keeps the world poses of tracked objects from before and after a fixed step, and works out from
 * the two where a frame draws them. beforeStep and afterStep must bracket each step, with the step
 * count already raised when afterStep stamps it on the poses. The drawing functions read those
 * poses through SceneObject::stepPose, and blend only while the stamp equals the current count and
 * the object still stands where the step left it.
 */
#include "platform/scene/StepPoses.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace engine {

void StepPoses::track(SceneObject& object) {
    if (!object.m_stepPose) object.m_stepPose = std::make_unique<StepPose>();
    StepPose& pose = *object.m_stepPose;
    // Only the first holder lists the object: a second entry would outlast untrack, which empties
    // a single slot.
    if (pose.holders++ > 0) return;
    pose.step = -1;  // nothing to blend from until its next step
    m_objects.emplace_back(object);
}

void StepPoses::untrack(SceneObject& object) {
    StepPose* pose = object.m_stepPose.get();
    if (!pose || pose->holders == 0 || --pose->holders > 0) return;
    pose->step = -1;
    for (Ref<SceneObject>& r : m_objects) {
        if (r.get() == &object) {
            // Emptied rather than erased, so that iterators into the list stay valid; the next
            // beforeStep drops the slot.
            r.reset();
            m_holes = true;
            break;
        }
    }
}

void StepPoses::beforeStep() {
    if (m_holes) {
        std::erase_if(m_objects, [](const Ref<SceneObject>& r) { return !r; });
        m_holes = false;
    }
    for (const Ref<SceneObject>& r : m_objects) {
        SceneObject* o = r.get();
        if (!o) {
            m_holes = true;
            continue;
        }
        StepPose& pose = *o->m_stepPose;
        pose.fromPosition = o->worldPosition();
        pose.fromRotation = o->worldRotation();
    }
}

void StepPoses::afterStep() {
    const std::int64_t step = Time::fixedStepCount();
    for (const Ref<SceneObject>& r : m_objects) {
        SceneObject* o = r.get();
        if (!o) continue;
        StepPose& pose = *o->m_stepPose;
        pose.toPosition = o->worldPosition();
        pose.toRotation = o->worldRotation();
        pose.step = step;
    }
}

size_t StepPoses::trackedCount() const {
    return static_cast<size_t>(std::count_if(m_objects.begin(), m_objects.end(), [](const Ref<SceneObject>& r) {
        return static_cast<bool>(r);
    }));
}

namespace {

// Whether the object is drawn between its step poses now: it is moved by the
// steps, its last step was the engine's last one, nobody moved it since, and
// the step was no jump.
bool blends(const SceneObject& object, const Vec3& position, const Quat& rotation) {
    const StepPose* pose = object.stepPose();
    if (!pose || pose->holders == 0 || pose->step < 0 || pose->step != Time::fixedStepCount()) return false;
    // Compared exactly: any change since the step, however small, means the object is drawn at its
    // own pose.
    if (position != pose->toPosition || rotation != pose->toRotation) return false;
    if (glm::length(pose->toPosition - pose->fromPosition) > StepPoses::kLongestBlend) return false;
    // The dot product of two unit quaternions is the cosine of half the angle between them; q and
    // -q are the same rotation, hence fabs. The 90 degree limit gives cos 45 = 0.707, so a 60
    // degree turn (0.866) blends and a 120 degree one (0.5) does not.
    const float cosHalf = std::fabs(glm::dot(pose->fromRotation, pose->toRotation));
    return cosHalf >= std::cos(glm::radians(StepPoses::kWidestBlend) * 0.5f);
}

void blend(const StepPose& pose, float t, Vec3& position, Quat& rotation) {
    t = std::clamp(t, 0.0f, 1.0f);
    position = pose.fromPosition + (pose.toPosition - pose.fromPosition) * t;
    rotation = glm::normalize(glm::slerp(pose.fromRotation, pose.toRotation, t));
}

}  // namespace

void drawnPose(const SceneObject& object, float interpolation, Vec3& position, Quat& rotation) {
    position = object.worldPosition();
    rotation = object.worldRotation();
    if (blends(object, position, rotation)) blend(*object.stepPose(), interpolation, position, rotation);
}

bool drawnCorrection(const SceneObject& object, float interpolation, Mat4& out) {
    out = Mat4(1.0f);
    const Vec3 p = object.worldPosition();
    const Quat q = object.worldRotation();
    if (!blends(object, p, q)) return false;
    Vec3 dp;
    Quat dq;
    blend(*object.stepPose(), interpolation, dp, dq);
    if (dp == p && dq == q) return false;
    // To the object's own frame, then out again at the drawn pose.
    out = glm::translate(Mat4(1.0f), dp) * glm::mat4_cast(glm::normalize(dq * glm::inverse(q))) *
          glm::translate(Mat4(1.0f), -p);
    return true;
}

bool drawnCorrectionOfTree(const SceneObject& object, float interpolation, Mat4& out) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        // The search ends at the nearest moved object even when that one needs no correction;
        // ancestors above it are not asked.
        if (o->movedBySteps()) return drawnCorrection(*o, interpolation, out);
    }
    out = Mat4(1.0f);
    return false;
}

}  // namespace engine
