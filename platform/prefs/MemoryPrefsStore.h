// A preference store in memory, for tests and tools: the same behaviour as
// the stored one, gone with the process.
#pragma once

#include <map>

#include "platform/prefs/PrefsStore.h"

namespace engine {

class MemoryPrefsStore : public PrefsStore {
public:
    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const override;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const override;
    bool hasKey(std::string_view key) const override;
    void setInt(std::string_view key, std::int32_t value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    std::vector<PrefEntry> entries() const override;
    bool flush() override { return true; }
    size_t pendingWrites() const override { return 0; }
    StoreStatus status() const override { return m_status; }

    // What status() answers: for tests of what the game shows when saving fails.
    void setStatus(StoreStatus status) { m_status = std::move(status); }

private:
    std::map<std::string, PrefValue, std::less<>> m_values;
    StoreStatus m_status;
};

// The typed lookup both stores share: the value when the key holds that type, else the default.
template <typename T, typename Map>
T typedPref(const Map& values, std::string_view key, T defaultValue) {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;
}

}  // namespace engine
