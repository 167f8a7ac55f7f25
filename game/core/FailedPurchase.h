// What the game says when a purchase is refused for want of money: the
// garage's pop-up and the driving scene's job panel say the same.
#pragma once

namespace game::FailedPurchase {

inline constexpr const char* kTitle = "NOT ENOUGH FUNDS";
inline constexpr const char* kText = "Drive, finish jobs and pick up bonuses to earn more.";

}  // namespace game::FailedPurchase
