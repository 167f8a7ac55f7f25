// A gate between worlds: a trigger volume in a world scene. When the
// player's car drives in, game time stops behind the loading screen, the
// next world streams in beside the running scenes, the car is put on that
// world's start position, the worlds the gate names are unloaded, and play
// goes on. A second entry while a transfer runs starts nothing new, and a
// run that is over (the car crashed or sank) starts no transfer at all.
//
// A transfer never leaves the car nowhere: when the next world cannot be
// loaded, or brings no start position of its own, the car stays where it
// is, the old worlds stay loaded, a log line says what went wrong and the
// loading screen stays up; the HUD then offers the way back to the garage
// once its loading time-out has passed (GameMenuManager::loadingTimeout).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace engine {
class SceneObject;
}

namespace game {

class AdditiveSceneLoader : public engine::Component {
public:
    // Scene settings.
    std::string sceneToLoad;                  // the world this gate streams in
    std::vector<std::string> scenesToUnload;  // the worlds unloaded after the transfer, in this order

    bool isLoading = false;  // a transfer through this gate runs

    // (s, real time) how long the gate waits for the next world's start
    // position before it says so in the log (it goes on waiting).
    static constexpr float kStartPositionPatience = 10.0f;

    void onTriggerEnter(engine::Collider& other) override;
    engine::Routine transferPlayerToNewScene();

    // Of the start positions found, the first, replaced in turn by each one
    // whose scene is named scene (letters compared without regard to case):
    // so the last match wins, and with no match the first stays.
    static engine::SceneObject* chooseStartPosition(const std::vector<engine::SceneObject*>& found, std::string_view scene);
    static bool sameNameIgnoringCase(std::string_view a, std::string_view b);
};

}  // namespace game
