// The preference store's rows as the kill rounds read them: straight from
// prefs.db with SQLite (not through the game), after its integrity check, and
// the typed values the store and the trace's prefs events hold, to compare.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace killtest {

namespace fs = std::filesystem;

struct Value {
    enum class Type { Int, Float, String } type = Type::Int;
    std::int64_t i = 0;
    float f = 0.0f;
    std::string s;

    bool operator==(const Value& o) const;
    std::string text() const;  // for messages
    static std::optional<Value> fromJson(const nlohmann::json& v);
};
using StoreState = std::map<std::string, Value>;

// The rows of <dataDir>/prefs.db, read from a copy (with its log) so that the
// folder stays as it was left; integrity is what PRAGMA integrity_check said
// ("ok" when sound), error says why the file could not be read at all.
struct StoreRead {
    bool read = false;
    std::string integrity;
    std::string error;
    StoreState rows;
};
StoreRead readStore(const fs::path& dataDir, const fs::path& scratchDir);

}  // namespace killtest
