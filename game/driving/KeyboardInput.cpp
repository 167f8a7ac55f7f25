/*
 * Turns the driving keys into two outputs: touches on the named controls in InputManager, and the
 * two axes of Joystick::inputVector. start() settles once whether the first output is used, and
 * doKeyboardInput(), run from update(), checks that choice each frame while the joystick is
 * written either way. On each axis the held keys are handled before the releases, so a release has
 * the last word in its frame.
 */
#include "game/driving/KeyboardInput.h"

#include "game/driving/InputManager.h"
#include "game/driving/Joystick.h"
#include "platform/input/Input.h"
#include "platform/machine/Machine.h"
#include "platform/scene/Engine.h"

namespace game {

void KeyboardInput::start() {
    // The desktop window maps keys and gamepads onto the registry's names itself.
    if (engine::Engine::current().machine().platformName() == "desktop") mapsKeysToControls = false;
}

void KeyboardInput::doKeyboardInput() {
    using engine::Input;
    using engine::Key;
    const bool registry = mapsKeysToControls;
    if (registry && Input::getKey(Key::Space)) InputManager::registerTouch("Brake");

    if (Input::getKey(Key::W)) {
        if (registry) InputManager::registerTouch("Gas Pedal");
        Joystick::inputVector.y = 1.0f;
    } else if (Input::getKey(Key::S)) {
        if (registry) InputManager::registerTouch("Reverse Pedal");
        Joystick::inputVector.y = -1.0f;
    }
    // If W is let go while S stays down, y ends this frame at 0; the next frame's held check finds
    // S and sets it back to -1.
    if (Input::getKeyUp(Key::W)) {
        if (registry) InputManager::unRegisterTouch("Gas Pedal");
        Joystick::inputVector.y = 0.0f;
    } else if (Input::getKeyUp(Key::S)) {
        if (registry) InputManager::unRegisterTouch("Reverse Pedal");
        Joystick::inputVector.y = 0.0f;
    }

    if (Input::getKey(Key::D)) {
        if (registry) InputManager::registerTouch("Left");
        Joystick::inputVector.x = 1.0f;
    } else if (Input::getKey(Key::A)) {
        if (registry) InputManager::registerTouch("Right");
        Joystick::inputVector.x = -1.0f;
    }
    if (Input::getKeyUp(Key::D)) {
        if (registry) InputManager::unRegisterTouch("Left");
        Joystick::inputVector.x = 0.0f;
    } else if (Input::getKeyUp(Key::A)) {
        if (registry) InputManager::unRegisterTouch("Right");
        Joystick::inputVector.x = 0.0f;
    }
}

}  // namespace game
