// Orbiting the car in view: a horizontal drag over the garage's view area
// turns the camera round the selected car, but only while the carousel is
// at rest (dragEnabled), and at most maxOrbitAngle either way from the
// carousel's viewing pose of that car: the cars stand in a ring, and further
// round the camera would pass into the car standing next to this one.
//
// Allowing the orbit hangs the pivot (centerPoint) under the selected car at
// its origin and the camera rig under the pivot, both keeping their world
// pose; refusing it takes them off again where they are. The view area is
// the part of the screen no control covers, so it also tells the showroom
// taps which presses reached the cars (pressedThisFrame).
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/PointerHandlers.h"

namespace game {

class CarView : public engine::Component, public engine::DragHandler, public engine::PointerDownHandler {
public:
    static inline CarView* instance = nullptr;

    CarView() { instance = this; }
    ~CarView() override;

    float sensetivity = 0.3f;                       // (degrees per pixel of horizontal drag)
    float maxOrbitAngle = 180.0f;                   // (degrees) either way from the carousel's viewing pose
    engine::Ref<engine::SceneObject> centerPoint;   // the pivot
    engine::Ref<engine::SceneObject> mainCamera;    // what orbits: the camera rig

    bool dragEnabled() const { return m_dragEnabled; }
    void setDragEnabled(bool enabled);

    // (degrees) how far the camera has been turned round the selected car from its viewing pose.
    float orbitAngle() const;
    // Whether a press landed on the view area in the current frame.
    bool pressedThisFrame() const;

    void onDrag(const engine::PointerEventData& e) override;
    void onPointerDown(const engine::PointerEventData& e) override;
    void onEnable() override;
    void onDisable() override;

private:
    bool m_dragEnabled = true;
    int m_pressFrame = -1;
};

}  // namespace game
