// The finish of a course: the waypointer's goal once it starts, and
// "finish" reported to the game manager every time the player's car drives in
// (it has no passed state; the game mode decides what a finish means).
#pragma once

#include "platform/scene/Component.h"

namespace game {

class FinishPositionScript : public engine::Component {
public:
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
