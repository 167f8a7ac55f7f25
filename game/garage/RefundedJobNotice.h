// The garage's word on a job paid back at this start: when the game ended
// while a paid delivery job was under way, the next start pays its cost back
// (PlayerModel::refundInterruptedJob) and the first garage of the process says
// so once, on a card over the showroom, until the player taps OK or the cover.
//
// The component sits on an object that stays shown; the card's cover (made
// hidden) is shown when there is a job to tell of.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class SceneObject;
class UiText;
}  // namespace engine

namespace game {

class RefundedJobNotice : public engine::Component {
public:
    static constexpr const char* kTitle = "JOB REFUNDED";

    engine::Ref<engine::SceneObject> cover;  // the dimmed cover with the card, hidden until there is news
    engine::Ref<engine::UiText> text;        // the card's text

    // What the card says of a job and its cost.
    static std::string textFor(const std::string& title, int cost);

    void start() override;
};

}  // namespace game
