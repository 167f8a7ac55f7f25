// The game's shared vocabulary: 32-bit enumerations numbered from 0, each
// written as its identifier text wherever it is stored or reported.
#pragma once

#include <cstdint>

#include "game/core/EnumText.h"

namespace game {

struct Enums {
    // Kind of an on-screen touch control.
    enum class Type : std::int32_t { SingleClick, Switchable, Holdable };
    // Phase of play: set in the garage, when a world is chosen, at the countdown's "GO!".
    enum class GamePhase : std::int32_t { NotStarted, Started, Playing };
    enum class Movement : std::int32_t { Walking, Driving };
    // Paintable part of a car.
    enum class Colors : std::int32_t { Body, Glass, Caliper, Disk };
    enum class Currency : std::int32_t { Money, Diamond };
    // The fifteen technical tuning parameters; the identifier is also the purchase pop-up's header.
    enum class Sliders : std::int32_t {
        WheelSize, BodyHeight, WheelThickness, SuspensionBalance, Suspension, AntiRoll, TC, BrakeAssist,
        SteeringAssist, EngineBalance, BrakeBalance, EnginePower, Turbo, Brakes, Transmission
    };
    enum class DrivingState : std::int32_t { Jumping, Drifting };
    // World scene names.
    enum class Scenes : std::int32_t {
        sahara, freestyle, drift, racetrack, forest, desert, demo, canyon, citysnow, cityspring, bridges, countryside
    };
    // Vehicle template names.
    enum class Cars : std::int32_t {
        Mustang, MustangDefault, MercedesF1, Koenisegg, Zonda, Mclaren, Lamborghini, Cammaro, Challenger, Aston,
        Dodge, Raptor, Drift, Ferrari
    };
    // Kind of an in-game trick hint; None = no hint chosen yet.
    enum class Bonuses : std::int32_t { Drift, Jump, None };
};

template <>
struct EnumNames<Enums::Type> {
    static constexpr std::array<std::string_view, 3> names{"SingleClick", "Switchable", "Holdable"};
};
template <>
struct EnumNames<Enums::GamePhase> {
    static constexpr std::array<std::string_view, 3> names{"NotStarted", "Started", "Playing"};
};
template <>
struct EnumNames<Enums::Movement> {
    static constexpr std::array<std::string_view, 2> names{"Walking", "Driving"};
};
template <>
struct EnumNames<Enums::Colors> {
    static constexpr std::array<std::string_view, 4> names{"Body", "Glass", "Caliper", "Disk"};
};
template <>
struct EnumNames<Enums::Currency> {
    static constexpr std::array<std::string_view, 2> names{"Money", "Diamond"};
};
template <>
struct EnumNames<Enums::Sliders> {
    static constexpr std::array<std::string_view, 15> names{
        "WheelSize",     "BodyHeight",     "WheelThickness", "SuspensionBalance", "Suspension",
        "AntiRoll",      "TC",             "BrakeAssist",    "SteeringAssist",    "EngineBalance",
        "BrakeBalance",  "EnginePower",    "Turbo",          "Brakes",            "Transmission"};
};
template <>
struct EnumNames<Enums::DrivingState> {
    static constexpr std::array<std::string_view, 2> names{"Jumping", "Drifting"};
};
template <>
struct EnumNames<Enums::Scenes> {
    static constexpr std::array<std::string_view, 12> names{"sahara", "freestyle",  "drift",    "racetrack",
                                                            "forest", "desert",     "demo",     "canyon",
                                                            "citysnow", "cityspring", "bridges", "countryside"};
};
template <>
struct EnumNames<Enums::Cars> {
    static constexpr std::array<std::string_view, 14> names{
        "Mustang", "MustangDefault", "MercedesF1", "Koenisegg", "Zonda",  "Mclaren", "Lamborghini",
        "Cammaro", "Challenger",     "Aston",      "Dodge",     "Raptor", "Drift",   "Ferrari"};
};
template <>
struct EnumNames<Enums::Bonuses> {
    static constexpr std::array<std::string_view, 3> names{"Drift", "Jump", "None"};
};

}  // namespace game
