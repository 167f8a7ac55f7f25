// A component: behaviour or data attached to a scene object.
//
// Lifecycle calls, in the order the engine makes them (see docs/architecture.md):
//   onCreate   once, when the component comes alive (at once when added to a
//              live scene; for a template or a loading scene, after the whole
//              tree is built, in creation order);
//   onEnable   after onCreate and each time it becomes shown and enabled;
//   start      once, at the beginning of the first frame in which it is
//              shown and enabled, before any physics or per-frame step;
//   fixedUpdate / update / lateUpdate   opt-in: only components that
//              override them are called, each physics step / each frame;
//   onTriggerEnter / Stay / Exit   after each physics step, sorted;
//   onDisable  when hidden or disabled (and before destruction);
//   onDestroy  when destroyed (children before parents).
// Hiding an object stops the routines and timed calls of its components.
#pragma once

#include <functional>
#include <string>

#include "platform/routine/Routine.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/Ref.h"

namespace engine {

class SceneObject;
class Collider;
class Engine;

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *m_object; }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Enabled, alive and its object shown in the hierarchy.
    bool isActiveAndEnabled() const;
    bool isAlive() const { return m_state == State::Alive; }
    const Lifetime& lifetime() const { return m_lifetime; }

    // Routines and timed calls owned by this component.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();
    // Calls fn after delay seconds of game time.
    void invoke(std::function<void()> fn, float delaySeconds);
    // Calls fn after delay seconds, then every interval seconds of game time.
    void invokeRepeating(std::function<void()> fn, float delaySeconds, float intervalSeconds);
    void cancelInvokes();

    // Lifecycle, overridden by components.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() { m_skipFixedUpdate = true; }
    virtual void update() { m_skipUpdate = true; }
    virtual void lateUpdate() { m_skipLateUpdate = true; }
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // A named message sent to the object (sendMessage); false when not handled.
    virtual bool onMessage(const std::string&) { return false; }

private:
    friend class SceneObject;
    friend class Engine;
    enum class State : unsigned char { Built, Alive, Dead };

    SceneObject* m_object = nullptr;
    Lifetime m_lifetime;
    State m_state = State::Built;
    bool m_enabled = true;
    bool m_enableCalled = false;  // onEnable ran without a matching onDisable
    bool m_started = false;
    bool m_startPending = false;
    bool m_skipUpdate = false;
    bool m_skipFixedUpdate = false;
    bool m_skipLateUpdate = false;
    int m_liveIndex = -1;  // position in the engine's list of live components
    int m_stepIndex[3] = {-1, -1, -1};  // positions in its lists for fixedUpdate, update, lateUpdate
};

}  // namespace engine
