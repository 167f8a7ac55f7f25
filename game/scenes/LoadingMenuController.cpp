/*
 * Runs a timed routine that writes status lines to an optional label and then requests the driving
 * scene; the lines follow the clock, not the progress of a load.
 */
#include "game/scenes/LoadingMenuController.h"

#include <string>

#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Graphics.h"

namespace game {

void LoadingMenuController::start() { startRoutine(WaitAndLoadGame(kStepSeconds)); }

engine::Routine LoadingMenuController::WaitAndLoadGame(float waitTime) {
    const auto say = [this](const char* line) {
        if (engine::UiText* t = loadingText.get()) t->setText(line);
    };
    say("Loading resources...");
    co_await engine::WaitSeconds{waitTime};
    say("Loading cars...");
    co_await engine::WaitSeconds{waitTime};
    say("Loading worlds...");
    co_await engine::WaitSeconds{waitTime};
    say("Starting...");
    // Reached after three waits, so with 1.1 s steps about 3.3 s after start.
    engine::scenes().loadSceneAsync("game", engine::LoadMode::Single);
}

}  // namespace game
