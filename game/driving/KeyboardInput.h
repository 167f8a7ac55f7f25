// The keyboard on the on-screen controls' names: Space the hand brake
// ("Brake"), W and S the pedals ("Gas Pedal", "Reverse Pedal"), D and A the
// steering buttons ("Left", a clockwise turn, and "Right"), and the same
// keys on the walking joystick's value (W/S up and down, D/A right and left).
//
// On the desktop the window's control bridge already holds these names (and
// more) for the keys, taking out only its own records at the release so that
// a finger on the same control is never cut short; there this component
// feeds only the walking joystick, so that the two never double up.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class KeyboardInput : public engine::Component {
public:
    // Whether the keys are put into the touch registry here; false where the
    // machine's own bridge does it (the desktop).
    bool mapsKeysToControls = true;

    void start() override;
    void update() override { doKeyboardInput(); }
    void doKeyboardInput();
};

}  // namespace game
