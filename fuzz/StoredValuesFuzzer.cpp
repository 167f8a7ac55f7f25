// Fuzz target: the store's values as the game reads them. A store in memory holds, under
// keys the game reads (its own, every car's "<car><suffix>" keys, the worlds' saved poses,
// the texts of the settings and the fitted parts), values of random types and random
// values: text where a number belongs, whole numbers at their ends, floats that are NaN,
// infinite, huge or negative. Then the game reads them as it does: every car's record, the
// player's profile, the settings, the quality mode, the levels; and one car is built from
// its template as the driving scene builds it (its customizers apply the record) and as
// the garage shows it, and driven for a few frames. Whatever the store held, each number
// the game takes must be finite and inside what its use allows.
//
// Input: byte 0 fills every key at once (0: none; else a value of the table below and a
// type for all of them), byte 1 chooses the car that is built, then records of
// [key index: 2 bytes][kind: 1 byte][value] set single keys.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "content/Content.h"
#include "fuzz/FuzzCheck.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/core/Levels.h"
#include "game/core/PlayerModel.h"
#include "game/core/ProcessState.h"
#include "game/core/Registry.h"
#include "game/core/StoredNumbers.h"
#include "game/quality/QualityManager.h"
#include "game/quality/QualitySettingsRuntimeChange.h"
#include "game/services/MuteUnmuteWidget.h"
#include "game/services/SoundEffects.h"
#include "game/settings/MinimapSetting.h"
#include "game/vehicle/DefaultCarTable.h"
#include "game/vehicle/VehicleCustomizer.h"
#include "game/vehicle/Wheels.h"
#include "platform/log/Log.h"
#include "platform/machine/Machine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/vehicle/VehicleController.h"

