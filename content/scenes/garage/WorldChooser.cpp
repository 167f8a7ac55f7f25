// The world chooser (the hub's chooseSceneCanvas): a dim cover over the
// showroom with one card, which shows the car about to be driven and the
// world shown now, its picture on the left, its name and description on the
// right, arrows on either side, where the card is in the list ("3 / 12")
// in the top right corner, BACK and START at the bottom, START's play mark wobbling
// now and then to ask for the press. One entry per built world of the
// catalogue, in its order (the test ground is for development and has no
// entry); a world not built yet is not listed. Each picture is drawn the first
// time its card is shown, so building the garage draws none of them.
#include <string>
#include <vector>

#include "content/scenes/garage/GarageBuild.h"
#include "content/ui/UiBuilder.h"
#include "content/worlds/WorldCatalogue.h"
#include "game/garage/MainMenuManager.h"
#include "game/garage/SelectedTitleScript.h"
#include "game/scenes/ChooseSceneScript.h"
#include "game/widgets/IconAnimationScript.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"

namespace content::garagescene {

namespace {

using engine::SceneObject;

SceneObject& arrowControl(SceneObject& parent, const char* name, engine::Vec2 at, engine::Vec2 position, bool right) {
    SceneObject& control = makeControl(parent, name, at, position, {72, 120}, "", 26, kPanelLight);
    makeImage(control, "Arrow", anchor::Center, {0, 0}, {48, 48}, kAccent, arrowSprite(right)).raycastTarget = false;
    return control;
}

}  // namespace

void buildWorldChooser(SceneObject& canvas, game::MainMenuManager& hub) {
    // The dim cover takes every tap, so nothing behind it is pressed.
    SceneObject& layer = makeFill(canvas, "WorldChooser", &kDim);
    hub.chooseSceneCanvas = &layer;

    SceneObject& card = makePanel(layer, "Card", anchor::Center, {0, 22}, {1000, 560}, &kPanel);
    engine::UiText& heading = makeText(card, "Heading", "CHOOSE A WORLD", anchor::Top, {0, 34}, {600, 36}, 28, kAccent);
    heading.bold = true;
    // The car about to be driven, in the chooser's header.
    SceneObject& car = makePanel(card, "SelectedCar", anchor::Top, {0, 76}, {600, 40});
    auto& carText = car.addComponent<engine::TextMesh>("", 30.0f);
    carText.color = kMuted;
    carText.bold = true;
    car.addComponent<game::SelectedTitleScript>();

    auto& chooser = layer.addComponent<game::ChooseSceneScript>();
    engine::UiImage& picture = makeImage(card, "ScenePicture", anchor::Left, {250, 0}, {380, 380}, {1, 1, 1, 1});
    picture.preserveAspect = true;
    picture.raycastTarget = false;
    chooser.sceneImage = &picture;
    engine::UiText& name = makeText(card, "SceneName", "", anchor::Left, {706, -118}, {480, 50}, 40, kText);
    name.bold = true;
    name.alignment = engine::UiText::Align::Left;
    chooser.sceneName = &name;
    // Where the card is in the list, in the card's top right corner, level with the heading.
    engine::UiText& counter = makeText(card, "SceneCounter", "", anchor::TopRight, {-90, 34}, {140, 36}, 26, kMuted);
    counter.alignment = engine::UiText::Align::Right;
    counter.bold = true;
    chooser.sceneCounter = &counter;
    engine::UiText& info = makeText(card, "SceneInfo", "", anchor::Left, {706, 40}, {480, 240}, 22, kMuted);
    info.alignment = engine::UiText::Align::TopLeft;
    chooser.infoAboutScene = &info;

    arrowControl(card, "LeftScene", anchor::Left, {-46, 14}, false);
    arrowControl(card, "RightScene", anchor::Right, {46, 14}, true);
    makeControl(card, "BackScene", anchor::BottomLeft, {130, -48}, {200, 60}, "BACK", 26, kPanelLight);
    SceneObject& start = makeControl(card, "StartGame", anchor::BottomRight, {-150, -48}, {240, 64}, "START", 30,
                                     kAccentDark);
    if (auto* label = start.find("Label")) label->getComponent<engine::RectTransform>()->anchoredPosition.x += 18.0f;
    // The play mark left of the label, wobbling about its centre every few seconds.
    engine::UiImage& play = makeImage(start, "PlayIcon", anchor::Left, {40, 0}, {34, 34}, kText, arrowSprite(true));
    play.raycastTarget = false;
    auto& wobble = play.object().addComponent<game::IconAnimationScript>();
    wobble.animationMagnitude = -30.0f;  // (degrees)

    for (const worlds::WorldEntry& w : worlds::worldCatalogue()) {
        if (!w.built()) continue;
        const std::string scene = w.scene;
        const auto draw = [scene] { return worldPicture(scene); };
        chooser.initScenes.push_back({w.title, w.scene, nullptr, w.description, draw});
    }
    layer.setActive(false);
}

}  // namespace content::garagescene
