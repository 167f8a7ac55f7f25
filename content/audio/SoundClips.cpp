#include "content/audio/SoundClips.h"

#include <map>
#include <string>

#include "game/services/SoundEffects.h"

namespace content {

engine::ClipRef soundClip(std::string_view name) {
    static std::map<std::string, engine::ClipRef, std::less<>> clips;
    auto it = clips.find(name);
    if (it != clips.end()) return it->second;
    engine::ClipRef clip = engine::makeClip(std::string(name));
    clips.emplace(std::string(name), clip);
    return clip;
}

void addSoundEffects(engine::Scene& scene) {
    engine::SceneObject& o = scene.createObject("SoundEffects");
    o.addComponent<engine::AudioSource>();
    auto& fx = o.addComponent<game::SoundEffects>();
    fx.checkPointSound = soundClip("checkPointSound");
    fx.deathSound = soundClip("deathSound");
    fx.winSound = soundClip("winSound");
    fx.pauseSound = soundClip("pauseSound");
    fx.buttonClick = soundClip("buttonClick");
    fx.buttonClick2 = soundClip("buttonClick2");
    fx.buttonClick3 = soundClip("buttonClick3");
    fx.buttonClickFail = soundClip("buttonClickFail");
    fx.carChangeSound = soundClip("carChangeSound");
}

}  // namespace content
