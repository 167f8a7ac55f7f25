// Shows the selected car's name on its own object's 3D text each time it is shown.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class SelectedTitleScript : public engine::Component {
public:
    void onEnable() override;
};

}  // namespace game
