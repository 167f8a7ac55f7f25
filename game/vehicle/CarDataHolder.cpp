/*
 * Translates a car's tuning between garage controls, the preference store and the values the
 * vehicle takes. The conversion methods turn a control position into a physics value and store the
 * two under separate keys; the getters read them back and fall back to the record or to the
 * position, so a car never tuned still has values. Slider keys come from a table indexed by the
 * enumeration, and the power upgrades share one range lookup for storing and for working out what
 * is owned. carName has to be set before the store is used, and key spellings must stay, or saved
 * tuning is no longer found.
 */
#include "game/vehicle/CarDataHolder.h"

#include <algorithm>
#include <iterator>

#include "game/core/StoredNumbers.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"

namespace game {

namespace {

using engine::Prefs;

// Slider-position keys and their defaults, in Enums::Sliders order.
// EngineBalance defaults to the record's engineBalance instead of its entry here.
struct SliderKey {
    const char* suffix;
    float defaultValue;
};
// The row number is the slider's enumeration value, so a new slider needs its row at the same
// place; two swapped rows would read each other's stored positions.
constexpr SliderKey kSliderKeys[] = {
    {"_wheelvalue", 1.0f},        {"_bodyHeightvalue", 0.0f}, {"_wheelThickvalue", 0.0f},
    {"_suspensionBalance", 0.5f}, {"_suspension", 1.0f},      {"_antiRoll", 0.0f},
    {"_tc", 0.0f},                {"_breakeAssist", 0.0f},    {"_steeringAssist", 0.0f},
    {"_engineBalance", 0.0f},    {"_brakeBalance", 0.5f},    {"_enginePower", 0.0f},
    {"_turboPower", 0.0f},        {"_brakesPower", 0.0f},     {"_transmissionPower", 0.0f},
};
// Catches a missing or extra row at compile time, though not rows in the wrong order.
static_assert(std::size(kSliderKeys) == enumCount<Enums::Sliders>());

// Checked at both ends, as the number may come from a cast: with 15 rows, 14 is the last one
// accepted, and anything else gives nullptr.
const SliderKey* sliderKey(Enums::Sliders s) {
    const auto i = static_cast<std::int32_t>(s);
    return i >= 0 && i < static_cast<std::int32_t>(std::size(kSliderKeys)) ? &kSliderKeys[i] : nullptr;
}

// Physics keys of the technical sliders SuspensionBalance ... BrakeBalance.
const char* technicalKey(Enums::Sliders s) {
    // The getters read these same literals, capitals included. Some differ from a position key by
    // the leading underscore alone: "suspension" is the physics value, "_suspension" the slider.
    switch (s) {
        case Enums::Sliders::SuspensionBalance: return "suspensionBalance";
        case Enums::Sliders::Suspension: return "suspension";
        case Enums::Sliders::AntiRoll: return "antiroll";
        case Enums::Sliders::TC: return "TC";
        case Enums::Sliders::BrakeAssist: return "brakeassist";
        case Enums::Sliders::SteeringAssist: return "steeringassist";
        case Enums::Sliders::EngineBalance: return "enginebalance";
        case Enums::Sliders::BrakeBalance: return "brakebalance";
        default: return nullptr;
    }
}

constexpr const char* kDiskPathPrefix = "Wheels/Prefabs/Disk_";
constexpr const char* kTyrePathPrefix = "Wheels/Prefabs/Tyre_";

}  // namespace

// No separator is added; the suffix brings its own if it has one. "Mustang" with "_tc" gives
// "Mustang_tc", with "TC" it gives "MustangTC".
std::string CarDataHolder::key(std::string_view suffix) const {
    std::string k;
    k.reserve(carName.size() + suffix.size());
    k += carName;
    k += suffix;
    return k;
}

float CarDataHolder::readFloat(std::string_view suffix, float defaultValue) const {
    return StoredNumbers::getCarFloat(*this, suffix, defaultValue);
}

std::int32_t CarDataHolder::readInt(std::string_view suffix, std::int32_t defaultValue) const {
    return StoredNumbers::getCarInt(*this, suffix, defaultValue);
}

// Stores the number as it comes; ranges are applied on reading, in readFloat.
void CarDataHolder::writeFloat(std::string_view suffix, float value) { Prefs::setFloat(key(suffix), value); }

// An absent record counts as 0, so a first result of 0 or less is not stored. With 120 stored, 90
// and 120 are dropped and 121 replaces it.
void CarDataHolder::keepHigher(std::string_view suffix, std::int32_t value) {
    if (value > readInt(suffix, 0)) Prefs::setInt(key(suffix), value);
}

// --- slider positions ---

// The garage's view: finite, but not held to [0, 1]. Its slider shows a
// position outside its track clamped, and the store keeps what it holds.
float CarDataHolder::getCarSettingsSliderValue(Enums::Sliders sliderType) const {
    const SliderKey* k = sliderKey(sliderType);
    if (!k) return 0.0f;
    const float fallback = sliderType == Enums::Sliders::EngineBalance ? engineBalance : k->defaultValue;
    return Prefs::getFloat(key(k->suffix), fallback);
}

// Uses the same key and fallback as getCarSettingsSliderValue but reads through readFloat, so a
// stored 1.4, which the garage receives as 1.4, arrives here inside [0, 1].
float CarDataHolder::sliderPosition(Enums::Sliders sliderType) const {
    const SliderKey* k = sliderKey(sliderType);
    if (!k) return 0.0f;
    const float fallback = sliderType == Enums::Sliders::EngineBalance ? engineBalance : k->defaultValue;
    return readFloat(k->suffix, fallback);
}

void CarDataHolder::setCarSettingsSliderValue(float value, Enums::Sliders sliderType) {
    if (const SliderKey* k = sliderKey(sliderType)) writeFloat(k->suffix, value);
}

// --- conversions ---

WheelSizeValues CarDataHolder::wheelSize(float sliderValue, bool isWheelBuyed) {
    // The garage sets the index from a stored tyre number; keep a bad one inside the tables.
    const auto i = static_cast<size_t>(std::clamp(whichColliderIndex, 0, kTyreTypes - 1));
    WheelSizeValues v;
    v.rootScale = wheelSizeMinMax.lerp(sliderValue);
    // wheelColliderSize is the radius at the largest size, so it shrinks by rootScale over max,
    // and max must not be 0. With a range of 0.5 to 1, slider 0.5 gives rootScale 0.75, and a 0.4
    // m tyre gets 0.75 * 0.4 / 1 = 0.3 m.
    v.radius = v.rootScale * wheelColliderSize[i] / wheelSizeMinMax.max;
    v.parentScale = wheelSizeInPercents[i] / 100.0f;
    // Without the flag the three values are returned but not stored, so the getters keep giving
    // the earlier wheel. The slider position is stored either way.
    if (isWheelBuyed) {
        writeFloat("wheel_root_scale", v.rootScale);
        writeFloat("wheel_radius", v.radius);
        writeFloat("wheel_parent_scale", v.parentScale);
    }
    setCarSettingsSliderValue(sliderValue, Enums::Sliders::WheelSize);
    return v;
}

// With a range of -0.1 to 0.1, slider 0.75 gives 0.05.
float CarDataHolder::bodyHeight(float sliderValue) {
    const float h = bodyHeightMinMax.lerp(sliderValue);
    writeFloat("body_height", h);
    setCarSettingsSliderValue(sliderValue, Enums::Sliders::BodyHeight);
    return h;
}

// Positions 0 to 1 become factors 1 to 2, so 0.25 stores 1.25. This agrees with the defaults used
// when nothing is stored: position 0 and thickness 1.
float CarDataHolder::wheelThickness(float sliderValue) {
    const float t = sliderValue + 1.0f;
    writeFloat("wheel_thickness", t);
    setCarSettingsSliderValue(sliderValue, Enums::Sliders::WheelThickness);
    return t;
}

// The same number goes under two keys, one for the physics getters and one for the garage. The
// slider is checked before the first write, so a wrong one cannot leave half a pair behind.
float CarDataHolder::carTechnicalAttributes(float sliderValue, Enums::Sliders technical) {
    const char* physicsKey = technicalKey(technical);
    if (!physicsKey) {
        engine::Log::errorf("carTechnicalAttributes: {} is not a technical setting; nothing stored",
                            enumName(technical));
        return sliderValue;
    }
    writeFloat(physicsKey, sliderValue);
    setCarSettingsSliderValue(sliderValue, technical);
    return sliderValue;
}

// The key is set only when a range is returned, so callers must test the range before using it.
// The range points into this record and must not outlive it.
const MinMax* CarDataHolder::powerRange(Enums::Sliders upgrade, const char** physicsKey) const {
    switch (upgrade) {
        case Enums::Sliders::EnginePower: *physicsKey = "engine_power"; return &enginePowerMinMax;
        case Enums::Sliders::Turbo: *physicsKey = "turbo_power"; return &turboPowerMinMax;
        case Enums::Sliders::Brakes: *physicsKey = "brakes_power"; return &brakesPowerMinMax;
        case Enums::Sliders::Transmission: *physicsKey = "transmission_power"; return &transmissionPowerMinMax;
        default: return nullptr;
    }
}

// Turbo with its default range of 0.0001 to 1 and a fill of 0.5 stores 0.50005 as physics value
// and 0.5 as position. Unlike carTechnicalAttributes, a wrong slider returns 0 rather than the
// input.
float CarDataHolder::carPowerAttributes(float imageFillAmount, Enums::Sliders technical) {
    const char* physicsKey = nullptr;
    const MinMax* range = powerRange(technical, &physicsKey);
    if (!range) {
        engine::Log::errorf("carPowerAttributes: {} is not a power upgrade; nothing stored", enumName(technical));
        return 0.0f;
    }
    const float value = range->lerp(imageFillAmount);
    writeFloat(physicsKey, value);
    setCarSettingsSliderValue(imageFillAmount, technical);
    return value;
}

// Undoes the mapping of carPowerAttributes and compares the result with the bar. With default
// turbo range, a stored 0.30007 and a bar of 0.1, (0.30007 - 0.0001) / 0.9999 gives 0.3, so three
// tenths count as owned.
float CarDataHolder::upgradeLevel(Enums::Sliders upgrade) const {
    const char* physicsKey = nullptr;
    const MinMax* range = powerRange(upgrade, &physicsKey);
    if (!range) return 0.0f;
    const float bar = sliderPosition(upgrade);  // inside [0, 1]
    const float span = range->max - range->min;
    // Without a physics value there is nothing to compare, and an empty range would divide by
    // zero. The negated test also catches a NaN span.
    if (!Prefs::hasKey(key(physicsKey)) || !(span > 0.0f)) return bar;
    // The physics value inside its range, as the drive takes it, back on the bar.
    const float physics = readFloat(physicsKey, range->min);
    const float owned = std::clamp((physics - range->min) / span, 0.0f, 1.0f);
    // A bar and its physics value are written together, so they differ only by
    // the rounding of the mapping, or when one of them was damaged or edited.
    constexpr float kRounding = 1e-3f;
    // A tiny excess keeps the bar's own number: 0.3001 against 0.3 returns 0.3.
    return owned > bar + kRounding ? owned : bar;
}

// --- values the customizers apply ---

float CarDataHolder::getWheelRootSize() const { return readFloat("wheel_root_scale", wheelSizeMinMax.max); }

// With nothing stored this is the default tyre at its largest size, in line with getWheelRootSize
// falling back to max.
float CarDataHolder::getWheelRadius() const {
    const auto i = static_cast<size_t>(std::clamp(defaultTyreIndex, 0, kTyreTypes - 1));
    return readFloat("wheel_radius", wheelColliderSize[i]);
}

float CarDataHolder::getWheelParentSize() const {
    return readFloat("wheel_parent_scale", wheelSizeInPercents[0] / 100.0f);
}

// The bottom of the range is also where the slider's default of 0 maps.
float CarDataHolder::getBodyHeight() const { return readFloat("body_height", bodyHeightMinMax.min); }

float CarDataHolder::getWheelThickness() const { return readFloat("wheel_thickness", 1.0f); }

float CarDataHolder::getWheelPosDepenceOfThickness() const { return getWheelThickness() / 18.0f; }

// The physics value and the position are stored as the same number, so the position can stand in
// when the physics key is absent.
float CarDataHolder::getSuspensionBalance() const {
    return readFloat("suspensionBalance", sliderPosition(Enums::Sliders::SuspensionBalance));
}

// Here the key holds the raw position and the range is applied on reading. With the default range,
// 0.5 gives 2500, and a car with nothing stored has position 1, hence 5000.
float CarDataHolder::getSuspension() const {
    return suspensionMinMax.lerp(readFloat("suspension", sliderPosition(Enums::Sliders::Suspension)));
}

// From here to the engine balance the fallback is the record's own default, not the slider
// position.
float CarDataHolder::getAntiRoll() const { return readFloat("antiroll", antiRollDefault); }
float CarDataHolder::getTC() const { return readFloat("TC", tcDefault); }
float CarDataHolder::getBrakeAssist() const { return readFloat("brakeassist", brakeAssistDefault); }
float CarDataHolder::getSteeringAssist() const { return readFloat("steeringassist", steeringAssistDefault); }
float CarDataHolder::getEngineBalance() const { return readFloat("enginebalance", engineBalance); }

float CarDataHolder::getBrakeBalance() const {
    return readFloat("brakebalance", sliderPosition(Enums::Sliders::BrakeBalance));
}

float CarDataHolder::getEnginePower() const {
    return readFloat("engine_power", sliderPosition(Enums::Sliders::EnginePower));
}

float CarDataHolder::getTurboPower() const {
    // 0.59999996 is 0.9 - 0.3 in single precision: the stored [0, 1] maps onto [0.3, 0.9].
    return 0.3f + readFloat("turbo_power", sliderPosition(Enums::Sliders::Turbo)) * 0.59999996f;
}

float CarDataHolder::getBrakesPower() const {
    return readFloat("brakes_power", sliderPosition(Enums::Sliders::Brakes));
}

float CarDataHolder::getTransmissionPower() const {
    return readFloat("transmission_power", sliderPosition(Enums::Sliders::Transmission));
}

float CarDataHolder::getDriftValue() const {
    // Nothing writes "drift_value", so the turbo bar decides: no turbo gives the
    // most slip, a full bar the least.
    const float drift = readFloat("drift_value", sliderPosition(Enums::Sliders::Turbo));
    // The scale is inverted: with the default range, a turbo bar of 0.25 gives 6 + 0.75 * 24 = 24.
    return driftMinMax.min + (1.0f - drift) * (driftMinMax.max - driftMinMax.min);
}

// The two switches have keys of their own, so turning one off leaves its stored balance untouched.
// Absent reads as off.
bool CarDataHolder::getEngineBalanceEnabled() const { return Prefs::getInt(key("enginebalanceEnabled"), 0) != 0; }
void CarDataHolder::setEngineBalanceEnabled(bool enabled) { Prefs::setInt(key("enginebalanceEnabled"), enabled ? 1 : 0); }
bool CarDataHolder::getBrakeBalanceEnabled() const { return Prefs::getInt(key("brakebalanceEnabled"), 0) != 0; }
void CarDataHolder::setBrakeBalanceEnabled(bool enabled) { Prefs::setInt(key("brakebalanceEnabled"), enabled ? 1 : 0); }

// --- colours ---

std::string CarDataHolder::returnType(Enums::Colors colorType) {
    // These names become part of the colour, picker and slider keys; respelling one would cut that
    // part off from its saved values.
    switch (colorType) {
        case Enums::Colors::Body: return "bodyColor";
        case Enums::Colors::Glass: return "glassColor";
        case Enums::Colors::Caliper: return "caliperColor";
        case Enums::Colors::Disk: return "diskColor";
    }
    return "";
}

// Serves both as the fallback colour and as the test for a known part: nullptr stops the setter
// before it writes.
const engine::Color* CarDataHolder::factoryColor(Enums::Colors c) const {
    switch (c) {
        case Enums::Colors::Body: return &bodyColor;
        case Enums::Colors::Glass: return &glassColor;
        case Enums::Colors::Caliper: return &caliperColor;
        case Enums::Colors::Disk: return &diskColor;
    }
    return nullptr;
}

const engine::Vec2* CarDataHolder::factoryPointer(Enums::Colors c) const {
    switch (c) {
        case Enums::Colors::Body: return &bodyColorPointerPosition;
        case Enums::Colors::Glass: return &glassColorPointerPosition;
        case Enums::Colors::Caliper: return &caliperColorPointerPosition;
        case Enums::Colors::Disk: return &diskColorPointerPosition;
    }
    return nullptr;
}

const float* CarDataHolder::factorySlider(Enums::Colors c) const {
    switch (c) {
        case Enums::Colors::Body: return &bodyColorSliderPosition;
        case Enums::Colors::Glass: return &glassColorSliderPosition;
        case Enums::Colors::Caliper: return &caliperColorSliderPosition;
        case Enums::Colors::Disk: return &diskColorSliderPosition;
    }
    return nullptr;
}

// A part that is not one of the four has no keys: it reads as the neutral
// value and writes nothing, so a bad value cannot leave stray keys behind.
void CarDataHolder::setCarSpecificColor(Enums::Colors colorType, const engine::Color& color) {
    if (!factoryColor(colorType)) return;
    const std::string part = "_" + returnType(colorType);
    writeFloat(part + "_R", color.r);
    writeFloat(part + "_G", color.g);
    writeFloat(part + "_B", color.b);
    writeFloat(part + "_A", color.a);
}

engine::Color CarDataHolder::getCarSpecificColor(Enums::Colors colorType) const {
    const engine::Color* factory = factoryColor(colorType);
    if (!factory) return {0, 0, 0, 0};
    const std::string part = "_" + returnType(colorType);
    // Each channel falls back alone, so a store holding just red gives that red with the factory
    // green, blue and alpha.
    return {readFloat(part + "_R", factory->r), readFloat(part + "_G", factory->g), readFloat(part + "_B", factory->b),
            readFloat(part + "_A", factory->a)};
}

void CarDataHolder::setColorPickerPointerPosition(Enums::Colors colorPickerType, const engine::Vec2& position) {
    if (!factoryPointer(colorPickerType)) return;
    // Unlike the colour keys, these have no underscore before the part:
    // "MustangbodyColorpicker_X_". The getter has to build the same string.
    const std::string part = returnType(colorPickerType) + "picker";
    writeFloat(part + "_X_", position.x);
    writeFloat(part + "_Y_", position.y);
}

engine::Vec2 CarDataHolder::getColorPickerPointerPosition(Enums::Colors colorPickerType) const {
    const engine::Vec2* factory = factoryPointer(colorPickerType);
    if (!factory) return engine::Vec2(0.0f);
    const std::string part = returnType(colorPickerType) + "picker";
    return {readFloat(part + "_X_", factory->x), readFloat(part + "_Y_", factory->y)};
}

void CarDataHolder::setColorPickerSliderPointerPosition(Enums::Colors colorPickerType, float value) {
    if (!factorySlider(colorPickerType)) return;
    writeFloat(returnType(colorPickerType) + "slider", value);
}

float CarDataHolder::getColorPickerSliderPointerPosition(Enums::Colors colorPickerType) const {
    const float* factory = factorySlider(colorPickerType);
    if (!factory) return 1.0f;
    return readFloat(returnType(colorPickerType) + "slider", *factory);
}

// --- fitted disk and tyre ---

std::string CarDataHolder::getSelectedCarDiskPath() const {
    // The whole path is stored, not a number; with nothing stored and a default index of 3 it is
    // "Wheels/Prefabs/Disk_3".
    return Prefs::getString(key("_disk_"), kDiskPathPrefix + std::to_string(defaultDiskIndex));
}

// Leaves "_disk_index" alone, so a caller that changes the disk has to store path and index both
// to keep them in step.
void CarDataHolder::setSelectedCarDiskPath(std::string_view diskPath) { Prefs::setString(key("_disk_"), diskPath); }

std::string CarDataHolder::getSelectedCarTyrePath() const {
    return Prefs::getString(key("_tyre_"), kTyrePathPrefix + std::to_string(defaultTyreIndex));
}

void CarDataHolder::setSelectedCarTyrePath(std::string_view tyrePath) { Prefs::setString(key("_tyre_"), tyrePath); }

std::int32_t CarDataHolder::getAlreadySelectedCarDiskTyreSiblingIndex(DiskOrTyre diskOrTyre) const {
    switch (diskOrTyre) {
        case DiskOrTyre::Disk: return readInt("_disk_index", defaultDiskIndex);
        case DiskOrTyre::Tyre: return readInt("_tyre_index", defaultTyreIndex);
    }
    // Reached by a value that is neither disk nor tyre; the setter writes nothing for it.
    return readInt("_disk_index", 0);
}

void CarDataHolder::setAlreadySelectedCarDiskTyreSiblingIndex(std::int32_t siblingIndex, DiskOrTyre diskOrTyre) {
    switch (diskOrTyre) {
        case DiskOrTyre::Disk: Prefs::setInt(key("_disk_index"), siblingIndex); break;
        case DiskOrTyre::Tyre: Prefs::setInt(key("_tyre_index"), siblingIndex); break;
    }
}

// --- personal records ---

std::int32_t CarDataHolder::MaxDriftCount() const { return readInt("_drift_", 0); }
void CarDataHolder::setMaxDriftCount(std::int32_t value) { keepHigher("_drift_", value); }
std::int32_t CarDataHolder::MaxJumpCount() const { return readInt("_jump_", 0); }
void CarDataHolder::setMaxJumpCount(std::int32_t value) { keepHigher("_jump_", value); }
std::int32_t CarDataHolder::MaxSpeedCount() const { return readInt("_maxSpeed_", 0); }
void CarDataHolder::setMaxSpeedCount(std::int32_t value) { keepHigher("_maxSpeed_", value); }

}  // namespace game