namespace {

using game::CarDataHolder;
using game::Enums;

// A store in memory that notes every key the game reads, of any type.
class RecordingStore : public engine::MemoryPrefsStore {
public:
    // Each read is noted before the base class answers, whether or not the key is stored. A run
    // over an empty store therefore still reveals the keys the game asks for.
    std::int32_t getInt(std::string_view key, std::int32_t defaultValue) const override {
        note(key);
        return MemoryPrefsStore::getInt(key, defaultValue);
    }
    float getFloat(std::string_view key, float defaultValue) const override {
        note(key);
        return MemoryPrefsStore::getFloat(key, defaultValue);
    }
    std::string getString(std::string_view key, std::string_view defaultValue) const override {
        note(key);
        return MemoryPrefsStore::getString(key, defaultValue);
    }
    // A bare existence test counts as a read too, so a key that the game only asks about still
    // gets into g_keys and can be filled with values.
    bool hasKey(std::string_view key) const override {
        note(key);
        return MemoryPrefsStore::hasKey(key);
    }
    // Off until LLVMFuzzerInitialize turns it on. The inputs themselves run on a plain
    // MemoryPrefsStore, so the set of keys is settled before the first of them.
    bool recording = false;
    // Mutable because the getters that fill it are const. As a set it drops repeated reads and
    // keeps the keys sorted, which gives g_keys its order.
    mutable std::set<std::string> read;

private:
    void note(std::string_view key) const {
        if (recording) read.emplace(key);
    }
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// Entries are picked by index modulo the table's size, here and in the two tables below. Adding,
// removing or moving one changes what saved inputs mean. 1e-40f is subnormal: above zero, yet
// below the smallest normal float.
const float kFloats[] = {kNaN, kInf, -kInf, 1e30f, -1e30f, -1000.0f, -1.0f, -0.0f, 0.0f, 1e-40f, 0.5f, 1.0f, 2.0f,
                         100.0f, 1e6f, std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                         -std::numeric_limits<float>::quiet_NaN()};
const std::int32_t kInts[] = {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                              -1000, -1, 0, 1, 2, 8, 9, 44, 45, 100, 1 << 30, -(1 << 30), 1920, 800};
// Beside names and numbers in text form there are bytes that are not valid UTF-8, a line break and
// formatting directives, for code that parses, prints or formats a stored text.
const char* const kTexts[] = {"", "nan", "inf", "1e999", "-5", "0.5", "Mustang", "MustangDefault", "Raptor",
                              "Ferrari", "nowhere", "demo", "testground", "desert", "Wheels/Prefabs/Disk_0",
                              "Wheels/Prefabs/Disk_44", "Wheels/Prefabs/Disk_45", "Wheels/Prefabs/Disk_-1",
                              "Wheels/Prefabs/Disk_", "Wheels/Prefabs/Tyre_8", "Wheels/Prefabs/Tyre_9",
                              "Wheels/Prefabs/Tyre_99999999999", "Vehicles/Mustang", "LOW", "NORMAL", "HIGH", "SUPER",
                              "NONE", "AUTO", "None", "Gyro", "LRButtons", "SWheel", "KMH", "MPH", "low", "\xff\xfe",
                              "a\nb", "%s%n{}"};

// The cars and worlds the game knows.
struct Universe {
    // In the order of defaultCarTable(), the same order as the table in playStore, so one index
    // means the same car in both.
    std::vector<std::string> cars;
    std::vector<std::string> worlds;
};

// Declared ahead of its definition because readProfileAndSettings needs the world names.
const Universe& universe();

// --- what the game reads, with what each use allows ---

void inRange(float v, double lo, double hi, const std::string& what) {
    // The bounds are doubles and v is widened to meet them, so a limit such as 0.3 is not rounded
    // to float first. 0.3f widens to about 0.30000001 and 0.9f to about 0.89999998, so both still
    // pass a check of [0.3, 0.9].
    FUZZ_CHECK(std::isfinite(v) && v >= lo && v <= hi, "%s reads %g, outside [%g, %g]", what.c_str(), v, lo, hi);
}
void finite(float v, const std::string& what) { FUZZ_CHECK(std::isfinite(v), "%s reads %g", what.c_str(), v); }

// The limits come from the game's own table for this car and key suffix, so they follow that table
// when it changes. A suffix without a range aborts in the first check, which is what makes reading
// r afterwards valid.
void inCarRange(const CarDataHolder& car, float v, const char* suffix, const char* what) {
    const std::optional<engine::PrefRange> r = game::StoredNumbers::carRangeOf(car, suffix);
    FUZZ_CHECK(r.has_value(), "no range for %s", suffix);
    inRange(v, r->min, r->max, car.carName + " " + what);
}

// Call it only while playStore's Engine is alive, since that is what connects the getters to the
// store being tested. Results cast to void have no range to check: the call is there to run the
// reading code and, while recording, to note its keys.
void readCar(const CarDataHolder& car) {
    const std::string& n = car.carName;
    // The loop covers the enumerators from 0 up to and including Transmission. A slider added
    // after Transmission would go unchecked until this bound is moved.
    for (int i = 0; i <= static_cast<int>(Enums::Sliders::Transmission); ++i) {
        const auto s = static_cast<Enums::Sliders>(i);
        finite(car.getCarSettingsSliderValue(s), n + " slider shown");
        inRange(car.sliderPosition(s), 0.0, 1.0, n + " slider position");
    }
    inCarRange(car, car.getWheelRootSize(), "wheel_root_scale", "wheel root size");
    inCarRange(car, car.getWheelRadius(), "wheel_radius", "wheel radius");
    // A fixed floor on top of the car's own range. checkBuiltCar holds the built wheel colliders
    // to the same 0.05.
    FUZZ_CHECK(car.getWheelRadius() > 0.05f, "%s wheel radius %g", n.c_str(), car.getWheelRadius());
    inCarRange(car, car.getWheelParentSize(), "wheel_parent_scale", "wheel parent size");
    inCarRange(car, car.getBodyHeight(), "body_height", "body height");
    inRange(car.getWheelThickness(), 1.0, 2.0, n + " wheel thickness");
    finite(car.getWheelPosDepenceOfThickness(), n + " wheel offset");
    for (const float ratio : {car.getSuspensionBalance(), car.getAntiRoll(), car.getTC(), car.getBrakeAssist(),
                              car.getSteeringAssist(), car.getEngineBalance(), car.getBrakeBalance()})
        inRange(ratio, 0.0, 1.0, n + " ratio");
    finite(car.getSuspension(), n + " suspension");
    inCarRange(car, car.getEnginePower(), "engine_power", "engine power");
    inRange(car.getTurboPower(), 0.3, 0.9, n + " turbo");
    inCarRange(car, car.getBrakesPower(), "brakes_power", "brakes power");
    inCarRange(car, car.getTransmissionPower(), "transmission_power", "transmission power");
    finite(car.getDriftValue(), n + " drift");
    (void)car.getEngineBalanceEnabled();
    (void)car.getBrakeBalanceEnabled();
    for (const Enums::Colors part : {Enums::Colors::Body, Enums::Colors::Glass, Enums::Colors::Caliper,
                                     Enums::Colors::Disk}) {
        const engine::Color c = car.getCarSpecificColor(part);
        for (const float channel : {c.r, c.g, c.b, c.a}) inRange(channel, 0.0, 1.0, n + " colour");
        const engine::Vec2 p = car.getColorPickerPointerPosition(part);
        finite(p.x, n + " picker x");
        finite(p.y, n + " picker y");
        inRange(car.getColorPickerSliderPointerPosition(part), 0.0, 1.0, n + " colour slider");
    }
    // Both numbers must be valid indices, from 0 to one below the count, whatever text or number
    // the store holds for the fitted part.
    const std::int32_t disk = car.getAlreadySelectedCarDiskTyreSiblingIndex(game::DiskOrTyre::Disk);
    const std::int32_t tyre = car.getAlreadySelectedCarDiskTyreSiblingIndex(game::DiskOrTyre::Tyre);
    FUZZ_CHECK(disk >= 0 && disk < game::Wheels::kDiskCount, "%s disk %d", n.c_str(), disk);
    FUZZ_CHECK(tyre >= 0 && tyre < CarDataHolder::kTyreTypes, "%s tyre %d", n.c_str(), tyre);
    (void)car.getSelectedCarDiskPath();
    (void)car.getSelectedCarTyrePath();
    FUZZ_CHECK(car.MaxDriftCount() >= 0 && car.MaxJumpCount() >= 0 && car.MaxSpeedCount() >= 0, "%s a record below 0",
               n.c_str());
}

// Like readCar, it needs the live Engine. It covers what belongs to no single car: the player, the
// saved poses, the level, the settings and the quality choice.
void readProfileAndSettings() {
    game::PlayerModel& player = game::PlayerModel::instance();
    FUZZ_CHECK(player.money() >= 0, "money %d", player.money());
    FUZZ_CHECK(player.diamond() >= 0, "diamonds %d", player.diamond());
    FUZZ_CHECK(player.getTotalExperience() >= 0, "experience %d", player.getTotalExperience());
    (void)player.isFirstRace();
    (void)player.lastCoosedSceneIndex();
    (void)player.getSensetivity();
    for (const std::string& world : universe().worlds) {
        const engine::Vec3 p = player.getPosition(world);
        for (const float v : {p.x, p.y, p.z}) inRange(v, -100000.0, 100000.0, world + " position");
        const engine::Quat q = player.getRotation(world);
        // Each component is bounded on its own; the length of the quaternion is not checked here.
        for (const float v : {q.x, q.y, q.z, q.w}) inRange(v, -1.0, 1.0, world + " rotation");
    }
    (void)player.savedPositionSceneName();
    // The setup runs before the level is asked for, so the check below sees the level as the setup
    // leaves it.
    game::Levels::instance().setupCurrentLevel();
    const std::int32_t level = game::Levels::instance().getCurrentLevelID();
    FUZZ_CHECK(level >= 1, "level %d", level);
    (void)game::Registry::getSavedVehicle();

    using CT = game::GameSettings::controlType;
    using SU = game::GameSettings::speedUnits;
    const CT control = game::GameSettings::getControlType();
    // A stored number cast to an enum may match no enumerator, so the value is compared with the
    // first and last ones. This and the similar checks below depend on the order in which the
    // enumerators are declared.
    FUZZ_CHECK(control >= CT::None && control <= CT::SWheel, "control type %d", static_cast<int>(control));
    const SU units = game::GameSettings::getSpeedUnits();
    FUZZ_CHECK(units >= SU::None && units <= SU::MPH, "speed units %d", static_cast<int>(units));
    inRange(game::SoundEffects::gameVolume(), 0.0, 1.0, "volume");
    inRange(game::StoredNumbers::getFloat("gamepad_dead_zone", 0.2f), 0.0, 0.9, "dead zone");
    (void)game::MinimapSetting::enabled();
    (void)game::MuteUnmuteWidget::mute();

    using Q = game::QualityManager::QualityMode;
    // The mode in force must be a real one, from LOW to SUPER. The player's choice may be absent
    // but must be real when present, while the ceiling may also be NONE.
    const Q mode = game::QualityManager::currentMode();
    FUZZ_CHECK(mode >= Q::LOW && mode <= Q::SUPER, "quality mode %d", static_cast<int>(mode));
    if (const std::optional<Q> choice = game::QualityManager::playerChoice())
        FUZZ_CHECK(*choice >= Q::LOW && *choice <= Q::SUPER, "quality choice %d", static_cast<int>(*choice));
    const Q ceiling = game::QualityManager::ceiling();
    FUZZ_CHECK(ceiling >= Q::NONE && ceiling <= Q::SUPER, "quality ceiling %d", static_cast<int>(ceiling));
    game::QualityManager::setQualitySettings();
    const int width = game::QualitySettingsRuntimeChange::storedWidth();
    // A width is one of a fixed list, not a range: any other number in the store, even one between
    // two of these, must not come through. 0 is accepted as well.
    FUZZ_CHECK(width == 0 || width == 800 || width == 1000 || width == 1200 || width == 1920, "width %d", width);
    // Every disk and tyre is asked, not just the fitted ones, so that the keys behind their
    // purchase state are recorded and later filled with odd values.
    for (const auto& [name, disk] : game::Wheels::Instance().disks) (void)disk->IsBuyed();
    for (const auto& [name, tyre] : game::Wheels::Instance().tyres) (void)tyre->IsBuyed();
}

// Looks at the objects after their customizers have applied the record, so it catches values that
// were in range when read but went wrong in the arithmetic between. An empty wheel, parent, body
// or material slot is skipped, but a missing customizer fails.
void checkBuiltCar(engine::SceneObject& car, const CarDataHolder& record, bool driven) {
    game::VehicleCustomizer* c = car.getComponent<game::VehicleCustomizer>();
    FUZZ_CHECK(c != nullptr, "%s has no customizer", car.name().c_str());
    const float largest = game::VehicleCustomizer::largestWheelRadius(record);
    for (int i = 0; i < game::VehicleCustomizer::kWheelCount; ++i) {
        if (engine::WheelCollider* w = c->wheelColliders[i].get()) {
            // The factor leaves room for float rounding: with a largest radius of 0.4 a wheel may
            // measure up to 0.4004.
            FUZZ_CHECK(std::isfinite(w->radius) && w->radius > 0.05f && w->radius <= largest * 1.001f,
                       "%s wheel %d radius %g (largest %g)", record.carName.c_str(), i, w->radius, largest);
            inRange(w->suspensionSpring.spring, 0.0, 1e9, record.carName + " spring");
            inRange(w->suspensionSpring.damper, 0.0, 1e9, record.carName + " damper");
            inRange(w->suspensionSpring.targetPosition, 0.0, 1.0, record.carName + " spring target");
        }
        if (engine::SceneObject* parent = c->wheelParents[i].get()) {
            const engine::Vec3 s = parent->localScale();
            // Only x has to be above zero; y and z need only be finite. The same goes for the
            // wheel root below, where x alone is checked.
            FUZZ_CHECK(std::isfinite(s.x) && s.x > 0.0f && std::isfinite(s.y) && std::isfinite(s.z),
                       "%s wheel parent %d scale %g", record.carName.c_str(), i, s.x);
            if (engine::SceneObject* root = parent->parent()) {
                const engine::Vec3 r = root->localScale();
                FUZZ_CHECK(std::isfinite(r.x) && r.x > 0.0f, "%s wheel root %d scale %g", record.carName.c_str(), i,
                           r.x);
            }
        }
    }
    if (engine::SceneObject* body = c->body.get()) {
        const engine::Vec3 p = body->localPosition();
        FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z), "%s body at %g",
                   record.carName.c_str(), p.y);
    }
    for (const engine::Material* m : {c->bodyColorMaterial, c->windowGlassMaterial}) {
        if (!m) continue;
        for (const float channel : {m->color.r, m->color.g, m->color.b, m->color.a})
            inRange(channel, 0.0, 1.0, record.carName + " paint");
    }
    // The garage model stops here, since a vehicle controller is required only of the car that is
    // driven.
    if (!driven) return;
    engine::VehicleController* v = car.getComponent<engine::VehicleController>();
    FUZZ_CHECK(v != nullptr, "%s has no vehicle controller", record.carName.c_str());
    const engine::VehicleSettings& s = v->settings;
    for (const float f : {s.maxDriveForce, s.maxDriveSlip, s.forceCurveShape, s.maxSpeedForward, s.maxSpeedReverse,
                          s.driveBalance, s.maxBrakeForce, s.brakeBalance, s.handbrakeForce, s.engineBrakeForce,
                          s.rollingResistance, s.maxSteerAngle, s.steerSpeed, s.antiRoll, s.airDrag, s.downforce,
                          s.steeringAssistRatio, s.tractionControlRatio, s.brakeAssistRatio})
        finite(f, record.carName + " vehicle setting");
    // Finite is not enough for these two: a zero or negative force or top speed passes the loop
    // above but leaves a car that cannot drive.
    FUZZ_CHECK(s.maxDriveForce > 0.0f && s.maxSpeedForward > 0.0f, "%s cannot move: force %g, top speed %g",
               record.carName.c_str(), s.maxDriveForce, s.maxSpeedForward);
    // Checked after the frames have run, because a bad number in the physics may show up only once
    // it has spread to the position.
    const engine::Vec3 p = car.worldPosition();
    FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z), "%s driven to (%g, %g, %g)",
               record.carName.c_str(), p.x, p.y, p.z);
}

