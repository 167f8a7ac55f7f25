// The take-a-job page: its fixed rows are filled from the current job
// position's jobs each time the page is shown (rows beyond the jobs are
// hidden, jobs beyond the rows are not shown). A row shows the job's title,
// "cost$/reward$" and the icon of its goods, and takes the job when its
// button is pressed.
#pragma once

#include <optional>
#include <vector>

#include "game/core/JobPositionScript.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class JobMenuItem : public engine::Component {
public:
    engine::Ref<engine::UiText> titleText;
    engine::Ref<engine::UiText> costRewardText;
    engine::Ref<engine::UiImage> itemIcon;
    std::optional<JobPositionScript::Job> job;

    // Fills the row from the job and shows it.
    void setupItem(const JobPositionScript::Job& shown);
    // Clears the row and hides it.
    void setupItem();
    void updateSelf();
    void setTrailerEvent();
    void startJobEvent();
};

class TakeJobMenuScript : public engine::Component {
public:
    std::vector<engine::Ref<JobMenuItem>> jobMenuItems;

    void fill();
    void onEnable() override { fill(); }
};

}  // namespace game
