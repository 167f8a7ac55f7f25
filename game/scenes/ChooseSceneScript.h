// The garage's world chooser: two arrows step through the worlds (wrapping
// round both ways), each shown with its name, picture and description;
// "StartGame" starts the driving scene in the world shown, with an
// interstitial on every second start; "BackScene" returns to the garage.
// The world shown is remembered in the player profile (lastCoosedSceneIndex)
// and handed to the driving scene through GameManager::choosedSceneName.
//
// The controls are read from the touch registry: "RightScene", "LeftScene",
// "StartGame", "BackScene"; the keyboard's Left and Right arrows, Return and
// Escape do the same. A picture may be drawn lazily: an entry without one
// but with a way to draw it is drawn the first time its card is shown. The
// counter reads where the card shown is in the list ("3 / 12"). A remembered
// index that is no entry of the list (the list got shorter, a damaged store)
// opens the first world. Without a world list the arrows only click.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class ChooseSceneScript : public engine::Component {
public:
    // One world of the chooser.
    struct InitScene {
        std::string sceneName;                  // display name
        std::string sceneNameInPlayerSettings;  // the world scene's name ("demo", "desert", ...)
        engine::SpriteRef sceneSprite;          // its picture
        std::string infoAboutScene;             // its description
        std::function<engine::SpriteRef()> drawSprite;  // draws the picture when first shown, if it has none
    };

    engine::Ref<engine::UiText> sceneName;
    engine::Ref<engine::UiImage> sceneImage;
    engine::Ref<engine::UiText> infoAboutScene;
    engine::Ref<engine::UiText> sceneCounter;  // "3 / 12"
    std::vector<InitScene> initScenes;
    int currentSceneIndex = 0;

    void start() override;
    void update() override;

    // Shows entry i and remembers it.
    void showScene(int index);

private:
    void display(InitScene& entry);
    void step(int by);
    void startGame();
    void back();
};

}  // namespace game
