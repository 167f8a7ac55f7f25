#include "game/core/StoredNumbers.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <string>

#include "game/garage/ar_colorPicker.h"
#include "game/vehicle/CarDataHolder.h"
#include "game/vehicle/Wheels.h"

namespace game {

namespace {

using engine::OutOfRange;
using engine::PrefRange;

constexpr double kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr OutOfRange kClamp = OutOfRange::Clamp;
constexpr OutOfRange kDefault = OutOfRange::UseDefault;

// A key (or suffix) and its range. A car's range may come from its record
// instead: ofCar gives its ends, and range.outside says what a value past them becomes.
struct Entry {
    const char* name;
    PrefRange range;
    MinMax (*ofCar)(const CarDataHolder&) = nullptr;
};

constexpr PrefRange kUnit{0.0, 1.0, kClamp};        // a slider or bar position, an assist, a colour channel
constexpr PrefRange kCount{0.0, kIntMax, kClamp};   // an amount or a record: never below zero

// --- the game's own keys ---
constexpr Entry kGameNumbers[] = {
    {"money", kCount},
    {"diamond", kCount},
    {"total_experience", kCount},
    {"running_job_cost", kCount},               // money paid for the job running, paid back if the game ends under it
    {"Level", {1.0, kIntMax - 1.0, kDefault}},  // the next level is one more
    {"game_sound", kUnit},                      // volume
    {"gamepad_dead_zone", {0.0, 0.9, kClamp}},  // [0, 0.9] of a stick's travel, as the pad reader takes it
};

// --- a car's keys: ranges from its record ---
MinMax ordered(MinMax m) { return {std::min(m.min, m.max), std::max(m.min, m.max)}; }

// A wheel's size: from the smallest the wheel-size slider gives over every
// tyre type to twice the largest. A wheel a little past what the tuning makes
// still drives; a smaller one lets the body down onto the road, and a radius
// of nothing or of kilometres is no wheel: those read as the car's own wheel.
MinMax wheelSizes(float smallest, float largest) { return ordered({smallest, largest * 2.0f}); }

MinMax wheelRadii(const CarDataHolder& c) {  // (m)
    const auto [lo, hi] = std::minmax_element(c.wheelColliderSize.begin(), c.wheelColliderSize.end());
    const MinMax scale = ordered(c.wheelSizeMinMax);
    const float shrink = scale.max > 0.0f ? scale.min / scale.max : 1.0f;
    return wheelSizes(*lo * shrink, *hi);
}

MinMax wheelRootScales(const CarDataHolder& c) {
    const MinMax scale = ordered(c.wheelSizeMinMax);
    return wheelSizes(scale.min, scale.max);
}

MinMax wheelParentScales(const CarDataHolder& c) {
    const auto [lo, hi] = std::minmax_element(c.wheelSizeInPercents.begin(), c.wheelSizeInPercents.end());
    return wheelSizes(*lo / 100.0f, *hi / 100.0f);
}

constexpr double kPicker = ar_colorPicker::kGlassRadius;  // (canvas units) the largest colour wheel's radius

constexpr Entry kCarNumbers[] = {
    // control positions the garage shows again, [0, 1]
    {"_wheelvalue", kUnit}, {"_bodyHeightvalue", kUnit}, {"_wheelThickvalue", kUnit},
    {"_suspensionBalance", kUnit}, {"_suspension", kUnit}, {"_antiRoll", kUnit}, {"_tc", kUnit},
    {"_breakeAssist", kUnit}, {"_steeringAssist", kUnit}, {"_engineBalance", kUnit}, {"_brakeBalance", kUnit},
    {"_enginePower", kUnit}, {"_turboPower", kUnit}, {"_brakesPower", kUnit}, {"_transmissionPower", kUnit},

    // what the customizers apply: what the tuning can make, from the record (a wheel's size with some room)
    {"wheel_root_scale", {0, 0, kDefault}, wheelRootScales},
    {"wheel_radius", {0, 0, kDefault}, wheelRadii},
    {"wheel_parent_scale", {0, 0, kDefault}, wheelParentScales},
    {"body_height", {0, 0, kClamp}, [](const CarDataHolder& c) { return ordered(c.bodyHeightMinMax); }},
    {"wheel_thickness", {1.0, 2.0, kClamp}},  // the width slider's position plus one
    {"engine_power", {0, 0, kClamp}, [](const CarDataHolder& c) { return ordered(c.enginePowerMinMax); }},
    {"turbo_power", {0, 0, kClamp}, [](const CarDataHolder& c) { return ordered(c.turboPowerMinMax); }},
    {"brakes_power", {0, 0, kClamp}, [](const CarDataHolder& c) { return ordered(c.brakesPowerMinMax); }},
    {"transmission_power", {0, 0, kClamp}, [](const CarDataHolder& c) { return ordered(c.transmissionPowerMinMax); }},
    {"suspensionBalance", kUnit}, {"suspension", kUnit}, {"antiroll", kUnit}, {"TC", kUnit},
    {"brakeassist", kUnit}, {"steeringassist", kUnit}, {"enginebalance", kUnit}, {"brakebalance", kUnit},
    {"drift_value", kUnit},

    // colours, colour-picker pointers (canvas units from the wheel's centre) and brightness sliders
    {"_bodyColor_R", kUnit}, {"_bodyColor_G", kUnit}, {"_bodyColor_B", kUnit}, {"_bodyColor_A", kUnit},
    {"_glassColor_R", kUnit}, {"_glassColor_G", kUnit}, {"_glassColor_B", kUnit}, {"_glassColor_A", kUnit},
    {"_caliperColor_R", kUnit}, {"_caliperColor_G", kUnit}, {"_caliperColor_B", kUnit}, {"_caliperColor_A", kUnit},
    {"_diskColor_R", kUnit}, {"_diskColor_G", kUnit}, {"_diskColor_B", kUnit}, {"_diskColor_A", kUnit},
    {"bodyColorpicker_X_", {-kPicker, kPicker, kDefault}}, {"bodyColorpicker_Y_", {-kPicker, kPicker, kDefault}},
    {"glassColorpicker_X_", {-kPicker, kPicker, kDefault}}, {"glassColorpicker_Y_", {-kPicker, kPicker, kDefault}},
    {"caliperColorpicker_X_", {-kPicker, kPicker, kDefault}}, {"caliperColorpicker_Y_", {-kPicker, kPicker, kDefault}},
    {"diskColorpicker_X_", {-kPicker, kPicker, kDefault}}, {"diskColorpicker_Y_", {-kPicker, kPicker, kDefault}},
    {"bodyColorslider", kUnit}, {"glassColorslider", kUnit}, {"caliperColorslider", kUnit}, {"diskColorslider", kUnit},

    // the fitted disk and tyre, and the records
    {"_disk_index", {0.0, Wheels::kDiskCount - 1.0, kDefault}},
    {"_tyre_index", {0.0, CarDataHolder::kTyreTypes - 1.0, kDefault}},
    {"_drift_", kCount}, {"_jump_", kCount}, {"_maxSpeed_", kCount},
};

// --- a world's keys: the car's pose kept per world ---
constexpr PrefRange kPosition{-100000.0, 100000.0, kDefault};  // (m) far beyond any world's edge
constexpr PrefRange kRotation{-1.0, 1.0, kDefault};            // a unit quaternion's component
constexpr Entry kWorldNumbers[] = {
    {"pos_x", kPosition}, {"pos_y", kPosition}, {"pos_z", kPosition},
    {"rot_x", kRotation}, {"rot_y", kRotation}, {"rot_z", kRotation}, {"rot_w", kRotation},
};

template <size_t N>
const Entry* find(const Entry (&table)[N], std::string_view name) {
    const auto it = std::find_if(std::begin(table), std::end(table), [&](const Entry& e) { return e.name == name; });
    return it == std::end(table) ? nullptr : it;
}

std::optional<PrefRange> rangeIn(const Entry* e, const CarDataHolder* car) {
    if (!e) return std::nullopt;
    if (!e->ofCar || !car) return e->range;
    const MinMax m = e->ofCar(*car);
    return PrefRange{m.min, m.max, e->range.outside};
}

float readFloat(std::string_view key, float defaultValue, const std::optional<PrefRange>& range) {
    return range ? engine::Prefs::getFloat(key, defaultValue, *range) : engine::Prefs::getFloat(key, defaultValue);
}

std::int32_t readInt(std::string_view key, std::int32_t defaultValue, const std::optional<PrefRange>& range) {
    return range ? engine::Prefs::getInt(key, defaultValue, *range) : engine::Prefs::getInt(key, defaultValue);
}

std::string joined(std::string_view prefix, std::string_view suffix) {
    std::string k;
    k.reserve(prefix.size() + suffix.size());
    k += prefix;
    k += suffix;
    return k;
}

}  // namespace

std::optional<PrefRange> StoredNumbers::rangeOf(std::string_view key) {
    return rangeIn(find(kGameNumbers, key), nullptr);
}

std::optional<PrefRange> StoredNumbers::carRangeOf(const CarDataHolder& car, std::string_view suffix) {
    return rangeIn(find(kCarNumbers, suffix), &car);
}

std::optional<PrefRange> StoredNumbers::worldRangeOf(std::string_view suffix) {
    return rangeIn(find(kWorldNumbers, suffix), nullptr);
}

float StoredNumbers::getFloat(std::string_view key, float defaultValue) {
    return readFloat(key, defaultValue, rangeOf(key));
}

std::int32_t StoredNumbers::getInt(std::string_view key, std::int32_t defaultValue) {
    return readInt(key, defaultValue, rangeOf(key));
}

float StoredNumbers::getCarFloat(const CarDataHolder& car, std::string_view suffix, float defaultValue) {
    return readFloat(joined(car.carName, suffix), defaultValue, carRangeOf(car, suffix));
}

std::int32_t StoredNumbers::getCarInt(const CarDataHolder& car, std::string_view suffix, std::int32_t defaultValue) {
    return readInt(joined(car.carName, suffix), defaultValue, carRangeOf(car, suffix));
}

float StoredNumbers::getWorldFloat(std::string_view world, std::string_view suffix, float defaultValue) {
    return readFloat(joined(world, suffix), defaultValue, worldRangeOf(suffix));
}

}  // namespace game
