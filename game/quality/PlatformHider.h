// Removes its object when it is not meant for the platform the game runs on:
// each platform is decided by its own flag alone. The desktop and headless
// builds count as the development build ("editor"); a phone build reports
// "android", "ios", "wp8" or "webgl" as its platform name.
#pragma once

#include <string_view>

#include "platform/scene/Component.h"

namespace game {

class PlatformHider : public engine::Component {
public:
    bool showInEditor = true;
    bool showInIOS = true;
    bool showInAndroid = true;
    bool showInWP8 = true;
    bool showInWebGL = true;

    // Whether the object is meant for the named platform.
    bool shownOn(std::string_view platformName) const;

    void onCreate() override;
};

}  // namespace game
