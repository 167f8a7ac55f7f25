// Whole runs on a store an edit or a damaged file left numbers in that are no
// use as they are (NaN, the infinities, 1e30, -1000): a quick-start drive with
// a jump and a turn, and a garage visit through the tuning pages, the body
// colour and the disk and tyre list, then a drive. Each run ends normally
// with no sanitizer error, the car drives, every such key is named once in
// the log, and the store keeps what the edit left. Values of another type (a
// whole number or a text where a float is kept) and 64-bit whole numbers are
// among them; and the tuning at either end of its ranges still drives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ScenarioRun.h"

namespace scenario {
namespace {

using apptest::eventsOf;
using apptest::hasSceneLoad;

struct StoredKey {
    const char* key;
    bool isFloat;
    bool readInADrive;     // read by a quick-start drive, not only in the garage
    bool takesHugeAmount;  // a whole number that is a count: the largest int is still a count
    bool shownAsStored = false;  // a control position: the garage shows any finite one clamped, and says nothing
    bool read = true;  // false: spoilt, but nothing in these runs reads it (the disk list opens on the stored disk's name)
};

// The keys, a few of each kind: what the customizers apply, what the garage shows, the game's own.
const StoredKey kKeys[] = {
    {"Mustangwheel_radius", true, true, false},
    {"Mustangwheel_root_scale", true, true, false},
    {"Mustangwheel_parent_scale", true, true, false},
    {"Mustangbody_height", true, true, false},
    {"Mustangwheel_thickness", true, true, false},
    {"Mustangsuspension", true, true, false},
    {"MustangsuspensionBalance", true, true, false},
    {"Mustangantiroll", true, true, false},
    {"MustangTC", true, true, false},
    {"Mustangenginebalance", true, true, false},
    {"Mustangbrakeassist", true, true, false},
    {"Mustangsteeringassist", true, true, false},
    {"Mustangengine_power", true, true, false},
    {"Mustangturbo_power", true, true, false},
    {"Mustangbrakes_power", true, true, false},
    {"Mustangtransmission_power", true, true, false},
    {"Mustangdrift_value", true, true, false},
    {"Mustang_bodyColor_R", true, true, false},
    {"Mustang_glassColor_A", true, true, false},
    {"game_sound", true, true, false},
    {"Mustang_jump_", false, true, true},
    {"Mustang_wheelvalue", true, false, false, true},
    {"Mustang_enginePower", true, false, false, true},
    {"Mustang_turboPower", true, false, false, true},
    {"Mustang_brakesPower", true, false, false, true},
    {"Mustang_transmissionPower", true, false, false, true},
    {"MustangbodyColorpicker_X_", true, false, false},
    {"MustangbodyColorslider", true, false, false},
    {"money", false, false, true},
    {"diamond", false, false, true},
    {"Mustang_disk_index", false, false, false, false, false},
    {"Mustang_tyre_index", false, false, false},
};

struct BadValue {
    const char* name;
    const char* floatSql;  // as typed in an SQLite shell
    const char* intSql;    // nullptr: whole numbers have no such value
    nlohmann::json dumped;  // how `prefs dump` shows the float afterwards
    bool huge;
    bool finite;
    const char* rowType = nullptr;  // the rows' type; nullptr: the key's own (float or int)
};

std::ostream& operator<<(std::ostream& os, const BadValue& v) { return os << v.name; }

const BadValue kValues[] = {
    {"NaN", "'nan'", nullptr, "nan", false, false},
    {"Infinity", "9e999", nullptr, "inf", false, false},
    {"MinusInfinity", "'-inf'", nullptr, "-inf", false, false},
    {"Huge", "1e30", "99999999999", 1e30, true, true},
    {"TwoToThe62", "4611686018427387904", "4611686018427387904", 4.611686e18, true, true},
    {"Negative", "-1000", "-1000", -1000.0, false, true},
    {"AWholeNumberEverywhere", "-3", "-3", -3, false, true, "int"},
    {"ATextEverywhere", "'lots'", "'lots'", "lots", false, false, "string"},
};

class StoredNumbersScenario : public ScenarioTest, public ::testing::WithParamInterface<BadValue> {
protected:
    // Every key of the table that has this value, as an edit would leave it; the keys expected in the log.
    std::vector<std::string> spoil(const std::string& dataDir, bool drive) {
        std::vector<RawRow> rows;
        std::vector<std::string> named;
        for (const StoredKey& k : kKeys) {
            const char* sql = k.isFloat ? GetParam().floatSql : GetParam().intSql;
            if (!sql) continue;
            rows.push_back({k.key, rowType(k), sql});
            const bool usable = (!k.isFloat && GetParam().huge && k.takesHugeAmount) ||
                                (k.shownAsStored && GetParam().finite);
            if (!usable && k.read && (k.readInADrive || !drive)) named.push_back(k.key);
        }
        editStore(path(dataDir), rows);
        return named;
    }

    static std::string rowType(const StoredKey& k) {
        return GetParam().rowType ? GetParam().rowType : k.isFloat ? "float" : "int";
    }

