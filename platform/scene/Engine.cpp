/*
 * Drives the scenes frame by frame: step() takes input, runs starts, physics, updates, routines
 * and late updates, then destroys what was queued and processes the scenes. A component goes from
 * Built to Alive in wake(), which enters it in the live and step lists and queues its start, and
 * becomes Dead in tearDown(). The lists hold raw pointers, so a removed component leaves a null
 * slot that keeps walks by index valid until compactLive closes it. Showing, hiding and enabling
 * share m_enableCalled, which pairs onEnable with onDisable.
 */
#include "platform/scene/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/machine/Machine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Templates.h"
#include "platform/time/Time.h"

namespace engine {

Engine::Engine(EngineServices services)
    : m_services(services),
      m_persistent(std::make_unique<Scene>("DontDestroyOnLoad", *this, true)),
      m_scenes(*this) {
    assert(m_services.prefs && "the engine needs a preference store");
    if (!m_services.machine) {
        m_ownedMachine = std::make_unique<NullMachine>();
        m_services.machine = m_ownedMachine.get();
    }
    m_previous = s_current;
    s_current = this;
}

Engine::~Engine() {
    m_scenes.unloadAll();
    // Persistent objects go after the loaded scenes, and through tearDown before their scene is
    // freed, so that onDisable and onDestroy run while the objects still exist. This engine can
    // still be reached through current() meanwhile.
    for (SceneObject* r : m_persistent->roots()) tearDown(*r);
    m_persistent.reset();
    if (s_current == this) s_current = m_previous;
}

Engine& Engine::current() {
    assert(s_current && "no engine is running");
    return *s_current;
}

// --- frames ---

void Engine::step(double unscaledDt) {
    // The pending starts run once, before all the physics steps of the frame. A component woken
    // during one of those steps therefore gets no fixedUpdate until a later frame, even when
    // several steps are due.
    const int due = Time::beginFrame(unscaledDt);

    // 1. input to the UI, then the starts.
    for (size_t i = 0; i < m_systems.size(); ++i) m_systems[i]->dispatchInput();
    runPendingStarts();

    // 2. physics steps.
    for (int k = 0; k < due; ++k) {
        Time::beginFixedStep();
        m_stepPoses.beforeStep();
        runStep(FixedStep, &Component::fixedUpdate, &Component::m_skipFixedUpdate);
        for (size_t i = 0; i < m_systems.size(); ++i) m_systems[i]->physicsStep(Time::fixedDeltaTime());
        m_stepPoses.afterStep();
        Time::endFixedStep();
    }

    // 3. per-frame steps.
    runStep(UpdateStep, &Component::update, &Component::m_skipUpdate);

    // 4. routines and timed calls, then the late steps.
    m_routines.tick();
    runStep(LateStep, &Component::lateUpdate, &Component::m_skipLateUpdate);

    // 5. deferred work.
    flushDestroyed();
    m_scenes.process();
    // Whatever was queued for destruction while the scenes were processed goes in this frame too,
    // before the holes are closed.
    flushDestroyed();
    compactLive();
}

// Finds out by calling whether a component overrides the step: the base version only sets the skip
// flag, and a component with that flag set is dropped after its first call. An override must
// therefore not call the base version, or it is dropped as well.
void Engine::runStep(StepList list, void (Component::*call)(), bool Component::*skipped) {
    std::vector<Component*>& steppers = m_steppers[list];
    // Components that come alive meanwhile wait for the next pass (they have not started).
    const size_t n = steppers.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = steppers[i];
        if (!c || !c->m_started || !c->m_enabled || !c->m_object->activeInHierarchy()) continue;
        (c->*call)();
        // Called the base version: no override, so it leaves the list for good
        // (unless the call tore it down, which took it out already).
        if (steppers[i] == c && c->*skipped) {
            steppers[i] = nullptr;
            c->m_stepIndex[list] = -1;
            m_stepperHoles = true;
        }
    }
}

void Engine::endFrame() {
    m_services.prefs->flush();
    Input::endFrame();
}

