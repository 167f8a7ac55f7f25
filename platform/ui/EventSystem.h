// The UI event system: turns the frame's pointer events into pointer down,
// up, click and drag begin / drag / drag end on the UI objects under them,
// at step 1 of the frame, before any component's step.
//
// Hit test: the shown canvases in sort order (then scene order), and inside
// each the graphics with raycastTarget in drawing order; the last one that
// contains the point is hit, unless a group above it lets raycasts through.
// A press goes to the first object from the hit one upwards that handles it;
// a release goes to the object that got the press; a click is a release over
// the same click receiver, without a drag in between.
//
// A press lasts at least one frame: when a pointer goes down and comes up
// within one frame (a quick click, a tap), its release and whatever follows
// it for that pointer are held back to the next frame's dispatch, in their
// order, so every component's update sees the press once. Other pointers'
// events are not held back.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerHandlers.h"

namespace engine {

class SceneObject;
class Canvas;

struct UiItem {
    SceneObject* object = nullptr;
    std::string path;
    std::string text;
    bool interactable = false;
};

class EventSystem : public EngineSystem {
public:
    static constexpr float kDragThreshold = 10.0f;  // (px) movement before a press becomes a drag

    explicit EventSystem(Engine& engine);
    ~EventSystem() override;

    void dispatchInput() override;

    // The topmost raycast target under the point, or nullptr.
    SceneObject* hitTest(Vec2 screenPoint) const;
    // Presses the object now and releases it (with a click) in the next
    // frame, as a tap on it would, whatever lies over it.
    void simulateClick(SceneObject& object);
    // Every shown UI object that shows something or takes presses, in drawing order.
    std::vector<UiItem> shownItems() const;
    // Whether a press on the object would reach an enabled receiver.
    static bool isInteractable(const SceneObject& object);

private:
    struct PointerState {
        Ref<SceneObject> pressed;     // received pointer down
        Ref<SceneObject> clickTarget;
        Ref<SceneObject> dragTarget;
        Vec2 pressPosition{0.0f};
        Vec2 lastPosition{0.0f};
        bool dragging = false;
    };
    void down(int id, Vec2 pos, SceneObject* hit);
    void move(int id, Vec2 pos);
    void up(int id, Vec2 pos, SceneObject* hitOverride, bool useOverride);
    std::vector<Canvas*> shownCanvases() const;

    Engine& m_engine;
    std::map<int, PointerState> m_pointers;
    std::vector<Ref<SceneObject>> m_clicksToRelease;
    std::vector<Ref<SceneObject>> m_clicksToPress;
    std::vector<PointerEvent> m_heldBack;  // for the next dispatch, in order
};

}  // namespace engine
