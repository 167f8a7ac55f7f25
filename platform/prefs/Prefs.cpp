#include "platform/prefs/Prefs.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <type_traits>

#include <fmt/format.h>

#include "platform/log/Log.h"
#include "platform/log/Trace.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/Engine.h"

namespace engine {

namespace {

template <typename T>
void traceWrite(std::string_view key, const T& value) {
    if (!Trace::enabled()) return;
    Trace::Event e = Trace::event("prefs");
    e["key"] = std::string(key);
    e["value"] = value;
    Trace::write(std::move(e));
}

// The unusable values already logged, as key and value: a value read again
// (every garage visit reads the tuning) is not logged again.
std::set<std::string, std::less<>>& reported() {
    static std::set<std::string, std::less<>> keys;
    return keys;
}

template <typename S, typename T>
void reportUnusable(std::string_view key, const S& stored, std::string_view why, const T& used) {
    std::string memo = fmt::format("{}\x1f{}", key, stored);
    if (!reported().insert(std::move(memo)).second) return;
    Log::warningf("the stored value of \"{}\" ({}) {}; it is read as {}", key, stored, why, used);
}

// The range's ends as the read's type shows them ("[0.16, 0.96]", not the doubles they are kept in).
template <typename T>
std::string rangeText(const PrefRange& range) {
    if constexpr (std::is_same_v<T, float>) {
        return fmt::format("is outside [{}, {}]", static_cast<float>(range.min), static_cast<float>(range.max));
    } else {
        return fmt::format("is outside [{}, {}]", static_cast<std::int64_t>(range.min),
                           static_cast<std::int64_t>(range.max));
    }
}

bool sameFloat(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// What a key holds when it is not of the type asked for. The store's typed
// reads answer the default for another type, so a read with two different
// defaults tells which type the key holds. Only asked when a typed read gave
// the default for a key that is there: the rare case.
struct OtherType {
    enum class Kind { Int, Float, String } kind = Kind::String;
    std::int32_t i = 0;
    float f = 0.0f;
    std::string s;
};

OtherType heldValue(const PrefsStore& s, std::string_view key) {
    OtherType v;
    if (s.getInt(key, 0) == s.getInt(key, 1)) {
        v.kind = OtherType::Kind::Int;
        v.i = s.getInt(key, 0);
    } else if (const float f = s.getFloat(key, 0.0f); sameFloat(f, s.getFloat(key, 1.0f))) {
        v.kind = OtherType::Kind::Float;
        v.f = f;
    } else {
        v.s = s.getString(key);
    }
    return v;
}

// A stored value as the log line shows it.
std::string shown(const OtherType& v) {
    constexpr size_t kShown = 40;  // characters of a long text in the log line
    switch (v.kind) {
        case OtherType::Kind::Int: return fmt::format("{}, kept as a whole number", v.i);
        case OtherType::Kind::Float: return fmt::format("{}, kept as a float", v.f);
        case OtherType::Kind::String: break;
    }
    return v.s.size() <= kShown ? fmt::format("the text \"{}\"", v.s)
                                : fmt::format("the text \"{}...\"", v.s.substr(0, kShown));
}

constexpr std::string_view kOtherType = "is of another type than the game keeps there";

// A stored number as a read found it: nothing when the key is absent or holds
// nothing the read can take; `converted` names a value of another type that was
// taken (a whole number read as a float).
template <typename T>
struct Stored {
    std::optional<T> value;
    std::string converted;
};

// A value of another type is not taken, not even a float with nothing after
// the point: a whole number (a count, a flag, an index) is only ever written as
// one, so a float there is not the game's. It is logged.
Stored<std::int32_t> storedInt(const PrefsStore& s, std::string_view key, std::int32_t defaultValue) {
    const std::int32_t v = s.getInt(key, defaultValue);
    if (v != defaultValue) return {v, {}};
    if (!s.hasKey(key)) return {};
    if (s.getInt(key, defaultValue ^ 1) == v) return {v, {}};  // an int row holding the default
    reportUnusable(key, shown(heldValue(s, key)), "is not a whole number", defaultValue);
    return {};
}

// A whole number is taken as the float nearest to it; a text is not, and is logged.
Stored<float> storedFloat(const PrefsStore& s, std::string_view key, float defaultValue) {
    const float v = s.getFloat(key, defaultValue);
    if (!sameFloat(v, defaultValue)) return {v, {}};
    if (!s.hasKey(key)) return {};
    const float probe = defaultValue == 0.0f ? 1.0f : 0.0f;
    if (sameFloat(s.getFloat(key, probe), v)) return {v, {}};  // a float row holding the default
    const OtherType held = heldValue(s, key);
    if (held.kind == OtherType::Kind::Int) return {static_cast<float>(held.i), shown(held)};
    reportUnusable(key, shown(held), "is not a number", defaultValue);
    return {};
}

// The value shown in a log line about a number read: as stored, or what a conversion took it from.
template <typename T>
std::string shownNumber(const Stored<T>& stored) {
    return stored.converted.empty() ? fmt::format("{}", *stored.value) : stored.converted;
}

}  // namespace

PrefsStore& Prefs::store() { return Engine::current().prefs(); }

std::int32_t Prefs::getInt(std::string_view key, std::int32_t defaultValue) {
    const Stored<std::int32_t> stored = storedInt(store(), key, defaultValue);
    if (!stored.value) return defaultValue;
    if (!stored.converted.empty()) reportUnusable(key, stored.converted, kOtherType, *stored.value);
    return *stored.value;
}

// A key that is absent reads as the default unchecked: the caller's default is its own choice.
std::int32_t Prefs::getInt(std::string_view key, std::int32_t defaultValue, const PrefRange& range) {
    const Stored<std::int32_t> stored = storedInt(store(), key, defaultValue);
    if (!stored.value) return defaultValue;
    const double v = static_cast<double>(*stored.value);
    if (v >= range.min && v <= range.max) {
        if (!stored.converted.empty()) reportUnusable(key, stored.converted, kOtherType, *stored.value);
        return *stored.value;
    }
    std::int32_t used = defaultValue;
    if (range.outside == OutOfRange::Clamp) used = static_cast<std::int32_t>(std::clamp(v, range.min, range.max));
    reportUnusable(key, shownNumber(stored), rangeText<std::int32_t>(range), used);
    return used;
}

float Prefs::getFloat(std::string_view key, float defaultValue) {
    const Stored<float> stored = storedFloat(store(), key, defaultValue);
    if (!stored.value) return defaultValue;
    if (!std::isfinite(*stored.value)) {
        reportUnusable(key, shownNumber(stored), "is not a finite number", defaultValue);
        return defaultValue;
    }
    if (!stored.converted.empty()) reportUnusable(key, stored.converted, kOtherType, *stored.value);
    return *stored.value;
}

float Prefs::getFloat(std::string_view key, float defaultValue, const PrefRange& range) {
    const Stored<float> stored = storedFloat(store(), key, defaultValue);
    if (!stored.value) return defaultValue;
    if (!std::isfinite(*stored.value)) {
        reportUnusable(key, shownNumber(stored), "is not a finite number", defaultValue);
        return defaultValue;
    }
    const double v = static_cast<double>(*stored.value);
    if (v >= range.min && v <= range.max) {
        if (!stored.converted.empty()) reportUnusable(key, stored.converted, kOtherType, *stored.value);
        return *stored.value;
    }
    float used = defaultValue;
    if (range.outside == OutOfRange::Clamp) used = static_cast<float>(std::clamp(v, range.min, range.max));
    reportUnusable(key, shownNumber(stored), rangeText<float>(range), used);
    return used;
}

// A number where a text is kept reads as the default, with a log line.
std::string Prefs::getString(std::string_view key, std::string_view defaultValue) {
    const PrefsStore& s = store();
    std::string v = s.getString(key, defaultValue);
    if (v != defaultValue || !s.hasKey(key)) return v;
    const std::string_view probe = defaultValue.empty() ? std::string_view("-") : std::string_view();
    if (s.getString(key, probe) == v) return v;  // a string row holding the default
    reportUnusable(key, shown(heldValue(s, key)), "is not a text", fmt::format("\"{}\"", defaultValue));
    return v;
}

bool Prefs::hasKey(std::string_view key) { return store().hasKey(key); }

void Prefs::setInt(std::string_view key, std::int32_t value) {
    store().setInt(key, value);
    traceWrite(key, value);
}

void Prefs::setFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::errorf("\"{}\" was not saved: {} is not a finite number; the stored value stays as it was", key, value);
        return;
    }
    store().setFloat(key, value);
    traceWrite(key, jsonFloat(value));
}

void Prefs::setString(std::string_view key, std::string_view value) {
    store().setString(key, value);
    traceWrite(key, std::string(value));
}

void Prefs::resetReports() { reported().clear(); }

}  // namespace engine
