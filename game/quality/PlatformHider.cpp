/*
 * Matches the platform name to one flag when the object is created and hides it if that flag is
 * off; an unrecognised name falls to showInEditor.
 */
#include "game/quality/PlatformHider.h"

#include "platform/machine/Machine.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace game {

bool PlatformHider::shownOn(std::string_view platformName) const {
    if (platformName == "android") return showInAndroid;
    if (platformName == "ios") return showInIOS;
    if (platformName == "wp8") return showInWP8;
    if (platformName == "webgl") return showInWebGL;
    return showInEditor;
}

void PlatformHider::onCreate() {
    // This only hides: a set flag does not show an object that is already inactive.
    if (!shownOn(engine::Engine::current().machine().platformName())) object().setActive(false);
}

}  // namespace game
