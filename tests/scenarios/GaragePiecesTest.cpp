// The garage's pieces on the real scenes, in process: building the garage
// draws no world picture, and each card of the chooser shows its own once it
// is shown; the wheel in view spins while the disk and tyre page is up and is
// put back as it was when the page closes; the driving scene's loading bar
// follows the load its panel covers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/Content.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerModel.h"
#include "game/driving/InputManager.h"
#include "game/garage/CarSelect.h"
#include "game/garage/MainMenuManager.h"
#include "game/garage/TyrePageWheelSpin.h"
#include "game/hud/GameMenuManager.h"
#include "game/scenes/ChooseSceneScript.h"
#include "game/vehicle/VehicleCustomizer.h"
#include "game/widgets/ProgressBar.h"
#include "game/world/MenuWheelScript.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Graphics.h"
#include "support/GameFixture.h"

namespace {

using engine::SceneObject;

class GaragePiecesInProcess : public ::testing::Test {
protected:
    void SetUp() override {
        content::registerContent();
        game::PlayerModel::instance().setFirstRace(false);
    }
    void openGarage() {
        g->scenes().loadSceneNow("garage");
        ASSERT_TRUE(g.framesUntil([] { return game::CarSelect::instance && !game::CarSelect::instance->travelling(); },
                                  600));
    }
    testing_support::TestGame g;
};

TEST_F(GaragePiecesInProcess, TheChooserDrawsEachWorldsPictureWhenItsCardIsFirstShown) {
    openGarage();
    game::MainMenuManager& hub = game::MainMenuManager::Instance();
    SceneObject* layer = hub.chooseSceneCanvas.get();
    ASSERT_NE(layer, nullptr);
    auto* chooser = layer->getComponent<game::ChooseSceneScript>();
    ASSERT_NE(chooser, nullptr);
    ASSERT_GE(chooser->initScenes.size(), 2u);
    for (const auto& entry : chooser->initScenes) EXPECT_EQ(entry.sceneSprite, nullptr) << entry.sceneName;

    layer->setActive(true);
    g.frames(1);
    for (size_t i = 0; i < chooser->initScenes.size(); ++i) {
        chooser->showScene(static_cast<int>(i));
        const auto& entry = chooser->initScenes[i];
        const engine::UiImage* picture = chooser->sceneImage.get();
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->sprite, nullptr) << entry.sceneName;
        EXPECT_EQ(picture->sprite, entry.sceneSprite);
        EXPECT_NE(picture->sprite->name.find(entry.sceneNameInPlayerSettings), std::string::npos) << entry.sceneName;
        // Only the cards shown so far have their pictures.
        if (i + 1 < chooser->initScenes.size()) {
            EXPECT_EQ(chooser->initScenes[i + 1].sceneSprite, nullptr);
        }
    }
}

TEST_F(GaragePiecesInProcess, TheWheelInViewSpinsOnTheDiskAndTyrePageAndIsPutBackAfter) {
    openGarage();
    game::InputManager::registerTouch("Customize", std::make_shared<game::InputManager::ClickInfo>("MustangCustomize"));
    g.frames(50);
    game::MainMenuManager& hub = game::MainMenuManager::Instance();
    game::VehicleCustomizer* car = hub.currentCustomizableVehicle.get();
    ASSERT_NE(car, nullptr) << "the tuning screen did not open";
    SceneObject* wheel = car->wheelParents[0].get();
    ASSERT_NE(wheel, nullptr);
    const engine::Quat rest = wheel->localRotation();

    game::InputManager::registerTouch("TyreAndDisk");
    g.frames(2);
    SceneObject* page = g->findObjectByName("TyreAndDiskPage");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->activeInHierarchy());
    EXPECT_EQ(page->getComponent<game::TyrePageWheelSpin>()->spinning(), wheel);
    auto* spin = wheel->getComponent<game::MenuWheelScript>();
    ASSERT_NE(spin, nullptr);
    const float slow = spin->currentRotationSpeed;
    g.frames(30);
    EXPECT_GT(spin->currentRotationSpeed, slow) << "the spin speeds up";
    EXPECT_LT(glm::dot(wheel->localRotation(), rest) * glm::dot(wheel->localRotation(), rest), 0.9999f)
        << "the wheel did not turn";

    game::InputManager::registerTouch("Back");
    g.frames(2);
    EXPECT_FALSE(page->activeInHierarchy());
    EXPECT_FALSE(spin->enabled());
    EXPECT_NEAR(std::abs(glm::dot(wheel->localRotation(), rest)), 1.0f, 1e-5f) << "the wheel kept a turn";
}

TEST_F(GaragePiecesInProcess, TheDrivingScenesLoadingBarFollowsTheWayToTheGarage) {
    game::GameManager::instance().choosedSceneName = "testground";
    g->scenes().loadSceneNow("game");
    ASSERT_TRUE(g.framesUntil([] { return game::GameManager::instance().gamePhase == game::Enums::GamePhase::Playing; },
                              600));
    game::GameMenuManager* hud = game::GameMenuManager::instance;
    ASSERT_NE(hud, nullptr);
    game::ProgressBar* bar = hud->loadingBar.get();
    ASSERT_NE(bar, nullptr);
    bar->setValue(0.5f);
    hud->Garage();
    ASSERT_NE(bar->operation, nullptr);
    EXPECT_EQ(bar->operation->sceneName(), "garage");
    EXPECT_FLOAT_EQ(bar->value(), 0.0f) << "a new load starts the bar from empty";
    EXPECT_TRUE(bar->object().activeInHierarchy()) << "the bar is on the panel shown";
}

}  // namespace
