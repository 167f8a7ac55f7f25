// The garage "garage": for now a titled room with the sound-effects player;
// the showroom, the carousel and the menus stand here once built.
#include "content/audio/SoundClips.h"
#include "content/scenes/Scenes.h"
#include "content/ui/UiBuilder.h"

namespace content {

void buildGarageScene(engine::Scene& scene) {
    addSoundEffects(scene);
    engine::SceneObject& canvas = makeCanvas(scene, "GarageCanvas");
    const engine::Color background = engine::Color::rgba8(34, 36, 42);
    makeFill(canvas, "Background", &background);
    makeText(canvas, "Title", "GARAGE", anchor::Top, {0, 60}, {600, 80}, 56, engine::Color::rgba8(245, 196, 64));
}

}  // namespace content
