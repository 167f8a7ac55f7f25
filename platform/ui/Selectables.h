// UI elements that take presses: the button (a click event and a pressed
// look) and the slider (a value in a range, set by dragging along it).
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/ui/PointerHandlers.h"

namespace engine {

class UiButton : public Component, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
public:
    bool interactable = true;
    Event<> onClick;
    float pressedTint = 0.78f;  // the image colour is multiplied by this while held

    bool pressed() const { return m_pressed; }
    // Interactable here and in every group above.
    bool isInteractable() const;

    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;
    void onPointerClick(const PointerEventData& e) override;
    void onDisable() override { m_pressed = false; }

private:
    bool m_pressed = false;
};

class UiSlider : public Component, public PointerDownHandler, public DragHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    Event<float> onValueChanged;

    float value() const { return m_value; }
    // Sets the value (clamped to the range, rounded for whole numbers) and
    // raises onValueChanged when it changed.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;

    void onPointerDown(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;

private:
    float clampValue(float v) const;
    void setFromPointer(const PointerEventData& e);
    float m_value = 0.0f;
};

}  // namespace engine
