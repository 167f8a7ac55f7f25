/*
 * Builds a slider on a clear panel and returns it with its range and starting value set.
 */
#include "content/ui/SliderBuilder.h"

#include "content/ui/UiBuilder.h"
#include "platform/ui/Selectables.h"

namespace content {

engine::UiSlider& makeSlider(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                             engine::Vec2 position, engine::Vec2 size, float minValue, float maxValue, float value,
                             bool wholeNumbers) {
    const engine::Color clear{0, 0, 0, 0};
    engine::SceneObject& o = makePanel(parent, name, at, position, size, &clear);
    auto& slider = o.addComponent<engine::UiSlider>();
    slider.minValue = minValue;
    slider.maxValue = maxValue;
    slider.wholeNumbers = wholeNumbers;
    // The range and the whole-number rule are in place before the value is set, and listeners are
    // not told of it.
    slider.setValueWithoutNotify(value);
    return slider;
}

}  // namespace content
