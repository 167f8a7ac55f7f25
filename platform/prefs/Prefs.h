// The game's way to the running engine's preference store. Every write is
// reported in the trace as a "prefs" event with its key and value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PrefsStore;

class Prefs {
public:
    static std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0);
    static float getFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string getString(std::string_view key, std::string_view defaultValue = {});
    static bool hasKey(std::string_view key);
    static void setInt(std::string_view key, std::int32_t value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);

    static PrefsStore& store();
};

}  // namespace engine
