#include "game/core/GameScript.h"

#include <string>

#include "game/core/GameManager.h"
#include "game/core/TimerUtil.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphics.h"

namespace game {

void GameScript::onCreate() {
    instance = this;
    GameManager::instance().awakeGame();
}

void GameScript::onDestroy() {
    if (instance == this) instance = nullptr;
}

void GameScript::stopTime() { engine::Time::setTimeScale(0.0f); }

void GameScript::muteVehicleAudio(bool) {}

void GameScript::showEntaerJobPanel(std::int32_t money) {
    const bool contractOpen = contractPage && contractPage->activeInHierarchy();
    const bool panelOpen = enterJobPositionPage && enterJobPositionPage->activeInHierarchy();
    if (contractOpen || panelOpen) return;
    if (engine::UiText* text = infoText.get()) {
        if (money > 0) {
            text->setText("COMPLETED!!! \n+" + std::to_string(money) + "$");
        } else if (money == 0) {
            text->setText("FAILED!");
        } else {
            text->setText("Buy goods, transport\nthings and earn money!");
        }
    }
    if (enterJobPositionPage) enterJobPositionPage->setActive(true);
}

void GameScript::openContractPageEvent() {
    closeEnterJobPanel();
    showTakeAJobPanel();
}

void GameScript::closeEnterJobPanel() {
    if (enterJobPositionPage) enterJobPositionPage->setActive(false);
    TimerUtil::release();
}

void GameScript::showTakeAJobPanel() {
    if (UIPage) UIPage->setActive(false);
    if (contractPage) contractPage->setActive(true);
    TimerUtil::pause();
}

void GameScript::closeTakeAJobMenu() {
    if (contractPage) contractPage->setActive(false);
    if (UIPage) UIPage->setActive(true);
    TimerUtil::release();
}

engine::SpriteRef GameScript::getSpriteByType(ItemType type) const {
    const auto i = static_cast<size_t>(type);
    return i < itemIcons.size() ? itemIcons[i] : nullptr;
}

}  // namespace game