// Reads everything, then builds the car (index into the car table) as the driving scene
// and as the garage do, and drives the driving scene's a few frames.
void playStore(engine::PrefsStore& store, std::size_t carIndex, bool buildCar) {
    // libFuzzer runs many inputs in one process, so the clock and the game's process-wide state
    // are reset before and after each play. Without this a failure could depend on earlier inputs
    // and not reproduce alone.
    engine::Time::reset();
    game::resetProcessState();
    engine::NullMachine machine;
    {
        // The engine gets plain pointers to the store and the machine, so both must outlive it.
        // The inner block destroys the engine before the resets that follow it.
        engine::Engine eng(engine::EngineServices{&store, &machine, nullptr});
        // Built in the first call and kept for the life of the process, so the record references
        // taken from it below stay valid.
        static const std::vector<CarDataHolder> table = game::defaultCarTable();
        for (const CarDataHolder& car : table) readCar(car);
        readProfileAndSettings();
        if (buildCar) {
            // Declared after the engine it is given, so it is destroyed first. The scene loaded
            // next is the empty one registered in LLVMFuzzerInitialize, so the car is placed in a
            // world with nothing in it.
            engine::PhysicsWorld physics(eng);
            eng.scenes().loadSceneNow("fuzz");
            engine::Scene& scene = *eng.scenes().getSceneByName("fuzz");
            // Any index is accepted and wrapped: with four cars, an input byte of 7 would build
            // the car at index 3.
            const CarDataHolder& record = table[carIndex % table.size()];
            // The phase is set before the template is instantiated, so that components which look
            // at it while being created already see a started game. For the same reason it is put
            // back before the garage model is made.
            game::GameManager::instance().gamePhase = Enums::GamePhase::Started;
            engine::SceneObject* driven = eng.instantiate("Vehicles/" + record.carName, nullptr);
            FUZZ_CHECK(driven != nullptr, "no template for %s", record.carName.c_str());
            (void)scene;
            // Five steps of 0.02 s, a tenth of a second of game time: enough for the components to
            // update and the physics to step, yet short enough to repeat for every input.
            for (int i = 0; i < 5; ++i) eng.frame(0.02);
            checkBuiltCar(*driven, record, true);
            game::GameManager::instance().gamePhase = Enums::GamePhase::NotStarted;
            engine::SceneObject* shown = eng.instantiate("Vehicles/" + record.carName + "Customize", nullptr);
            FUZZ_CHECK(shown != nullptr, "no garage model for %s", record.carName.c_str());
            eng.frame(0.02);
            checkBuiltCar(*shown, record, false);
        }
    }
    game::resetProcessState();
    engine::Time::reset();
    engine::Log::resetOnce();
}

