// The mute switch: stored under "sound_effects_is_muted" (1 = muted) and
// applied to all of the game's sound through the global pause. The widget
// shows the mute button while sound is on and the unmute button while it is
// off; a press of either (the touch names "MuteUnmuteWidget_MuteButton" and
// "MuteUnmuteWidget_UnmuteButton") switches it.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace game {

class MuteUnmuteWidget : public engine::Component {
public:
    static constexpr const char* kMuteButton = "MuteUnmuteWidget_MuteButton";
    static constexpr const char* kUnmuteButton = "MuteUnmuteWidget_UnmuteButton";

    engine::Ref<engine::SceneObject> muteButton;
    engine::Ref<engine::SceneObject> unmuteButton;

    static bool mute();
    static void setMute(bool value);

    void setupMuteButtons();

    void onCreate() override;
    void update() override;
};

}  // namespace game
