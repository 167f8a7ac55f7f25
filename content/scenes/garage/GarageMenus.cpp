// The garage's menu shell.
//
//   GarageMenu     the main layer (the hub's joystickCanvas), hidden while the
//                  car is tuned or a world is chosen:
//     ViewArea       the whole screen under the controls: drags orbit the car
//                    in view, taps reach the showroom cars
//     Title          "CHOOSE YOUR CAR" under the title bar (the main page only)
//     MainPage       page 0: the car's name plate between the carousel's
//                    arrows at the bottom, its figures above the plate,
//                    SETTINGS and QUALITY in the corners, MORE GAMES at the
//                    top right
//     SettingsPage   page 1 and QualityPanel page 2: dim, filled by their builders
//     MoreGamesPage  page 3: the studio's other titles
//     BackButton     bottom left, on every page but the main one
//   TitleBar       over every layer: the page's icon and title on the left,
//                  money and diamonds on the right
//   LoadingPage    page 4, the cover while the driving scene loads
#include <string>

#include "content/scenes/garage/GarageBuild.h"
#include "content/ui/UiBuilder.h"
#include "game/garage/CarView.h"
#include "game/garage/MainMenuManager.h"
#include "game/garage/MenuItemScript.h"
#include "game/garage/MenuUI.h"
#include "game/garage/RaycastToCar.h"
#include "game/scenes/LoadingMenuController.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"

