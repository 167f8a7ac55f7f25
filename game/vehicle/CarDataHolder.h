// The record of one car model: its fixed attributes (showroom stats, driving
// assist defaults, the ranges every tuning parameter moves in, per-tyre
// wheel geometry, factory colours, disk and tyre) and the accessors that keep
// the player's tuning of that car in the preference store.
//
// The record holds nothing between runs: every tuning value lives in the
// store under the car's name followed directly by a fixed suffix
// ("Mustang" + "_enginePower", "Mustang" + "engine_power"). Most tuning
// values are stored twice: the raw control position (slider or bar fill,
// [0, 1]) so the garage can show it again, and, where a conversion exists,
// the physics value the vehicle customizers apply. Every stored number is
// read inside what the tuning can make (StoredNumbers): a damaged or edited
// value is read as the record's default, or clamped, and logged.
//
// All interpolations are min + (max - min) * t in single precision, with t
// not clamped. Out-of-range enumeration values read as 0 (or the documented
// neutral value) and write nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/Enums.h"
#include "game/vehicle/DiskOrTyre.h"
#include "platform/math/Types.h"

namespace game {

// A (min, max) range.
struct MinMax {
    float min = 0.0f;
    float max = 0.0f;
    float lerp(float t) const { return min + (max - min) * t; }
};

// The three wheel values wheelSize computes from a slider position.
struct WheelSizeValues {
    float rootScale = 0.0f;    // uniform scale of each wheel root
    float radius = 0.0f;       // (m) physics wheel radius
    float parentScale = 0.0f;  // uniform scale of each wheel parent
};

class CarDataHolder {
public:
    static constexpr int kTyreTypes = 9;

    std::string carName;  // prefix of every key; the template name without "Customize" and "(Clone)"
    float speed = 0.0f;     // showroom stat, full bar at 180
    float handling = 0.0f;  // showroom stat, full bar at 110
    float offroad = 0.0f;   // showroom stat, full bar at 120
    float antiRollDefault = 0.0f;        // [0, 1]
    float tcDefault = 0.0f;              // [0, 1] traction-control ratio
    float brakeAssistDefault = 0.0f;     // [0, 1]
    float steeringAssistDefault = 0.0f;  // [0, 1]
    float engineBalance = 0.0f;          // [0, 1] drive balance default (0 = front, 1 = rear)
    std::array<float, kTyreTypes> wheelSizeInPercents{};  // (%) wheel parent scale per tyre type
    std::array<float, kTyreTypes> wheelColliderSize{};    // (m) wheel radius per tyre type at the largest wheel size
    std::int32_t whichColliderIndex = 0;  // tyre type indexing the two arrays; set by the garage
    MinMax wheelSizeMinMax;          // wheel root scale
    MinMax bodyHeightMinMax;         // (m) body local height
    MinMax enginePowerMinMax;        // extra drive force
    MinMax turboPowerMinMax{0.0001f, 1.0f};  // stored turbo value
    MinMax brakesPowerMinMax;        // extra brake force
    MinMax transmissionPowerMinMax;  // extra top speed
    MinMax suspensionMinMax{0.0f, 5000.0f};  // suspension damper offset scale
    MinMax driftMinMax{6.0f, 30.0f};         // maximum drive slip
    engine::Color bodyColor{0, 0, 0, 0};
    engine::Color glassColor{0, 0, 0, 0};
    engine::Color diskColor{0, 0, 0, 0};
    engine::Color caliperColor{0, 0, 0, 0};
    engine::Vec2 bodyColorPointerPosition{0.0f};
    float bodyColorSliderPosition = 0.0f;
    engine::Vec2 glassColorPointerPosition{0.0f};
    float glassColorSliderPosition = 0.0f;
    engine::Vec2 diskColorPointerPosition{0.0f};
    float diskColorSliderPosition = 0.0f;
    engine::Vec2 caliperColorPointerPosition{0.0f};
    float caliperColorSliderPosition = 0.0f;
    std::int32_t defaultDiskIndex = 0;  // [0, 44]
    std::int32_t defaultTyreIndex = 0;  // [0, 8]

    // --- slider positions, by Enums::Sliders (WheelSize ... Transmission) ---
    // As the garage shows it: the stored position when finite, even outside [0, 1].
    float getCarSettingsSliderValue(Enums::Sliders sliderType) const;
    // As the physics takes it: inside [0, 1].
    float sliderPosition(Enums::Sliders sliderType) const;
    void setCarSettingsSliderValue(float value, Enums::Sliders sliderType);

