/*
 * Turns a fixed table of car rows into the records that the game works on. Each row is a plain
 * constant with its values in the member order of CarRow, so moving or inserting a member there
 * shifts the meaning of every later number in all rows. defaultCarTable walks the rows from first
 * to last, and fromRow copies each one into a new CarDataHolder, adding the few values that all
 * cars share. The table is constant and a call returns records of its own, so changes made to
 * those records never reach the table or a later call.
 */
#include "game/vehicle/DefaultCarTable.h"

#include <array>
#include <cstdint>

namespace game {

namespace {

// An 8-bit colour as the designers wrote it; each channel n means n / 255.
struct Rgba8 {
    // The table writes the channels in the order red, green, blue, alpha, each from 0 to 255.
    int r, g, b, a;
    // Conversion happens while a record is built, so the constant table holds nothing but
    // integers.
    engine::Color color() const { return engine::Color::rgba8(r, g, b, a); }
};

// Where the controls of a colour picker stand for one paint colour. The position is stored beside
// the colour and is not computed from it: the Acura's body {133, 215, 0} has slider 0, while the
// Mustang's disk {255, 161, 20} has slider 1. Changing a colour in a row therefore leaves its
// picker position as it was until that is edited too.
struct PickerPosition {
    // The nested struct gives the table its inner braces: {{-67, 148.6f}, 1} is pointer x, pointer
    // y, then the slider.
    struct {
        float x, y;
    } pointer;     // colour-picker pointer
    float slider;  // brightness slider
    engine::Vec2 pointerVec() const { return {pointer.x, pointer.y}; }
};

// One car. A 0 the designers left in a stat or assist column keeps the
// record's construction value, which is 0 as well.
struct CarRow {
    // The key of the record: VehicleCustomizer asks for it by the vehicle object's name without
    // "(Clone)". The spelling has to match the vehicle's, so renaming a car here alone leaves that
    // vehicle without a record.
    const char* carName;
    float speed, handling, offroad;
    float antiRollDefault, tcDefault, brakeAssistDefault, steeringAssistDefault, engineBalance;
    // The disk index is 0 or 1 in these rows; the tyre index is 0 except for the Mustang, which
    // has 1.
    std::int32_t defaultDiskIndex, defaultTyreIndex;
    // Each pair is written lower end first. Equal ends leave a single value, as in the Ferrari's
    // drift {5, 5}. Engine power has no column here because fromRow takes it from kEnginePower.
    MinMax wheelSize, bodyHeight, brakesPower, transmissionPower, drift;
    // The largest entry also caps the wheel: VehicleCustomizer::largestWheelRadius searches this
    // array, giving 0.48 for the Mustang (tyre 5) and 0.73 for the MercedesF1 (tyre 8). A list
    // with too few numbers still compiles and leaves the remaining tyres at 0.
    std::array<float, CarDataHolder::kTyreTypes> wheelColliderSize;    // (m) per tyre type 0..8
    // Paired with wheelColliderSize by position: for the Mustang, tyre 8 has 0.45 m there and 71 %
    // here. A tyre moved in one list has to move in the other.
    std::array<float, CarDataHolder::kTyreTypes> wheelSizeInPercents;  // (%) per tyre type 0..8
    // Alpha is not 255 throughout: the Acura, X5 and Drift disks use 200, which is about 0.784.
    Rgba8 bodyColor, diskColor;
    PickerPosition bodyPicker, diskPicker;
};

// clang-format off
constexpr CarRow kCars[] = {
//   name           speed hand  off    antiRoll tc    brkAs stAs  engBal disk tyre
//   wheelSize        bodyHeight        brakesPower  transmission  drift
//   wheelColliderSize (tyre 0..8)
//   wheelSizeInPercents (tyre 0..8)
//   bodyColor             diskColor              body picker; slider             disk picker; slider
    {"Mustang",      110,  10,  40,   0,      0,    0,    0,    0,     0,   1,
     {1, 1.28f},     {-0.08f, 0.15f},  {0, 20},     {0, 20},      {6, 30},
     {0.41f, 0.43f, 0.45f, 0.45f, 0.45f, 0.48f, 0.44f, 0.47f, 0.45f},
     {100, 95, 120, 120, 120, 120, 101, 98, 71},
     {255, 255, 255, 255}, {255, 161, 20, 255},  {{0, 0}, 1},                    {{-67, 148.6f}, 1}},
    {"MercedesF1",   180,  20,  30,   0.3f,   0.7f, 0.6f, 0.5f, 0,     0,   0,
     {1.1f, 1.5f},   {0.05f, 0.3f},    {0, 1850},   {0, 20},      {6, 30},
     {0.51f, 0.55f, 0.53f, 0.45f, 0.45f, 0.46f, 0.53f, 0.54f, 0.73f},
     {100, 100, 120, 100, 100, 100, 100, 100, 100},
     {107, 106, 105, 255}, {169, 133, 15, 255},  {{-4, 3.8f}, 0.4189721f},       {{-22.6f, 161.4f}, 0.6637087f}},
    {"Acura",        80,   30,  50,   0,      0,    0,    0,    0,     0,   0,
     {0.7f, 1},      {0.05f, 0.35f},   {0, 20},     {0, 20},      {6, 30},
     {0.46f, 0.41f, 0.48f, 0.42f, 0.42f, 0.47f, 0.47f, 0.47f, 0.47f},
     {110, 100, 130, 130, 124, 130, 130, 130, 80},
     {133, 215, 0, 255},   {0, 0, 0, 200},       {{0, 0}, 0},                    {{0, 0}, 0}},
    {"Koenisegg",    180,  40,  30,   0,      0,    0,    0,    0,     0,   0,
     {0.7f, 1},      {0.05f, 0.35f},   {0, 20},     {0, 20},      {6, 30},
     {0.37f, 0.37f, 0.38f, 0.38f, 0.37f, 0.41f, 0.39f, 0.4f, 0.39f},
     {110, 100, 130, 130, 124, 130, 115, 115, 80},
     {55, 29, 5, 255},     {169, 133, 15, 255},  {{-93.6f, 133.5f}, 0.2107407f}, {{-22.6f, 161.4f}, 0.6637087f}},
    {"Zonda",        180,  40,  30,   0,      0,    0,    0,    0,     1,   0,
     {0.7f, 1},      {0.05f, 0.35f},   {0, 20},     {0, 20},      {6, 30},
     {0.43f, 0.46f, 0.43f, 0.41f, 0.43f, 0.43f, 0.45f, 0.47f, 0.44f},
     {130, 130, 150, 144, 147, 140, 130, 130, 90},
     {167, 167, 167, 255}, {169, 16, 16, 255},   {{-0.5f, 0.4f}, 0.6524002f},    {{-163, -2.8f}, 0.6637087f}},
    {"Mclaren",      120,  50,  6,    0,      0,    0,    0,    0,     1,   0,
     {0.7f, 1},      {0.05f, 0.35f},   {0, 20},     {0, 20},      {6, 30},
     {0.36f, 0.36f, 0.38f, 0.38f, 0.38f, 0.36f, 0.36f, 0.36f, 0.38f},
     {110, 100, 130, 130, 130, 115, 104, 100, 80},
     {169, 133, 15, 255},  {55, 29, 5, 255},     {{-22.6f, 161.4f}, 0.6637087f}, {{-93.6f, 133.5f}, 0.2107407f}},
    {"Lamborghini",  80,   60,  20,   0,      0,    0,    0,    0,     1,   0,
     {0.7f, 1},      {0.05f, 0.35f},   {0, 20},     {0, 20},      {6, 30},
     {0.36f, 0.36f, 0.38f, 0.38f, 0.36f, 0.36f, 0.35f, 0.35f, 0.38f},
     {110, 100, 130, 130, 124, 115, 100, 100, 80},
     {255, 161, 20, 255},  {0, 0, 0, 255},       {{-67, 148.6f}, 1},             {{0, 0}, 0.0001f}},
    {"Ferrari",      150,  70,  15,   0,      0,    0,    0,    0.5f,  1,   0,
     {0.7f, 1},      {0.05f, 0.35f},   {0, 20},     {0, 20},      {5, 5},
     {0.41f, 0.41f, 0.41f, 0.38f, 0.41f, 0.41f, 0.4f, 0.41f, 0.41f},
     {125, 113, 139, 133, 138, 130, 114, 115, 88},
     {169, 16, 16, 255},   {0, 0, 0, 255},       {{-163, -2.8f}, 0.6637087f},    {{0, 0}, 0.0001f}},
    {"Cammaro",      90,   80,  80,   0.304f, 0.2f, 0.7f, 0.4f, 0.5f,  0,   0,
     {0.8f, 1.28f},  {1, 1.4f},        {0, 20},     {0, 1850},    {6, 30},
     {0.46f, 0.46f, 0.45f, 0.48f, 0.45f, 0.52f, 0.48f, 0.5f, 0.48f},
     {110, 100, 110, 130, 124, 130, 110, 110, 80},
     {0, 0, 0, 255},       {255, 161, 20, 255},  {{0, 0}, 0.0001f},              {{-67, 148.6f}, 1}},
    {"Challenger",   180,  90,  90,   0.2f,   0.6f, 0.8f, 0.4f, 0,     0,   0,
     {0.8f, 1},      {-0.07f, 0.15f},  {0, 20},     {0, 20},      {6, 30},
     {0.39f, 0.44f, 0.41f, 0.41f, 0.43f, 0.45f, 0.43f, 0.42f, 0.46f},
     {100, 97, 117, 116, 117, 116, 104, 100, 75},
     {0, 0, 0, 255},       {107, 106, 105, 255}, {{0, 0}, 0.0001f},              {{-4, 3.8f}, 0.4189721f}},
    {"Aston",        180,  100, 10,   0,      0,    0,    0,    1,     1,   0,
     {1.1f, 1.28f},  {0.05f, 0.35f},   {0, 20},     {0, 20},      {6, 30},
     {0.46f, 0.5f, 0.47f, 0.48f, 0.48f, 0.475f, 0.49f, 0.52f, 0.5f},
     {110, 110, 130, 130, 130, 120, 110, 110, 80},
     {21, 89, 112, 255},   {255, 255, 255, 255}, {{118.1f, -85.5f}, 0.4383031f}, {{0, 0}, 1}},
    {"Dodge",        80,   110, 120,  0.5f,   0.7f, 0.9f, 0.5f, 0,     0,   0,
     {1.1f, 1.5f},   {-0.05f, 0.1f},   {0, 20},     {0, 20},      {6, 30},
     {0.47f, 0.5f, 0.44f, 0.46f, 0.46f, 0.5f, 0.5f, 0.5f, 0.52f},
     {95, 90, 100, 100, 100, 100, 90, 90, 70},
     {8, 51, 80, 255},     {255, 255, 255, 255}, {{122.3f, -107.7f}, 0.3145365f}, {{0, 0}, 1}},
    {"X5",           80,   110, 120,  0,      0,    0,    0,    0,     0,   0,
     {1.1f, 1.5f},   {-0.15f, 0},      {0, 20},     {0, 20},      {6, 30},
     {0.47f, 0.5f, 0.5f, 0.46f, 0.46f, 0.5f, 0.5f, 0.5f, 0.52f},
     {95, 90, 120, 100, 100, 120, 120, 120, 70},
     {0, 36, 77, 255},     {115, 7, 6, 200},     {{0, 0}, 0},                    {{0, 0}, 0}},
    {"Drift",        80,   110, 120,  0,      0,    0,    0,    0,     0,   0,
     {1.1f, 1.5f},   {-0.15f, 0},      {0, 20},     {0, 20},      {6, 30},
     {0.47f, 0.5f, 0.5f, 0.46f, 0.46f, 0.5f, 0.5f, 0.5f, 0.52f},
     {95, 90, 120, 100, 100, 120, 120, 120, 70},
     {0, 36, 77, 255},     {115, 7, 6, 200},     {{0, 0}, 0},                    {{0, 0}, 0}},
    {"Raptor",       80,   110, 120,  0,      0,    0,    0,    0.5f,  0,   0,
     {1.1f, 1.5f},   {-0.05f, 0.2f},   {0, 20},     {0, 20},      {6, 30},
     {0.47f, 0.5f, 0.48f, 0.46f, 0.46f, 0.47f, 0.5f, 0.5f, 0.52f},
     {95, 90, 101, 100, 100, 98, 94, 94, 67},
     {80, 14, 14, 255},    {169, 16, 16, 255},   {{-163, 3.4f}, 0.3288059f},     {{-163, -2.8f}, 0.6637087f}},
};
// clang-format on

// The same in every record.
constexpr MinMax kEnginePower{0, 20};
// Alpha 171 is 171 / 255 = 0.6706, the same glass opacity that DefaultVehicleCustomizer sets
// directly as a float.
constexpr Rgba8 kGlassColor{0, 0, 0, 171};
// Slightly off pure red, so it differs a little from the {1, 0, 0, 1} calipers of
// DefaultVehicleCustomizer.
constexpr Rgba8 kCaliperColor{255, 25, 22, 255};
constexpr PickerPosition kGlassPicker{{1.1f, 174}, 0.7487f};
constexpr PickerPosition kCaliperPicker{{-162.9f, 4.4f}, 1};

// Copies member by member, so a column added to CarRow has no effect until a line here passes it
// on. A member of the record that is not assigned here keeps its construction value.
CarDataHolder fromRow(const CarRow& row) {
    CarDataHolder c;
    c.carName = row.carName;
    c.speed = row.speed;
    c.handling = row.handling;
    c.offroad = row.offroad;
    c.antiRollDefault = row.antiRollDefault;
    c.tcDefault = row.tcDefault;
    c.brakeAssistDefault = row.brakeAssistDefault;
    c.steeringAssistDefault = row.steeringAssistDefault;
    c.engineBalance = row.engineBalance;
    c.defaultDiskIndex = row.defaultDiskIndex;
    c.defaultTyreIndex = row.defaultTyreIndex;
    c.wheelSizeMinMax = row.wheelSize;
    c.bodyHeightMinMax = row.bodyHeight;
    // Shared by all cars; giving one car its own range would need a new column in CarRow and in
    // every row.
    c.enginePowerMinMax = kEnginePower;
    c.brakesPowerMinMax = row.brakesPower;
    c.transmissionPowerMinMax = row.transmissionPower;
    c.driftMinMax = row.drift;
    c.wheelColliderSize = row.wheelColliderSize;
    c.wheelSizeInPercents = row.wheelSizeInPercents;
    // The integer channels become fractions here: the Mustang's disk {255, 161, 20, 255} turns
    // into about {1, 0.631, 0.078, 1}.
    c.bodyColor = row.bodyColor.color();
    c.glassColor = kGlassColor.color();
    c.diskColor = row.diskColor.color();
    c.caliperColor = kCaliperColor.color();
    c.bodyColorPointerPosition = row.bodyPicker.pointerVec();
    c.bodyColorSliderPosition = row.bodyPicker.slider;
    c.glassColorPointerPosition = kGlassPicker.pointerVec();
    c.glassColorSliderPosition = kGlassPicker.slider;
    c.diskColorPointerPosition = row.diskPicker.pointerVec();
    c.diskColorSliderPosition = row.diskPicker.slider;
    c.caliperColorPointerPosition = kCaliperPicker.pointerVec();
    c.caliperColorSliderPosition = kCaliperPicker.slider;
    return c;
}

}  // namespace

// Positions in the result equal positions in the table: 0 is the Mustang and 14 the Raptor.
// Inserting a row in the middle shifts the index of each car after it.
std::vector<CarDataHolder> defaultCarTable() {
    std::vector<CarDataHolder> out;
    // The size is taken from the table itself, so a new row needs no count changed here, and the
    // vector does not reallocate while it is filled.
    out.reserve(std::size(kCars));
    for (const CarRow& row : kCars) out.push_back(fromRow(row));
    return out;
}

}  // namespace game
