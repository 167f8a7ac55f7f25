// The table of the game's stored numbers: every number a car's record reads
// has its range there, and whatever an edit or a damaged file left in those
// keys, the record reads finite values its car can use (a value that is not
// finite reads exactly as a fresh car's). The game's own keys likewise.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/core/EnumText.h"
#include "game/core/Levels.h"
#include "game/core/PlayerModel.h"
#include "game/core/ProcessState.h"
#include "game/core/StoredNumbers.h"
#include "game/vehicle/DefaultCarTable.h"
#include "platform/log/Trace.h"
#include "platform/machine/Machine.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/scene/Engine.h"
#include "platform/time/Time.h"

namespace {

using game::CarDataHolder;
using game::Enums;
using game::StoredNumbers;

// A store in memory that notes the keys read as numbers, with their type.
class RecordingStore : public engine::MemoryPrefsStore {
public:
    // Notes the key and then hands over to the base store, so what the caller gets is unchanged.
    // Keys are noted even when nothing is stored under them, which is how a fresh car's keys
    // become known.
    std::int32_t getInt(std::string_view key, std::int32_t defaultValue) const override {
        read.emplace(std::string(key), engine::PrefType::Int);
        return MemoryPrefsStore::getInt(key, defaultValue);
    }
    float getFloat(std::string_view key, float defaultValue) const override {
        read.emplace(std::string(key), engine::PrefType::Float);
        return MemoryPrefsStore::getFloat(key, defaultValue);
    }
    // Mutable because the reading methods are const. It grows until cleared, and since emplace
    // leaves an existing entry alone, a key keeps the type it was first read as.
    mutable std::map<std::string, engine::PrefType> read;
};

// The engine is built by the member initialisers, before the constructor's body resets the clock
// and the process state, so each test begins with an engine on an empty store and with fresh game
// state.
class StoredNumbersTest : public ::testing::Test {
protected:
    StoredNumbersTest() {
        engine::Time::reset();
        game::resetProcessState();
    }
    ~StoredNumbersTest() override {
        // The engine is let go by hand because members are otherwise destroyed only after this
        // body, which would put the two resets ahead of it.
        m_engine.reset();
        game::resetProcessState();
        engine::Time::reset();
    }

