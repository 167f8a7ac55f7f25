// Streams the world into the driving scene: when the driving scene starts it
// loads the world the player profile names next to it and makes it the
// active scene; when the driving scene ends it saves the vehicle's pose for
// that world. One at a time, registered class-wide while it lives.
#pragma once

#include <string>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace game {

class AdditiveSceneManager : public engine::Component {
public:
    static inline AdditiveSceneManager* instance = nullptr;
    static inline std::string worldSceneName;

    void start() override;
    void onDestroy() override;

    engine::Routine waitForGame();
    engine::Routine LoadSceneAsync(std::string scene);
};

}  // namespace game
