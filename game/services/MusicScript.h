// The background music: one player for the whole run. The first one created
// registers itself and is kept across scene loads; later copies (a scene
// loaded again) remove themselves before they play. The music plays in the
// menus (the garage and the pause menu) and is paused while driving.
//
// The player starts its own audio source's clip when it registers; give the
// source its clip and looping, and leave its playOnCreate off.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"

namespace game {

class MusicScript : public engine::Component {
public:
    static inline MusicScript* instance = nullptr;
    engine::AudioSource* audioSource = nullptr;

    // Without a music player both do nothing.
    static void pause();
    static void resume();

    void onCreate() override;
    void onDestroy() override;
};

}  // namespace game
