/*
 * Runs the countdown as a single routine, changeText, which start launches after hiding the
 * driving UI and blanking the text. The routine first waits for the world, for anything holding
 * the count and for the placed car, then moves the text on step by step. Between steps it uses
 * waitCounting, whose deadline recedes while heldUp is true.
 */
#include "game/hud/ReadyPanelScript.h"

#include <string>

#include "game/core/GameManager.h"
#include "game/core/GameScript.h"
#include "game/core/TimerUtil.h"
#include "game/hud/GameMenuManager.h"
#include "game/services/MusicScript.h"
#include "game/services/SoundEffects.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphics.h"
#include "platform/vehicle/VehicleController.h"

namespace game {

namespace {
// Takes a pointer to member so that one helper serves different panels; without a HUD, or with an
// empty reference, it does nothing.
void showPanel(engine::Ref<engine::SceneObject> GameMenuManager::*panel, bool shown) {
    GameMenuManager* hud = GameMenuManager::instance;
    if (engine::SceneObject* o = hud ? (hud->*panel).get() : nullptr) o->setActive(shown);
}
}  // namespace

void ReadyPanelScript::setText(const char* text) {
    if (engine::UiText* t = mainText.get()) t->setText(text);
}

void ReadyPanelScript::start() {
    engine::Log::info("Sound");
    showPanel(&GameMenuManager::uiPanel, false);
    setText("");
    startRoutine(changeText());
}

// The flag is static and so outlives this panel; left set, it would let the next countdown start
// before its world is ready.
void ReadyPanelScript::onDisable() { canCount = false; }

bool ReadyPanelScript::heldUp() {
    // The pause menu or an advert stops the count where it is.
    return TimerUtil::isHeld(TimeHolder::PauseMenu) || TimerUtil::isHeld(TimeHolder::Advert);
}

engine::Routine ReadyPanelScript::waitCounting(float seconds) {
    using engine::Time;
    // The deadline is on the real clock because the countdown itself holds game time. The small
    // tolerance below lets a frame that lands on the deadline count despite rounding.
    double until = Time::unscaledTimeAsDouble() + static_cast<double>(seconds);
    for (;;) {
        const double before = Time::unscaledTimeAsDouble();
        co_await engine::NextFrame{};
        if (heldUp()) {
            // With 0.5 s to wait and a pause of 3 s, the deadline moves 3 s later, so the step
            // still gets its 0.5 s.
            until += Time::unscaledTimeAsDouble() - before;  // the held frames do not count
        } else if (Time::unscaledTimeAsDouble() >= until - 1e-9) {
            co_return;
        }
    }
}

engine::Routine ReadyPanelScript::changeText() {
    co_await engine::WaitUntil{[] { return canCount; }};
    // An advert shown on the way here covers the screen: the count begins once it is gone.
    if (heldUp()) co_await engine::WaitUntil{[] { return !heldUp(); }};
    setText("READY?");
    const GameScript* game = GameScript::instance;
    // Logged before it is raised, so a panel's first countdown shows 0 if the scene leaves it
    // there. The car may still be missing at this point.
    engine::Log::infof("{} {}", game && game->currentVehicleController ? "VehicleController" : "null", count);
    count += 1;
    // The car must exist and stand on its start position before the count begins.
    co_await engine::WaitUntil{[] {
        const GameScript* g = GameScript::instance;
        return g && g->currentVehicleController && g->vehiclePlaced();
    }};
    if (engine::VehicleController* car = GameScript::instance->currentVehicleController.get()) {
        // Forces do not move a kinematic body, so the car cannot roll or settle away from its
        // start position during the count.
        if (engine::Rigidbody* body = car->rigidbody()) body->setKinematic(true);
    }
    showPanel(&GameMenuManager::loadingPanel, false);
    co_await waitCounting(waitTime);

    MusicScript::pause();
    setText("3");
    if (GameMenuManager* hud = GameMenuManager::instance) hud->showDrivingPage();
    SoundEffects::play(&SoundEffects::buttonClick3);
    co_await waitCounting(waitTime);

    setText("2");
    SoundEffects::play(&SoundEffects::buttonClick3);
    co_await waitCounting(waitTime);

    setText("1");
    SoundEffects::play(&SoundEffects::buttonClick3);
    co_await waitCounting(waitTime);

    setText("GO!");
    SoundEffects::play(&SoundEffects::buttonClick2);
    // The phase is set before the hold is released, so game time does not resume under the earlier
    // phase.
    GameManager::instance().gamePhase = Enums::GamePhase::Playing;
    TimerUtil::release(TimeHolder::Countdown);
    // Play has begun, so this wait ignores holds: with the default waitTime, "GO!" is cleared
    // after 0.25 s even if the game is paused.
    co_await engine::WaitRealSeconds{waitTime * 0.5f};

    setText("");
}

}  // namespace game