    // --- conversions from a control position; each also stores the position ---
    WheelSizeValues wheelSize(float sliderValue, bool isWheelBuyed);
    float bodyHeight(float sliderValue);
    float wheelThickness(float sliderValue);
    // technical: SuspensionBalance ... BrakeBalance; the value is stored unchanged.
    float carTechnicalAttributes(float sliderValue, Enums::Sliders technical);
    // technical: EnginePower, Turbo, Brakes, Transmission; the fill is mapped onto the range.
    float carPowerAttributes(float imageFillAmount, Enums::Sliders technical);
    // How much of a paid upgrade (EnginePower, Turbo, Brakes, Transmission) the car owns, [0, 1]
    // (a tenth a purchase): the bar's stored position, or what the stored physics value gives
    // where that is more, so that a bar an edit or a damaged file left below what the car drives
    // with never sells those tenths again. 0 for any other slider.
    float upgradeLevel(Enums::Sliders upgrade) const;

    // --- values the customizers apply ---
    float getWheelRootSize() const;
    float getWheelRadius() const;  // (m)
    float getWheelParentSize() const;
    float getBodyHeight() const;  // (m)
    float getWheelThickness() const;
    float getWheelPosDepenceOfThickness() const;  // sideways offset of disk and tyre in the wheel parent
    float getSuspensionBalance() const;           // [0, 1]
    float getSuspension() const;                  // suspensionMinMax applied to the stored position
    float getAntiRoll() const;
    float getTC() const;
    float getBrakeAssist() const;
    float getSteeringAssist() const;
    float getEngineBalance() const;
    float getBrakeBalance() const;
    float getEnginePower() const;
    float getTurboPower() const;  // [0.3, 0.9] force-curve shape
    float getBrakesPower() const;
    float getTransmissionPower() const;
    float getDriftValue() const;  // maximum drive slip, driftMinMax

    bool getEngineBalanceEnabled() const;
    void setEngineBalanceEnabled(bool enabled);
    bool getBrakeBalanceEnabled() const;
    void setBrakeBalanceEnabled(bool enabled);

    // --- colours (Enums::Colors) ---
    // "bodyColor", "glassColor", "caliperColor", "diskColor"; "" for any other value.
    static std::string returnType(Enums::Colors colorType);
    void setCarSpecificColor(Enums::Colors colorType, const engine::Color& color);
    engine::Color getCarSpecificColor(Enums::Colors colorType) const;
    void setColorPickerPointerPosition(Enums::Colors colorPickerType, const engine::Vec2& position);
    engine::Vec2 getColorPickerPointerPosition(Enums::Colors colorPickerType) const;
    void setColorPickerSliderPointerPosition(Enums::Colors colorPickerType, float value);
    float getColorPickerSliderPointerPosition(Enums::Colors colorPickerType) const;

    // --- fitted disk and tyre ---
    std::string getSelectedCarDiskPath() const;
    void setSelectedCarDiskPath(std::string_view diskPath);
    std::string getSelectedCarTyrePath() const;
    void setSelectedCarTyrePath(std::string_view tyrePath);
    std::int32_t getAlreadySelectedCarDiskTyreSiblingIndex(DiskOrTyre diskOrTyre) const;
    void setAlreadySelectedCarDiskTyreSiblingIndex(std::int32_t siblingIndex, DiskOrTyre diskOrTyre);

    // --- personal records; a set keeps only a strictly higher value ---
    std::int32_t MaxDriftCount() const;
    void setMaxDriftCount(std::int32_t value);
    std::int32_t MaxJumpCount() const;
    void setMaxJumpCount(std::int32_t value);
    std::int32_t MaxSpeedCount() const;
    void setMaxSpeedCount(std::int32_t value);

private:
    std::string key(std::string_view suffix) const;
    // Reads through the table of stored numbers (game/core/StoredNumbers), against the car's ranges.
    float readFloat(std::string_view suffix, float defaultValue) const;
    std::int32_t readInt(std::string_view suffix, std::int32_t defaultValue) const;
    void writeFloat(std::string_view suffix, float value);
    void keepHigher(std::string_view suffix, std::int32_t value);
    // The physics range and key of a paid upgrade; nullptr for any other slider.
    const MinMax* powerRange(Enums::Sliders upgrade, const char** physicsKey) const;
    const engine::Color* factoryColor(Enums::Colors colorType) const;
    const engine::Vec2* factoryPointer(Enums::Colors colorType) const;
    const float* factorySlider(Enums::Colors colorType) const;
};

}  // namespace game
