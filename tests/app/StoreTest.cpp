// The data folder as the executable leaves it: the first run's set-up, the
// prefs tool, a damaged store moved aside (and said on screen), and a folder
// that cannot be made.
#include <ctime>
#include <regex>

#include "AppRun.h"

namespace apptest {
namespace {

// These tests run the executable against a data folder of their own and judge it from outside:
// exit status, stdout and stderr, the JSON trace and the files it leaves. A headless run writes
// the folder, the prefs commands then read or change the same folder, and the checks compare the
// two views. The order of runs matters, since the folder is the state that passes from one run to
// the next. The damaged-store tests make a sound store first, spoil its bytes, and then look at
// what the next run does with it.
std::vector<std::string> headless(const fs::path& data, const std::string& seconds, const fs::path& traceFile) {
    return {"--headless", "--seconds", seconds, "--data-dir", data.string(), "--trace", traceFile.string()};
}

// The result has a fixed width, eight digits, T, six digits and Z, with the largest unit first.
// Comparing two stamps as text therefore also compares them in time, which the damaged-store test
// relies on. Its 16 characters and the terminator fit the 32-byte buffer.
std::string utcStampNow() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

using AppFirstRun = AppTest;

// Both runs share one data folder but write separate traces, so the second trace shows what the
// stored first-run mark changes: no second Install event, and the garage in place of the driving
// scene.
TEST_F(AppFirstRun, SetsUpOnceThenGoesToTheGarage) {
    const fs::path data = path("data");
    const RunResult first = run(headless(data, "3", path("first.jsonl")));
    ASSERT_EQ(first.status, 0) << first.describe();

    const nlohmann::json prefs = dumpPrefs(data);
    // The whole entry is compared, so a right value stored under the wrong type fails too.
    EXPECT_EQ(prefs["player_first_run"], (nlohmann::json{{"type", "int"}, {"value", 1}})) << prefs.dump(1);
    const std::pair<const char*, const char*> strings[] = {
        {"sensetivity", "Fast"}, {"ControlType", "LRButtons"}, {"SpeedUnits", "KMH"}};
    for (const auto& [key, value] : strings)
        EXPECT_EQ(prefs[key], (nlohmann::json{{"type", "string"}, {"value", value}})) << key << " in " << prefs.dump(1);

    const std::vector<nlohmann::json> one = readTrace(path("first.jsonl"));
    EXPECT_EQ(countEvents(one, "analytics", "name", "Install"), 1);
    // This must stop the test, because front() on an empty vector is undefined.
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(one.front()["name"], "intro") << "the game does not start at the intro";
    EXPECT_TRUE(hasSceneLoad(one, "game")) << "the first run does not go straight to driving";
    EXPECT_FALSE(hasSceneLoad(one, "garage"));

    const RunResult second = run(headless(data, "3", path("second.jsonl")));
    ASSERT_EQ(second.status, 0) << second.describe();
    const std::vector<nlohmann::json> two = readTrace(path("second.jsonl"));
    EXPECT_EQ(countEvents(two, "analytics", "name", "Install"), 0);
    EXPECT_TRUE(hasSceneLoad(two, "intro"));
    EXPECT_TRUE(hasSceneLoad(two, "garage")) << "a later run does not go to the garage";
    EXPECT_FALSE(hasSceneLoad(two, "game"));
    // The second run must leave the mark as it was: it is a flag that stays 1, not a count of
    // runs.
    EXPECT_EQ(dumpPrefs(data)["player_first_run"]["value"], 1);
}

using AppPrefs = AppTest;

// Every key is set before the dump and the gets, so a set that disturbed an earlier key would show
// up here.
TEST_F(AppPrefs, SetThenGetAndDumpRoundTrip) {
    const std::string data = path("data").string();
    struct Set {
        std::vector<std::string> words;  // KEY TYPE VALUE
        std::string printed;             // what `prefs get KEY` prints
        nlohmann::json dumped;           // the entry in `prefs dump`
    };
    // The rows aim at the edges of each type. -2147483648 is the lowest 32-bit int, and the LL
    // suffix keeps the expected literal in a 64-bit type. For 0.3 the dump must give the short
    // decimal: a float 0.3 simply widened to double is about 0.300000012 and would not equal the
    // expected 0.3. The texts carry spaces, quotes and a character of two UTF-8 bytes.
    const Set sets[] = {
        {{"money", "int", "500"}, "500\n", {{"type", "int"}, {"value", 500}}},
        {{"debt", "int", "-2147483648"}, "-2147483648\n", {{"type", "int"}, {"value", -2147483648LL}}},
        {{"k", "float", "0.3"}, "0.3\n", {{"type", "float"}, {"value", 0.3}}},
        {{"player name", "string", "Big Red Car"}, "Big Red Car\n", {{"type", "string"}, {"value", "Big Red Car"}}},
        {{"motto", "string", "say \"hi\" \xC2\xB7 twice"}, "say \"hi\" \xC2\xB7 twice\n",
         {{"type", "string"}, {"value", "say \"hi\" \xC2\xB7 twice"}}},
        {{"blank", "string", ""}, "\n", {{"type", "string"}, {"value", ""}}},
    };
    for (const Set& s : sets) {
        std::vector<std::string> args{"prefs", "set"};
        // The key, type and value each stay one argument, so a value with spaces such as Big Red
        // Car is not split into words.
        args.insert(args.end(), s.words.begin(), s.words.end());
        args.insert(args.end(), {"--data-dir", data});
        const RunResult r = run(args);
        EXPECT_EQ(r.status, 0) << s.words[0] << "\n" << r.describe();
        EXPECT_EQ(r.out, "");
    }
    const nlohmann::json dump = dumpPrefs(data);
    // The keys above are all different, so equal sizes mean that nothing was merged and that the
    // prefs tool added no entries of its own, such as the first-run mark.
    EXPECT_EQ(dump.size(), std::size(sets)) << dump.dump(1);
    for (const Set& s : sets) {
        SCOPED_TRACE(s.words[0]);
        const RunResult got = run({"prefs", "get", s.words[0], "--data-dir", data});
        EXPECT_EQ(got.status, 0) << got.describe();
        EXPECT_EQ(got.out, s.printed);
        EXPECT_EQ(dump[s.words[0]], s.dumped);
    }

    // A later set replaces the value and its type.
    ASSERT_EQ(run({"prefs", "set", "money", "string", "plenty", "--data-dir", data}).status, 0);
    EXPECT_EQ(dumpPrefs(data)["money"], (nlohmann::json{{"type", "string"}, {"value", "plenty"}}));
}

// Floats a hand edit or a damaged file left are shown as the store holds them:
// JSON has no NaN or infinity, so the dump gives those as texts.
TEST_F(AppPrefs, GetAndDumpShowFloatsThatAreNotNumbersAsStored) {
    const fs::path data = path("data");
    struct Shown {
        RawRow row;
        std::string printed;    // by `prefs get`
        nlohmann::json dumped;  // the value in `prefs dump`
    };
    // The stored value is read as a 32-bit float, so 1e300, which a double can hold, becomes inf,
    // while 1e30 is still in range. Text that spells a number is converted, even with spaces round
    // it, and other text gives nan. The int row lies below the 32-bit range and is expected at its
    // lowest value, -2147483648.
    const Shown shown[] = {
        {{"radius", "float", "'nan'"}, "nan\n", "nan"},
        {{"speed", "float", "9e999"}, "inf\n", "inf"},
        {{"drag", "float", "-9e999"}, "-inf\n", "-inf"},
        {{"typed", "float", "'-Infinity'"}, "-inf\n", "-inf"},
        {{"wide", "float", "1e300"}, "inf\n", "inf"},
        {{"words", "float", "'lots'"}, "nan\n", "nan"},
        {{"huge", "float", "1e30"}, "1e+30\n", 1e30},
        {{"spaced", "float", "' 0.5 '"}, "0.5\n", 0.5},
        {{"money", "int", "-99999999999"}, "-2147483648\n", -2147483648LL},
    };
    std::vector<RawRow> rows;
    // The rows come from the same table as the expectations, so a new case needs one entry only.
    for (const Shown& s : shown) rows.push_back(s.row);
    editStore(data, rows);

    const nlohmann::json dump = dumpPrefs(data);
    EXPECT_EQ(dump.size(), std::size(shown)) << dump.dump(1);
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.row.key);
        const RunResult got = run({"prefs", "get", s.row.key, "--data-dir", data.string()});
        EXPECT_EQ(got.status, 0) << got.describe();
        EXPECT_EQ(got.out, s.printed);
        // The type stays float even where the value is given as a text, which is how a reader of
        // the dump tells a stored nan from a string that says "nan".
        EXPECT_EQ(dump[s.row.key], (nlohmann::json{{"type", s.row.type}, {"value", s.dumped}}));
    }
}

