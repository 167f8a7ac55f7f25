// The two stored player settings, the steering control type and the speed
// units, each with a cached copy, and the event raised when the control type
// is set.
//
// A stored text that is not an identifier of its enumeration is read as
// absent: the default is then set (and stored) as for an empty key.
#pragma once

#include <string>
#include <string_view>

#include "game/core/EnumText.h"
#include "platform/scene/Event.h"

namespace game {

class GameSettings {
public:
    // Steering scheme: none chosen, device tilt, left/right buttons, on-screen wheel.
    enum class controlType : std::int32_t { None, Gyro, LRButtons, SWheel };
    // Unit of the speedometer.
    enum class speedUnits : std::int32_t { None, KMH, MPH };

    static inline engine::Event<> eventChangeControlType;
    static inline bool unlockAll = false;
    static inline controlType currentControlTypeSetting = controlType::None;
    static inline speedUnits currentSpeedUnitsSetting = speedUnits::None;
    static inline float fullyDamageMinForce = 10.0f;

    static void setControlType(controlType value);
    static controlType getControlType();
    static void setSpeedUnits(speedUnits value);
    static speedUnits getSpeedUnits();
    static void setPreference(std::string_view name, std::string_view value);
    static std::string getPreference(std::string_view name);

    // Empties the caches and the event's subscribers, as a process start does; for tests.
    static void reset();
};

template <>
struct EnumNames<GameSettings::controlType> {
    static constexpr std::array<std::string_view, 4> names{"None", "Gyro", "LRButtons", "SWheel"};
};
template <>
struct EnumNames<GameSettings::speedUnits> {
    static constexpr std::array<std::string_view, 3> names{"None", "KMH", "MPH"};
};

}  // namespace game
