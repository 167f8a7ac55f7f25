// The driving scene's sound: the effects player with its named clips, the
// music player (kept across scenes; the first one made wins), a one-time
// ambient sound, and the on-screen debug text (off).
#include "content/audio/SoundClips.h"
#include "content/scenes/game/GameSceneParts.h"
#include "content/ui/UiBuilder.h"
#include "game/services/AudioRandomPlay.h"
#include "game/services/Debuger.h"
#include "game/services/MusicScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"

namespace content::gamescene {

void buildGameAudio(engine::Scene& scene, engine::SceneObject& canvas) {
    addSoundEffects(scene);

    engine::SceneObject& music = scene.createObject("Music");
    music.addComponent<game::MusicScript>();
    auto& musicSource = music.addComponent<engine::AudioSource>();
    musicSource.clip = soundClip("music");
    musicSource.loop = true;
    musicSource.volume = 0.5f;

    engine::SceneObject& ambient = scene.createObject("AmbientSound");
    ambient.addComponent<engine::AudioSource>();
    ambient.addComponent<game::AudioRandomPlay>()._audioClip = {soundClip("ambient")};

    engine::SceneObject& debug = scene.createObject("Debuger");
    auto& debuger = debug.addComponent<game::Debuger>();
    engine::UiText& label = makeText(canvas, "DebugText", "", anchor::TopLeft, {10, 10}, {100, 700}, 14, kTextColor);
    label.object().getComponent<engine::RectTransform>()->pivot = {0, 0};
    label.alignment = engine::UiText::Align::TopLeft;
    label.object().setActive(false);
    debuger.label = &label;
    debuger.guiMode = false;
}

}  // namespace content::gamescene