TEST_F(AppPrefs, GetOfAMissingKeyExitsOne) {
    const std::string data = path("data").string();
    // With one key in the store, the failure below comes from the misspelt key and not from a
    // store that is absent.
    ASSERT_EQ(run({"prefs", "set", "money", "int", "5", "--data-dir", data}).status, 0);
    const RunResult r = run({"prefs", "get", "mony", "--data-dir", data});
    EXPECT_EQ(r.status, 1) << r.describe();
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(splitLines(r.err).size(), 1u) << r.err;
    EXPECT_TRUE(r.err.starts_with("drivewright: ")) << r.err;
    // The message must quote the key as it was typed, so that the user can see the slip.
    EXPECT_NE(r.err.find("\"mony\""), std::string::npos) << r.err;
}

// Dump treats an absent store as an empty one and succeeds, while get fails because the key is not
// there. The folder is checked after both commands, so neither may create it.
TEST_F(AppPrefs, ReadingAStoreThatWasNeverMadeMakesNone) {
    const std::filesystem::path data = path("data");
    const RunResult dump = run({"prefs", "dump", "--data-dir", data.string()});
    EXPECT_EQ(dump.status, 0) << dump.describe();
    EXPECT_EQ(dump.out, "{}\n");
    const RunResult get = run({"prefs", "get", "money", "--data-dir", data.string()});
    EXPECT_EQ(get.status, 1) << get.describe();
    EXPECT_FALSE(std::filesystem::exists(data));
}

