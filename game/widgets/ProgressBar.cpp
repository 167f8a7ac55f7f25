/*
 * Copies the followed load's progress onto a slider each frame; with no slider, value() reads 0
 * and writes are dropped. Passing null to reset stops the following.
 */
#include "game/widgets/ProgressBar.h"

#include "platform/ui/Selectables.h"

namespace game {

float ProgressBar::value() const {
    const engine::UiSlider* s = slider.get();
    return s ? s->value() : 0.0f;
}

void ProgressBar::setValue(float v) {
    if (engine::UiSlider* s = slider.get()) s->setValue(v);
}

void ProgressBar::reset(std::shared_ptr<engine::AsyncOperation> followed) {
    setValue(0.0f);
    operation = std::move(followed);
}

void ProgressBar::update() {
    if (operation) setValue(operation->progress());
}

}  // namespace game