// Filled on the first call and shared from then on. That call comes from within the first
// playStore, after registerContent has run.
const Universe& universe() {
    static const Universe u = [] {
        Universe out;
        out.worlds = content::worldNames();
        for (const CarDataHolder& car : game::defaultCarTable()) out.cars.push_back(car.carName);
        return out;
    }();
    return u;
}

// Filled once by LLVMFuzzerInitialize and only read afterwards. It must not be empty, as
// LLVMFuzzerTestOneInput takes indices modulo its size.
std::vector<std::string> g_keys;  // every key the game was seen to read, sorted

// The kind is reduced modulo 8, so a kind byte of 11 gives case 3, a float from the table. If the
// input runs out within a value, the provider returns the lower bound of the range asked for, so a
// record cut short still sets something.
void setValue(engine::PrefsStore& store, const std::string& key, int kind, FuzzedDataProvider& in) {
    switch (kind % 8) {
        case 0: store.setInt(key, in.ConsumeIntegral<std::int32_t>()); break;
        case 1: {
            // Copying raw bits reaches every float there is, including subnormals and NaNs with
            // any payload, which a conversion from an integer would never produce.
            const std::uint32_t bits = in.ConsumeIntegral<std::uint32_t>();
            float f;
            std::memcpy(&f, &bits, sizeof f);
            store.setFloat(key, f);
            break;
        }
        case 2: store.setString(key, in.ConsumeRandomLengthString(64)); break;
        case 3: store.setFloat(key, kFloats[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kFloats) - 1)]); break;
        case 4: store.setInt(key, kInts[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kInts) - 1)]); break;
        case 5: store.setString(key, kTexts[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kTexts) - 1)]); break;
        case 6: store.setInt(key, in.ConsumeIntegral<std::int8_t>()); break;
        // Small fractions in steps of 1/32, from -4 to 3.96875. They lie near the ranges many
        // settings use, where random bits would seldom land.
        default: store.setFloat(key, static_cast<float>(in.ConsumeIntegral<std::int8_t>()) / 32.0f); break;
    }
}

}  // namespace

