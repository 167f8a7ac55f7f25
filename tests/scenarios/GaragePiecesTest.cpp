// The garage's pieces on the real scenes, in process: building the garage
// draws no world picture, and each card of the chooser shows its own once it
// is shown; the front wheels spin while the disk and tyre page is up and are
// put back as they were when the page closes; the driving scene's loading bar
// follows the load its panel covers.
#include <gtest/gtest.h>

#include <cmath>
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

// Each test gets a fresh fixture with its own TestGame, and SetUp loads no scene: a test opens the
// garage or the driving scene itself, after the content is registered and the first race is marked
// as done.
class GaragePiecesInProcess : public ::testing::Test {
protected:
    void SetUp() override {
        content::registerContent();
        game::PlayerModel::instance().setFirstRace(false);
    }
    // Runs frames until the carousel exists and has stopped travelling, and fails after 600. The
    // null check comes first because the instance is dereferenced right after it. A failed ASSERT
    // here returns from this helper only, not from the test that called it.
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
    // Checked before the layer is made active, so a picture found here could only come from
    // building the scene.
    for (const auto& entry : chooser->initScenes) EXPECT_EQ(entry.sceneSprite, nullptr) << entry.sceneName;

    layer->setActive(true);
    g.frames(1);
    // The cards are shown in ascending order because the check on entry i + 1 holds only while no
    // later card has been shown.
    for (size_t i = 0; i < chooser->initScenes.size(); ++i) {
        chooser->showScene(static_cast<int>(i));
        const auto& entry = chooser->initScenes[i];
        const engine::UiImage* picture = chooser->sceneImage.get();
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->sprite, nullptr) << entry.sceneName;
        EXPECT_EQ(picture->sprite, entry.sceneSprite);
        // Matching the entry's own sprite would not catch a picture drawn for the wrong world, so
        // the sprite's name must also contain that world's settings name.
        EXPECT_NE(picture->sprite->name.find(entry.sceneNameInPlayerSettings), std::string::npos) << entry.sceneName;
        // Only the cards shown so far have their pictures.
        if (i + 1 < chooser->initScenes.size()) {
            EXPECT_EQ(chooser->initScenes[i + 1].sceneSprite, nullptr);
        }
    }
}

TEST_F(GaragePiecesInProcess, TheFrontWheelsSpinOnTheDiskAndTyrePageAndArePutBackAfter) {
    openGarage();
    game::InputManager::registerTouch("Customize", std::make_shared<game::InputManager::ClickInfo>("MustangCustomize"));
    g.frames(50);
    game::MainMenuManager& hub = game::MainMenuManager::Instance();
    game::VehicleCustomizer* car = hub.currentCustomizableVehicle.get();
    ASSERT_NE(car, nullptr) << "the tuning screen did not open";
    // Indices 0 and 1 are the front wheels, which the page spins; index 2 is a rear wheel, kept as
    // the control that must not move.
    SceneObject* wheels[] = {car->wheelParents[0].get(), car->wheelParents[1].get()};
    const SceneObject* rear = car->wheelParents[2].get();
    ASSERT_TRUE(wheels[0] && wheels[1] && rear);
    // The poses at rest are taken before the page opens, since both the spin and the restoring are
    // measured against them. The calipers hang under the wheels, so their world rotation is
    // recorded: that is what must hold still while the parent turns.
    const engine::Quat rest[] = {wheels[0]->localRotation(), wheels[1]->localRotation()};
    const engine::Quat rearRest = rear->localRotation();
    const engine::Quat caliperAt[] = {wheels[0]->find("Caliper")->worldRotation(),
                                      wheels[1]->find("Caliper")->worldRotation()};
    // A quaternion and its negative are the same rotation, hence the absolute value. The threshold
    // allows about half a degree: 2 * acos(0.99999) is roughly 0.009 rad.
    const auto sameTurn = [](const engine::Quat& a, const engine::Quat& b) {
        return std::abs(glm::dot(a, b)) > 0.99999f;
    };

    game::InputManager::registerTouch("TyreAndDisk");
    g.frames(2);
    SceneObject* page = g->findObjectByName("TyreAndDiskPage");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->activeInHierarchy());
    g.frames(30);
    for (size_t k = 0; k < 2; ++k) {
        auto* spin = wheels[k]->getComponent<game::MenuWheelScript>();
        ASSERT_NE(spin, nullptr) << k;
        EXPECT_GT(spin->currentRotationSpeed, spin->rotationSpeed.x) << "wheel " << k << " does not speed up";
        EXPECT_FALSE(sameTurn(wheels[k]->localRotation(), rest[k])) << "wheel " << k << " did not turn";
        const SceneObject* caliper = wheels[k]->find("Caliper");
        ASSERT_NE(caliper, nullptr);
        EXPECT_TRUE(sameTurn(caliper->worldRotation(), caliperAt[k])) << "the caliper of wheel " << k << " turned";
    }
    EXPECT_TRUE(sameTurn(rear->localRotation(), rearRest)) << "a rear wheel turned";

    game::InputManager::registerTouch("Back");
    g.frames(2);
    EXPECT_FALSE(page->activeInHierarchy());
    for (size_t k = 0; k < 2; ++k) {
        // The spin component stays on the wheel after the page closes and is only disabled, so it
        // can still be fetched here.
        EXPECT_FALSE(wheels[k]->getComponent<game::MenuWheelScript>()->enabled()) << k;
        EXPECT_TRUE(sameTurn(wheels[k]->localRotation(), rest[k])) << "wheel " << k << " kept a turn";
    }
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
    // Half full beforehand, so that the zero below proves a reset and not just an untouched bar.
    bar->setValue(0.5f);
    hud->Garage();
    // No frame runs between Garage() and these checks, so they see the bar as the call itself left
    // it.
    ASSERT_NE(bar->operation, nullptr);
    EXPECT_EQ(bar->operation->sceneName(), "garage");
    EXPECT_FLOAT_EQ(bar->value(), 0.0f) << "a new load starts the bar from empty";
    EXPECT_TRUE(bar->object().activeInHierarchy()) << "the bar is on the panel shown";
}

}  // namespace
