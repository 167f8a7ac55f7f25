// Resets every piece of process-wide game state (registries, settings,
// singletons) to what a fresh process has. Used only by tests.
#pragma once

namespace game {
void resetProcessState();
}
