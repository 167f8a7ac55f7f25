// The intro scene's loader: decides where the game starts ("game" on the
// first start, "garage" afterwards), loads it in the background while the
// intro animation plays, and switches to it when the animation says so.
//
// The animation calls LoadSceneAfterAnimation and then EnableScene.
#pragma once

#include <memory>
#include <string>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"

namespace game {

class IntroLoader : public engine::Component {
public:
    std::string sceneToLoad;
    engine::Ref<engine::SceneObject> loaderHolder;  // the loading indicator, shown at the switch
    engine::Ref<engine::SceneObject> loaderIcon;    // the spinning icon
    float speed = 180.0f;                           // (degrees / s) spin of the icon
    std::shared_ptr<engine::AsyncOperation> asyncLoad;

    void onCreate() override;
    void update() override;

    void LoadSceneAfterAnimation();
    void EnableScene();
    engine::Routine LoadSceneAsync(std::string scene);
};

}  // namespace game
