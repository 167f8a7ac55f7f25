/*
 * Keeps preferences in one sorted map from key to variant, where the variant's current alternative
 * is the value's type. Reads give the caller's default when the key is absent or holds another
 * type; writes replace value and type together. Two free functions turn a type into its name and a
 * value into its type.
 */
#include "platform/prefs/MemoryPrefsStore.h"

namespace engine {

std::string_view prefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int: return "int";
        case PrefType::Float: return "float";
        case PrefType::String: return "string";
    }
    return "int";
}

// Relies on PrefType listing its members in the order of PrefValue's alternatives: a string has
// index 2, which is PrefType::String. Change both together.
PrefType prefTypeOf(const PrefValue& value) { return static_cast<PrefType>(value.index()); }

std::int32_t MemoryPrefsStore::getInt(std::string_view key, std::int32_t defaultValue) const {
    return typedPref<std::int32_t>(m_values, key, defaultValue);
}
float MemoryPrefsStore::getFloat(std::string_view key, float defaultValue) const {
    return typedPref<float>(m_values, key, defaultValue);
}
std::string MemoryPrefsStore::getString(std::string_view key, std::string_view defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::string(defaultValue);
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(defaultValue);
}
bool MemoryPrefsStore::hasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

void MemoryPrefsStore::setInt(std::string_view key, std::int32_t value) { m_values.insert_or_assign(std::string(key), value); }
void MemoryPrefsStore::setFloat(std::string_view key, float value) { m_values.insert_or_assign(std::string(key), value); }
void MemoryPrefsStore::setString(std::string_view key, std::string_view value) {
    m_values.insert_or_assign(std::string(key), std::string(value));
}

// The map's own order gives the sorting by key that the interface promises.
std::vector<PrefEntry> MemoryPrefsStore::entries() const {
    std::vector<PrefEntry> out;
    for (const auto& [k, v] : m_values) out.push_back({k, v});
    return out;
}

}  // namespace engine
