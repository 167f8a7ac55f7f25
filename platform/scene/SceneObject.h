// A scene object: a named node of a scene with a tag, a layer, an active
// flag, a parent, ordered children, a transform and components.
//
// Objects are owned by their parent (or by their scene when they are a root);
// destroying an object is deferred to the end of the frame (Engine::destroy).
//
// World poses are kept once worked out and worked out again only after a
// local transform on the way up to the root, or the parent, has changed.
//
// Transform watchers: something that mirrors an object's world pose elsewhere
// (the physics world's static colliders) watches the object and is told when
// that pose may have changed, so that it need not look at still objects.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/StepPoses.h"

namespace engine {

class Scene;
class SceneObject;

// Told, through transformChanged, whenever the local transform (position,
// rotation or scale) of the watched object or of one of its ancestors is set,
// the object is moved to another parent or its layer is set; possibly more
// than once for one change, and also when a value is set to what it was. The
// call is made from inside the setter: it must not change the object tree,
// transforms or watchers, only take note.
class TransformWatcher {
public:
    virtual void transformChanged(SceneObject& object) = 0;

protected:
    ~TransformWatcher() = default;
};

class SceneObject {
public:
    SceneObject(std::string name, Scene* scene);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // Identity.
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void setLayer(int layer) {
        m_layer = layer;
        transformChanged();
    }
    Scene* scene() const { return m_scene; }
    const Lifetime& lifetime() const { return m_lifetime; }
    // Names from the scene root down to this object, joined by "/".
    std::string path() const;

    // Shown state.
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void setActive(bool active);

    // Hierarchy.
    SceneObject* parent() const { return m_parent; }
    size_t childCount() const { return m_children.size(); }
    SceneObject* child(size_t index) const { return index < m_children.size() ? m_children[index].get() : nullptr; }
    std::vector<SceneObject*> children() const;
    // Direct child by name, or a path of names joined by "/".
    SceneObject* find(std::string_view path) const;
    // First descendant (depth first, this object excluded) with the name.
    SceneObject* findDescendant(std::string_view name) const;
    // Moves this object under newParent (nullptr: a root of its scene),
    // keeping its world pose when keepWorldPose is set.
    void setParent(SceneObject* newParent, bool keepWorldPose = true);
    SceneObject& createChild(std::string name);
    // Moves this object to the end of its parent's children (drawn last, on
    // top, among UI siblings). A root stays where it is.
    void setAsLastSibling();
    bool isDescendantOf(const SceneObject* ancestor) const;
    SceneObject* root();

    // Transform, local to the parent.
    const Vec3& localPosition() const { return m_localPosition; }
    void setLocalPosition(const Vec3& p) {
        m_localPosition = p;
        worldMoved();
        transformChanged();
    }
    const Quat& localRotation() const { return m_localRotation; }
    void setLocalRotation(const Quat& q) {
        m_localRotation = glm::normalize(q);
        worldMoved();
        transformChanged();
    }
    const Vec3& localScale() const { return m_localScale; }
    void setLocalScale(const Vec3& s) {
        m_localScale = s;
        worldMoved();
        transformChanged();
    }
    // Derived world pose.
    Mat4 localToWorld() const;
    Vec3 worldPosition() const;
    void setWorldPosition(const Vec3& p);
    Quat worldRotation() const;
    void setWorldRotation(const Quat& q);
    void setWorldPose(const Vec3& p, const Quat& q);
    Vec3 lossyScale() const;
    Vec3 forward() const { return worldRotation() * Vec3(0, 0, 1); }
    Vec3 up() const { return worldRotation() * Vec3(0, 1, 0); }
    Vec3 right() const { return worldRotation() * Vec3(1, 0, 0); }
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;

    // Moved by the fixed steps (a physics body's object): the engine keeps
    // its poses around the last step, and it is drawn between them (see
    // StepPoses.h). Counted: each true is taken back by one false.
    void setMovedBySteps(bool moved);
    bool movedBySteps() const { return m_stepPose && m_stepPose->holders > 0; }
    // Its poses around the last step; nullptr when it was never moved by the steps.
    const StepPose* stepPose() const { return m_stepPose.get(); }

    // Components.
    template <typename T, typename... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    template <typename T>
    T* getComponent() const {
        for (const auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->m_state != Component::State::Dead) return t;
        }
        return nullptr;
    }
    template <typename T>
    T* getComponentInChildren(bool includeHidden = false) const {
        if (!includeHidden && !m_activeInHierarchy) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (const auto& c : m_children) {
            if (T* t = c->getComponentInChildren<T>(includeHidden)) return t;
        }
        return nullptr;
    }
    template <typename T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeHidden = false) const {
        if (!includeHidden && !m_activeInHierarchy) return;
        for (const auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->m_state != Component::State::Dead) out.push_back(t);
        }
        for (const auto& c : m_children) c->getComponentsInChildren<T>(out, includeHidden);
    }
    template <typename T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->m_parent) {
            if (T* t = o->getComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Delivers a named message to every component of this object; true if one handled it.
    bool sendMessage(const std::string& message);

    // Watching (see TransformWatcher). A watcher added twice is told twice
    // and must be removed twice; it must be removed before it goes away, or
    // before the object does.
    void addTransformWatcher(TransformWatcher& watcher);
    void removeTransformWatcher(TransformWatcher& watcher);

private:
    friend class Engine;
    friend class Scene;
    friend class StepPoses;

    void attach(std::unique_ptr<Component> component);
    void refreshActiveInHierarchy(bool parentActive);
    void setSceneRecursive(Scene* scene);
    std::unique_ptr<SceneObject> detachChild(SceneObject* child);
    // The kept world values that have to be worked out again (bits of kWorld*).
    // When a value is stale on an object it is stale on all its descendants,
    // so a change walks down only as far as values had been worked out.
    enum : unsigned char { kWorldMatrix = 1, kWorldRotation = 2, kWorldScale = 4, kWorldAll = 7 };
    void worldMoved() {
        if (m_worldStale != kWorldAll) markWorldStale();
    }
    void markWorldStale();
    // Tells the watchers of this object and of its descendants; nothing to
    // do (one test) when there are none, as for most objects.
    void transformChanged() {
        if (m_watchedBelow > 0) tellWatchers();
    }
    void tellWatchers();
    // Adds delta to the watcher counts of this object and its ancestors.
    void countWatchers(int delta);

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyQueued = false;
    Scene* m_scene = nullptr;
    SceneObject* m_parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    Vec3 m_localPosition{0.0f};
    Quat m_localRotation = identityQuat();
    Vec3 m_localScale{1.0f};
    std::vector<TransformWatcher*> m_watchers;
    int m_watchedBelow = 0;  // watchers of this object and of all its descendants
    mutable unsigned char m_worldStale = kWorldAll;
    mutable Mat4 m_worldMatrix{1.0f};  // local to world, when not stale
    mutable Quat m_worldRotation = identityQuat();
    mutable Vec3 m_worldScale{1.0f};
    std::unique_ptr<StepPose> m_stepPose;  // only for objects moved by the steps
    Lifetime m_lifetime;
};

}  // namespace engine
