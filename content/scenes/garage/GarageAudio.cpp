// The garage's services and sound: the analytics hook and the advert
// service (so that an interstitial is ready by the first start from the
// garage), the sound-effects player, and the music player (kept across
// scenes; the first one made wins, so the garage's and the driving scene's
// are one and the same track).
#include "content/audio/SoundClips.h"
#include "content/scenes/garage/GarageBuild.h"
#include "game/services/AdsManager.h"
#include "game/services/MusicScript.h"
#include "game/services/NativeController.h"
#include "platform/audio/AudioSource.h"

namespace content::garagescene {

void buildGarageServices(engine::Scene& scene) {
    scene.createObject("NativeController").addComponent<game::NativeController>();
    scene.createObject("AdsManager").addComponent<game::AdsManager>();
    addSoundEffects(scene);

    engine::SceneObject& music = scene.createObject("Music");
    music.addComponent<game::MusicScript>();
    auto& source = music.addComponent<engine::AudioSource>();
    source.clip = soundClip("music");
    source.loop = true;
    source.volume = 0.5f;
}

}  // namespace content::garagescene
