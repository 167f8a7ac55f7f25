// Streams the world into the driving scene: when the driving scene starts it
// loads the world the player profile names beside it, makes it the active
// scene and lets the countdown begin; when the driving scene ends (a return
// to the garage, a restart) it saves the car's last pose under the world the
// driving scene started with. One at a time, registered class-wide from its
// start until it is destroyed.
//
// A world that cannot be loaded is said in the log; the loading screen then
// stays up, and the HUD offers the way back to the garage once its loading
// time-out has passed (GameMenuManager::loadingTimeout).
#pragma once

#include <string>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace game {

class AdditiveSceneManager : public engine::Component {
public:
    static inline AdditiveSceneManager* instance = nullptr;
    static inline std::string worldSceneName;  // the world loaded when the driving scene started

    void start() override;
    void onDestroy() override;

    engine::Routine waitForGame();
    engine::Routine LoadSceneAsync(std::string scene);
};

}  // namespace game
