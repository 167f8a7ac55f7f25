/*
 * Shows the current job position's jobs in a fixed set of rows and starts the one whose row is
 * pressed. Each filled row keeps its own copy of the job, and the later text refresh and the start
 * work from that copy.
 */
#include "game/hud/JobMenus.h"

#include <string>

#include "game/core/GameManager.h"
#include "game/core/GameScript.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphics.h"

namespace game {

void JobMenuItem::setupItem(const JobPositionScript::Job& shown) {
    job = shown;
    if (engine::UiText* t = titleText.get()) t->setText(shown.title);
    // The job must be stored before this call, which reads it for the cost and reward text.
    updateSelf();
    if (engine::UiImage* icon = itemIcon.get()) {
        icon->sprite = GameScript::instance ? GameScript::instance->getSpriteByType(shown.item) : nullptr;
    }
    object().setActive(true);
}

void JobMenuItem::setupItem() {
    if (engine::UiText* t = titleText.get()) t->setText("");
    if (engine::UiText* t = costRewardText.get()) t->setText("");
    job.reset();
    object().setActive(false);
}

void JobMenuItem::updateSelf() {
    if (!job) return;
    if (engine::UiText* t = costRewardText.get())
        t->setText(std::to_string(job->cost) + "$/" + std::to_string(job->reward) + "$");
}

void JobMenuItem::setTrailerEvent() {
    if (job) {
        updateSelf();
    } else {
        setupItem();
    }
}

void JobMenuItem::startJobEvent() {
    if (job) GameManager::instance().startJob(*job);
}

void TakeJobMenuScript::fill() {
    // Without a current position the job count is 0, so every row is cleared and position is not
    // dereferenced below.
    const JobPositionScript* position = GameManager::instance().currentJobPosition.get();
    const size_t jobs = position ? position->jobs.size() : 0;
    for (size_t i = 0; i < jobMenuItems.size(); ++i) {
        JobMenuItem* row = jobMenuItems[i].get();
        if (!row) continue;
        if (i < jobs) {
            row->setupItem(position->jobs[i]);
        } else {
            row->setupItem();
        }
    }
}

}  // namespace game
