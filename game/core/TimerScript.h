// An on-screen timer's settings, kept for the scenes that carry one; the
// timer has no behaviour of its own.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class UiText;
}

namespace game {

class TimerScript : public engine::Component {
public:
    bool isDownTimer = false;
    bool isCounterMainTimer = true;
    engine::Ref<engine::UiText> text;
};

}  // namespace game
