/*
 * Turns course events into win or death calls on the game manager. forMode picks the rule object
 * from the mode text; passed positions then arrive through enterPositionEvent and an expired timer
 * through timerFinished. Checkpoint totals live in the rule object, so a new object starts
 * counting from zero.
 */
#include "game/core/GameTypes.h"

#include "game/core/GameManager.h"
#include "game/services/SoundEffects.h"

namespace game {

std::unique_ptr<AbstractType> AbstractType::forMode(std::string_view gameType) {
    if (gameType == "checkpoints") return std::make_unique<CheckPointsType>();
    if (gameType == "offroad") return std::make_unique<OffroadType>();
    if (gameType == "racing") return std::make_unique<RacingType>();
    if (gameType == "jump") return std::make_unique<JumpType>();
    if (gameType == "free") return std::make_unique<FreeType>();
    return nullptr;
}

void CheckPointsType::checkWin() {
    if (passedCheckpointsCount > 9) GameManager::instance().doWinAction();
}

void CheckPointsType::timerFinished() { GameManager::instance().doDeathAction("TIME PASSED"); }

void CheckPointsType::enterPositionEvent(const std::string& info) {
    if (info != "checkpoint") return;
    SoundEffects::play(&SoundEffects::checkPointSound);
    // Counting comes before the check: with 9 already passed this event makes 10, and 10 > 9 wins.
    ++passedCheckpointsCount;
    checkWin();
}

void OffroadType::checkWin() {
    // With 3 registered and 2 passed, the finish does nothing and can be entered again after the
    // third; with none registered, 0 >= 0 wins at the first finish.
    if (passedCheckpointsCount >= registeredCheckpointsCount) GameManager::instance().doWinAction();
}

void OffroadType::timerFinished() { GameManager::instance().doDeathAction("TIME PASSED"); }

void OffroadType::enterPositionEvent(const std::string& info) {
    if (info == "finish") {
        checkWin();
    } else if (info == "checkpoint") {
        SoundEffects::play(&SoundEffects::checkPointSound);
        ++passedCheckpointsCount;
    }
}

void RacingType::timerFinished() { GameManager::instance().doDeathAction("TIME PASSED"); }

void RacingType::enterPositionEvent(const std::string& info) {
    if (info == "finish") GameManager::instance().doWinAction();
}

void JumpType::timerFinished() { GameManager::instance().doDeathAction("TIME PASSED"); }

void JumpType::enterPositionEvent(const std::string& info) {
    if (info == "finish") GameManager::instance().doWinAction();
}

}  // namespace game
