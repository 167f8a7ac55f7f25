/*
 * Passes a component's requests to the engine of its scene: enable changes go to
 * componentEnabledChanged, routines and timed calls to the scheduler with this component as owner.
 * Timed calls are routines too, marked so that cancelInvokes ends them and leaves the others
 * running. Starting either needs a live component on a shown object, but not an enabled one.
 */
#include "platform/scene/Component.h"

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace engine {

Component::~Component() { m_lifetime.end(); }

void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // Before waking only the flag changes; Engine::wake reads it after onCreate.
    if (m_state == State::Alive) m_object->scene()->engine().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return m_state == State::Alive && m_enabled && m_object->activeInHierarchy();
}

RoutineId Component::startRoutine(Routine routine) {
    if (m_state != State::Alive || !m_object->activeInHierarchy()) {
        Log::once(LogLevel::Warning,
                  fmt::format("a routine cannot start on \"{}\": the object is hidden or destroyed", m_object->name()));
        return 0;
    }
    return m_object->scene()->engine().routines().start(this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) {
    if (id != 0) m_object->scene()->engine().routines().stop(id);
}

void Component::stopAllRoutines() { m_object->scene()->engine().routines().stopAll(this); }

namespace {
Routine delayedCall(std::function<void()> fn, float delay) {
    co_await WaitSeconds{delay};
    fn();
}

Routine repeatedCall(std::function<void()> fn, float delay, float interval) {
    // Each call is due at a fixed moment, so the calls do not drift with frame length.
    double due = Time::timeAsDouble() + secondsAsWritten(delay);
    // An interval of zero or less becomes the fixed step. Started at 10 s with delay 1 and
    // interval 0.5, the calls fall due at 11, 11.5 and 12. After a long frame, overdue calls come
    // one per frame, as each wait lasts until the next frame.
    const double step = secondsAsWritten(interval > 0.0f ? interval : Time::fixedDeltaTime());
    for (;;) {
        co_await WaitUntilGameTime{due};
        fn();
        due += step;
    }
}
}  // namespace

void Component::invoke(std::function<void()> fn, float delaySeconds) {
    if (m_state != State::Alive || !m_object->activeInHierarchy()) return;
    m_object->scene()->engine().routines().start(this, delayedCall(std::move(fn), delaySeconds), true);
}

void Component::invokeRepeating(std::function<void()> fn, float delaySeconds, float intervalSeconds) {
    if (m_state != State::Alive || !m_object->activeInHierarchy()) return;
    m_object->scene()->engine().routines().start(this, repeatedCall(std::move(fn), delaySeconds, intervalSeconds),
                                                 true);
}

void Component::cancelInvokes() { m_object->scene()->engine().routines().stopAll(this, true); }

}  // namespace engine
