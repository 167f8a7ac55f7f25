// The job panels of the controller: the panel shown at a job position (the
// invitation, or the delivery's result) with the way to the job list, and
// the take-a-job page with four rows (goods icon, title, "cost$/reward$",
// TAKE). Their buttons are "OpenJobsButton", "CloseJobPanelButton",
// "TakeJob0" … "TakeJob3" and "CloseJobsButton".
#include <string>

#include "content/scenes/game/GameSceneParts.h"
#include "content/ui/UiBuilder.h"
#include "game/core/GameScript.h"
#include "game/hud/JobMenus.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"

namespace content::gamescene {

namespace {
// The page's height is fixed, so this count is tied to the layout: a fifth row would sit at offset
// 472 of 540 and run into the CLOSE button.
constexpr int kRows = 4;
}

// Builds both panels hidden and hands the controller pointers to them at the end. The click
// actions copy the controller's pointer, so the controller has to outlive the buttons.
void buildJobPanels(engine::SceneObject& canvas, game::GameScript& controller) {
    game::GameScript* gs = &controller;

    engine::SceneObject& panel = makePanel(canvas, "EnterJobPositionPage", anchor::Center, {0, -20}, {580, 300},
                                           &kPadColor);
    // Starts empty; the controller gets this text through infoText below, since the panel serves
    // more than one message.
    engine::UiText& info = makeText(panel, "InfoText", "", anchor::Center, {0, -40}, {540, 140}, 32, kTextColor);
    info.bold = true;
    makeButton(panel, "OpenJobsButton", anchor::Bottom, {-130, -50}, {220, 58}, "JOBS", [gs] { gs->openContractPageEvent(); });
    makeButton(panel, "CloseJobPanelButton", anchor::Bottom, {130, -50}, {220, 58}, "CLOSE",
               [gs] { gs->closeEnterJobPanel(); });
    panel.setActive(false);

    engine::SceneObject& page = makePanel(canvas, "ContractPage", anchor::Center, {0, 0}, {880, 540}, &kPadColor);
    makeText(page, "Title", "TAKE A JOB", anchor::Top, {0, 40}, {600, 56}, 40, kAccent).bold = true;
    auto& menu = page.addComponent<game::TakeJobMenuScript>();
    for (int i = 0; i < kRows; ++i) {
        const engine::Color rowColor = engine::Color::rgba8(44, 52, 68, 220);
        // Rows step by 88 and are 78 high, which leaves a gap of 10; the offsets run 120, 208,
        // 296, 384.
        engine::SceneObject& row = makePanel(page, "JobRow" + std::to_string(i), anchor::Top,
                                             {0, 120.0f + static_cast<float>(i) * 88.0f}, {820, 78}, &rowColor);
        auto& item = row.addComponent<game::JobMenuItem>();
        item.itemIcon = &makeImage(row, "ItemIcon", anchor::Left, {44, 0}, {56, 56}, {1, 1, 1, 1});
        engine::UiText& title = makeText(row, "TitleText", "", anchor::Left, {280, 0}, {360, 40}, 28, kTextColor);
        title.alignment = engine::UiText::Align::Left;
        item.titleText = &title;
        item.costRewardText = &makeText(row, "CostRewardText", "", anchor::Right, {-260, 0}, {200, 40}, 28, kAccent);
        // Captured by value, so each TAKE button keeps its own row's item after this iteration's
        // locals are gone.
        game::JobMenuItem* itemRef = &item;
        makeButton(row, "TakeJob" + std::to_string(i), anchor::Right, {-80, 0}, {130, 58}, "TAKE",
                   [itemRef] { itemRef->startJobEvent(); });
        // Added in row order, so entry 2 belongs to "JobRow2" and "TakeJob2".
        menu.jobMenuItems.emplace_back(&item);
    }
    makeButton(page, "CloseJobsButton", anchor::Bottom, {0, -46}, {220, 56}, "CLOSE", [gs] { gs->closeTakeAJobMenu(); });
    page.setActive(false);

    // The controller holds plain pointers to these objects, so they must stay alive as long as it
    // uses them.
    controller.enterJobPositionPage = &panel;
    controller.infoText = &info;
    controller.contractPage = &page;
    controller.itemIcons = itemIcons();
}

}  // namespace content::gamescene
