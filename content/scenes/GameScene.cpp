// The driving scene "game": the controller, the world streamer, the sound
// effects and the job panels. The vehicle, the camera and the HUD stand here
// once built.
#include "content/audio/SoundClips.h"
#include "content/scenes/Scenes.h"
#include "content/ui/UiBuilder.h"
#include "game/core/GameScript.h"
#include "game/scenes/AdditiveSceneManager.h"
#include "game/services/NativeController.h"

namespace content {

void buildGameScene(engine::Scene& scene) {
    addSoundEffects(scene);
    scene.createObject("NativeController").addComponent<game::NativeController>();

    engine::SceneObject& canvas = makeCanvas(scene, "GameCanvas");
    engine::SceneObject& hud = makeFill(canvas, "UIPage");
    makeText(hud, "ModeText", "FREE DRIVE", anchor::Top, {0, 40}, {600, 50}, 36, engine::Color::rgba8(245, 196, 64));

    const engine::Color panelColor = engine::Color::rgba8(20, 24, 32, 220);
    engine::SceneObject& jobPanel = makePanel(canvas, "EnterJobPositionPage", anchor::Center, {0, 0}, {560, 300},
                                              &panelColor);
    engine::UiText& info = makeText(jobPanel, "InfoText", "", anchor::Center, {0, -30}, {520, 160}, 34);
    jobPanel.setActive(false);

    engine::SceneObject& contract = makePanel(canvas, "ContractPage", anchor::Center, {0, 0}, {900, 560}, &panelColor);
    makeText(contract, "Title", "TAKE A JOB", anchor::Top, {0, 50}, {600, 60}, 40);
    contract.setActive(false);

    engine::SceneObject& controller = scene.createObject("GameScript");
    auto& gs = controller.addComponent<game::GameScript>();
    gs.chooseScene = game::Enums::Scenes::demo;
    gs.chooseCar = game::Enums::Cars::MustangDefault;
    gs.UIPage = &hud;
    gs.enterJobPositionPage = &jobPanel;
    gs.contractPage = &contract;
    gs.infoText = &info;

    scene.createObject("AdditiveSceneManager").addComponent<game::AdditiveSceneManager>();
}

}  // namespace content
