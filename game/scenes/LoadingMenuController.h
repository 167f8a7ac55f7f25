// A loading screen: three progress lines 1.1 s apart, then "Starting..."
// and the driving scene "game" loads in the background, replacing the
// current scenes once it is built. It runs when its screen is first shown.
#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class UiText;
}

namespace game {

class LoadingMenuController : public engine::Component {
public:
    static constexpr float kStepSeconds = 1.1f;

    engine::Ref<engine::UiText> loadingText;

    void start() override;
    engine::Routine WaitAndLoadGame(float waitTime);
};

}  // namespace game
