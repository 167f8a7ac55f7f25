/*
 * Supplies the default key and gamepad bindings, and the callable that turns a named control's
 * held or released state into a record in the game's touch registry. Bindings and registry meet
 * only through the control's name, so the spelling must match exactly. The bridge remembers the
 * records it made, and a release acts on those alone.
 */
#include "app/ControlBridge.h"

namespace app {

backend::ControlMap defaultControlMap() {
    using backend::ControlMode;
    backend::ControlMap m;
    // Several inputs may share a name, as W and Up do.
    m.keys = {
        {SDL_SCANCODE_W, "Gas Pedal"},       {SDL_SCANCODE_UP, "Gas Pedal"},
        {SDL_SCANCODE_S, "Reverse Pedal"},   {SDL_SCANCODE_DOWN, "Reverse Pedal"},
        {SDL_SCANCODE_D, "Left"},            {SDL_SCANCODE_RIGHT, "Left"},
        {SDL_SCANCODE_A, "Right"},           {SDL_SCANCODE_LEFT, "Right"},
        {SDL_SCANCODE_SPACE, "Brake"},       {SDL_SCANCODE_H, "Horn"},
        {SDL_SCANCODE_C, "Switch Camera", ControlMode::Press},
        {SDL_SCANCODE_L, "FrontLights", ControlMode::Press},
        {SDL_SCANCODE_R, "Refresh", ControlMode::Press},
        {SDL_SCANCODE_P, "Pause", ControlMode::Press},
    };
    m.buttons = {
        {SDL_CONTROLLER_BUTTON_A, "Brake"},
        {SDL_CONTROLLER_BUTTON_B, "Horn"},
        {SDL_CONTROLLER_BUTTON_Y, "Switch Camera", ControlMode::Press},
        {SDL_CONTROLLER_BUTTON_X, "FrontLights", ControlMode::Press},
        {SDL_CONTROLLER_BUTTON_BACK, "Refresh", ControlMode::Press},
        {SDL_CONTROLLER_BUTTON_START, "Pause", ControlMode::Press},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Left"},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Right"},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "Gas Pedal"},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Reverse Pedal"},
    };
    // The stick's one axis appears twice with opposite signs, once for each steering control.
    m.axes = {
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f, "Gas Pedal", 0.15f},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f, "Reverse Pedal", 0.15f},
        {SDL_CONTROLLER_AXIS_LEFTX, 1.0f, "Left", 0.35f},
        {SDL_CONTROLLER_AXIS_LEFTX, -1.0f, "Right", 0.35f},
    };
    return m;
}

// Repeated calls with held true are harmless: the second finds the name registered and returns.
void ControlBridge::operator()(std::string_view name, bool held) {
    using game::InputManager;
    const std::string key(name);
    if (held) {
        // Present already (ours, or a finger's on the on-screen control): leave it.
        if (InputManager::getTouchData(name)) return;
        auto info = std::make_shared<InputManager::ClickInfo>(key);
        InputManager::registerTouch(info);
        // Replaces any older record kept under this name, so the release compares against the
        // newest.
        m_mine[key] = std::move(info);
        return;
    }
    // Nothing is found when the name was already registered by something else throughout the hold.
    auto it = m_mine.find(key);
    if (it == m_mine.end()) return;
    // Compares the record itself, not the name: if "Horn" now belongs to another record, the
    // registry is left alone and only the bridge's entry goes.
    if (InputManager::getTouchData(name) == it->second) InputManager::unRegisterTouch(name);
    m_mine.erase(it);
}

}  // namespace app
