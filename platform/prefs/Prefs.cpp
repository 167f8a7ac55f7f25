#include "platform/prefs/Prefs.h"

#include <algorithm>
#include <cmath>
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

template <typename T>
void reportUnusable(std::string_view key, T stored, std::string_view why, T used) {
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

}  // namespace

PrefsStore& Prefs::store() { return Engine::current().prefs(); }

std::int32_t Prefs::getInt(std::string_view key, std::int32_t defaultValue) {
    return store().getInt(key, defaultValue);
}

// A key that is absent reads as the default unchecked: the caller's default is its own choice.
std::int32_t Prefs::getInt(std::string_view key, std::int32_t defaultValue, const PrefRange& range) {
    const std::int32_t stored = store().getInt(key, defaultValue);
    if (!store().hasKey(key)) return defaultValue;
    const double v = static_cast<double>(stored);
    if (v >= range.min && v <= range.max) return stored;
    std::int32_t used = defaultValue;
    if (range.outside == OutOfRange::Clamp) used = static_cast<std::int32_t>(std::clamp(v, range.min, range.max));
    reportUnusable(key, stored, rangeText<std::int32_t>(range), used);
    return used;
}

float Prefs::getFloat(std::string_view key, float defaultValue) {
    const float stored = store().getFloat(key, defaultValue);
    if (std::isfinite(stored)) return stored;
    reportUnusable(key, stored, "is not a finite number", defaultValue);
    return defaultValue;
}

float Prefs::getFloat(std::string_view key, float defaultValue, const PrefRange& range) {
    const float stored = store().getFloat(key, defaultValue);
    if (!store().hasKey(key)) return defaultValue;
    if (!std::isfinite(stored)) {
        reportUnusable(key, stored, "is not a finite number", defaultValue);
        return defaultValue;
    }
    const double v = static_cast<double>(stored);
    if (v >= range.min && v <= range.max) return stored;
    float used = defaultValue;
    if (range.outside == OutOfRange::Clamp) used = static_cast<float>(std::clamp(v, range.min, range.max));
    reportUnusable(key, stored, rangeText<float>(range), used);
    return used;
}

std::string Prefs::getString(std::string_view key, std::string_view defaultValue) {
    return store().getString(key, defaultValue);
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