// A prefs.db that is not a sound store: the original bytes, from the bytes a working store left.
struct Damage {
    // Becomes the last part of the test's name, so it must be unique in the table and keep to
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // Takes the bytes of a sound store and returns those to put in its place. It is a plain
    // function pointer, so the lambdas in the table cannot capture anything.
    std::string (*spoil)(const std::string& sound);
};

// GoogleTest prints the parameter with this when a case fails; without it the struct would be
// shown as raw bytes.
std::ostream& operator<<(std::ostream& os, const Damage& d) { return os << d.name; }

const Damage kDamages[] = {
    {"Garbage", [](const std::string&) {
         std::string bytes;
         // A fixed formula gives the same bytes on every run: 7, 138, then 269 % 251 = 18, and so
         // on.
         for (int i = 0; i < 3000; ++i) bytes += static_cast<char>((i * 131 + 7) % 251);
         return bytes;
     }},
    {"TextFile", [](const std::string&) { return std::string("money=500\nthis is not a database\n"); }},
    {"TruncatedToHalf", [](const std::string& sound) { return sound.substr(0, sound.size() / 2); }},
    {"TruncatedInTheHeader", [](const std::string& sound) { return sound.substr(0, 60); }},
};

class AppDamagedStore : public AppTest, public ::testing::WithParamInterface<Damage> {};

