/*
 * Hands out clips by name from one shared map, creating each on its first request. Later requests
 * for that name get the same object, so samples filled in afterwards reach those who already hold
 * it. With synthesis off, a new clip carries just its name. addSoundEffects uses these clips to
 * equip a scene's SoundEffects object.
 */
#include "content/audio/SoundClips.h"

#include <map>
#include <string>

#include "content/audio/Synth.h"
#include "game/services/SoundEffects.h"

namespace content {

namespace {
bool s_synthesis = false;

// The clips stay writable here so that switching synthesis on can fill them.
std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>>& clips() {
    static std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> all;
    return all;
}
}  // namespace

engine::ClipRef soundClip(std::string_view name) {
    auto& all = clips();
    auto it = all.find(name);
    if (it != all.end()) return it->second;
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::string(name);
    if (s_synthesis) synthesiseClip(name, *clip);
    all.emplace(std::string(name), clip);
    return clip;
}

void setSoundSynthesis(bool on) {
    s_synthesis = on;
    if (!on) return;
    for (auto& [name, clip] : clips()) {
        // Clips that already have samples are skipped, so switching synthesis on again does not
        // redo them. Switching it off leaves existing samples in place and affects only clips
        // created later.
        if (clip->samples.empty()) synthesiseClip(name, *clip);
    }
}

bool soundSynthesis() { return s_synthesis; }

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
