// A loading bar: each frame its slider shows the progress (0 … 1) of the
// background scene load it follows. Before it is given a load it keeps its value.
#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneManager.h"

namespace engine {
class UiSlider;
}

namespace game {

class ProgressBar : public engine::Component {
public:
    engine::Ref<engine::UiSlider> slider;
    std::shared_ptr<engine::AsyncOperation> operation;

    float value() const;
    void setValue(float v);
    // Back to 0, following the load from now on.
    void reset(std::shared_ptr<engine::AsyncOperation> followed);

    void update() override;
};

}  // namespace game
