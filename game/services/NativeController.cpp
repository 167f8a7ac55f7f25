/*
 * Writes reported events to the trace, with the action as a separate field when one is given.
 */
#include "game/services/NativeController.h"

#include "platform/log/Trace.h"

namespace game {

void NativeController::trackEvent(std::string_view name) {
    // Leaves before any string is built, so reporting costs little while tracing is off.
    if (!engine::Trace::enabled()) return;
    engine::Trace::Event e = engine::Trace::event("analytics");
    e["name"] = std::string(name);
    engine::Trace::write(std::move(e));
}

void NativeController::trackEvent(std::string_view name, std::string_view action) {
    if (!engine::Trace::enabled()) return;
    engine::Trace::Event e = engine::Trace::event("analytics");
    e["name"] = std::string(name);
    e["action"] = std::string(action);
    engine::Trace::write(std::move(e));
}

void NativeController::start() {
    // The flag is class-wide: the first instance to start clears it for the others.
    if (firstObject) firstObject = false;
}

}  // namespace game