void Engine::runPendingStarts() {
    if (m_pendingStart.empty()) return;
    // Components still waiting to be shown go back on the list every frame:
    // two lists that keep their room save an allocation each time.
    std::vector<Component*>& pending = m_startScratch;
    pending.clear();
    // A start() may wake further components. They land in m_pendingStart, not in the list being
    // walked, and wait for the next pass.
    pending.swap(m_pendingStart);
    for (Component* c : pending) {
        if (!c) continue;
        if (c->m_state != Component::State::Alive || c->m_started) {
            c->m_startPending = false;
            continue;
        }
        if (!c->m_enabled || !c->m_object->activeInHierarchy()) {
            // m_startPending stays true here, so showing the object later does not queue the
            // component a second time.
            m_pendingStart.push_back(c);  // starts when first shown and enabled
            continue;
        }
        c->m_startPending = false;
        // Set before the call: if start() hides and shows its own object, objectShownChanged must
        // not queue the component again.
        c->m_started = true;
        c->start();
    }
    pending.clear();
}

// --- waking and the shown state ---

void Engine::componentAdded(Component& c) {
    Scene* scene = c.m_object->scene();
    if (!scene->isLoaded()) {
        scene->m_waitingToWake.push_back(&c);
    } else if (m_holdWaking > 0) {
        m_heldWake.push_back(&c);
    } else if (c.m_object->activeInHierarchy()) {
        wake(c);
    }
    // A component of a hidden object wakes when the object is first shown.
}

void Engine::wake(Component& c) {
    if (c.m_state != Component::State::Built) return;
    // Alive before onCreate runs, so that onCreate can start routines and a nested wake returns at
    // the test above.
    c.m_state = Component::State::Alive;
    c.m_liveIndex = static_cast<int>(m_live.size());
    m_live.push_back(&c);
    const bool skipped[StepListCount] = {c.m_skipFixedUpdate, c.m_skipUpdate, c.m_skipLateUpdate};
    for (size_t k = 0; k < StepListCount; ++k) {
        if (skipped[k]) continue;
        // The stored position lets tearDown blank the slot without searching the list.
        c.m_stepIndex[k] = static_cast<int>(m_steppers[k].size());
        m_steppers[k].push_back(&c);
    }
    c.onCreate();
    if (c.m_state != Component::State::Alive) return;
    // onCreate may have hidden and shown the object, which already called onEnable; the flag
    // prevents a second call.
    if (c.m_enabled && c.m_object->activeInHierarchy() && !c.m_enableCalled) {
        c.m_enableCalled = true;
        c.onEnable();
    }
    if (!c.m_started && !c.m_startPending) {
        c.m_startPending = true;
        m_pendingStart.push_back(&c);
    }
}

void Engine::releaseWaking() {
    // Holds nest: when a template builds another one the count is 2, and only the release that
    // brings it to 0 wakes the components, in the order they were added. Those on hidden objects
    // are passed over and wake when first shown.
    if (--m_holdWaking > 0) return;
    std::vector<Component*> held;
    held.swap(m_heldWake);
    for (Component* c : held) {
        if (c && c->m_state == Component::State::Built && c->m_object->activeInHierarchy()) wake(*c);
    }
}

void Engine::objectShownChanged(SceneObject& object, bool nowShown) {
    // Visit the part of the tree whose shown state changed: children that are
    // hidden themselves were hidden before and stay so.
    auto visit = [&](auto& self, SceneObject& o) -> void {
        for (size_t i = 0; i < o.m_components.size(); ++i) {
            Component& c = *o.m_components[i];
            if (nowShown) {
                if (c.m_state == Component::State::Built) {
                    if (m_holdWaking == 0) wake(c);
                } else if (c.m_state == Component::State::Alive) {
                    if (c.m_enabled && !c.m_enableCalled) {
                        c.m_enableCalled = true;
                        c.onEnable();
                    }
                    if (!c.m_started && !c.m_startPending) {
                        c.m_startPending = true;
                        m_pendingStart.push_back(&c);
                    }
                }
            } else if (c.m_state == Component::State::Alive) {
                m_routines.stopAll(&c);
                if (c.m_enableCalled) {
                    c.m_enableCalled = false;
                    c.onDisable();
                }
            }
        }
        for (size_t i = 0; i < o.m_children.size(); ++i) {
            SceneObject& child = *o.m_children[i];
            if (child.m_activeSelf) self(self, child);
        }
    };
    visit(visit, object);
}

