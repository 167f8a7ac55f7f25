// The controller of the driving scene "game": wakes the game manager when
// the scene is created and owns the in-game job panels (the panel shown at a
// job position and the take-a-job page). One per driving scene, registered
// class-wide while it lives.
#pragma once

#include <vector>

#include "game/core/Enums.h"
#include "game/core/JobPositionScript.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace engine {
class UiText;
}

namespace game {

class GameScript : public engine::Component {
public:
    static inline GameScript* instance = nullptr;

    // Scene settings.
    Enums::Scenes chooseScene = Enums::Scenes::demo;
    Enums::Cars chooseCar = Enums::Cars::MustangDefault;
    engine::Ref<engine::SceneObject> UIPage;
    engine::Ref<engine::SceneObject> contractPage;
    engine::Ref<engine::SceneObject> enterJobPositionPage;
    engine::Ref<engine::UiText> moneyText;
    engine::Ref<engine::UiText> infoText;
    std::vector<engine::SpriteRef> itemIcons;  // one per ItemType

    float showSpeedMultiplier = 0.0f;
    float changeWaitTime = 2.0f;
    float refreshButtonClickedCount = 0.0f;

    void onCreate() override;
    void onDestroy() override;

    static void stopTime();
    // Without effect: the vehicle's sound is silenced whenever game time is paused.
    void muteVehicleAudio(bool mute);
    // The job-position panel: the invitation (money < 0), "FAILED!" (0) or the reward.
    void showEntaerJobPanel(std::int32_t money);
    void openContractPageEvent();
    void closeEnterJobPanel();
    void showTakeAJobPanel();
    void closeTakeAJobMenu();
    engine::SpriteRef getSpriteByType(ItemType type) const;
};

}  // namespace game