namespace content::garagescene {

namespace {

using engine::SceneObject;
using engine::Vec2;

engine::RectTransform* rectOf(SceneObject& o) { return o.getComponent<engine::RectTransform>(); }

SceneObject& makePage(SceneObject& parent, const std::string& name, const char* title, const char* icon,
                      bool backdrop) {
    SceneObject& page = backdrop ? makeFill(parent, name, &kDim) : makeFill(parent, name);
    auto& item = page.addComponent<game::MenuItemScript>();
    item.menuName = title;
    item.menuIconPrefab = icon;
    return page;
}

// An arrow button of the carousel: the arrow's picture over a round-cornered pad.
SceneObject& makeArrowButton(SceneObject& parent, const std::string& name, Vec2 position, bool right,
                             std::function<void()> onClick) {
    SceneObject& button = makeButton(parent, name, anchor::Bottom, position, {96, 86}, "", std::move(onClick), 26,
                                     kPanelLight);
    makeImage(button, "Arrow", anchor::Center, {right ? 4.0f : -4.0f, 0}, {52, 52}, kAccent, arrowSprite(right))
        .raycastTarget = false;
    return button;
}

// A button with an icon on its left and a label.
SceneObject& makeIconButton(SceneObject& parent, const std::string& name, Vec2 at, Vec2 position,
                            const std::string& label, engine::SpriteRef icon, std::function<void()> onClick) {
    SceneObject& button = makeButton(parent, name, at, position, {200, 60}, "", std::move(onClick));
    makeImage(button, "Icon", anchor::Left, {34, 0}, {34, 34}, kAccent, std::move(icon)).raycastTarget = false;
    engine::UiText& text = makeText(button, "Label", label, anchor::Left, {122, 0}, {130, 40}, 24, kText);
    text.bold = true;
    text.alignment = engine::UiText::Align::Left;
    return button;
}

void buildMainPage(SceneObject& page, game::MenuUI& menu) {
    game::MenuUI* m = &menu;
    // The car's name plate between the arrows.
    SceneObject& plate = makePanel(page, game::MenuUI::kNameArea, anchor::Bottom, {0, -62}, {440, 86}, &kPanel);
    engine::UiText& name = makeText(plate, "Text", "", anchor::Center, {0, -12}, {420, 48}, 40, kText);
    name.bold = true;
    makeText(plate, "Hint", "TAP THE CAR TO DRIVE  \xC2\xB7  TAP TUNE TO TUNE IT", anchor::Center, {0, 24}, {420, 24},
             16, kMuted);
    menu.elements.emplace_back(rectOf(plate));
    makeArrowButton(page, "PreviousCar", {-280, -62}, false, [m] { m->previousVehicle(); });
    makeArrowButton(page, "NextCar", {280, -62}, true, [m] { m->nextVehicle(); });

    makeIconButton(page, "SettingsButton", anchor::BottomLeft, {120, -50}, "SETTINGS", gearSprite(),
                   [m] { m->openPage("SettingsPage"); });
    makeIconButton(page, "QualityButton", anchor::BottomRight, {-120, -50}, "QUALITY", screenSprite(),
                   [m] { m->openPage("QualityPanel"); });
    SceneObject& more = makeIconButton(page, "MoreGamesButton", anchor::TopRight, {-150, 110}, "MORE GAMES",
                                       gamesSprite(), [m] { m->openPage("MoreGamesPage"); });
    // Wider than the corner buttons, so that its label keeps to one line.
    rectOf(more)->sizeDelta.x = 260.0f;
    if (SceneObject* label = more.find("Label")) {
        rectOf(*label)->sizeDelta.x = 200.0f;
        rectOf(*label)->anchoredPosition.x = 157.0f;
    }
    buildCarFigures(page);
}

}  // namespace

GarageMenus buildGarageMenus(SceneObject& canvas, game::MainMenuManager& hub, const GarageCamera& camera) {
    GarageMenus out;
    SceneObject& layer = makeFill(canvas, "GarageMenu");
    hub.joystickCanvas = &layer;
    out.mainLayer = &layer;

    // The view area: clear, under everything of the layer.
    const engine::Color clear{0, 0, 0, 0};
    SceneObject& viewArea = makeFill(layer, "ViewArea", &clear);
    auto& view = viewArea.addComponent<game::CarView>();
    view.centerPoint = camera.pivot;
    view.mainCamera = camera.rig;
    view.sensetivity = 0.3f;
    view.maxOrbitAngle = camera.orbitLimit;
    out.view = &view;

    auto& menu = layer.addComponent<game::MenuUI>();
    out.menu = &menu;

    SceneObject& title = makePanel(layer, "Title", anchor::Top, {0, 100}, {520, 44});
    engine::UiText& titleText = makeText(title, "Text", "CHOOSE YOUR CAR", anchor::Center, {0, 0}, {520, 44}, 30, kAccent);
    titleText.bold = true;
    menu.title = rectOf(title);

    SceneObject& main = makePage(layer, "MainPage", "GARAGE", kGarageIcon, false);
    buildMainPage(main, menu);
    SceneObject& settings = makePage(layer, "SettingsPage", "SETTINGS", kSettingsIcon, true);
    SceneObject& quality = makePage(layer, "QualityPanel", "QUALITY", kQualityIcon, true);
    SceneObject& moreGames = makePage(layer, "MoreGamesPage", "MORE GAMES", kMoreGamesIcon, true);
    buildMoreGamesPage(moreGames);
    settings.setActive(false);
    quality.setActive(false);
    moreGames.setActive(false);
    menu.pages = {rectOf(main), rectOf(settings), rectOf(quality), rectOf(moreGames)};
    out.settingsPage = &settings;
    out.qualityPanel = &quality;
    out.moreGamesPage = &moreGames;

    game::MenuUI* m = &menu;
    SceneObject& back = makeIconButton(layer, "BackButton", anchor::BottomLeft, {120, -50}, "BACK", arrowSprite(false),
                                       [m] { m->openPage(0); });
    back.setActive(false);
    menu.backButton = rectOf(back);
    return out;
}

void buildWallet(SceneObject& canvas, game::MainMenuManager& hub) {
    SceneObject& bar = makePanel(canvas, "TitleBar", anchor::Top, {0, 32}, {1280, 64}, &kPanel);
    bar.getComponent<engine::RectTransform>()->anchorMin = {0.0f, 0.0f};
    bar.getComponent<engine::RectTransform>()->anchorMax = {1.0f, 0.0f};
    bar.getComponent<engine::RectTransform>()->sizeDelta = {0.0f, 64.0f};

    SceneObject& holder = makePanel(bar, "MenuIcon", anchor::Left, {42, 0}, {40, 40});
    hub.menuIconHolder = &holder;
    engine::UiText& name = makeText(bar, "MenuName", "GARAGE", anchor::Left, {262, 0}, {400, 44}, 30, kText);
    name.bold = true;
    name.alignment = engine::UiText::Align::Left;
    hub.menuName = &name;

    SceneObject& wallet = makePanel(bar, "Wallet", anchor::Right, {-160, 0}, {300, 64});
    makeImage(wallet, "MoneyIcon", anchor::Left, {22, 0}, {30, 30}, kAccent, coinSprite()).raycastTarget = false;
    engine::UiText& money = makeText(wallet, "MoneyText", "0", anchor::Left, {104, 0}, {110, 36}, 26, kText);
    money.alignment = engine::UiText::Align::Left;
    money.bold = true;
    hub.moneyText = &money;
    makeImage(wallet, "DiamondIcon", anchor::Left, {186, 0}, {30, 30}, engine::Color::rgba8(120, 220, 240),
              diamondSprite())
        .raycastTarget = false;
    engine::UiText& diamonds = makeText(wallet, "DiamondText", "0", anchor::Left, {250, 0}, {80, 36}, 26, kText);
    diamonds.alignment = engine::UiText::Align::Left;
    diamonds.bold = true;
    hub.diamondText = &diamonds;
}

void buildLoadingPage(SceneObject& canvas, game::MainMenuManager& hub, game::MenuUI& menu) {
    SceneObject& page = makeFill(canvas, game::MenuUI::kLoadingPage, &kCover);
    makeText(page, "Title", "LOADING...", anchor::Center, {0, -40}, {600, 70}, 48, kAccent).bold = true;
    engine::UiText& progress = makeText(page, "LoadingText", "", anchor::Center, {0, 24}, {600, 36}, 26, kText);
    engine::UiText& debug = makeText(page, "DebugText", "", anchor::Bottom, {0, -40}, {900, 28}, 18, kMuted);
    page.addComponent<game::LoadingMenuController>().loadingText = &progress;
    hub.debugText = &debug;
    hub.loadingPage = &page;
    menu.pages.emplace_back(rectOf(page));
    page.setActive(false);
}

void buildShowroomTaps(engine::Scene& scene, game::CarView& view) {
    scene.createObject("RaycastToCar").addComponent<game::RaycastToCar>().viewArea = &view;
}

}  // namespace content::garagescene