void Engine::componentEnabledChanged(Component& c) {
    // On a hidden object only the enabled flag changes, and objectShownChanged acts on it later.
    // Unlike hiding, disabling stops no routines or timed calls.
    if (!c.m_object->activeInHierarchy()) return;
    if (c.m_enabled && !c.m_enableCalled) {
        c.m_enableCalled = true;
        c.onEnable();
        if (!c.m_started && !c.m_startPending) {
            c.m_startPending = true;
            m_pendingStart.push_back(&c);
        }
    } else if (!c.m_enabled && c.m_enableCalled) {
        c.m_enableCalled = false;
        c.onDisable();
    }
}

// --- destruction ---

void Engine::destroy(SceneObject* object) {
    if (!object || object->m_destroyQueued) return;
    Ref<SceneObject> ref(object);
    if (!ref) return;  // already torn down (a child, from its parent's onDestroy)
    object->m_destroyQueued = true;
    m_destroyQueue.push_back(std::move(ref));
}

void Engine::flushDestroyed() {
    // onDisable and onDestroy may queue more objects, so passes go on until a pass adds none.
    while (!m_destroyQueue.empty()) {
        std::vector<Ref<SceneObject>> queue;
        queue.swap(m_destroyQueue);
        for (const Ref<SceneObject>& ref : queue) {
            SceneObject* o = ref.get();
            if (!o) continue;  // went with an ancestor
            // Detached first, so neither parent nor scene holds the object during its teardown.
            // The local owner keeps the memory valid through tearDown and frees the whole tree
            // afterwards.
            std::unique_ptr<SceneObject> owned =
                o->m_parent ? o->m_parent->detachChild(o) : o->m_scene->detachRoot(o);
            tearDown(*o);
        }
    }
}

// Works from the leaves up, so a parent's onDestroy runs after those of its children. Components
// that never woke get no callbacks and go straight to Dead.
void Engine::tearDown(SceneObject& object) {
    for (size_t i = 0; i < object.m_children.size(); ++i) tearDown(*object.m_children[i]);
    for (auto& owned : object.m_components) {
        Component& c = *owned;
        if (c.m_state == Component::State::Alive) {
            if (c.m_enableCalled) {
                c.m_enableCalled = false;
                c.onDisable();
            }
            c.onDestroy();
            // After the callbacks, so that a routine or timed call started in onDisable or
            // onDestroy is stopped too.
            m_routines.stopAll(&c);
            if (c.m_liveIndex >= 0 && static_cast<size_t>(c.m_liveIndex) < m_live.size() &&
                m_live[static_cast<size_t>(c.m_liveIndex)] == &c) {
                m_live[static_cast<size_t>(c.m_liveIndex)] = nullptr;
                m_liveHoles = true;
            }
            for (size_t k = 0; k < StepListCount; ++k) {
                const int at = c.m_stepIndex[k];
                if (at >= 0 && static_cast<size_t>(at) < m_steppers[k].size() && m_steppers[k][static_cast<size_t>(at)] == &c) {
                    m_steppers[k][static_cast<size_t>(at)] = nullptr;
                    m_stepperHoles = true;
                }
                c.m_stepIndex[k] = -1;
            }
        }
        // The flag is set whenever the component is on this list, which spares the others a linear
        // search.
        if (c.m_startPending) std::replace(m_pendingStart.begin(), m_pendingStart.end(), &c, static_cast<Component*>(nullptr));
        std::replace(m_heldWake.begin(), m_heldWake.end(), &c, static_cast<Component*>(nullptr));
        c.m_state = Component::State::Dead;
        c.m_lifetime.end();
    }
    // Systems are told once the components are Dead but before the object's own lifetime ends.
    for (EngineSystem* s : m_systems) s->beforeDestroy(object);
    object.m_lifetime.end();
}

