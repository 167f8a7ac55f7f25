#include "game/core/ProcessState.h"

#include "game/core/GameSettings.h"
#include "game/core/Registry.h"
#include "game/driving/InputManager.h"

namespace game {

void resetProcessState() {
    Registry::reset();
    GameSettings::reset();
    InputManager::reset();
}

}  // namespace game
