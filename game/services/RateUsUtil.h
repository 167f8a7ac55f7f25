// The remembered state of the rate-us request ("player_rating_done" = 1 once
// asked). No dialog is shown: asking only records that it was asked.
#pragma once

namespace game {

class RateUsUtil {
public:
    static bool isRatingDone();
    static void setRatingDone();
    static void showDialog();
};

}  // namespace game
