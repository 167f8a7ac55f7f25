/*
 * Runs a lifting span as a timed state machine advanced once per physics step. Trigger callbacks
 * only record the step a body was last seen; fixedUpdate() reads that record to decide whether the
 * warning may end. enter() resets the phase clock and switches the barrier colliders, while show()
 * poses the arms and lamps.
 */
#include "content/worlds/LiftSpanScript.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Time.h"

namespace content::worlds {

namespace {

float ease(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

constexpr float kArmTime = 2.0f;  // (s) for a barrier arm to come down or go up
constexpr int kSeenSteps = 3;     // physics steps a car counts as present after it was last seen

}  // namespace

void LiftSpanScript::start() {
    // The span's authored place is its closed place, and each later position is an offset from it.
    if (engine::SceneObject* s = span.get()) m_spanDown = s->localPosition();
    enter(Phase::Closed);
    show(0.0f, false);
}

// A car last seen at step 100 still counts at step 103, which bridges steps without a trigger
// callback.
bool LiftSpanScript::occupied() const { return engine::Time::fixedStepCount() - m_lastSeenStep <= kSeenSteps; }

void LiftSpanScript::seen(engine::Collider& other) {
    if (other.attachedRigidbody() != nullptr) m_lastSeenStep = engine::Time::fixedStepCount();
}

void LiftSpanScript::onTriggerEnter(engine::Collider& other) { seen(other); }
void LiftSpanScript::onTriggerStay(engine::Collider& other) { seen(other); }

// The only place that changes the phase, so the clock and barriers cannot get out of step with it.
void LiftSpanScript::enter(Phase phase) {
    m_phase = phase;
    m_clock = 0.0f;
    const bool away = phase == Phase::Raising || phase == Phase::Open || phase == Phase::Lowering;
    for (const auto& b : barriers)
        if (engine::SceneObject* o = b.get())
            if (auto* box = o->getComponent<engine::BoxCollider>()) box->setEnabled(away);
}

void LiftSpanScript::show(float armsDown, bool lampsOn) {
    // An arm stands at 80 degrees when up and lies at 0 when down.
    for (const auto& a : arms)
        if (engine::SceneObject* o = a.get()) o->setLocalRotation(engine::eulerDegrees(0.0f, 0.0f, 80.0f * (1.0f - armsDown)));
    for (const auto& l : lamps)
        if (engine::SceneObject* o = l.get())
            if (auto* r = o->getComponent<engine::MeshRenderer>()) r->setEnabled(lampsOn);
}

void LiftSpanScript::fixedUpdate() {
    m_clock += engine::Time::deltaTime();
    const bool flash = std::fmod(engine::Time::time(), 1.0f) < 0.5f;
    switch (m_phase) {
        case Phase::Closed:
            show(1.0f - ease(m_clock / kArmTime), false);
            if (m_clock >= closedTime) enter(Phase::Warning);
            break;
        case Phase::Warning:
            show(ease(m_clock / kArmTime), flash);
            // The clock runs on while a car waits, so once past warningTime the span starts on the
            // first step found empty.
            if (m_clock >= warningTime && !occupied()) enter(Phase::Raising);
            break;
        case Phase::Raising:
            // Eased at both ends: after 4 of 8 s it stands at 4.5 of 9 m.
            m_lift = liftHeight * ease(m_clock / moveTime);
            show(1.0f, flash);
            if (m_clock >= moveTime) enter(Phase::Open);
            break;
        case Phase::Open:
            m_lift = liftHeight;
            show(1.0f, flash);
            if (m_clock >= openTime) enter(Phase::Lowering);
            break;
        case Phase::Lowering:
            m_lift = liftHeight * (1.0f - ease(m_clock / moveTime));
            show(1.0f, flash);
            if (m_clock >= moveTime) {
                m_lift = 0.0f;
                enter(Phase::Closed);
            }
            break;
    }
    // Set from the closed place rather than added to, so no error builds up over the cycles.
    if (engine::SceneObject* s = span.get()) s->setLocalPosition(m_spanDown + engine::Vec3(0.0f, m_lift, 0.0f));
}

}  // namespace content::worlds
