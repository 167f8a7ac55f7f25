// A parking-garage door that opens when the player's car (tagged "Player")
// drives into its trigger volume and closes when the car leaves, from
// wherever the opening had come to.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class PoseAnimation;

class QAParking_Door : public engine::Component {
public:
    engine::Ref<PoseAnimation> anim;  // the object's animation, found at start
    std::string animName;             // its clip's name
    float AnimSpeed = 1.0f;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

}  // namespace game
