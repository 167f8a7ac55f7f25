#include "platform/prefs/Prefs.h"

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
}  // namespace

PrefsStore& Prefs::store() { return Engine::current().prefs(); }

std::int32_t Prefs::getInt(std::string_view key, std::int32_t defaultValue) { return store().getInt(key, defaultValue); }
float Prefs::getFloat(std::string_view key, float defaultValue) { return store().getFloat(key, defaultValue); }
std::string Prefs::getString(std::string_view key, std::string_view defaultValue) {
    return store().getString(key, defaultValue);
}
bool Prefs::hasKey(std::string_view key) { return store().hasKey(key); }

void Prefs::setInt(std::string_view key, std::int32_t value) {
    store().setInt(key, value);
    traceWrite(key, value);
}
void Prefs::setFloat(std::string_view key, float value) {
    store().setFloat(key, value);
    traceWrite(key, jsonFloat(value));
}
void Prefs::setString(std::string_view key, std::string_view value) {
    store().setString(key, value);
    traceWrite(key, std::string(value));
}

}  // namespace engine
