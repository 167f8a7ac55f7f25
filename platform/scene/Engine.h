// The engine: owns the loaded scenes, the live components, the routines and
// the systems (UI events, physics) and runs one frame at a time.
//
// One frame (step(dt), then endFrame()):
//   1. systems dispatch the input read by the back end (UI pointer events);
//      components that came alive since the last frame get start();
//   2. the fixed steps that are due: every fixedUpdate, then the systems'
//      physics step and trigger events (the poses of the objects they move
//      are kept around each, for drawing between steps: StepPoses.h);
//   3. every update, in the order components came alive;
//   4. waiting routines and timed calls that are due; then every lateUpdate;
//   5. deferred work: destroyed objects go, scene operations advance;
//   6. (the back end draws) endFrame: the frame's store writes are made
//      durable and the input's per-frame edges are cleared.
// Hidden objects and disabled components get no steps.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/StepPoses.h"

namespace engine {

class Component;
class Machine;
class PrefsStore;
class AudioDevice;
class Scene;
class SceneObject;

// A part of the engine that runs at fixed points of the frame.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void dispatchInput() {}          // step 1
    virtual void physicsStep(float /*dt*/) {}  // step 2, after every fixedUpdate
    virtual void beforeDestroy(SceneObject&) {}  // step 5, for each object about to go
};

struct EngineServices {
    PrefsStore* prefs = nullptr;   // required
    Machine* machine = nullptr;    // nullptr: a NullMachine
    AudioDevice* audio = nullptr;  // nullptr: silent
};

class Engine {
public:
    explicit Engine(EngineServices services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine (there is one per process; tests make their own).
    static Engine& current();
    static Engine* currentOrNull() { return s_current; }

    // --- frames ---
    void step(double unscaledDt);
    void endFrame();
    void frame(double unscaledDt) {
        step(unscaledDt);
        endFrame();
    }
    bool quitRequested() const { return m_quit; }
    void requestQuit() { m_quit = true; }

    // --- scenes and objects ---
    SceneManager& scenes() { return m_scenes; }
    // The scene of objects that survive whole-scene loads.
    Scene& persistentScene() { return *m_persistent; }
    // The scene new objects go into (the active scene, else the persistent one).
    Scene& targetScene();
    void keepAcrossLoads(SceneObject& object);
    // A copy of the template at the resource path, named after its last part
    // with "(Clone)"; under parent, or at the root of the active scene.
    // Logs and returns nullptr for an unknown path.
    SceneObject* instantiate(std::string_view path, SceneObject* parent = nullptr);
    SceneObject* instantiate(std::string_view path, Scene& scene);
    // Destroys the object and its children at the end of the frame.
    void destroy(SceneObject* object);
    // Shown objects of every loaded scene (and the persistent one).
    std::vector<SceneObject*> findObjectsWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findObjectsInLayer(int layer) const;
    SceneObject* findObjectWithTag(std::string_view tag) const;
    SceneObject* findObjectByName(std::string_view name) const;
    template <typename F>
    void forEachLoadedScene(F&& f) const {
        for (size_t i = 0; i < m_scenes.sceneCount(); ++i) f(*m_scenes.sceneAt(i));
        f(*m_persistent);
    }

    // --- services ---
    RoutineScheduler& routines() { return m_routines; }
    PrefsStore& prefs() { return *m_services.prefs; }
    Machine& machine() { return *m_services.machine; }
    AudioDevice* audio() { return m_services.audio; }
    void addSystem(EngineSystem* system);
    void removeSystem(EngineSystem* system);
    // The poses of the objects the fixed steps move, around the last step (for drawing).
    StepPoses& stepPoses() { return m_stepPoses; }

    size_t liveComponentCount() const;

    // --- used by scene objects and scenes ---
    void componentAdded(Component& component);
    void wake(Component& component);
    void holdWaking() { ++m_holdWaking; }
    void releaseWaking();
    void objectShownChanged(SceneObject& object, bool nowShown);
    void componentEnabledChanged(Component& component);
    // Tears down an object tree at once (scene unloads and shutdown).
    void tearDown(SceneObject& object);

private:
    SceneObject* instantiateInto(std::string_view path, Scene& scene, SceneObject* parent);
    // The per-step lists: those that may override fixedUpdate, update, lateUpdate.
    enum StepList : size_t { FixedStep, UpdateStep, LateStep, StepListCount };
    void runStep(StepList list, void (Component::*call)(), bool Component::*skipped);
    void runPendingStarts();
    void flushDestroyed();
    void compactLive();

    static inline Engine* s_current = nullptr;
    Engine* m_previous = nullptr;
    EngineServices m_services;
    std::unique_ptr<Machine> m_ownedMachine;
    RoutineScheduler m_routines;
    std::unique_ptr<Scene> m_persistent;
    SceneManager m_scenes;
    std::vector<Component*> m_live;  // creation order; nullptr where one was destroyed
    // Live components that override the step or have not been called yet
    // (the base version marks them and they leave), in creation order;
    // nullptr where one was destroyed or left.
    std::array<std::vector<Component*>, StepListCount> m_steppers;
    std::vector<Component*> m_pendingStart;
    std::vector<Component*> m_startScratch;  // runPendingStarts' working list
    std::vector<Component*> m_heldWake;
    // Watched, not owned: an object may go with its tree or its scene before the queue is flushed.
    std::vector<Ref<SceneObject>> m_destroyQueue;
    std::vector<EngineSystem*> m_systems;
    StepPoses m_stepPoses;
    int m_holdWaking = 0;
    bool m_liveHoles = false;
    bool m_stepperHoles = false;
    bool m_quit = false;
};

// Shorthand for Engine::current().scenes().
inline SceneManager& scenes() { return Engine::current().scenes(); }

}  // namespace engine