// Keeps the order of the rest, and so the order of calls: A, null, B becomes A, B, and B's stored
// index goes from 2 to 1. Must not run while runStep walks a list, since positions shift.
void Engine::compactLive() {
    if (m_liveHoles) {
        m_liveHoles = false;
        std::erase(m_live, nullptr);
        for (size_t i = 0; i < m_live.size(); ++i) m_live[i]->m_liveIndex = static_cast<int>(i);
    }
    if (m_stepperHoles) {
        m_stepperHoles = false;
        for (size_t k = 0; k < StepListCount; ++k) {
            std::erase(m_steppers[k], nullptr);
            for (size_t i = 0; i < m_steppers[k].size(); ++i) m_steppers[k][i]->m_stepIndex[k] = static_cast<int>(i);
        }
    }
}

size_t Engine::liveComponentCount() const {
    return static_cast<size_t>(std::count_if(m_live.begin(), m_live.end(), [](Component* c) { return c != nullptr; }));
}

// --- objects ---

Scene& Engine::targetScene() {
    Scene* active = m_scenes.activeScene();
    return active ? *active : *m_persistent;
}

void Engine::keepAcrossLoads(SceneObject& object) {
    // The whole tree moves, even when the object given is a child deep inside it.
    SceneObject* root = object.root();
    if (root->scene() == m_persistent.get()) return;
    std::unique_ptr<SceneObject> owned = root->scene()->detachRoot(root);
    if (owned) m_persistent->adoptRoot(std::move(owned));
}

SceneObject* Engine::instantiate(std::string_view path, SceneObject* parent) {
    return instantiateInto(path, parent ? *parent->scene() : targetScene(), parent);
}

SceneObject* Engine::instantiate(std::string_view path, Scene& scene) { return instantiateInto(path, scene, nullptr); }

SceneObject* Engine::instantiateInto(std::string_view path, Scene& scene, SceneObject* parent) {
    const TemplateFactory* factory = Templates::find(path);
    if (!factory) {
        Log::errorf("no template at the resource path \"{}\"", path);
        return nullptr;
    }
    const size_t slash = path.rfind('/');
    // The path "ui/Popup" gives an object named "Popup(Clone)"; a path without a slash is used
    // whole.
    const std::string_view leaf = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Keeps onCreate from running until the factory has built the whole tree, so components can
    // find each other there.
    holdWaking();
    SceneObject& root = scene.createObject(std::string(leaf) + "(Clone)", parent);
    (*factory)(root);
    releaseWaking();
    return &root;
}

std::vector<SceneObject*> Engine::findObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    forEachLoadedScene([&](const Scene& s) {
        s.forEachObject([&](SceneObject& o) { if (o.compareTag(tag)) out.push_back(&o); }, false);
    });
    return out;
}

std::vector<SceneObject*> Engine::findObjectsInLayer(int layer) const {
    std::vector<SceneObject*> out;
    forEachLoadedScene([&](const Scene& s) {
        s.forEachObject([&](SceneObject& o) { if (o.layer() == layer) out.push_back(&o); }, false);
    });
    return out;
}

SceneObject* Engine::findObjectWithTag(std::string_view tag) const {
    std::vector<SceneObject*> all = findObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

SceneObject* Engine::findObjectByName(std::string_view name) const {
    SceneObject* found = nullptr;
    forEachLoadedScene([&](const Scene& s) {
        // The callback cannot end the walk, so later scenes are passed over and the first match
        // stands.
        if (found) return;
        s.forEachObject([&](SceneObject& o) { if (!found && o.name() == name) found = &o; }, false);
    });
    return found;
}

void Engine::addSystem(EngineSystem* system) {
    // A system listed twice would get every call twice. The list does not own its systems, so each
    // must be removed before it is destroyed.
    if (std::find(m_systems.begin(), m_systems.end(), system) == m_systems.end()) m_systems.push_back(system);
}

void Engine::removeSystem(EngineSystem* system) { std::erase(m_systems, system); }

}  // namespace engine
