// The world chooser (the hub's chooseSceneCanvas): a dim cover over the
// showroom with one card, which shows the car about to be driven and the
// world shown now, its picture on the left, its name and description on the
// right, arrows on either side, BACK and START at the bottom. One entry per
// built world of the catalogue, in its order (the test ground is for
// development and has no entry).
#include <string>
#include <vector>

#include "content/scenes/garage/GarageBuild.h"
#include "content/ui/UiBuilder.h"
#include "content/worlds/WorldCatalogue.h"
#include "game/garage/MainMenuManager.h"
#include "game/garage/SelectedTitleScript.h"
#include "game/scenes/ChooseSceneScript.h"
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
    engine::UiText& info = makeText(card, "SceneInfo", "", anchor::Left, {706, 40}, {480, 240}, 22, kMuted);
    info.alignment = engine::UiText::Align::TopLeft;
    chooser.infoAboutScene = &info;

    arrowControl(card, "LeftScene", anchor::Left, {-46, 14}, false);
    arrowControl(card, "RightScene", anchor::Right, {46, 14}, true);
    makeControl(card, "BackScene", anchor::BottomLeft, {130, -48}, {200, 60}, "BACK", 26, kPanelLight);
    makeControl(card, "StartGame", anchor::BottomRight, {-150, -48}, {240, 64}, "START", 30, kAccentDark);

    for (const worlds::WorldEntry& w : worlds::worldCatalogue())
        if (w.built()) chooser.initScenes.push_back({w.title, w.scene, worldPicture(w.scene), w.description});
    layer.setActive(false);
}

}  // namespace content::garagescene
