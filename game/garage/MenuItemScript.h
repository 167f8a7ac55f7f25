// A garage menu page's own part: each time the page opens it retitles the
// menu (its own name, or the car being tuned when it has none), puts its
// icon in the title's icon holder and, when it has a viewing pose, glides
// the camera there. Outside a garage (no live hub) it does nothing.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace game {

class MenuItemScript : public engine::Component {
public:
    std::string menuName;                           // may be empty
    std::string menuIconPrefab;                     // resource path of the icon's template; empty: no icon
    engine::Ref<engine::SceneObject> cameraHolder;  // may be empty

    void onEnable() override;
};

}  // namespace game
