/*
 * Implements the object tree, in which an object owns its children and components and points back
 * to its parent and scene. Three things depend on an object's place in the tree: whether it is
 * shown, its world transform, and the count of transform watchers at or below it. Code that moves
 * an object must bring all three up to date. World matrix, rotation and scale are cached and
 * worked out on demand from the parent's, so a change marks them stale and the next read
 * recomputes them. The engine is told when objects of a live scene are shown or hidden.
 */
#include "platform/scene/SceneObject.h"

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace engine {

SceneObject::SceneObject(std::string name, Scene* scene) : m_name(std::move(name)), m_scene(scene) {}

SceneObject::~SceneObject() {
    // Ended first, so references to this object already read as null while its children and
    // components are being destroyed.
    m_lifetime.end();
    // Children go before the components of their parent, as in teardown.
    m_children.clear();
    m_components.clear();
}

void SceneObject::setMovedBySteps(bool moved) {
    StepPoses& poses = m_scene->engine().stepPoses();
    if (moved) {
        poses.track(*this);
    } else {
        poses.untrack(*this);
    }
}

std::string SceneObject::path() const {
    if (!m_parent) return m_name;
    return m_parent->path() + "/" + m_name;
}

void SceneObject::setActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    const bool parentShown = m_parent ? m_parent->m_activeInHierarchy : true;
    const bool now = active && parentShown;
    // Under a hidden parent only the object's own flag changes: with active true and parentShown
    // false, now is false, as before. The object then appears when the parent is shown and
    // refreshes its children.
    if (now == m_activeInHierarchy) return;
    refreshActiveInHierarchy(parentShown);
    // In a scene that is not live nobody is told; activation looks at activeInHierarchy() itself.
    if (m_scene && m_scene->isLoaded()) m_scene->engine().objectShownChanged(*this, now);
}

void SceneObject::refreshActiveInHierarchy(bool parentActive) {
    m_activeInHierarchy = parentActive && m_activeSelf;
    for (auto& c : m_children) c->refreshActiveInHierarchy(m_activeInHierarchy);
}

std::vector<SceneObject*> SceneObject::children() const {
    std::vector<SceneObject*> out;
    out.reserve(m_children.size());
    for (const auto& c : m_children) out.push_back(c.get());
    return out;
}

// Takes one name at a time and follows the first child that has it, without going back: with two
// children called A, "A/B" looks only in the first. An empty path gives nullptr, not this object.
SceneObject* SceneObject::find(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& c : at->m_children) {
            if (c->m_name == part) {
                next = c.get();
                break;
            }
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at == this ? nullptr : at);
}

// Searches a child's whole subtree before its next sibling, so a match deep under the first child
// comes before a second child of that name.
SceneObject* SceneObject::findDescendant(std::string_view name) const {
    for (const auto& c : m_children) {
        if (c->m_name == name) return c.get();
        if (SceneObject* d = c->findDescendant(name)) return d;
    }
    return nullptr;
}

bool SceneObject::isDescendantOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = m_parent; o; o = o->m_parent) {
        if (o == ancestor) return true;
    }
    return false;
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->m_parent) o = o->m_parent;
    return o;
}

SceneObject& SceneObject::createChild(std::string name) { return m_scene->createObject(std::move(name), this); }

