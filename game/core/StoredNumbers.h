// The game's stored numbers and what their uses allow. Every number the game
// reads from the store is read here, against a table (StoredNumbers.cpp) of
// the range each one is used in and what a value outside it becomes: the
// caller's default, or the nearest end where that is plainly what the player
// had (a volume of 3 is full volume, a negative amount of money is none).
// A value that is not finite is always read as the default. Either way the
// key is logged once and the store keeps what it holds.
//
// Three kinds of key:
//   the game's own           "money", "game_sound"
//   a car's                  the car's name followed by a suffix: "Mustang" + "wheel_radius";
//                            the range may come from the car's record (its wheel sizes, its body heights)
//   a world's                the world's name followed by a suffix: "demo" + "pos_x"
// A key without a line in the table is still read finite. A new stored number
// gets its line there, in the table of its kind.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/prefs/Prefs.h"

namespace game {

class CarDataHolder;

class StoredNumbers {
public:
    static float getFloat(std::string_view key, float defaultValue);
    static std::int32_t getInt(std::string_view key, std::int32_t defaultValue);
    static float getCarFloat(const CarDataHolder& car, std::string_view suffix, float defaultValue);
    static std::int32_t getCarInt(const CarDataHolder& car, std::string_view suffix, std::int32_t defaultValue);
    static float getWorldFloat(std::string_view world, std::string_view suffix, float defaultValue);

    // The range the table gives a key; nullopt for a key it does not list.
    static std::optional<engine::PrefRange> rangeOf(std::string_view key);
    static std::optional<engine::PrefRange> carRangeOf(const CarDataHolder& car, std::string_view suffix);
    static std::optional<engine::PrefRange> worldRangeOf(std::string_view suffix);
};

}  // namespace game
