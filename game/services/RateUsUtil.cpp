/*
 * Keeps a single stored flag; showDialog just sets it, and nothing here clears it again.
 */
#include "game/services/RateUsUtil.h"

#include "platform/prefs/Prefs.h"

namespace game {

bool RateUsUtil::isRatingDone() { return engine::Prefs::getInt("player_rating_done", 0) == 1; }
void RateUsUtil::setRatingDone() { engine::Prefs::setInt("player_rating_done", 1); }
void RateUsUtil::showDialog() { setRatingDone(); }

}  // namespace game
