/*
 * Owns the root objects of a scene, while deeper objects belong to their parents. New objects are
 * placed here and paths are resolved from the roots down; detachRoot and adoptRoot pass ownership
 * of a root out and in when an object changes its place in the tree.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/scene/Engine.h"

namespace engine {

Scene::Scene(std::string name, Engine& engine, bool live) : m_name(std::move(name)), m_engine(&engine), m_live(live) {}

Scene::~Scene() = default;

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(std::move(name), this);
    SceneObject& o = *owned;
    if (parent) {
        // The scene comes from the parent, so a child and its parent agree on it.
        o.m_scene = parent->m_scene;
        o.m_parent = parent;
        o.m_activeInHierarchy = parent->m_activeInHierarchy;
        parent->m_children.push_back(std::move(owned));
    } else {
        m_roots.push_back(std::move(owned));
    }
    return o;
}

// Returns a separate list of pointers, so a caller can walk it while the scene's own list changes.
std::vector<SceneObject*> Scene::roots() const {
    std::vector<SceneObject*> out;
    out.reserve(m_roots.size());
    for (const auto& r : m_roots) out.push_back(r.get());
    return out;
}

SceneObject* Scene::find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& r : m_roots) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        // Roots may share a name: for "A/B", each root called A is tried until one has a B.
        if (SceneObject* found = r->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::unique_ptr<SceneObject> Scene::detachRoot(SceneObject* object) {
    auto it = std::find_if(m_roots.begin(), m_roots.end(), [&](const auto& r) { return r.get() == object; });
    if (it == m_roots.end()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    m_roots.erase(it);
    return owned;
}

void Scene::adoptRoot(std::unique_ptr<SceneObject> object) {
    object->m_parent = nullptr;
    // World values worked out under the former parent no longer hold. Whether the object is shown
    // is not updated here; setParent does that afterwards.
    object->worldMoved();
    object->setSceneRecursive(this);
    m_roots.push_back(std::move(object));
}

}  // namespace engine
