// Two small parts of the driving HUD. GameUIAnchor pins its object to the
// left or right screen edge in world x (half the screen's aspect ratio either
// way), at start and, with refresh set, again every second. GameUIEventController
// receives the pedal buttons' events and raises the touch registry's pedal flags.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class GameUIAnchor : public engine::Component {
public:
    bool right = false;
    bool left = false;    // wins over right when both are set
    bool refresh = false;
    float ratio = 1.0f;   // screen width ÷ height

    void doRefresh();
    void start() override;
};

class GameUIEventController : public engine::Component {
public:
    void gasPedal();
    void reversePedal();
};

}  // namespace game
