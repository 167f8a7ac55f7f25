// The process-wide blackboard: named integers, floats and strings and the
// driven vehicle's pose, written each frame by the driving scene and read by
// the HUD, the markers and the streamer. Nothing here is stored except the
// selected vehicle's name (through setSelectedVehicle).
//
// Reads of absent names answer 0, 0.0 or "". Reads and updates of existing
// names allocate nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/math/Types.h"

namespace game {

class Registry {
public:
    static inline engine::Vec3 vehicleCurrentPosition{0.0f};
    static inline engine::Quat vehicleCurrentRotation{0.0f, 0.0f, 0.0f, 0.0f};  // (x, y, z, w) all zero at start
    static inline engine::Quat cameraRotation{0.0f, 0.0f, 0.0f, 0.0f};

    static void setInt(std::string_view name, std::int32_t value);
    static void setFloat(std::string_view name, float value);
    static void setString(std::string_view key, std::string_view value);
    static std::int32_t getInt(std::string_view name);
    static float getFloat(std::string_view name);
    static const std::string& getString(std::string_view name);

    static const std::string& getSelectedVehicle();
    // Stores the name under "Memory_SelectedVehicleName", then in the registry.
    static void setSelectedVehicle(std::string_view vehicleName);
    // The registry's name, else the stored one (which is then put in the registry).
    static std::string getSelectedOrSavedVehicle();
    // The stored name alone ("" when none), whatever the registry holds for this run.
    static std::string getSavedVehicle();

    // Empties everything, as a process start does; for tests.
    static void reset();

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <typename T>
    using Map = std::unordered_map<std::string, T, Hash, std::equal_to<>>;
    static Map<std::int32_t>& integers();
    static Map<float>& floats();
    static Map<std::string>& strings();
};

}  // namespace game
