// The failure panel's reason line: each time the panel is shown it reads why
// the run ended ("CRASH...", "TIME PASSED").
#pragma once

#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class UiText;
}

namespace game {

class DeathPopupScript : public engine::Component {
public:
    engine::Ref<engine::UiText> failureText;

    void onEnable() override;
};

// A short status line that blinks: a text written into it is cleared on the
// next frame and turns the line red; thirty frames later its colour returns.
class CheckpointsInfoScript : public engine::Component {
public:
    engine::Color initialColor{1, 1, 1, 1};
    engine::Ref<engine::UiText> text;  // the text on its own object
    int frameCounter = 0;

    void start() override;
    void update() override;
};

}  // namespace game
