#include "game/core/ProcessState.h"

#include "game/core/GameManager.h"
#include "game/core/GameScript.h"
#include "game/core/GameSettings.h"
#include "game/core/Levels.h"
#include "game/core/PlayerModel.h"
#include "game/core/Registry.h"
#include "game/driving/InputManager.h"
#include "game/garage/MainMenuManager.h"
#include "game/scenes/AdditiveSceneManager.h"
#include "game/services/NativeController.h"
#include "game/services/SoundEffects.h"
#include "game/vehicle/Vehicles.h"
#include "game/vehicle/Wheels.h"

namespace game {

void resetProcessState() {
    Registry::reset();
    GameSettings::reset();
    InputManager::reset();
    PlayerModel::resetForTests();
    GameManager::resetForTests();
    Levels::resetForTests();
    Wheels::resetForTests();
    Vehicles::resetForTests();
    MainMenuManager::resetForTests();
    NativeController::firstObject = true;
    AdditiveSceneManager::worldSceneName.clear();
    // Scene components clear their class-wide instance when destroyed; a test
    // that ends its engine has destroyed them.
    GameScript::instance = nullptr;
    SoundEffects::instance = nullptr;
    AdditiveSceneManager::instance = nullptr;
}

}  // namespace game
