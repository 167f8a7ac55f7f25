/*
 * Once per dispatch, simulated clicks and queued pointer events are turned into calls on handler
 * interfaces. A press picks its receivers by walking up from the hit object and stores them per
 * pointer id; later moves and the release work from that stored state instead of searching for new
 * targets. The release removes the state, so moves and releases without a recorded press do
 * nothing. The same canvas order and tree walk serve both hit testing and the list of shown items.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"
#include "platform/ui/UiGroup.h"

namespace engine {

namespace {

// Base of the ids for simulated presses: three held in one frame take 1000, 1001 and 1002.
constexpr int kSimulatedPointer = 1000;

// Where a simulated tap on the object lands: the middle of its rectangle.
Vec2 centerOf(const SceneObject* o) {
    const RectTransform* rt = o ? o->getComponent<RectTransform>() : nullptr;
    return rt ? rt->screenRect().center() : Vec2(0.0f);
}

// The first object from o upwards with a shown, enabled component implementing H.
template <typename H>
H* receiver(SceneObject* o, SceneObject** outObject = nullptr) {
    for (; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            // A disabled handler does not end the search; the walk goes on to other components and
            // then to the parents.
            if (!c->isActiveAndEnabled()) continue;
            // The handler interfaces are not derived from Component, so this is a cross-cast that
            // succeeds only if the component's class also implements H.
            if (auto* h = dynamic_cast<H*>(c.get())) {
                if (outObject) *outObject = o;
                return h;
            }
        }
    }
    return nullptr;
}

template <typename H>
SceneObject* receiverObject(SceneObject* o) {
    // Callers get the object instead of the handler, so they can keep it in a Ref and look the
    // handler up again when it is needed.
    SceneObject* found = nullptr;
    receiver<H>(o, &found);
    return found;
}

// Lists a parent before its children and siblings in order, so a later entry is drawn over an
// earlier one. A hidden object drops its whole subtree.
void collectDrawn(SceneObject& o, std::vector<SceneObject*>& out) {
    if (!o.activeInHierarchy()) return;
    out.push_back(&o);
    for (size_t i = 0; i < o.childCount(); ++i) collectDrawn(*o.child(i), out);
}

}  // namespace

// The engine is given a pointer to this system, which the destructor takes back, so the engine
// must outlive it.
EventSystem::EventSystem(Engine& engine) : m_engine(engine) { m_engine.addSystem(this); }
EventSystem::~EventSystem() { m_engine.removeSystem(this); }

std::vector<Canvas*> EventSystem::shownCanvases() const {
    std::vector<Canvas*> canvases;
    m_engine.forEachLoadedScene([&](const Scene& s) {
        s.forEachObject(
            [&](SceneObject& o) {
                Canvas* c = o.getComponent<Canvas>();
                // Nested canvases draw as part of their parent canvas.
                if (c && c->enabled() && !(o.parent() && o.parent()->getComponentInParent<Canvas>())) canvases.push_back(c);
            },
            false);
    });
    // The sort must be stable: canvases with equal sortOrder keep the scene order they were
    // collected in.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

SceneObject* EventSystem::hitTest(Vec2 p) const {
    SceneObject* hit = nullptr;
    // There is no early exit, because each later match lies on top of the one before and replaces
    // it.
    for (Canvas* canvas : shownCanvases()) {
        std::vector<SceneObject*> drawn;
        collectDrawn(canvas->object(), drawn);
        for (SceneObject* o : drawn) {
            const UiGraphic* g = o->getComponent<UiGraphic>();
            if (!g || !g->enabled() || !g->raycastTarget) continue;
            const RectTransform* rt = o->getComponent<RectTransform>();
            if (!rt || !rt->screenRect().contains(p)) continue;
            // Skipping here keeps the earlier hit, which is how a pointer falls through to what
            // lies below.
            if (!UiGroup::effectiveBlocksRaycasts(*o)) continue;
            hit = o;
        }
    }
    return hit;
}

void EventSystem::dispatchInput() {
    // Simulated clicks: last frame's presses are released first, then new ones go down.
    // Each one held in a frame has a pointer of its own.
    if (!m_clicksToRelease.empty()) {
        std::vector<Ref<SceneObject>> release;
        // Swapping empties the member before any handler runs, so the presses below can refill it
        // and number their pointers from 0 again.
        release.swap(m_clicksToRelease);
        for (size_t i = 0; i < release.size(); ++i) {
            SceneObject* o = release[i].get();
            // The index gives back the id used for the press, since both follow the order of this
            // list. Passing the object as the override skips the hit test, so the click arrives
            // even if something covers it. A null object still clears the pointer's state but gets
            // no click.
            up(kSimulatedPointer + static_cast<int>(i), centerOf(o), o, true);
        }
    }
    if (!m_clicksToPress.empty()) {
        std::vector<Ref<SceneObject>> press;
        // A handler that calls simulateClick during these presses adds to the emptied member, so
        // its click waits for the next dispatch and this loop's list is not changed.
        press.swap(m_clicksToPress);
        for (const auto& r : press) {
            SceneObject* o = r.get();
            if (!o) continue;
            // The size is read before the push below, so it equals the index this entry will have.
            // Vanished objects are skipped without using up an id.
            down(kSimulatedPointer + static_cast<int>(m_clicksToRelease.size()), centerOf(o), o);
            m_clicksToRelease.push_back(r);
        }
    }

    // Last frame's held-back events come first, then this frame's.
    std::vector<PointerEvent> events;
    // The member must be empty before the loop, which may hold events back again.
    events.swap(m_heldBack);
    const std::vector<PointerEvent>& fresh = Input::pointerEvents();
    events.insert(events.end(), fresh.begin(), fresh.end());
    std::vector<int> wentDown;  // pointers pressed in this dispatch
    std::vector<int> holding;   // pointers whose events wait for the next dispatch
    const auto has = [](const std::vector<int>& ids, int id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    for (const PointerEvent& ev : events) {
        const bool ends = ev.kind == PointerEvent::Kind::Up || ev.kind == PointerEvent::Kind::Cancel;
        // Once one event of a pointer is held, its later ones must follow to keep their order. For
        // Down, Up, Down in one frame, the first Down runs and the other two wait; the next
        // dispatch runs both, and an Up arriving with them is held in turn.
        if (has(holding, ev.pointerId) || (ends && has(wentDown, ev.pointerId))) {
            if (!has(holding, ev.pointerId)) holding.push_back(ev.pointerId);
            m_heldBack.push_back(ev);
            continue;
        }
        switch (ev.kind) {
            case PointerEvent::Kind::Down:
                down(ev.pointerId, ev.position, hitTest(ev.position));
                wentDown.push_back(ev.pointerId);
                break;
            case PointerEvent::Kind::Move: move(ev.pointerId, ev.position); break;
            case PointerEvent::Kind::Up: up(ev.pointerId, ev.position, nullptr, false); break;
            // A cancelled press is released where it is, with no object under it to click.
            case PointerEvent::Kind::Cancel: up(ev.pointerId, ev.position, nullptr, true); break;
        }
    }
}

// A press that hits nothing is recorded too, with empty targets. The state is stored after the
// handler has run and replaces any earlier one with the same id.
void EventSystem::down(int id, Vec2 pos, SceneObject* hit) {
    PointerState st;
    st.pressPosition = pos;
    st.lastPosition = pos;
    PointerEventData e{id, pos, Vec2(0), pos, nullptr, false};
    if (hit) {
        SceneObject* pressObject = nullptr;
        // Press, click and drag receivers are searched for separately and may be different
        // objects, such as a button inside a panel that takes drags.
        PointerDownHandler* h = receiver<PointerDownHandler>(hit, &pressObject);
        st.clickTarget = receiverObject<PointerClickHandler>(hit);
        SceneObject* dragObject = receiverObject<DragHandler>(hit);
        // An object that handles only the start of a drag can still be the drag target; it then
        // gets no onDrag calls of its own.
        if (!dragObject) dragObject = receiverObject<BeginDragHandler>(hit);
        st.dragTarget = dragObject;
        // Without a press receiver the press belongs to the click receiver (for the up event).
        st.pressed = pressObject ? pressObject : st.clickTarget.get();
        e.pressed = st.pressed.get();
        if (h) h->onPointerDown(e);
    }
    m_pointers[id] = st;
}

void EventSystem::move(int id, Vec2 pos) {
    auto it = m_pointers.find(id);
    if (it == m_pointers.end()) return;
    PointerState& st = it->second;
    // The delta needs the previous position, so this must come before lastPosition is updated.
    PointerEventData e{id, pos, pos - st.lastPosition, st.pressPosition, st.pressed.get(), st.dragging};
    st.lastPosition = pos;
    // Moving past the threshold makes the press a drag (and no click) even
    // when nothing under it takes drags.
    SceneObject* dragObject = st.dragTarget.get();
    // The distance is measured from the press point, not summed along the path: from (100, 100) to
    // (106, 108) is exactly 10 px and starts a drag. Begin and first drag are both sent for that
    // same move.
    if (!st.dragging && glm::length(pos - st.pressPosition) >= kDragThreshold) {
        st.dragging = true;
        // The event data was built before the drag began, so its flag has to be set as well.
        e.dragging = true;
        if (dragObject) {
            if (auto* b = receiver<BeginDragHandler>(dragObject)) b->onBeginDrag(e);
        }
    }
    if (st.dragging && dragObject) {
        if (auto* d = receiver<DragHandler>(dragObject)) d->onDrag(e);
    }
}

void EventSystem::up(int id, Vec2 pos, SceneObject* hitOverride, bool useOverride) {
    auto it = m_pointers.find(id);
    if (it == m_pointers.end()) return;
    // The state is copied and erased before any handler is called, so the code below does not
    // depend on the map entry. Handlers then run in the order up, click, drag end.
    PointerState st = it->second;
    m_pointers.erase(it);
    PointerEventData e{id, pos, pos - st.lastPosition, st.pressPosition, st.pressed.get(), st.dragging};
    if (SceneObject* pressed = st.pressed.get()) {
        if (auto* u = receiver<PointerUpHandler>(pressed)) u->onPointerUp(e);
    }
    SceneObject* under = useOverride ? hitOverride : hitTest(pos);
    SceneObject* clickTarget = st.clickTarget.get();
    // Receivers are compared, not the objects hit: pressing a button's label and releasing over
    // its icon is a click if both lead up to that button.
    if (clickTarget && !st.dragging && under && receiverObject<PointerClickHandler>(under) == clickTarget) {
        if (auto* c = receiver<PointerClickHandler>(clickTarget)) c->onPointerClick(e);
    }
    // The drag end goes to the stored target wherever the pointer is, and a cancelled drag gets it
    // too.
    if (st.dragging) {
        if (SceneObject* d = st.dragTarget.get()) {
            if (auto* end = receiver<EndDragHandler>(d)) end->onEndDrag(e);
        }
    }
}

// This only queues the object; the press happens in the next input dispatch that reaches the
// queue.
void EventSystem::simulateClick(SceneObject& object) { m_clicksToPress.emplace_back(&object); }

bool EventSystem::isInteractable(const SceneObject& object) {
    auto* o = const_cast<SceneObject*>(&object);
    if (!object.activeInHierarchy() || !UiGroup::effectiveInteractable(object)) return false;
    SceneObject* clickObject = receiverObject<PointerClickHandler>(o);
    SceneObject* downObject = receiverObject<PointerDownHandler>(o);
    // The object itself must be the receiver for a click, a press or a drag. A label inside a
    // button resolves to the button, so the label does not count.
    if (clickObject != o && downObject != o && receiverObject<DragHandler>(o) != o) return false;
    for (const auto& c : object.components()) {
        // A button or slider that is switched off is still found as a receiver, so its own flag
        // has to be checked here.
        if (auto* b = dynamic_cast<const UiButton*>(c.get()); b && !b->interactable) return false;
        if (auto* s = dynamic_cast<const UiSlider*>(c.get()); s && !s->interactable) return false;
    }
    return true;
}

std::vector<UiItem> EventSystem::shownItems() const {
    std::vector<UiItem> items;
    for (Canvas* canvas : shownCanvases()) {
        std::vector<SceneObject*> drawn;
        collectDrawn(canvas->object(), drawn);
        for (SceneObject* o : drawn) {
            const UiText* text = o->getComponent<UiText>();
            const bool interactable = isInteractable(*o);
            // Pure layout objects, with no text, no graphic and no handler of their own, are left
            // out.
            if (!text && !interactable && !o->getComponent<UiGraphic>()) continue;
            items.push_back({o, o->path(), text ? text->text() : std::string(), interactable});
        }
    }
    return items;
}

}  // namespace engine
