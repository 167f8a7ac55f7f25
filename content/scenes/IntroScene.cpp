// The intro: the game's title over a dark road-blue screen while the first
// real scene loads behind it; after about two seconds the loader shows and
// the new scene takes over.
#include "content/scenes/Scenes.h"

#include "content/ui/UiBuilder.h"
#include "game/scenes/IntroLoader.h"
#include "game/services/NativeController.h"
#include "platform/tween/Timeline.h"

namespace content {

void buildIntroScene(engine::Scene& scene) {
    scene.createObject("NativeController").addComponent<game::NativeController>();

    engine::SceneObject& canvas = makeCanvas(scene, "IntroCanvas");
    const engine::Color background = engine::Color::rgba8(18, 28, 46);
    makeFill(canvas, "Background", &background);
    makeText(canvas, "Title", "DRIVEWRIGHT", anchor::Center, {0, -40}, {900, 120}, 96,
             engine::Color::rgba8(245, 196, 64));
    makeText(canvas, "Tagline", "garage  \xC2\xB7  open worlds  \xC2\xB7  records", anchor::Center, {0, 50}, {900, 40},
             28, engine::Color::rgba8(200, 210, 225));

    engine::SceneObject& holder = makePanel(canvas, "LoaderHolder", anchor::Bottom, {0, -90}, {300, 80});
    engine::UiImage& icon = makeImage(holder, "LoaderIcon", anchor::Left, {30, 0}, {44, 44},
                                      engine::Color::rgba8(245, 196, 64));
    makeText(holder, "LoadingText", "Loading...", anchor::Center, {30, 0}, {200, 40}, 28);

    engine::SceneObject& intro = scene.createObject("Intro");
    auto& loader = intro.addComponent<game::IntroLoader>();
    loader.loaderHolder = &holder;
    loader.loaderIcon = &icon.object();
    loader.speed = 240.0f;
    auto& timeline = intro.addComponent<engine::Timeline>();
    game::IntroLoader* l = &loader;
    timeline.at(1.0f, [l] { l->LoadSceneAfterAnimation(); });
    timeline.at(2.0f, [l] { l->EnableScene(); });
}

}  // namespace content
