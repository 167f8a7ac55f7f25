// A group of UI elements with a shared alpha and switches for input: a
// non-interactable group makes its buttons ignore presses, a group that does
// not block raycasts lets pointers fall through to what lies below.
#pragma once

#include "platform/scene/Component.h"

namespace engine {

class SceneObject;

class UiGroup : public Component {
public:
    float alpha = 1.0f;  // [0, 1]
    bool interactable = true;
    bool blocksRaycasts = true;

    // Multiplied alpha and combined switches of every group from the object up.
    static float effectiveAlpha(const SceneObject& o);
    static bool effectiveInteractable(const SceneObject& o);
    static bool effectiveBlocksRaycasts(const SceneObject& o);
};

}  // namespace engine
