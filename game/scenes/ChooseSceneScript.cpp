/*
 * Lets the player leaf through the worlds in initScenes and start the game in the one on display.
 * update() turns touches and keys into step(), startGame() or back(); step() goes through
 * showScene(), which remembers the index in the profile, and display() fills the widgets.
 * display() also records the world's name in GameManager, so startGame() passes no world on
 * itself.
 */
#include "game/scenes/ChooseSceneScript.h"

#include <fmt/format.h>

#include "game/core/GameManager.h"
#include "game/core/PlayerModel.h"
#include "game/driving/InputManager.h"
#include "game/garage/MainMenuManager.h"
#include "game/services/AdsManager.h"
#include "game/services/SoundEffects.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Graphics.h"

namespace game {

namespace {
void click() { SoundEffects::play(&SoundEffects::buttonClick2); }

void say(const engine::Ref<engine::UiText>& text, const std::string& line) {
    if (engine::UiText* t = text.get()) t->setText(line);
}
}  // namespace

void ChooseSceneScript::display(InitScene& entry) {
    // The picture is drawn the first time its world is shown and then kept in the entry for later
    // visits.
    if (!entry.sceneSprite && entry.drawSprite) entry.sceneSprite = entry.drawSprite();
    say(sceneName, entry.sceneName);
    say(sceneCounter, fmt::format("{} / {}", currentSceneIndex + 1, initScenes.size()));
    if (engine::UiImage* image = sceneImage.get()) image->sprite = entry.sceneSprite;
    say(infoAboutScene, entry.infoAboutScene);
    GameManager::instance().choosedSceneName = entry.sceneNameInPlayerSettings;
}

void ChooseSceneScript::showScene(int index) {
    // An index out of range is ignored, leaving the display and the profile as they were.
    if (index < 0 || static_cast<size_t>(index) >= initScenes.size()) return;
    currentSceneIndex = index;
    PlayerModel::instance().setLastCoosedSceneIndex(index);
    display(initScenes[static_cast<size_t>(index)]);
}

void ChooseSceneScript::start() {
    if (initScenes.empty()) return;
    currentSceneIndex = PlayerModel::instance().lastCoosedSceneIndex();
    if (currentSceneIndex < 0 || static_cast<size_t>(currentSceneIndex) >= initScenes.size()) {
        engine::Log::warningf("the world chooser has no world {}: it opens on the first one", currentSceneIndex);
        // Goes through showScene() so that the bad index in the profile is overwritten with 0. A
        // valid index needs no saving and is displayed directly.
        showScene(0);
        return;
    }
    display(initScenes[static_cast<size_t>(currentSceneIndex)]);
}

void ChooseSceneScript::step(int by) {
    click();
    const int count = static_cast<int>(initScenes.size());
    if (count == 0) return;
    // Wraps at both ends. The count is added because % keeps the sign in C++: with 5 worlds,
    // stepping left from 0 gives -1, then 4.
    showScene(((currentSceneIndex + by) % count + count) % count);
}

void ChooseSceneScript::update() {
    using engine::Input;
    using engine::Key;
    // A touch and its key in the same frame count as one step, as they share one condition.
    if (InputManager::getSingleTouchBool("RightScene") || Input::getKeyDown(Key::Right)) step(1);
    if (InputManager::getSingleTouchBool("LeftScene") || Input::getKeyDown(Key::Left)) step(-1);
    if (InputManager::getSingleTouchBool("StartGame") || Input::getKeyDown(Key::Return)) startGame();
    if (InputManager::getSingleTouchBool("BackScene") || Input::getKeyDown(Key::Escape)) back();
}

void ChooseSceneScript::startGame() {
    engine::Log::info("Startgame");
    GameManager& gm = GameManager::instance();
    if (gm.showAd) AdsManager::ShowInterstitial();
    // Flipped at each start, so an advertisement is asked for at every second one.
    gm.showAd = !gm.showAd;
    click();
    MainMenuManager& garage = MainMenuManager::Instance();
    if (engine::SceneObject* cover = garage.loadingPage.get()) cover->setActive(true);
    say(garage.debugText, "Loading Game scene");
    gm.gamePhase = Enums::GamePhase::Started;
    say(garage.debugText, "GameManager");
    say(garage.debugText, "Try load scene asynch");
    std::string error;
    // A failed load is reported through the return value and the error text, which is shown on the
    // garage's debug line.
    if (!engine::scenes().loadScene("game", engine::LoadMode::Single, &error))
        say(garage.debugText, "Exception to load scene " + error);
}

// Undoes the switch to the chooser: the garage's controls return, the chooser is hidden and the
// raycast block is lifted. The world last shown stays chosen.
void ChooseSceneScript::back() {
    click();
    MainMenuManager& garage = MainMenuManager::Instance();
    if (engine::SceneObject* layer = garage.joystickCanvas.get()) layer->setActive(true);
    if (engine::SceneObject* chooser = garage.chooseSceneCanvas.get()) chooser->setActive(false);
    garage.blockRaycast = false;
}

}  // namespace game
