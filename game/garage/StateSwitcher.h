// A one-of-many switch: of its states (scene objects) at most one is shown.
// The settings pages pair two of them per setting, one with the chosen look
// of each option and one with the unchosen look.
#pragma once

#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace game {

class StateSwitcher : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> states;

    // Hides every state and shows states[index]. An index outside the list
    // changes nothing (one warning in the log).
    void SwitchState(int index);
    // The first state whose name matches, letter case aside; no match changes nothing.
    void SwitchState(std::string_view name);
};

}  // namespace game
