#include "game/garage/CarView.h"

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

bool CarView::pressedThisFrame() const { return m_pressFrame == engine::Time::frameCount(); }

void CarView::onPointerDown(const engine::PointerEventData&) { m_pressFrame = engine::Time::frameCount(); }

void CarView::onDrag(const engine::PointerEventData& e) {
    if (!m_dragEnabled) return;
    engine::SceneObject* pivot = centerPoint.get();
    if (!pivot) return;
    const engine::Quat turn = glm::angleAxis(glm::radians(sensetivity * e.delta.x), engine::Vec3(0.0f, 1.0f, 0.0f));
    pivot->setLocalRotation(pivot->localRotation() * turn);
}

void CarView::onEnable() {
    setDragEnabled(true);
    engine::Log::verbose("()()(()()() MUST BE ENABLED");
    instance = this;
}

void CarView::onDisable() {
    engine::Log::verbose("WARNING DISBALING BEFORE ENABLING");
    setDragEnabled(false);
}

}  // namespace game
