// The game's way to the running engine's preference store. Every write is
// reported in the trace as a "prefs" event with its key and value.
//
// Stored numbers come from a file the player can edit or a disk can damage, so
// what the game reads is checked here: a float that is not finite (NaN, an
// infinity) is read as the caller's default, and a checked read with a range
// also reads a number outside it as the default or clamped to it. A value of
// another type than the read's is converted where that is plainly right (a
// whole number read as a float) and is otherwise the default (a text or a
// float where a whole number is kept, a text where a float is, a number where
// a text is). Each such value is logged once, with its key; the store keeps
// what it holds. The game never writes a float that is not finite: such a
// write is refused and logged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PrefsStore;

// What a checked read makes of a stored number outside its range.
enum class OutOfRange { UseDefault, Clamp };

// The numbers a stored value's use allows, both ends included.
struct PrefRange {
    double min = 0.0;
    double max = 0.0;
    OutOfRange outside = OutOfRange::UseDefault;
};

class Prefs {
public:
    static std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0);
    static std::int32_t getInt(std::string_view key, std::int32_t defaultValue, const PrefRange& range);
    static float getFloat(std::string_view key, float defaultValue = 0.0f);
    static float getFloat(std::string_view key, float defaultValue, const PrefRange& range);
    static std::string getString(std::string_view key, std::string_view defaultValue = {});
    static bool hasKey(std::string_view key);
    static void setInt(std::string_view key, std::int32_t value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);

    // Forgets which unusable values were logged, so they are logged again (a fresh process).
    static void resetReports();

    static PrefsStore& store();
};

}  // namespace engine