std::unique_ptr<SceneObject> SceneObject::detachChild(SceneObject* child) {
    auto it = std::find_if(m_children.begin(), m_children.end(), [&](const auto& c) { return c.get() == child; });
    if (it == m_children.end()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    m_children.erase(it);
    // With the parent gone the cached world values are wrong, so they are dropped at once.
    owned->m_parent = nullptr;
    owned->worldMoved();
    // Takes the subtree's watchers off this object and its ancestors. The detached object keeps
    // its own count, ready to be added under a new parent.
    if (owned->m_watchedBelow > 0) countWatchers(-owned->m_watchedBelow);
    return owned;
}

void SceneObject::setSceneRecursive(Scene* scene) {
    m_scene = scene;
    for (auto& c : m_children) c->setSceneRecursive(scene);
}

// Moves the object with its subtree to a new parent, or to the scene's roots for nullptr. The
// present parent, the object itself and its own descendants are refused, since the last two would
// make a loop.
void SceneObject::setParent(SceneObject* newParent, bool keepWorldPose) {
    if (newParent == m_parent || newParent == this || (newParent && newParent->isDescendantOf(this))) return;
    // Read before detaching, because the world pose depends on the old parent.
    const Vec3 worldPos = worldPosition();
    const Quat worldRot = worldRotation();
    const bool wasShown = m_activeInHierarchy;

    // From here self is the sole owner of this object until it is handed to the new parent or the
    // scene; dropping it in between would destroy the object in the middle of its own method.
    std::unique_ptr<SceneObject> self = m_parent ? m_parent->detachChild(this) : m_scene->detachRoot(this);
    Scene* target = newParent ? newParent->m_scene : m_scene;
    if (target != m_scene) setSceneRecursive(target);
    if (newParent) {
        self->m_parent = newParent;
        worldMoved();
        newParent->m_children.push_back(std::move(self));
        // Counterpart of the subtraction in detachChild: a subtree with 3 watchers adds 3 to the
        // new parent and to each object above it. A former root had no ancestors to subtract from.
        if (m_watchedBelow > 0) newParent->countWatchers(m_watchedBelow);
    } else {
        target->adoptRoot(std::move(self));
    }
    // Keeps position and rotation only. The local scale stays, so the size in the world can change
    // with the new parent.
    if (keepWorldPose) setWorldPose(worldPos, worldRot);
    transformChanged();
    refreshActiveInHierarchy(m_parent ? m_parent->m_activeInHierarchy : true);
    // The engine hears of it only when visibility really changed, and after the tree, scene and
    // pose are final.
    if (wasShown != m_activeInHierarchy && m_scene->isLoaded()) {
        m_scene->engine().objectShownChanged(*this, m_activeInHierarchy);
    }
}

void SceneObject::setAsLastSibling() {
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    // Keeps the order of the others: moving A in A, B, C gives B, C, A. A root is left where it is
    // by the check above.
    if (it != siblings.end()) std::rotate(it, it + 1, siblings.end());
}

void SceneObject::markWorldStale() {
    // All three cached values go stale together, and the children are told because theirs are
    // derived from these.
    m_worldStale = kWorldAll;
    for (const auto& c : m_children) c->worldMoved();
}

Mat4 SceneObject::localToWorld() const {
    if (m_worldStale & kWorldMatrix) {
        // Scale applies first, then rotation, then translation. With scale 2, a quarter turn about
        // z and position (5,0,0), the point (1,0,0) becomes (2,0,0), then (0,2,0), then (5,2,0).
        const Mat4 local = glm::translate(Mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                           glm::scale(Mat4(1.0f), m_localScale);
        m_worldMatrix = m_parent ? m_parent->localToWorld() * local : local;
        // Clears the matrix bit only; rotation and scale are refreshed by their own readers.
        m_worldStale &= static_cast<unsigned char>(~kWorldMatrix);
    }
    return m_worldMatrix;
}

// The local position is given in the parent's space, so the parent's matrix is enough and this
// object's own need not be built.
Vec3 SceneObject::worldPosition() const {
    if (!m_parent) return m_localPosition;
    return Vec3(m_parent->localToWorld() * Vec4(m_localPosition, 1.0f));
}

void SceneObject::setWorldPosition(const Vec3& p) {
    // Turns the world point into the parent's space: under an unrotated parent at (10,0,0) with
    // scale 2, the world point (14,0,0) becomes local (2,0,0).
    m_localPosition = m_parent ? Vec3(glm::inverse(m_parent->localToWorld()) * Vec4(p, 1.0f)) : p;
    worldMoved();
    transformChanged();
}

Quat SceneObject::worldRotation() const {
    // A root keeps its value too: a child's value may be kept only below a parent's.
    if (m_worldStale & kWorldRotation) {
        m_worldRotation = m_parent ? glm::normalize(m_parent->worldRotation() * m_localRotation) : m_localRotation;
        m_worldStale &= static_cast<unsigned char>(~kWorldRotation);
    }
    return m_worldRotation;
}

void SceneObject::setWorldRotation(const Quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding errors from building up.
    m_localRotation = m_parent ? glm::normalize(glm::inverse(m_parent->worldRotation()) * q) : glm::normalize(q);
    worldMoved();
    transformChanged();
}

// Either order gives the same pose, since an object's position does not depend on its own
// rotation.
void SceneObject::setWorldPose(const Vec3& p, const Quat& q) {
    setWorldPosition(p);
    setWorldRotation(q);
}

Vec3 SceneObject::lossyScale() const {
    if (m_worldStale & kWorldScale) {
        // Multiplies component by component and ignores rotation: parent (2,1,1) and local (1,3,1)
        // give (2,3,1). Under a turned parent with uneven scale this only approximates what the
        // matrix does.
        m_worldScale = m_parent ? m_parent->lossyScale() * m_localScale : m_localScale;
        m_worldStale &= static_cast<unsigned char>(~kWorldScale);
    }
    return m_worldScale;
}

Vec3 SceneObject::transformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1.0f)); }

Vec3 SceneObject::inverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1.0f));
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.m_object = this;
    m_components.push_back(std::move(component));
    // Called last, so the component already has its object and is in its list when the engine
    // handles it.
    m_scene->engine().componentAdded(c);
}

bool SceneObject::sendMessage(const std::string& message) {
    bool handled = false;
    // Goes by index and reads the size each time, because a handler may add components and make
    // the vector reallocate. A component that handles the message does not stop the others from
    // getting it.
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        if (c->isAlive() && c->onMessage(message)) handled = true;
    }
    return handled;
}

// --- transform watchers ---

void SceneObject::addTransformWatcher(TransformWatcher& watcher) {
    // Only the address is kept, so a watcher must be removed before it is destroyed. One added
    // twice is listed twice and needs two removals.
    m_watchers.push_back(&watcher);
    countWatchers(1);
}

void SceneObject::removeTransformWatcher(TransformWatcher& watcher) {
    auto it = std::find(m_watchers.begin(), m_watchers.end(), &watcher);
    // An unknown watcher must leave the counts alone, or they would no longer match the lists.
    if (it == m_watchers.end()) return;
    m_watchers.erase(it);
    countWatchers(-1);
}

void SceneObject::countWatchers(int delta) {
    // m_watchedBelow includes the object's own watchers, so a change here counts for this object
    // and all its ancestors.
    for (SceneObject* o = this; o; o = o->m_parent) o->m_watchedBelow += delta;
}

void SceneObject::tellWatchers() {
    for (TransformWatcher* w : m_watchers) w->transformChanged(*this);
    // Only the branches that hold watchers are walked.
    if (static_cast<size_t>(m_watchedBelow) == m_watchers.size()) return;
    // Reached only when some watchers sit deeper: a total of 5 with 2 on this object leaves 3
    // below, while 2 and 2 would have ended the walk above.
    for (const auto& c : m_children) {
        if (c->m_watchedBelow > 0) c->tellWatchers();
    }
}

}  // namespace engine
