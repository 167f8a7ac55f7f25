// The game's reads of stored numbers (Prefs): a float that is not finite, a
// number outside the range its use allows, or a value of another type is read
// as the default, clamped or converted, logged once with its key, and left in
// the store; the game never writes a float that is not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/log/Trace.h"
#include "platform/prefs/Prefs.h"
#include "support/EngineFixture.h"

namespace {

using engine::OutOfRange;
using engine::PrefRange;
using engine::Prefs;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The warnings logged that name the key.
int warningsAbout(const engine::TraceRecorder& rec, const std::string& key) {
    // The key is searched for with its quotes, so that "n" is not found inside a word such as
    // "nan". The level is not looked at: an error line that names the key counts as well, which
    // the test of refused writes relies on.
    int n = 0;
    for (const auto& e : rec.ofType("log")) {
        if (e.value("text", "").find("\"" + key + "\"") != std::string::npos) ++n;
    }
    return n;
}

// What has already been reported is kept in static state that outlives a test, so it is cleared on
// both sides: a test neither inherits silence from the one before nor leaves any behind. The
// static reads of Prefs see what the tests put into game.prefs.
class PrefsCheckedRead : public ::testing::Test {
protected:
    PrefsCheckedRead() { Prefs::resetReports(); }
    ~PrefsCheckedRead() override { Prefs::resetReports(); }
    testing_support::TestEngine game;
};

// One stored value, the read made of it and what must come back. The name also becomes the test's
// name, so it has to be unique and made of letters and digits.
struct FloatCase {
    const char* name;
    std::optional<engine::PrefValue> stored;  // nothing: the key is absent
    std::optional<PrefRange> range;           // nothing: the plain read
    float defaultValue;
    float expected;
    // True means exactly one log line naming the key, false means none.
    bool logged;
};

// Two ranges with the same ends that differ in what happens outside them: a stored -5 reads as 0
// with the first and as the caller's default with the second.
const PrefRange kUnitClamped{0.0, 1.0, OutOfRange::Clamp};
const PrefRange kUnitOrDefault{0.0, 1.0, OutOfRange::UseDefault};

// The default itself is not checked: an absent key gives back 5 although the range ends at 1. A
// value that is not finite becomes the default even when clamping is asked for. A whole number is
// converted first and then held to the range, so -3 clamps to 0, still with a single log line. A
// text is not parsed: "0.25" gives the default 0.5.
const FloatCase kFloatCases[] = {
    {"AbsentIsTheDefaultUnchecked", std::nullopt, kUnitClamped, 5.0f, 5.0f, false},
    {"InsideIsAsStored", 0.25f, kUnitClamped, 0.5f, 0.25f, false},
    {"BothEndsAreInside", 1.0f, kUnitOrDefault, 0.5f, 1.0f, false},
    {"NaNIsTheDefault", kNaN, kUnitClamped, 0.5f, 0.5f, true},
    {"InfinityIsTheDefaultEvenWhenClamped", kInf, kUnitClamped, 0.5f, 0.5f, true},
    {"MinusInfinityIsTheDefault", -kInf, kUnitClamped, 0.5f, 0.5f, true},
    {"HugeIsClamped", 1e30f, kUnitClamped, 0.5f, 1.0f, true},
    {"NegativeIsClamped", -5.0f, kUnitClamped, 0.5f, 0.0f, true},
    {"HugeIsTheDefault", 1e30f, kUnitOrDefault, 0.5f, 0.5f, true},
    {"NegativeIsTheDefault", -5.0f, kUnitOrDefault, 0.5f, 0.5f, true},
    {"StoredAsTheDefaultIsAsStored", 0.5f, kUnitClamped, 0.5f, 0.5f, false},
    {"ATextIsTheDefault", std::string("lots"), kUnitClamped, 0.5f, 0.5f, true},
    {"AWholeNumberIsTakenAsAFloat", std::int32_t{1}, kUnitClamped, 0.5f, 1.0f, true},
    {"AWholeNumberOutsideIsClamped", std::int32_t{-3}, kUnitClamped, 0.5f, 0.0f, true},
    {"AWholeNumberOutsideIsTheDefault", std::int32_t{-3}, kUnitOrDefault, 0.5f, 0.5f, true},
    {"PlainReadTakesAWholeNumber", std::int32_t{7}, std::nullopt, 0.5f, 7.0f, true},
    {"PlainReadTakesATextAsTheDefault", std::string("0.25"), std::nullopt, 0.5f, 0.5f, true},
    {"PlainReadTakesNaNAsTheDefault", kNaN, std::nullopt, 0.5f, 0.5f, true},
    {"PlainReadTakesInfinityAsTheDefault", -kInf, std::nullopt, 0.5f, 0.5f, true},
    {"PlainReadKeepsAnyFiniteNumber", 1e30f, std::nullopt, 0.5f, 1e30f, false},
};

class FloatReads : public PrefsCheckedRead, public ::testing::WithParamInterface<FloatCase> {};

TEST_P(FloatReads, AreFiniteAndInsideTheirRangeAndTheStoreKeepsItsValue) {
    const FloatCase& c = GetParam();
    const std::string key = "k";
    if (c.stored) {
        // At most one of the three matches, and each calls the setter of its own type, so the
        // store holds the value with the type the case names.
        if (const float* f = std::get_if<float>(&*c.stored)) game.prefs.setFloat(key, *f);
        if (const std::int32_t* i = std::get_if<std::int32_t>(&*c.stored)) game.prefs.setInt(key, *i);
        if (const std::string* s = std::get_if<std::string>(&*c.stored)) game.prefs.setString(key, *s);
    }
    // Started after the value was put in the store, so that any "prefs" event it holds can only
    // come from the read.
    engine::TraceRecorder rec;
    const float got = c.range ? Prefs::getFloat(key, c.defaultValue, *c.range) : Prefs::getFloat(key, c.defaultValue);
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(warningsAbout(rec, key), c.logged ? 1 : 0);
    EXPECT_TRUE(rec.ofType("prefs").empty()) << "a read wrote to the store";
    if (c.stored && std::holds_alternative<float>(*c.stored)) {
        // The fallback 7 is no float case's stored value, so a value lost from the store would be
        // noticed.
        const float kept = game.prefs.getFloat(key, 7.0f);
        const float stored = std::get<float>(*c.stored);
        // NaN is not equal to itself, so a kept NaN needs a test of its own.
        EXPECT_TRUE(kept == stored || (std::isnan(kept) && std::isnan(stored))) << kept;
    }
}

// The prefix is empty, and each test takes its name from the case instead of a number, so a
// failure names the case.
INSTANTIATE_TEST_SUITE_P(, FloatReads, ::testing::ValuesIn(kFloatCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PrefsCheckedRead, WholeNumbersOutsideTheirRangeAreClampedOrTheDefault) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // The two ways of handling a number outside: an amount is moved to the nearest end, while an
    // index falls back to the default.
    const PrefRange amount{0.0, kMax, OutOfRange::Clamp};
    const PrefRange index{0.0, 44.0, OutOfRange::UseDefault};
    struct Case {
        std::int32_t stored;
        const PrefRange& range;
        std::int32_t expected;  // with the default 3
        bool logged;
    };
    // The ends belong to the range: 44 is read as it is, and 45 gives the default 3. The largest
    // whole number passes unchanged and without a log line, and the smallest clamps to 0.
    const Case cases[] = {
        {-500, amount, 0, true},   {kMax, amount, kMax, false},
        {0, amount, 0, false},     {std::numeric_limits<std::int32_t>::min(), amount, 0, true},
        {44, index, 44, false},    {45, index, 3, true},
        {-1, index, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Every case uses the key "n", so reports are forgotten each time and no case depends on
        // what an earlier one logged.
        Prefs::resetReports();
        game.prefs.setInt("n", c.stored);
        engine::TraceRecorder rec;
        EXPECT_EQ(Prefs::getInt("n", 3, c.range), c.expected);
        EXPECT_EQ(warningsAbout(rec, "n"), c.logged ? 1 : 0);
        EXPECT_EQ(game.prefs.getInt("n", 0), c.stored) << "the store keeps what it holds";
    }
}

// A value of another type than the read's: a whole number read as a float is
// converted (above); everything else is the default, with one log line.
TEST_F(PrefsCheckedRead, WholeNumberAndTextReadsOfAnotherTypeAreTheDefault) {
    struct Case {
        const char* what;
        std::optional<engine::PrefValue> stored;
        bool asText;           // read with getString("n", "3"), else getInt("n", 3)
        const char* expected;  // as a text
        bool logged;
    };
    // Only a whole number serves a whole-number read: 5.0 is not turned into 5 and the text "12"
    // is not parsed. A text read does not turn the number 12 into "12" either.
    const Case cases[] = {
        {"absent", std::nullopt, false, "3", false},
        {"a whole number equal to the default", std::int32_t{3}, false, "3", false},
        {"a whole number", std::int32_t{12}, false, "12", false},
        {"a float with nothing after the point", 5.0f, false, "3", true},
        {"a float that is not finite", kNaN, false, "3", true},
        {"a text of digits", std::string("12"), false, "3", true},
        {"absent, as a text", std::nullopt, true, "3", false},
        {"a text equal to the default", std::string("3"), true, "3", false},
        {"a whole number, as a text", std::int32_t{12}, true, "3", true},
        {"a float, as a text", 5.0f, true, "3", true},
    };
    // Wide enough to hold 3 and 12, so that only the type of a value can make the ranged read
    // refuse it.
    const PrefRange any{-1e9, 1e9, OutOfRange::UseDefault};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::resetReports();
        // A new store for each case, or the absent cases would find the "n" of the case before.
        game.prefs = engine::MemoryPrefsStore();
        if (c.stored) {
            if (const float* f = std::get_if<float>(&*c.stored)) game.prefs.setFloat("n", *f);
            if (const std::int32_t* i = std::get_if<std::int32_t>(&*c.stored)) game.prefs.setInt("n", *i);
            if (const std::string* t = std::get_if<std::string>(&*c.stored)) game.prefs.setString("n", *t);
        }
        engine::TraceRecorder rec;
        if (c.asText) {
            EXPECT_EQ(Prefs::getString("n", "3"), c.expected);
        } else {
            // The plain and the ranged read follow each other on the same value, and one log line
            // is expected for both: they share the memory of what was reported.
            EXPECT_EQ(std::to_string(Prefs::getInt("n", 3)), c.expected);
            EXPECT_EQ(std::to_string(Prefs::getInt("n", 3, any)), c.expected);
        }
        EXPECT_EQ(warningsAbout(rec, "n"), c.logged ? 1 : 0);
        EXPECT_TRUE(rec.ofType("prefs").empty()) << "a read wrote to the store";
    }
}

TEST_F(PrefsCheckedRead, AnUnusableValueIsLoggedOnceUntilItChanges) {
    // NaN is the hard case for "until it changes": compared with ==, it would look changed at each
    // of the five reads and be logged five times.
    game.prefs.setFloat("Mustangwheel_radius", kNaN);
    engine::TraceRecorder rec;
    for (int i = 0; i < 5; ++i) Prefs::getFloat("Mustangwheel_radius", 0.43f, kUnitClamped);
    EXPECT_EQ(warningsAbout(rec, "Mustangwheel_radius"), 1);
    const std::vector<nlohmann::ordered_json> logs = rec.ofType("log");
    // Counts the whole log and not only the lines with the key, so the reads may say nothing else.
    // It also guards the index below.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].value("level", ""), "warning");
    const std::string text = logs[0].value("text", "");
    // The line has to show both the stored value and the one used in its place.
    EXPECT_NE(text.find("nan"), std::string::npos) << text;
    EXPECT_NE(text.find("0.43"), std::string::npos) << "the line says what is used instead: " << text;

    // The recorder goes on from above, so the counts add up: two reads of the new value bring one
    // more line, making two.
    game.prefs.setFloat("Mustangwheel_radius", 1e30f);  // another unusable value: said again
    Prefs::getFloat("Mustangwheel_radius", 0.43f, kUnitClamped);
    Prefs::getFloat("Mustangwheel_radius", 0.43f, kUnitClamped);
    EXPECT_EQ(warningsAbout(rec, "Mustangwheel_radius"), 2);

    Prefs::resetReports();  // a new process says it once more
    Prefs::getFloat("Mustangwheel_radius", 0.43f, kUnitClamped);
    EXPECT_EQ(warningsAbout(rec, "Mustangwheel_radius"), 3);
}

TEST_F(PrefsCheckedRead, AFloatThatIsNotFiniteIsNeverWritten) {
    // A good value goes in first, so that each refused write has something it could have damaged.
    Prefs::setFloat("game_sound", 0.7f);
    for (const float bad : {kNaN, kInf, -kInf}) {
        SCOPED_TRACE(bad);
        // A new recorder in each turn, so the counts below cover this one write only.
        engine::TraceRecorder rec;
        Prefs::setFloat("game_sound", bad);
        EXPECT_EQ(game.prefs.getFloat("game_sound", 0.0f), 0.7f) << "the stored value stays as it was";
        EXPECT_TRUE(rec.ofType("prefs").empty());
        // A refused write is logged as an error, where an unusable stored value is a warning when
        // read. The check has to stop the test on failure, as the next line takes the first log
        // entry.
        ASSERT_EQ(warningsAbout(rec, "game_sound"), 1);
        EXPECT_EQ(rec.ofType("log")[0].value("level", ""), "error");
    }
    // The largest finite float is the nearest case to infinity that must still be accepted.
    Prefs::setFloat("game_sound", std::numeric_limits<float>::max());  // finite: written
    EXPECT_EQ(game.prefs.getFloat("game_sound", 0.0f), std::numeric_limits<float>::max());
}

}  // namespace
