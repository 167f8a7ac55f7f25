/*
 * Lets a drag swing the camera rig around the selected car by turning a pivot placed at the car's
 * origin, with the rig as its child. The carousel switches this off while it travels, which takes
 * pivot and rig apart, and on again at rest. The orbit angle is not stored but measured from the
 * rig's position against the car's viewing point, so each trip starts afresh.
 */
#include "game/garage/CarView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/garage/CarSelect.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace game {

CarView::~CarView() {
    if (instance == this) instance = nullptr;
}

void CarView::setDragEnabled(bool enabled) {
    m_dragEnabled = enabled;
    engine::SceneObject* pivot = centerPoint.get();
    engine::SceneObject* rig = mainCamera.get();
    if (enabled) {
        engine::SceneObject* car = CarSelect::instance ? CarSelect::instance->selectedVehicle() : nullptr;
        if (!pivot || !car) return;
        // The pivot is placed before the rig is attached; the other way round, moving the pivot
        // would carry the rig along.
        pivot->setParent(car);
        pivot->setLocalPosition(engine::Vec3(0.0f));
        if (rig) rig->setParent(pivot);
        return;
    }
    const engine::SceneObject* parent = object().parent();
    engine::Log::verbose("<color=red> !!IMPORTANT " + (parent ? parent->name() : std::string()) + " --> " +
                         object().name() + " </color>");
    if (!pivot) return;
    pivot->setParent(nullptr);
    if (rig) rig->setParent(nullptr);
}

// Compares the directions from the car to the rig and to its viewing point, seen from above. 170°
// against -170° differs by 340, which the remainder turns into -20. A missing rig, car or point
// gives 0.
float CarView::orbitAngle() const {
    const engine::SceneObject* rig = mainCamera.get();
    const engine::SceneObject* car = CarSelect::instance ? CarSelect::instance->selectedVehicle() : nullptr;
    const engine::SceneObject* rest = CarSelect::instance ? CarSelect::instance->goalPoint() : nullptr;
    if (!rig || !car || !rest) return 0.0f;
    const engine::Vec3 now = rig->worldPosition() - car->worldPosition();
    const engine::Vec3 then = rest->worldPosition() - car->worldPosition();
    // Turning by a about +y adds a to atan2(x, z).
    const float a = glm::degrees(std::atan2(now.x, now.z) - std::atan2(then.x, then.z));
    return std::remainder(a, 360.0f);
}

// Comparing frame numbers lets the press expire by itself, with no flag to reset.
bool CarView::pressedThisFrame() const { return m_pressFrame == engine::Time::frameCount(); }

void CarView::onPointerDown(const engine::PointerEventData&) { m_pressFrame = engine::Time::frameCount(); }

void CarView::onDrag(const engine::PointerEventData& e) {
    if (!m_dragEnabled) return;
    engine::SceneObject* pivot = centerPoint.get();
    if (!pivot) return;
    const float limit = std::max(maxOrbitAngle, 0.0f);
    const float from = orbitAngle();
    // The limit applies to the whole angle, not to the step: at 50° with a limit of 60, a drag
    // asking for 20° turns only 10°. At the limit the step is 0 and the pivot stays put.
    const float step = std::clamp(from + sensetivity * e.delta.x, -limit, limit) - from;
    if (step == 0.0f) return;
    const engine::Quat turn = glm::angleAxis(glm::radians(step), engine::Vec3(0.0f, 1.0f, 0.0f));
    pivot->setLocalRotation(pivot->localRotation() * turn);
}

void CarView::onEnable() {
    setDragEnabled(true);
    engine::Log::verbose("()()(()()() MUST BE ENABLED");
    instance = this;
}

void CarView::onDisable() {
    engine::Log::verbose("WARNING DISBALING BEFORE ENABLING");
    // Takes pivot and rig off the car, so that neither stays its child while the view is off.
    setDragEnabled(false);
}

}  // namespace game
