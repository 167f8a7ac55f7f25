/*
 * Fills and uncovers the refund card once at start, and only when the player model hands over a
 * refunded job.
 */
#include "game/garage/RefundedJobNotice.h"

#include <fmt/format.h>

#include "game/core/PlayerModel.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphics.h"

namespace game {

std::string RefundedJobNotice::textFor(const std::string& title, int cost) {
    // An empty title gets generic wording, so the card shows no empty quotes.
    const std::string job = title.empty() ? "a delivery job" : fmt::format("the job \"{}\"", title);
    return fmt::format("The game ended while {} was under way.\nIts {}$ are back in your money.", job, cost);
}

void RefundedJobNotice::start() {
    const std::optional<PlayerModel::RunningJob> job = PlayerModel::instance().takeRefundedJob();
    // With no job, text and cover stay as the scene set them.
    if (!job) return;
    if (engine::UiText* t = text.get()) t->setText(textFor(job->title, job->cost));
    if (engine::SceneObject* c = cover.get()) c->setActive(true);
}

}  // namespace game
