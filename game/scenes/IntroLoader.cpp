/*
 * Prepares the next scene in the background and keeps it waiting until the intro releases it. The
 * scene name is settled at creation, LoadSceneAfterAnimation starts the routine that fills
 * asyncLoad, and EnableScene acts on that same handle, so it has to come second.
 */
#include "game/scenes/IntroLoader.h"

#include "game/core/PlayerModel.h"
#include "platform/scene/Engine.h"
#include "platform/time/Time.h"

namespace game {

void IntroLoader::onCreate() {
    sceneToLoad = PlayerModel::instance().isFirstRace() ? "game" : "garage";
    if (loaderHolder) loaderHolder->setActive(false);
}

void IntroLoader::update() {
    if (engine::SceneObject* icon = loaderIcon.get()) {
        // The angle scales with the frame time: at speed 180 a 0.02 s frame turns the icon by 3.6
        // degrees.
        const engine::Quat turn = glm::angleAxis(glm::radians(-speed * engine::Time::deltaTime()), engine::Vec3(0, 0, 1));
        icon->setLocalRotation(icon->localRotation() * turn);
    }
}

void IntroLoader::LoadSceneAfterAnimation() { startRoutine(LoadSceneAsync(sceneToLoad)); }

void IntroLoader::EnableScene() {
    if (loaderHolder) loaderHolder->setActive(true);
    if (asyncLoad) asyncLoad->allowSceneActivation = true;
}

engine::Routine IntroLoader::LoadSceneAsync(std::string scene) {
    asyncLoad = engine::scenes().loadSceneAsync(scene, engine::LoadMode::Single);
    asyncLoad->allowSceneActivation = false;
    while (!asyncLoad->isDone()) co_await engine::NextFrame{};
}

}  // namespace game