    static void checkRun(const Trace& trace, const std::vector<std::string>& named) {
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.back()["type"], "end") << "the run did not end normally";
        for (const std::string& key : named) {
            int lines = 0;
            for (const nlohmann::json& e : eventsOf(trace, "log")) {
                if (e["text"].get<std::string>().find("\"" + key + "\"") != std::string::npos) ++lines;
            }
            EXPECT_EQ(lines, 1) << key << " is not named once in the log";
        }
        // The car drove, and what the HUD and the gauges read stayed numbers.
        bool drove = false;
        for (const nlohmann::json& p : eventsOf(trace, "probe")) {
            for (const char* field : {"speed", "kmh", "rpm", "slip"}) {
                EXPECT_TRUE(std::isfinite(p[field].get<double>())) << field;
            }
            const double rpm = p["rpm"].get<double>();
            EXPECT_GE(rpm, 0.0);
            EXPECT_LT(rpm, 20000.0);
            if (p["kmh"].get<double>() > 10.0 && rpm > 0.0) drove = true;
        }
        EXPECT_TRUE(drove) << "the car did not drive";
    }
};

TEST_P(StoredNumbersScenario, AQuickStartDriveWithAJumpAndATurn) {
    const std::vector<std::string> named = spoil("data", true);
    const Trace trace = play(
        "at 2.3 hold \"Gas Pedal\" 8\n"
        "at 6 probe\n"
        "at 9 probe\n"
        "at 10.3 hold Left 1.5\n"
        "at 11.8 probe\n",
        12.0, quickStart("testground", "Mustang"));
    checkRun(trace, named);

    // Nothing of the car's tuning is written during a drive: the store keeps what the edit left.
    const nlohmann::json dump = dumpPrefs(path("data"));
    const std::string type = GetParam().rowType ? GetParam().rowType : "float";
    for (const char* key : {"Mustangwheel_radius", "Mustangbody_height", "Mustangengine_power"}) {
        EXPECT_EQ(dump[key], (nlohmann::json{{"type", type}, {"value", GetParam().dumped}})) << key;
    }
}

TEST_P(StoredNumbersScenario, TheGarageTuningPagesThenADrive) {
    setPref("_firstRace_", "int", "0");  // a later start: the intro goes to the garage
    const std::vector<std::string> named = spoil("data", false);
    const Trace trace = play(
        "at 4.0 tap 392 362\n"  // the Mustang's TUNE sign
        "at 5.0 press Wheels\n"
        "at 5.3 dump ui\n"
        "at 5.4 press Back\n"
        "at 5.5 press Suspension\n"
        "at 5.8 press Back\n"
        "at 5.9 press Technical\n"
        "at 6.2 press Back\n"
        "at 6.3 press CarAndGlass\n"
        "at 6.6 click OpenBodyColourPage\n"
        "at 7.2 press Back\n"
        "at 7.4 press Back\n"
        "at 7.6 press TyreAndDisk\n"
        "at 8.0 press Back\n"
        "at 8.2 press Back\n"
        "at 9.0 tap 660 400\n"  // the car's body: the world chooser
        "at 9.5 press StartGame\n"
        "at 14 hold \"Gas Pedal\" 4\n"
        "at 17.9 probe\n",
        18.0);
    checkRun(trace, named);
    // The wheel page shows its sliders on their tracks.
    const std::vector<nlohmann::json> sizes = shownAtLastDump(trace, "WheelSizeRow/Value");
    ASSERT_EQ(sizes.size(), 1u);
    const std::string shown = sizes[0]["text"];
    EXPECT_TRUE(shown == "0%" || shown == "100%") << shown;
    EXPECT_TRUE(hasSceneLoad(trace, "game"));
}

// Inside their ranges too, the car's tuning at its worst still drives: every
// figure the drive takes at the lowest end of what the tuning can make, then
// at the highest (the Mustang's ranges). Nothing is out of range, so nothing is logged.
TEST_F(ScenarioTest, EveryTuningValueAtEitherEndOfItsRangeStillDrives) {
    struct Range {
        const char* key;
        const char* lowest;
        const char* highest;
    };
    const Range kRanges[] = {
        {"Mustangwheel_radius", "0.3204", "0.96"},   {"Mustangwheel_root_scale", "1", "2.56"},
        {"Mustangwheel_parent_scale", "0.71", "2.4"}, {"Mustangbody_height", "-0.08", "0.15"},
        {"Mustangwheel_thickness", "1", "2"},         {"Mustangengine_power", "0", "20"},
        {"Mustangturbo_power", "0.0001", "1"},        {"Mustangbrakes_power", "0", "20"},
        {"Mustangtransmission_power", "0", "20"},     {"Mustangsuspension", "0", "1"},
        {"MustangsuspensionBalance", "0", "1"},       {"Mustangantiroll", "0", "1"},
        {"MustangTC", "0", "1"},                      {"Mustangbrakeassist", "0", "1"},
        {"Mustangsteeringassist", "0", "1"},          {"Mustangenginebalance", "0", "1"},
        {"Mustangbrakebalance", "0", "1"},            {"Mustangdrift_value", "0", "1"},
    };
    for (const bool highest : {false, true}) {
        SCOPED_TRACE(highest ? "every value at its highest" : "every value at its lowest");
        const std::string data = highest ? "high" : "low";
        std::vector<RawRow> rows;
        for (const Range& r : kRanges) rows.push_back({r.key, "float", highest ? r.highest : r.lowest});
        editStore(path(data), rows);
        const Trace trace = play(
            "at 2.3 hold \"Gas Pedal\" 8\n"
            "at 6 probe\n"
            "at 9 probe\n",
            10.0, quickStart("testground", "Mustang"), data);
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.back()["type"], "end");
        double fastest = 0.0;
        for (const nlohmann::json& p : eventsOf(trace, "probe")) fastest = std::max(fastest, p["kmh"].get<double>());
        EXPECT_GT(fastest, 20.0) << "the car did not drive";
        for (const nlohmann::json& e : eventsOf(trace, "log"))
            EXPECT_EQ(e["text"].get<std::string>().find("the stored value of"), std::string::npos) << e.dump();
    }
}

INSTANTIATE_TEST_SUITE_P(, StoredNumbersScenario, ::testing::ValuesIn(kValues),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace scenario
