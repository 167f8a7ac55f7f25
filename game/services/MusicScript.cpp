#include "game/services/MusicScript.h"

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace game {

void MusicScript::onCreate() {
    if (instance && instance != this) {
        // Stop it before it is heard; the object goes at the end of the frame.
        if (auto* own = object().getComponent<engine::AudioSource>()) own->stop();
        engine::Engine::current().destroy(&object());
        return;
    }
    instance = this;
    audioSource = object().getComponent<engine::AudioSource>();
    if (!object().parent()) engine::Engine::current().keepAcrossLoads(object());
    // The player starts its track itself, so that a copy that removes itself is never heard.
    if (audioSource && audioSource->clip && !audioSource->isPlaying()) audioSource->play();
}

void MusicScript::onDestroy() {
    if (instance == this) instance = nullptr;
}

void MusicScript::pause() {
    if (!instance) return;
    engine::Log::verbose("PAUSE MUSIC");
    if (instance->audioSource) instance->audioSource->pause();
}

void MusicScript::resume() {
    if (!instance) return;
    engine::Log::verbose("RESUME LOG");
    if (instance->audioSource) instance->audioSource->unPause();
}

}  // namespace game