// A sound store is built by the tool, spoiled and written back before the headless run, after
// which the test checks the moved file, stderr, the on-screen notice and the fresh prefs in turn.
TEST_P(AppDamagedStore, MovedAsideIntactGameStartsFresh) {
    const fs::path data = path("data");
    // A store of several pages, as a player who has played a while has.
    ASSERT_EQ(run({"prefs", "set", "money", "int", "777", "--data-dir", data.string()}).status, 0);
    ASSERT_EQ(run({"prefs", "set", "notes", "string", std::string(20000, 'n'), "--data-dir", data.string()}).status, 0);
    // With prefs.db alone in the folder, that one file is the whole store, so reading and spoiling
    // it misses nothing kept beside it.
    ASSERT_EQ(listDir(data), std::vector<std::string>{"prefs.db"});
    const std::string damaged = GetParam().spoil(readFile(data / "prefs.db"));
    writeFile("data/prefs.db", damaged);

    // The second in which the run moves the file cannot be known beforehand, so it is bracketed by
    // a stamp from each side. Both ends are allowed, as a quick run may start and finish within
    // one second.
    const std::string before = utcStampNow();
    const RunResult r = run(headless(data, "1", path("trace.jsonl")));
    const std::string after = utcStampNow();
    ASSERT_EQ(r.status, 0) << r.describe();

    // Moved to prefs.db.corrupt-<UTC time of the run>, byte for byte.
    const std::regex asideName("prefs\\.db\\.corrupt-([0-9]{8}T[0-9]{6}Z)");
    std::vector<std::string> aside;
    std::smatch m;
    for (const std::string& name : listDir(data)) {
        // Other files are passed over, among them the new prefs.db that the run makes.
        if (!std::regex_match(name, m, asideName)) continue;
        aside.push_back(name);
        // A text comparison is enough, since both sides have the same fixed-width form.
        EXPECT_GE(m[1].str(), before);
        EXPECT_LE(m[1].str(), after);
    }
    // Stops here unless exactly one file was moved, because aside[0] is used from now on.
    ASSERT_EQ(aside.size(), 1u) << ::testing::PrintToString(listDir(data));
    // The comparison is made inside EXPECT_TRUE because EXPECT_EQ would print both binary contents
    // on a failure.
    EXPECT_TRUE(readFile(data / aside[0]) == damaged) << "the moved file does not keep the original bytes";

    // One line on stderr says so, naming where the file went.
    int mentions = 0;
    for (const std::string& line : splitLines(r.err))
        if (line.find("prefs.db") != std::string::npos) {
            // Lines that do not mention prefs.db are ignored, so unrelated output on stderr does
            // not fail the test.
            ++mentions;
            EXPECT_NE(line.find(aside[0]), std::string::npos) << line;
        }
    EXPECT_EQ(mentions, 1) << r.err;

    // The player is told on screen, once, with where the damaged file was put.
    const std::vector<nlohmann::json> trace = readTrace(path("trace.jsonl"));
    std::vector<std::string> titles, wheres;
    for (const nlohmann::json& e : eventsOf(trace, "text")) {
        if (e["path"] == "SaveNotice/Panel/Title") titles.push_back(e["text"]);
        if (e["path"] == "SaveNotice/Panel/Where") wheres.push_back(e["text"]);
    }
    // Comparing the whole list checks the wording and also that the title was set just once.
    EXPECT_EQ(titles, std::vector<std::string>{"SAVED PROGRESS WAS DAMAGED"});
    ASSERT_EQ(wheres.size(), 1u);
    EXPECT_EQ(wheres[0], aside[0] + " in " + data.string()) << wheres[0];

    // And the game starts as on a first run, without the old values.
    EXPECT_EQ(countEvents(trace, "analytics", "name", "Install"), 1);
    const nlohmann::json prefs = dumpPrefs(data);
    EXPECT_EQ(prefs["player_first_run"]["value"], 1) << prefs.dump(1);
    EXPECT_FALSE(prefs.contains("money")) << prefs.dump(1);
}

// The generator names the tests after the damage, so a failure reads as Garbage or TextFile and
// not as an index.
INSTANTIATE_TEST_SUITE_P(, AppDamagedStore, ::testing::ValuesIn(kDamages),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(AppPrefs, DataFolderUnderARegularFileIsRefused) {
    const fs::path blocker = writeFile("blocker", "a file, not a folder\n");
    // A path below a regular file cannot be made into a folder, whatever rights the user running
    // the test has.
    const fs::path data = blocker / "data";
    const fs::path traceFile = path("trace.jsonl");
    // Reading is refused here as well as writing. An absent folder gives dump an empty result, but
    // a path that cannot be a folder is an error. The last case passes the file itself as the data
    // folder.
    const struct {
        const char* what;
        std::vector<std::string> args;
    } runs[] = {
        {"headless", headless(data, "1", traceFile)},
        {"prefs set", {"prefs", "set", "money", "int", "1", "--data-dir", data.string()}},
        {"prefs dump", {"prefs", "dump", "--data-dir", data.string()}},
        {"the file itself", {"prefs", "dump", "--data-dir", blocker.string()}},
    };
    for (const auto& c : runs) {
        SCOPED_TRACE(c.what);
        // Listed anew for each case, with the blocker already there. The trace file of the
        // headless case lies in this folder too, so a refused run must not leave even that.
        const std::vector<std::string> before = listDir(path(""));
        const RunResult r = run(c.args);
        EXPECT_EQ(r.status, 1) << r.describe();
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(splitLines(r.err).size(), 1u) << r.err;
        EXPECT_NE(r.err.find("cannot create the data directory"), std::string::npos) << r.err;
        EXPECT_EQ(readFile(blocker), "a file, not a folder\n");
        EXPECT_EQ(listDir(path("")), before) << "something was left behind";
    }
}

}  // namespace
}  // namespace apptest
