/*
 * Puts process-wide state back by calling each owner's reset, or by assigning the static directly.
 * Class-wide instances are cleared last, and the engine must have ended by then. State added
 * elsewhere as a static needs its own line here, or it carries over from one test to the next.
 */
#include "game/core/ProcessState.h"

#include "game/core/GameManager.h"
#include "game/core/GameScript.h"
#include "game/core/GameSettings.h"
#include "game/core/Levels.h"
#include "game/core/PlayerModel.h"
#include "game/core/Registry.h"
#include "game/core/TimerUtil.h"
#include "game/driving/InputManager.h"
#include "game/driving/FixedTouchField.h"
#include "game/driving/Joystick.h"
#include "game/garage/MainMenuManager.h"
#include "game/hud/GameMenuManager.h"
#include "game/hud/ReadyPanelScript.h"
#include "game/quality/PerformanceUtilScript.h"
#include "game/quality/QualityManager.h"
#include "game/scenes/AdditiveSceneManager.h"
#include "game/services/AdsManager.h"
#include "game/services/Debuger.h"
#include "game/services/GoogleAdsUtil.h"
#include "game/services/MusicScript.h"
#include "game/services/NativeController.h"
#include "game/services/SoundEffects.h"
#include "game/vehicle/Vehicles.h"
#include "game/vehicle/Wheels.h"

#include "platform/machine/AppLifecycle.h"
#include "platform/prefs/Prefs.h"

namespace game {

void resetProcessState() {
    engine::AppLifecycle::reset();
    engine::Prefs::resetReports();
    // Drops the selected vehicle's name for this run; a name in the store can still be picked up
    // again by getSelectedOrSavedVehicle.
    Registry::reset();
    GameSettings::reset();
    InputManager::reset();
    // Cached amounts and an untaken refund go with the profile. The next instance() call builds a
    // new one from the store.
    PlayerModel::resetForTests();
    GameManager::resetForTests();
    Levels::resetForTests();
    Wheels::resetForTests();
    Vehicles::resetForTests();
    MainMenuManager::resetForTests();
    NativeController::firstObject = true;
    AdditiveSceneManager::worldSceneName.clear();
    ReadyPanelScript::canCount = false;
    TimerUtil::resetForTests();
    // Input left from the last test would otherwise still be in place when the next one starts.
    Joystick::inputVector = engine::Vec2(0.0f);
    FixedTouchField::TouchDist = engine::Vec2(0.0f);
    Debuger::text.clear();
    AdsManager::resetForTests();
    GoogleAdsUtil::instance.reset();
    GoogleAdsUtil::showAfterLoading = false;
    QualityManager::reset();
    PerformanceUtilScript::resetMeasure();
    // Scene components clear their class-wide instance when destroyed; a test
    // that ends its engine has destroyed them.
    GameScript::instance = nullptr;
    SoundEffects::instance = nullptr;
    AdditiveSceneManager::instance = nullptr;
    GameMenuManager::instance = nullptr;
    MusicScript::instance = nullptr;
}

}  // namespace game
