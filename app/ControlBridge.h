// The window's named controls on the game's side: which keys, gamepad
// buttons and axes stand for which on-screen control, and the sink that
// puts them into the game's touch registry.
//
// The bridge registers a record of its own under a name while a key or pad
// holds it and takes out only that record at the release, so a finger on
// the on-screen button of the same name is never cut short, and a key still
// held puts the name back the frame after the finger lifts it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "backend/sdl/SdlInput.h"
#include "game/driving/InputManager.h"

namespace app {

// Keys: W / Up gas, S / Down reverse, D / Right "Left" (a clockwise turn),
// A / Left "Right", Space hand brake, H horn, C camera, L lights, R refresh,
// P pause. Pads: right trigger gas, left trigger reverse, left stick and
// d-pad steer, A hand brake, B horn, Y camera, X lights, Back refresh,
// Start pause.
backend::ControlMap defaultControlMap();

class ControlBridge {
public:
    void operator()(std::string_view name, bool held);

private:
    std::unordered_map<std::string, game::InputManager::ClickInfoRef> m_mine;
};

}  // namespace app