// libFuzzer calls this once before the first input. The content has to be registered first, since
// playStore instantiates the car templates.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setQuiet(true);
    content::registerContent();
    engine::SceneRegistry::add("fuzz", [](engine::Scene&) {});
    // The keys: what a fresh store is read for, then what a store with something in every
    // one of those keys is read for (a first run, a stored car, a level take other ways).
    RecordingStore store;
    store.recording = true;
    playStore(store, 0, true);
    for (int pass = 0; pass < 2; ++pass) {
        // A copy, so the keys filled in this pass are fixed before the plays below add to the set.
        // A key first met in pass 0 is filled in pass 1.
        const std::set<std::string> seen = store.read;
        for (const std::string& key : seen) {
            if (pass == 0) store.setInt(key, 1);
            else store.setString(key, "Mustang");
        }
        for (std::size_t car = 0; car < universe().cars.size(); ++car) playStore(store, car, car == 0);
    }
    g_keys.assign(store.read.begin(), store.read.end());
    std::fprintf(stderr, "stored values: %zu keys the game reads\n", g_keys.size());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Bytes 0 and 1 are read directly, so a shorter input has nothing to play.
    if (size < 2) return 0;
    engine::MemoryPrefsStore store;
    const std::uint8_t fill = data[0];
    if (fill != 0) {
        // The top three bits choose the kind and the whole byte plus the key's length chooses the
        // entry. A fill of 42 gives kind 1, whole numbers; for a key of five letters pick is 47,
        // and 47 % 16 = 15 selects 800.
        const int kind = fill >> 5;  // which kind of value, for every key alike
        for (const std::string& key : g_keys) {
            const std::uint8_t pick = static_cast<std::uint8_t>(fill + key.size());
            switch (kind % 4) {
                case 0: store.setFloat(key, kFloats[pick % std::size(kFloats)]); break;
                case 1: store.setInt(key, kInts[pick % std::size(kInts)]); break;
                case 2: store.setString(key, kTexts[pick % std::size(kTexts)]); break;
                default:
                    // Mixes the two number types by the parity of pick. A fill of 100 gives keys
                    // of odd length the float 0.5 (entry 100 % 18 = 10) and keys of even length
                    // the whole number 0 (entry 100 % 16 = 4).
                    if (pick & 1) store.setFloat(key, kFloats[fill % std::size(kFloats)]);
                    else store.setInt(key, kInts[fill % std::size(kInts)]);
            }
        }
    }
    // FuzzedDataProvider takes integers from the end of the buffer and strings from its front.
    // When writing a seed by hand, place the key indices, kinds and numbers from the back.
    FuzzedDataProvider in(data + 2, size - 2);
    // Three bytes are the least a record needs: two for the key and one for the kind. Records come
    // after the fill, so they overwrite it, and a later record replaces an earlier one for the
    // same key.
    while (in.remaining_bytes() >= 3) {
        const std::string& key = g_keys[in.ConsumeIntegral<std::uint16_t>() % g_keys.size()];
        setValue(store, key, in.ConsumeIntegral<std::uint8_t>(), in);
    }
    playStore(store, data[1], true);
    return 0;
}
