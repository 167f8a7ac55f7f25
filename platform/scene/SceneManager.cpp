/*
 * Queues scene loads and unloads and carries them out, first in first out, each time process()
 * runs. A load has two stages: build fills a scene that is not live by calling the factory
 * registered under its name, and activate makes it live, replaces or joins the loaded scenes and
 * wakes its components. An unload tears the objects down through the engine before the scene
 * itself is freed. loadSceneNow goes through the same two stages without touching the queue.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <map>

#include "platform/log/Log.h"
#include "platform/log/Trace.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace engine {

// --- registry ---

namespace {
// A local static is built on first use, so factories can be registered from any static
// initializer. The transparent comparison lets a string_view be looked up without making a string.
std::map<std::string, SceneFactory, std::less<>>& factories() {
    static std::map<std::string, SceneFactory, std::less<>> f;
    return f;
}

void traceScene(std::string_view action, std::string_view name) {
    if (!Trace::enabled()) return;
    Trace::Event e = Trace::event("scene");
    e["action"] = std::string(action);
    e["name"] = std::string(name);
    Trace::write(std::move(e));
}

std::string unknownSceneMessage(std::string_view name) {
    return fmt::format("Scene '{}' couldn't be loaded: no scene of that name is part of the game", name);
}
}  // namespace

// Adding a name again replaces its factory.
void SceneRegistry::add(std::string name, SceneFactory factory) { factories()[std::move(name)] = std::move(factory); }
bool SceneRegistry::has(std::string_view name) { return factories().find(name) != factories().end(); }
// Map entries do not move, so the pointer stays valid while other names are added; clear() ends
// it.
const SceneFactory* SceneRegistry::find(std::string_view name) {
    auto it = factories().find(name);
    return it == factories().end() ? nullptr : &it->second;
}
std::vector<std::string> SceneRegistry::names() {
    std::vector<std::string> out;
    for (const auto& [name, _] : factories()) out.push_back(name);
    return out;
}
void SceneRegistry::clear() { factories().clear(); }

// --- manager ---

SceneManager::SceneManager(Engine& engine) : m_engine(engine) {}
SceneManager::~SceneManager() = default;

Scene* SceneManager::sceneAt(size_t index) const { return index < m_loaded.size() ? m_loaded[index].get() : nullptr; }

Scene* SceneManager::getSceneByName(std::string_view name) const {
    for (const auto& s : m_loaded) {
        if (s->name() == name) return s.get();
    }
    return nullptr;
}

bool SceneManager::setActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded()) return false;
    // Being live is not enough: the scene must be in the loaded list, which keeps the persistent
    // scene from becoming the active one.
    auto it = std::find_if(m_loaded.begin(), m_loaded.end(), [&](const auto& s) { return s.get() == scene; });
    if (it == m_loaded.end()) return false;
    if (m_active != scene) {
        m_active = scene;
        traceScene("active", scene->name());
    }
    return true;
}

bool SceneManager::loadScene(std::string_view name, LoadMode mode, std::string* outError) {
    if (!SceneRegistry::has(name)) {
        const std::string message = unknownSceneMessage(name);
        Log::error(message);
        if (outError) *outError = message;
        return false;
    }
    // The final true marks the load as immediate, so advance builds and activates it in one call.
    Op op{Op::Kind::Load, mode, std::string(name), std::make_shared<AsyncOperation>(), nullptr, true};
    op.handle->m_sceneName = name;
    m_ops.push_back(std::move(op));
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name, LoadMode mode) {
    Op op{Op::Kind::Load, mode, std::string(name), std::make_shared<AsyncOperation>(), nullptr, false};
    op.handle->m_sceneName = name;
    auto handle = op.handle;
    // The handle comes back already done and with its error set, so code waiting on isDone() is
    // not left waiting. Nothing is queued.
    if (!SceneRegistry::has(name)) {
        handle->m_error = unknownSceneMessage(name);
        handle->m_done = true;
        handle->m_progress = 1.0f;
        Log::error(handle->m_error);
        return handle;
    }
    m_ops.push_back(std::move(op));
    return handle;
}

// The name is not checked here but when the unload runs, so a scene whose load is still queued
// ahead can be named.
std::shared_ptr<AsyncOperation> SceneManager::unloadSceneAsync(std::string_view name) {
    Op op{Op::Kind::Unload, LoadMode::Single, std::string(name), std::make_shared<AsyncOperation>(), nullptr, false};
    op.handle->m_sceneName = name;
    auto handle = op.handle;
    m_ops.push_back(std::move(op));
    return handle;
}

// Runs both stages before returning and leaves queued operations where they are.
bool SceneManager::loadSceneNow(std::string_view name, LoadMode mode, std::string* outError) {
    if (!SceneRegistry::has(name)) {
        const std::string message = unknownSceneMessage(name);
        Log::error(message);
        if (outError) *outError = message;
        return false;
    }
    Op op{Op::Kind::Load, mode, std::string(name), std::make_shared<AsyncOperation>(), nullptr, true};
    build(op);
    activate(op);
    return true;
}

// An operation stays at the front until it has finished. Factories and waking components may queue
// more meanwhile: adding at the back of a deque leaves the reference held by advance valid, and
// the loop goes on to the new entries in the same call.
void SceneManager::process() {
    while (!m_ops.empty()) {
        if (!advance(m_ops.front())) break;
        m_ops.pop_front();
    }
}

bool SceneManager::advance(Op& op) {
    AsyncOperation& h = *op.handle;
    if (op.kind == Op::Kind::Unload) {
        // Asked in this frame: the unload finishes at the end of the next one.
        if (h.m_progress == 0.0f) {
            // Progress 0 marks an unload that has not been here before, so its wait starts when it
            // reaches the front of the queue. It reads 0.5 after this pass and 1 after the next.
            h.m_progress = 0.5f;
            return false;
        }
        // If several loaded scenes share the name, the one loaded first is taken.
        Scene* scene = getSceneByName(op.name);
        if (!scene) {
            h.m_error = fmt::format("Scene '{}' cannot be unloaded: it is not loaded", op.name);
            Log::error(h.m_error);
        } else {
            unload(scene);
        }
        h.m_progress = 1.0f;
        h.m_done = true;
        return true;
    }
    if (!op.built) {
        build(op);
        if (!op.immediate) return false;  // activation comes in a later frame at the earliest
    }
    // Checked again on each pass, so a held load continues at the first process() call after the
    // flag is set.
    if (!op.immediate && !h.allowSceneActivation) return false;
    activate(op);
    return true;
}

// The scene is created as not live, so its components wait in m_waitingToWake until activate. The
// name must have a registered factory by now.
void SceneManager::build(Op& op) {
    op.built = std::make_unique<Scene>(op.name, m_engine, false);
    const SceneFactory* factory = SceneRegistry::find(op.name);
    (*factory)(*op.built);
    op.handle->m_progress = 0.9f;
}

void SceneManager::activate(Op& op) {
    // The old scenes go before the new one joins the list, latest loaded first. The persistent
    // scene is not in m_loaded and so survives.
    if (op.mode == LoadMode::Single) {
        while (!m_loaded.empty()) unload(m_loaded.back().get());
    }
    Scene* scene = op.built.get();
    m_loaded.push_back(std::move(op.built));
    // The scene must be in m_loaded and live before setActiveScene is called below, which refuses
    // it otherwise.
    scene->m_live = true;
    traceScene("load", scene->name());
    if (op.mode == LoadMode::Single || !m_active) setActiveScene(scene);

    // Wake the scene's components in creation order; hidden ones wake when shown.
    std::vector<Component*> waiting;
    // Waking is done from a local list, so changes to the scene's own list cannot disturb the
    // loop.
    waiting.swap(scene->m_waitingToWake);
    for (Component* c : waiting) {
        // A component that is already alive must not be woken a second time.
        if (c->isAlive()) continue;
        if (c->object().activeInHierarchy()) m_engine.wake(*c);
    }
    // Set last, so code that runs while components wake still sees the load as unfinished.
    op.handle->m_progress = 1.0f;
    op.handle->m_done = true;
}

void SceneManager::unload(Scene* scene) {
    auto it = std::find_if(m_loaded.begin(), m_loaded.end(), [&](const auto& s) { return s.get() == scene; });
    if (it == m_loaded.end()) return;
    traceScene("unload", scene->name());
    // Teardown runs while the scene is still in the loaded list, so it can still be found by name.
    // roots() gives a copy, so the walk does not depend on the scene's own list.
    for (SceneObject* root : scene->roots()) m_engine.tearDown(*root);
    std::unique_ptr<Scene> owned = std::move(*it);
    m_loaded.erase(it);
    // The earliest loaded of the remaining scenes takes over; with none left there is no active
    // scene.
    if (m_active == scene) {
        m_active = nullptr;
        if (!m_loaded.empty()) setActiveScene(m_loaded.front().get());
    }
    // Freed only after the manager has dropped it from the list and as the active scene, so
    // lookups made during destruction do not reach it.
    owned.reset();
    ++m_unloaded;
}

void SceneManager::unloadAll() {
    // Dropping the queue first keeps a pending load from bringing a scene back. Scenes built but
    // not activated are freed with their operations, whose handles never become done.
    m_ops.clear();
    while (!m_loaded.empty()) unload(m_loaded.back().get());
}

}  // namespace engine
