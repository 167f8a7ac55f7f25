// The floating panel of a display car in a world: it fades in while the
// player's vehicle is inside the car's trigger volume and out when it leaves
// or taps the car, turned to face the camera. A full fade takes 0.2 s; a
// fade-in and a fade-out started close together both run to their own ends.
#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace engine {
class UiGroup;
}

namespace game {

class testingVehicle : public engine::Component {
public:
    static constexpr float kFadeRate = 5.0f;  // (alpha per second)

    engine::Ref<engine::SceneObject> canvasToShow;  // the panel
    engine::Ref<engine::UiGroup> canvasGroup;       // the panel's group, taken at start
    engine::Ref<engine::SceneObject> cam;           // looked up by the tag "MainCamera" on the first fade-in

    void fadeIn();
    void fadeOut();
    engine::Routine doFadeIn();
    engine::Routine doFadeOut();

    void start() override;
    void update() override;
};

}  // namespace game