    // Declared before the engine, which is given its address: members are destroyed in reverse
    // order, so the store outlives its user.
    RecordingStore prefs;

private:
    engine::NullMachine m_machine;
    std::unique_ptr<engine::Engine> m_engine =
        std::make_unique<engine::Engine>(engine::EngineServices{&prefs, &m_machine, nullptr});
};

// Everything a car's record reads from the store, by what it is read for.
std::map<std::string, float> readAll(const CarDataHolder& car) {
    // Keyed by a label for the use, not by the store's key, since several labels may rest on one
    // stored number. A getter left out here is covered by neither the range test nor the garbage
    // test.
    std::map<std::string, float> v;
    for (int i = 0; i < static_cast<int>(game::enumCount<Enums::Sliders>()); ++i) {
        const auto s = static_cast<Enums::Sliders>(i);
        // The two prefixes keep a slider's shown value and its position apart, as they follow
        // different rules for numbers out of range.
        v["shown " + std::string(game::enumName(s))] = car.getCarSettingsSliderValue(s);
        v["position " + std::string(game::enumName(s))] = car.sliderPosition(s);
    }
    v["wheelRootSize"] = car.getWheelRootSize();
    v["wheelRadius"] = car.getWheelRadius();
    v["wheelParentSize"] = car.getWheelParentSize();
    v["bodyHeight"] = car.getBodyHeight();
    v["wheelThickness"] = car.getWheelThickness();
    v["wheelOffset"] = car.getWheelPosDepenceOfThickness();
    v["suspensionBalance"] = car.getSuspensionBalance();
    v["suspension"] = car.getSuspension();
    v["antiRoll"] = car.getAntiRoll();
    v["tc"] = car.getTC();
    v["brakeAssist"] = car.getBrakeAssist();
    v["steeringAssist"] = car.getSteeringAssist();
    v["engineBalance"] = car.getEngineBalance();
    v["brakeBalance"] = car.getBrakeBalance();
    v["enginePower"] = car.getEnginePower();
    v["turboPower"] = car.getTurboPower();
    v["brakesPower"] = car.getBrakesPower();
    v["transmissionPower"] = car.getTransmissionPower();
    v["drift"] = car.getDriftValue();
    // Flags and whole numbers are turned into floats so that one map can hold everything. Even the
    // largest int becomes a finite float, so the finiteness check applies to them too.
    v["engineBalanceEnabled"] = car.getEngineBalanceEnabled() ? 1.0f : 0.0f;
    v["brakeBalanceEnabled"] = car.getBrakeBalanceEnabled() ? 1.0f : 0.0f;
    for (const Enums::Colors part : {Enums::Colors::Body, Enums::Colors::Glass, Enums::Colors::Caliper,
                                     Enums::Colors::Disk}) {
        const std::string p = CarDataHolder::returnType(part);
        const engine::Color c = car.getCarSpecificColor(part);
        v[p + " r"] = c.r;
        v[p + " g"] = c.g;
        v[p + " b"] = c.b;
        v[p + " a"] = c.a;
        const engine::Vec2 pointer = car.getColorPickerPointerPosition(part);
        v[p + " pointer x"] = pointer.x;
        v[p + " pointer y"] = pointer.y;
        v[p + " slider"] = car.getColorPickerSliderPointerPosition(part);
    }
    v["diskIndex"] = static_cast<float>(car.getAlreadySelectedCarDiskTyreSiblingIndex(game::DiskOrTyre::Disk));
    v["tyreIndex"] = static_cast<float>(car.getAlreadySelectedCarDiskTyreSiblingIndex(game::DiskOrTyre::Tyre));
    v["bestDrift"] = static_cast<float>(car.MaxDriftCount());
    v["bestJump"] = static_cast<float>(car.MaxJumpCount());
    v["bestSpeed"] = static_cast<float>(car.MaxSpeedCount());
    return v;
}

// The values readAll takes from whole numbers.
bool readAsWholeNumber(const std::string& what) {
    // The strings must match the labels of readAll. These entries are spoiled with an int, which
    // can't be NaN or infinite, so they need not equal a fresh car's. The NaN row, for instance,
    // writes -1 to them.
    static const std::set<std::string> kWhole = {"diskIndex", "tyreIndex", "bestDrift", "bestJump", "bestSpeed",
                                                 "engineBalanceEnabled", "brakeBalanceEnabled"};
    return kWhole.count(what) > 0;
}

// The on/off flags of a car: any whole number is usable (not 0 is on).
bool isFlag(const std::string& suffix) { return suffix == "enginebalanceEnabled" || suffix == "brakebalanceEnabled"; }

// The keys to check come from watching the record read, not from a list kept by hand, so a new
// number that readAll reaches needs a range in the table before this passes.
TEST_F(StoredNumbersTest, EveryNumberACarReadsHasItsRangeInTheTable) {
    for (const CarDataHolder& car : game::defaultCarTable()) {
        SCOPED_TRACE(car.carName);
        // The notes pile up across cars; without clearing, the second car would meet the first
        // one's keys and fail the prefix check.
        prefs.read.clear();
        readAll(car);
        // With no keys noted the loop below would pass without checking anything.
        ASSERT_FALSE(prefs.read.empty());
        for (const auto& [key, type] : prefs.read) {
            // rfind from position 0 finds the name only at the very start of the key. Stopping
            // here on a mismatch also protects the next line, where substr throws if the key is
            // shorter than the car's name.
            ASSERT_EQ(key.rfind(car.carName, 0), 0u) << key << " is not a key of the car";
            const std::string suffix = key.substr(car.carName.size());
            if (isFlag(suffix)) continue;
            const std::optional<engine::PrefRange> range = StoredNumbers::carRangeOf(car, suffix);
            // Must stop the test on failure, because the next line dereferences the range.
            ASSERT_TRUE(range) << "\"" << suffix << "\" is read but has no range";
            EXPECT_LT(range->min, range->max) << suffix;
        }
    }
}

// The values an edit or a damaged file can leave; what the car reads must be of use to it.
struct Garbage {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores: "MinusInfinity", not "-Infinity".
    const char* name;
    float asFloat;
    std::int32_t asInt;
};

// Both numbers of a row are used in the same run, one for the keys read as floats and one for
// those read as ints. The last two rows are finite but far out, and so test the limits instead of
// the fallback to the default.
const Garbage kGarbage[] = {
    {"NaN", std::numeric_limits<float>::quiet_NaN(), -1},
    {"Infinity", std::numeric_limits<float>::infinity(), std::numeric_limits<std::int32_t>::max()},
    {"MinusInfinity", -std::numeric_limits<float>::infinity(), std::numeric_limits<std::int32_t>::min()},
    {"Huge", 1e30f, std::numeric_limits<std::int32_t>::max()},
    {"Negative", -1000.0f, -1000},
};

// Joins the store fixture with a row of the table, so each row runs as its own test on a new
// store.
class GarbageInEveryKey : public StoredNumbersTest, public ::testing::WithParamInterface<Garbage> {};

// Each car is read twice: once untouched, for the expected defaults and the list of its keys, and
// once with all those keys spoiled.
TEST_P(GarbageInEveryKey, ACarReadsValuesItCanUse) {
    const Garbage& g = GetParam();
    const bool finite = std::isfinite(g.asFloat);
    for (const CarDataHolder& car : game::defaultCarTable()) {
        SCOPED_TRACE(car.carName);
        prefs.read.clear();
        const std::map<std::string, float> fresh = readAll(car);
        // A copy, because the second reading goes on adding to prefs.read while this list must
        // stay what the fresh car read.
        const std::map<std::string, engine::PrefType> keys = prefs.read;
        for (const auto& [key, type] : keys) {
            // The garbage is written in the type the record asks for, so what gets tested is a bad
            // value and not a mismatch of types.
            if (type == engine::PrefType::Float) prefs.setFloat(key, g.asFloat);
            else prefs.setInt(key, g.asInt);
        }
        // Started only now, so that the log count at the end covers the second reading and not the
        // fresh one.
        engine::TraceRecorder rec;
        const std::map<std::string, float> got = readAll(car);
        for (const auto& [what, value] : got) {
            SCOPED_TRACE(what);
            // Holds for each value in each row, whole numbers and the unclamped sliders included.
            ASSERT_TRUE(std::isfinite(value)) << value;
            // A float that is not finite is read as the default: exactly as a fresh car.
            if (!finite && !readAsWholeNumber(what)) {
                // Compared exactly: a replaced value must take the same path as a missing one, not
                // merely land near it.
                EXPECT_EQ(value, fresh.at(what));
            }
        }
        // The limits are looked up in the table, so changing a range needs no change here. The
        // range is dereferenced unchecked, so the suffix must be one the table knows.
        const auto inside = [&](const char* what, const char* suffix) {
            const engine::PrefRange r = *StoredNumbers::carRangeOf(car, suffix);
            EXPECT_GE(got.at(what), r.min) << what;
            EXPECT_LE(got.at(what), r.max) << what;
        };
        inside("wheelRadius", "wheel_radius");
        inside("wheelRootSize", "wheel_root_scale");
        inside("wheelParentSize", "wheel_parent_scale");
        inside("bodyHeight", "body_height");
        inside("enginePower", "engine_power");
        inside("brakesPower", "brakes_power");
        inside("transmissionPower", "transmission_power");
        // Written out apart from the table on purpose of the check: a table whose lower limit sank
        // to zero would still satisfy inside(), but not this.
        EXPECT_GT(got.at("wheelRadius"), 0.1f);
        for (const char* ratio : {"antiRoll", "tc", "brakeAssist", "steeringAssist", "engineBalance", "brakeBalance",
                                  "suspensionBalance", "bodyColor r", "glassColor a", "diskColor slider"}) {
            EXPECT_GE(got.at(ratio), 0.0f) << ratio;
            EXPECT_LE(got.at(ratio), 1.0f) << ratio;
        }
        EXPECT_GE(got.at("turboPower"), 0.3f);
        EXPECT_LE(got.at("turboPower"), 0.9f);
        EXPECT_GE(got.at("diskIndex"), 0.0f);
        EXPECT_LE(got.at("diskIndex"), 44.0f);
        EXPECT_GE(got.at("tyreIndex"), 0.0f);
        // Strictly less, because kTyreTypes is a count and the last index is one below it; the
        // disk's limit above is itself an allowed index.
        EXPECT_LT(got.at("tyreIndex"), static_cast<float>(CarDataHolder::kTyreTypes));
        for (const char* record : {"bestDrift", "bestJump", "bestSpeed"}) EXPECT_GE(got.at(record), 0.0f) << record;
        // The garage's sliders take any finite position and show it clamped: only a non-finite one is replaced.
        if (finite) {
            // For the "Negative" row this is -1000 unchanged, although wheelRadius, checked above,
            // stays within its range.
            EXPECT_EQ(got.at("shown WheelSize"), g.asFloat);
        }
        // The keys are still what the edit left, and each unusable one was named in the log.
        for (const auto& [key, type] : keys) {
            if (type == engine::PrefType::Float) {
                // The qualified call goes straight to the base store, so it gets the raw stored
                // number and does not note another read.
                const float kept = prefs.MemoryPrefsStore::getFloat(key, 0.0f);
                // NaN never equals itself, so the plain comparison would fail on that row even
                // though the key was left alone.
                EXPECT_TRUE(kept == g.asFloat || (std::isnan(kept) && std::isnan(g.asFloat))) << key;
            }
        }
        // One key stands for the rest. The quotes in the search text close off the key at both
        // ends, so a longer key that merely contains this one is not counted. Exactly one line is
        // wanted: silence fails, and so does repeating the message.
        int named = 0;
        for (const auto& e : rec.ofType("log"))
            if (e.value("text", "").find("\"" + car.carName + "wheel_radius\"") != std::string::npos) ++named;
        EXPECT_EQ(named, 1);
    }
}

// The naming function makes a failure show its row, as in ACarReadsValuesItCanUse/NaN, instead of
// a bare index.
INSTANTIATE_TEST_SUITE_P(, GarbageInEveryKey, ::testing::ValuesIn(kGarbage),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(StoredNumbersTest, TheGamesOwnNumbersAreReadAsTheirUseAllows) {
    struct Case {
        const char* key;
        // The type held here decides which setter writes the row, so an int key needs an explicit
        // std::int32_t and a float key a float.
        engine::PrefValue stored;
        float expected;  // what the game takes
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Two rules meet in this table. A finite number out of range goes to the nearest limit, as
    // with a sound of 3 read as 1 or a level of 0 read as 1, while NaN has no nearest limit and
    // gives the default, 0.3 or 0.2.
    const Case cases[] = {
        {"money", std::int32_t{-500}, 0.0f},       {"money", std::int32_t{1234}, 1234.0f},
        {"diamond", std::int32_t{-1}, 0.0f},        {"total_experience", std::int32_t{-3}, 0.0f},
        {"Level", std::int32_t{0}, 1.0f},           {"Level", std::int32_t{7}, 7.0f},
        {"game_sound", 3.0f, 1.0f},                 {"game_sound", nan, 0.3f},
        {"game_sound", -0.5f, 0.0f},                {"gamepad_dead_zone", 5.0f, 0.9f},
        {"gamepad_dead_zone", nan, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Comes before the row's number is written, so that the shared game objects take their
        // values from the store again and not from the row before.
        game::resetProcessState();
        if (const auto* i = std::get_if<std::int32_t>(&c.stored)) prefs.setInt(c.key, *i);
        if (const auto* f = std::get_if<float>(&c.stored)) prefs.setFloat(c.key, *f);
        const std::string key = c.key;
        float got = 0.0f;
        if (key == "money") got = static_cast<float>(game::PlayerModel::instance().money());
        if (key == "diamond") got = static_cast<float>(game::PlayerModel::instance().diamond());
        if (key == "total_experience") got = static_cast<float>(game::PlayerModel::instance().getTotalExperience());
        if (key == "Level") {
            // The setup has to run before the ID is asked for, since it is the step that settles
            // the current level from the store.
            game::Levels::instance().setupCurrentLevel();
            got = static_cast<float>(game::Levels::instance().getCurrentLevelID());
        }
        // The default passed in is what the NaN row expects back; with another number here that
        // row would have to change too.
        if (key == "game_sound") got = StoredNumbers::getFloat(key, 0.3f);
        if (key == "gamepad_dead_zone") got = StoredNumbers::getFloat(key, 0.2f);
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(StoredNumbersTest, ASavedPoseFarOutsideAnyWorldIsNotTaken) {
    // Each coordinate is judged alone. The 12.5 is kept, while the infinite y and the finite but
    // enormous z of -3e9 each become 0, so one bad number does not cost the good ones.
    prefs.setFloat("demopos_x", 12.5f);
    prefs.setFloat("demopos_y", std::numeric_limits<float>::infinity());
    prefs.setFloat("demopos_z", -3e9f);
    // A component beyond the range of a rotation is dropped to 0 and not pulled back to 1 as a
    // clamp would do, while the 0.5 beside it is kept as stored.
    prefs.setFloat("demorot_w", 2.0f);
    prefs.setFloat("demorot_y", 0.5f);
    const engine::Vec3 p = game::PlayerModel::instance().getPosition("demo");
    EXPECT_EQ(p, engine::Vec3(12.5f, 0.0f, 0.0f));
    const engine::Quat q = game::PlayerModel::instance().getRotation("demo");
    EXPECT_EQ(q.w, 0.0f);
    EXPECT_EQ(q.y, 0.5f);
}

}  // namespace
