/*
 * Hands this object to the current GameScript, if there is one.
 */
#include "game/world/StartPosition.h"

#include "game/core/GameScript.h"

namespace game {

void StartPosition::start() {
    if (GameScript* controller = GameScript::instance) controller->startPositionTransform = &object();
}

}  // namespace game
