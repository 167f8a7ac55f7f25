/*
 * Keeps one map per value type, so the same name can hold an integer, a float and a string at
 * once. The selected vehicle is the one name that also goes to Prefs: its setter writes both
 * places, and getSelectedOrSavedVehicle falls back to the store when the map has no name.
 */
#include "game/core/Registry.h"

#include "platform/prefs/Prefs.h"

namespace game {

namespace {
// Looks up by view first, so a key string is built only for a new name.
template <typename M, typename V>
void put(M& map, std::string_view key, V&& value) {
    auto it = map.find(key);
    if (it == map.end()) {
        map.emplace(std::string(key), std::forward<V>(value));
    } else {
        it->second = std::forward<V>(value);
    }
}
}  // namespace

Registry::Map<std::int32_t>& Registry::integers() {
    static Map<std::int32_t> m;
    return m;
}
Registry::Map<float>& Registry::floats() {
    static Map<float> m;
    return m;
}
Registry::Map<std::string>& Registry::strings() {
    static Map<std::string> m;
    return m;
}

void Registry::setInt(std::string_view name, std::int32_t value) { put(integers(), name, value); }
void Registry::setFloat(std::string_view name, float value) { put(floats(), name, value); }
void Registry::setString(std::string_view key, std::string_view value) {
    auto it = strings().find(key);
    if (it == strings().end()) {
        strings().emplace(std::string(key), std::string(value));
    } else {
        // Reuses the held string's buffer when it is long enough. References handed out by
        // getString see the new text.
        it->second.assign(value);
    }
}

std::int32_t Registry::getInt(std::string_view name) {
    auto it = integers().find(name);
    return it == integers().end() ? 0 : it->second;
}
float Registry::getFloat(std::string_view name) {
    auto it = floats().find(name);
    return it == floats().end() ? 0.0f : it->second;
}
const std::string& Registry::getString(std::string_view name) {
    // Gives absent names something lasting to refer to. A reference to a held string stays valid
    // until reset() clears the map.
    static const std::string kEmpty;
    auto it = strings().find(name);
    return it == strings().end() ? kEmpty : it->second;
}

const std::string& Registry::getSelectedVehicle() { return getString("SelectedVehicleName"); }

void Registry::setSelectedVehicle(std::string_view vehicleName) {
    engine::Prefs::setString("Memory_SelectedVehicleName", vehicleName);
    setString("SelectedVehicleName", vehicleName);
}

std::string Registry::getSelectedOrSavedVehicle() {
    const std::string& cached = getSelectedVehicle();
    if (!cached.empty()) return cached;
    const std::string saved = getSavedVehicle();
    // Later calls then answer from the map. With nothing saved this writes "" to both places, and
    // the next call asks the store again.
    setSelectedVehicle(saved);
    return saved;
}

std::string Registry::getSavedVehicle() { return engine::Prefs::getString("Memory_SelectedVehicleName", ""); }

void Registry::reset() {
    integers().clear();
    floats().clear();
    strings().clear();
    vehicleCurrentPosition = engine::Vec3(0.0f);
    vehicleCurrentRotation = engine::Quat(0.0f, 0.0f, 0.0f, 0.0f);
    cameraRotation = engine::Quat(0.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace game
