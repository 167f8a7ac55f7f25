// A scene: a named set of root objects that is loaded and unloaded as one.
// A scene being built for a background load is not live yet: its components
// come alive together when the scene is activated.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/SceneObject.h"

namespace engine {

class Engine;

class Scene {
public:
    Scene(std::string name, Engine& engine, bool live);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    // True once activated (and for the scene that keeps objects across loads).
    bool isLoaded() const { return m_live; }
    Engine& engine() const { return *m_engine; }

    // A new object at the scene's root, or under parent (which must be in this scene).
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);

    size_t rootCount() const { return m_roots.size(); }
    SceneObject* root(size_t index) const { return index < m_roots.size() ? m_roots[index].get() : nullptr; }
    std::vector<SceneObject*> roots() const;
    // A root by name, or a path of names from a root joined by "/".
    SceneObject* find(std::string_view path) const;

    // Visits every object depth first, parents before children.
    template <typename F>
    void forEachObject(F&& visit, bool includeHidden = true) const {
        for (const auto& r : m_roots) visitTree(*r, visit, includeHidden);
    }

private:
    friend class Engine;
    friend class SceneObject;
    friend class SceneManager;

    template <typename F>
    static void visitTree(SceneObject& o, F& visit, bool includeHidden) {
        if (!includeHidden && !o.activeInHierarchy()) return;
        visit(o);
        for (size_t i = 0; i < o.childCount(); ++i) visitTree(*o.child(i), visit, includeHidden);
    }
    std::unique_ptr<SceneObject> detachRoot(SceneObject* object);
    void adoptRoot(std::unique_ptr<SceneObject> object);

    std::string m_name;
    Engine* m_engine;
    bool m_live;
    std::vector<std::unique_ptr<SceneObject>> m_roots;
    std::vector<Component*> m_waitingToWake;  // built before the scene went live
};

}  // namespace engine
