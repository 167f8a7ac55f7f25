// Identifier texts of the game's enumerations: each value is stored, shown,
// logged and reported as its exact identifier ("LRButtons", "KMH",
// "MustangDefault"), and stored texts are read back by parsing it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// Specialised for each enumeration with its identifiers in value order.
template <typename E>
struct EnumNames;

template <typename E>
constexpr std::string_view enumName(E value) {
    const auto& names = EnumNames<E>::names;
    const auto i = static_cast<std::size_t>(value);
    return i < names.size() ? names[i] : std::string_view{};
}

// The value whose identifier is exactly text (case-sensitive), if any.
template <typename E>
constexpr std::optional<E> enumFromName(std::string_view text) {
    const auto& names = EnumNames<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text) return static_cast<E>(static_cast<std::int32_t>(i));
    }
    return std::nullopt;
}

template <typename E>
constexpr std::size_t enumCount() {
    return EnumNames<E>::names.size();
}

}  // namespace game
