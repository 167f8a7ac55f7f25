// Headless scripts run by the executable: refused scripts, what the commands
// report in the trace, quitting, and runs that repeat exactly.
#include <gmock/gmock.h>

#include <cstdio>

#include "AppRun.h"

namespace apptest {
namespace {

// Runs the game headless on small text scripts and judges it from outside, by exit status, by the
// first line on stderr and by the JSON lines of the trace. Scripts that must be refused are rows
// of a table, and a parameterized test plays each row. Scripts that must run go through a second
// fixture or start the executable directly, and the tests then pick events out of the trace by
// type. Scripts, traces and data folders are made under the fixture's path(), and a file name used
// again within a test replaces the earlier file.
struct BadScript {
    const char* name;
    std::string text;
    int line;           // the line the message must point at
    std::string named;  // and what it must say
};

// GoogleTest prints a parameter through this operator; without it a failure would show the struct
// as raw bytes.
std::ostream& operator<<(std::ostream& os, const BadScript& c) { return os << c.name; }

const BadScript kBadScripts[] = {
    {"UnknownCommand", "at 0.5 probe\n# a comment\nat 1.0 jump\n", 3, "\"jump\""},
    {"TimeNotANumber", "at soon probe\n", 1, "\"soon\""},
    {"NegativeTime", "at 0.1 probe\nat -1 probe\n", 2, "\"-1\""},
    {"NoAt", "\nprobe\n", 2, "at SECONDS"},
    {"AtWithoutCommand", "at 1.0\n", 1, "command"},
    {"MissingName", "at 0.5 probe\nat 1.0 press\n", 2, "press NAME"},
    {"MissingHoldTime", "at 1.0 hold \"Gas Pedal\"\n", 1, "hold NAME SECONDS"},
    {"TooManyArguments", "at 1.0 probe now\n", 1, "probe"},
    {"UnclosedQuote", "at 0.5 probe\nat 1.0 click \"Start Button\nat 2 quit\n", 2, "not closed"},
    {"UnknownKey", "at 1.0 key Z 2\n", 1, "\"Z\""},
    {"NegativeDuration", "at 1.0 key W -2\n", 1, "negative"},
    {"BadPixel", "at 1.0 tap 640 middle\n", 1, "\"middle\""},
    {"DumpOfWhat", "at 1.0 dump scene\n", 1, "\"scene\""},
    {"EmptyName", "at 1.0 goto \"\"\n", 1, "empty"},
    {"ErrorAfterQuit", "at 0.5 quit\nat 1.0 tilt sideways\n", 2, "\"sideways\""},
    {"FarFuture", "at 0.5 probe\nat 1e300 probe\n", 2, "past the end of the run (3600 seconds of game time"},
    {"JustPastAnHour", "at 3600.5 probe\nat 0.5 probe\nat 5000 quit\n", 1, "\"at 3600.5\""},
};

// AppTest already brings in the ::testing::Test base, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class AppBadScript : public AppTest, public ::testing::WithParamInterface<BadScript> {};

TEST_P(AppBadScript, NamesFileAndLinePlaysNothing) {
    const fs::path script = writeFile("play.txt", GetParam().text);
    const fs::path data = path("data");
    const fs::path traceFile = path("trace.jsonl");
    const RunResult r = run({"--headless", "--seconds", "2", "--script", script.string(), "--data-dir", data.string(),
                             "--trace", traceFile.string()});

    // A refused script ends with status 2, apart from the 0 of a script that ran, even one with
    // errors in its trace.
    EXPECT_EQ(r.status, 2) << r.describe();
    EXPECT_EQ(r.out, "");
    const std::string where = script.string() + ":" + std::to_string(GetParam().line) + ": ";
    EXPECT_TRUE(r.firstErrLine().starts_with("drivewright: " + where)) << "expected " << where << "\n" << r.describe();
    EXPECT_NE(r.firstErrLine().find(GetParam().named), std::string::npos) << r.firstErrLine();
    EXPECT_EQ(readFile(traceFile), "") << "a trace was written for a refused script";
    // The store would be the mark of a started game, so its absence shows that the script was
    // checked first.
    EXPECT_FALSE(fs::exists(data / "prefs.db")) << "the game started for a refused script";
}

// The empty prefix leaves the suite's name as plain AppBadScript. Each row's name becomes part of
// a test name, so it must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, AppBadScript, ::testing::ValuesIn(kBadScripts),
                         [](const auto& c) { return std::string(c.param.name); });

class AppScript : public AppTest {
protected:
    // Runs the script headless for some seconds (or until it quits) and returns the trace.
    std::vector<nlohmann::json> play(const std::string& text, const std::string& seconds,
                                     const fs::path& data, RunResult* outRun = nullptr,
                                     const std::vector<std::string>& extra = {}) {
        const fs::path script = writeFile("play.txt", text);
        const fs::path traceFile = path("trace.jsonl");
        std::vector<std::string> args{"--headless", "--seconds", seconds, "--script", script.string(),
                                      "--data-dir", data.string(), "--trace", traceFile.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const RunResult r = run(args);
        // ASSERT_ macros return without a value and so cannot be used in a function that returns
        // one. After a bad status the trace is still read and handed back, so a test must check
        // that it isn't empty before it takes back().
        EXPECT_EQ(r.status, 0) << r.describe();
        if (outRun) *outRun = r;
        return readTrace(traceFile);
    }

    // contains() comes first because operator[] on a const object must not be given a key that is
    // absent.
    static void expectNumbers(const nlohmann::json& e, const std::vector<std::string>& fields) {
        for (const std::string& f : fields)
            EXPECT_TRUE(e.contains(f) && e[f].is_number()) << f << " is not a number in " << e.dump();
    }
};

TEST_F(AppScript, MissingScriptFileIsRefusedByName) {
    const fs::path missing = path("nowhere.txt");
    const RunResult r = run({"--headless", "--script", missing.string(), "--data-dir", path("data").string()});
    EXPECT_EQ(r.status, 2) << r.describe();
    EXPECT_TRUE(r.firstErrLine().starts_with("drivewright: " + missing.string() + ": cannot read")) << r.describe();
    // The refusal must come before the data folder is made.
    EXPECT_FALSE(fs::exists(path("data")));
}

TEST_F(AppScript, NamesThatCannotBeFoundAreTraceErrorsAndTheRunGoesOn) {
    RunResult r;
    const std::vector<nlohmann::json> trace = play(
        "at 0.5 click \"Nope\"\n"
        "at 0.5 find layer:Nope\n"
        "at 0.5 goto \"Nope\"\n"
        "at 1.0 probe\n",
        "1.5", path("data"), &r);

    const std::vector<nlohmann::json> errors = eventsOf(trace, "error");
    // The loop below indexes a table of three by the error's position, so any other count must
    // stop the test here.
    ASSERT_EQ(errors.size(), 3u);
    // Script line and command of each error. All three commands are due at 0.5 s, so this also
    // fixes that commands of the same time run in script order.
    const std::pair<int, const char*> expected[] = {{1, "click"}, {2, "find"}, {3, "goto"}};
    for (size_t i = 0; i < errors.size(); ++i) {
        SCOPED_TRACE(errors[i].dump());
        EXPECT_EQ(errors[i]["line"], expected[i].first);
        EXPECT_EQ(errors[i]["command"], expected[i].second);
        EXPECT_NE(errors[i]["text"].get<std::string>().find("\"Nope\""), std::string::npos);
        EXPECT_DOUBLE_EQ(errors[i]["t"].get<double>(), 0.5);
    }
    EXPECT_EQ(eventsOf(trace, "probe").size(), 1u) << "the command after the errors did not run";
    EXPECT_EQ(trace.back()["type"], "end");
    EXPECT_DOUBLE_EQ(trace.back()["simulated"].get<double>(), 1.5);
    EXPECT_NE(r.out.find("script errors: 3"), std::string::npos) << r.out;
}

TEST_F(AppScript, QuitEndsTheRunAtItsTime) {
    const std::vector<nlohmann::json> trace = play(
        "at 0.2 probe\n"
        "at 0.7 quit\n"
        "at 1.0 probe\n",
        "3", path("data"));

    ASSERT_FALSE(trace.empty());
    const nlohmann::json& end = trace.back();
    EXPECT_EQ(end["type"], "end");
    EXPECT_DOUBLE_EQ(end["simulated"].get<double>(), 0.7);
    // 0.7 s in frames of the default 0.02 s is 35 frames.
    EXPECT_EQ(end["frames"], 35);
    EXPECT_EQ(eventsOf(trace, "probe").size(), 1u) << "a command after quit ran";
    // The small slack is for rounding in the times; no event may come after the quit.
    for (const nlohmann::json& e : trace) EXPECT_LE(e["t"].get<double>(), 0.7 + 1e-9) << e.dump();
}

// Every run has an end: a script without --seconds plays until its quit or a
// second after its last command, and never past an hour of game time, whether
// it quits or not; --seconds plays longer. Frames of a second keep it short.
TEST_F(AppScript, AScriptRunsAtMostAnHourUnlessSecondsSaysMore) {
    struct Case {
        const char* name;
        std::string script;
        std::vector<std::string> extra;
        double simulated;  // (s)
        size_t probes;
    };
    // Without --seconds the end is the last command plus a second: 4 + 1 = 5 s, and 3599 + 1 =
    // 3600 s, just at the limit. A quit at 3600 is still allowed. With --seconds 3800 a probe at
    // 3700 is accepted, though it lies past the hour.
    const Case cases[] = {
        {"without quit", "at 0.5 probe\nat 3599 probe\n", {}, 3600.0, 2},
        {"quitting at the hour", "at 0.5 probe\nat 3600 quit\n", {}, 3600.0, 1},
        {"ending early", "at 0.5 probe\nat 4 probe\n", {}, 5.0, 2},
        {"with --seconds past the hour", "at 0.5 probe\nat 3700 probe\n", {"--seconds", "3800"}, 3800.0, 2},
    };
    // A later start: the intro opens the garage, which costs less a frame than the first drive.
    ASSERT_EQ(run({"prefs", "set", "_firstRace_", "int", "0", "--data-dir", path("data").string()}).status, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path script = writeFile("play.txt", c.script);
        const fs::path traceFile = path("trace.jsonl");
        // With --dt 1 the longest case takes 3800 frames, where frames of 0.02 s would take
        // 190000.
        std::vector<std::string> args{"--headless", "--dt", "1", "--script", script.string(),
                                      "--data-dir", path("data").string(), "--trace", traceFile.string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const RunResult r = run(args);
        ASSERT_EQ(r.status, 0) << r.describe();
        const std::vector<nlohmann::json> trace = readTrace(traceFile);
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.back()["type"], "end");
        EXPECT_DOUBLE_EQ(trace.back()["simulated"].get<double>(), c.simulated);
        EXPECT_EQ(eventsOf(trace, "probe").size(), c.probes);
    }
}

TEST_F(AppScript, DumpFindAndProbeReportWhatIsThere) {
    const std::vector<nlohmann::json> trace = play(
        "at 0.5 dump ui\n"
        "at 0.5 find layer:UI\n"
        "at 0.5 find NoSuchTag\n"
        "at 0.5 probe\n",
        "1", path("data"));

    const std::vector<nlohmann::json> ui = eventsOf(trace, "ui");
    ASSERT_EQ(ui.size(), 1u);
    EXPECT_DOUBLE_EQ(ui[0]["t"].get<double>(), 0.5);
    // 0.5 s at 0.02 s a frame is frame 25.
    EXPECT_EQ(ui[0]["frame"], 25);
    bool title = false;
    for (const nlohmann::json& item : ui[0]["items"]) {
        ASSERT_TRUE(item["path"].is_string() && item["text"].is_string() && item["interactable"].is_boolean())
            << item.dump();
        if (item["path"] == "IntroCanvas/Title") {
            title = true;
            EXPECT_EQ(item["text"], "DRIVEWRIGHT");
        }
    }
    EXPECT_TRUE(title) << ui[0].dump();

    const std::vector<nlohmann::json> found = eventsOf(trace, "found");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]["query"], "layer:UI");
    std::vector<std::string> names;
    for (const nlohmann::json& item : found[0]["items"]) {
        ASSERT_TRUE(item["name"].is_string()) << item.dump();
        ASSERT_TRUE(item["pos"].is_array() && item["pos"].size() == 3) << item.dump();
        for (const nlohmann::json& c : item["pos"]) EXPECT_TRUE(c.is_number()) << item.dump();
        names.push_back(item["name"]);
    }
    // Other objects may be on the layer too, so only these two names are required.
    EXPECT_THAT(names, ::testing::IsSupersetOf({"IntroCanvas", "Title"}));
    // A tag nobody carries is an empty list, not an error.
    EXPECT_EQ(found[1]["query"], "NoSuchTag");
    // Compared with an empty array, because a null would not be equal to it.
    EXPECT_EQ(found[1]["items"], nlohmann::json::array());
    EXPECT_TRUE(eventsOf(trace, "error").empty());

    const std::vector<nlohmann::json> probes = eventsOf(trace, "probe");
    ASSERT_EQ(probes.size(), 1u);
    const nlohmann::json& p = probes[0];
    ASSERT_TRUE(p["pos"].is_array() && p["pos"].size() == 3) << p.dump();
    expectNumbers(p, {"speed", "kmh", "rpm", "grounded", "slip", "drift", "jump"});
    // From metres per second to km/h: a speed of 10 must be reported as 36.
    EXPECT_NEAR(p["kmh"].get<double>(), p["speed"].get<double>() * 3.6, 1e-3) << p.dump();
    // Before the driving scene exists the counters are zero.
    EXPECT_EQ(p["drift"], 0);
    EXPECT_EQ(p["jump"], 0);
}

TEST_F(AppScript, SameScriptAndSeedGiveTheSameTrace) {
    const std::string script =
        "# every kind of command, some of them before and some after the intro\n"
        "at 0.1 dump ui\n"
        "at 0.2 find layer:UI\n"
        "at 0.3 press \"StartGame\"\n"
        "at 0.3 hold \"Gas Pedal\" 0.5\n"
        "at 0.4 key W 0.6\n"
        "at 0.5 tap 640 360\n"
        "at 0.6 drag 100 600 400 600 0.3\n"
        "at 0.7 tilt 30\n"
        "at 0.8 probe\n"
        "at 0.9 click \"Nope\"\n"
        "at 2.3 dump ui\n"
        "at 2.3 find layer:UI\n"
        "at 2.4 goto \"Nope\"\n"
        "at 2.5 probe\n"
        "at 2.6 quit\n";
    std::vector<std::string> lines[2];
    for (int i = 0; i < 2; ++i) {
        const fs::path traceFile = path("trace" + std::to_string(i) + ".jsonl");
        // Each run gets a data folder of its own; in a shared one the second run would start from
        // whatever the first had saved.
        const fs::path data = path("data" + std::to_string(i));
        const RunResult r = run({"--headless", "--script", writeFile("play.txt", script).string(), "--seed", "42",
                                 "--data-dir", data.string(), "--trace", traceFile.string()});
        ASSERT_EQ(r.status, 0) << r.describe();
        lines[i] = splitLines(readFile(traceFile));
    }

    // The loop below reads both runs by the first one's length, and back() needs at least one
    // line, so both checks must stop the test.
    ASSERT_EQ(lines[0].size(), lines[1].size());
    ASSERT_FALSE(lines[0].empty());
    // The last line is left out because its wall time differs from run to run. Writing i + 1 <
    // size() also avoids subtracting from an unsigned size.
    for (size_t i = 0; i + 1 < lines[0].size(); ++i) EXPECT_EQ(lines[0][i], lines[1][i]) << "line " << i + 1;
    nlohmann::json end[2] = {nlohmann::json::parse(lines[0].back()), nlohmann::json::parse(lines[1].back())};
    for (nlohmann::json& e : end) {
        EXPECT_EQ(e["type"], "end");
        EXPECT_TRUE(e["wall"].is_number());
        // With the wall time taken out, the rest of the end event must be equal as well.
        e.erase("wall");
    }
    EXPECT_EQ(end[0], end[1]);

    // The run did what the script says, so the comparison covers something.
    const std::vector<nlohmann::json> trace = parseTrace(readFile(path("trace0.jsonl")));
    EXPECT_EQ(eventsOf(trace, "ui").size(), 2u);
    EXPECT_EQ(eventsOf(trace, "found").size(), 2u);
    EXPECT_EQ(eventsOf(trace, "probe").size(), 2u);
    // The two errors are the click and the goto on "Nope"; the other commands, the press and the
    // hold among them, must add none.
    EXPECT_EQ(eventsOf(trace, "error").size(), 2u);
    EXPECT_TRUE(hasSceneLoad(trace, "game")) << "the driving scene did not load";
    EXPECT_DOUBLE_EQ(trace.back()["simulated"].get<double>(), 2.6);
}

TEST_F(AppScript, TimesAreWrittenToTheMicrosecondWithoutNoise) {
    // Frames of this length come to times (1.988649 s at the 122nd) that a
    // plain dump of the number writes with digits of noise; each line must
    // give its time in at most six decimals.
    std::string probes;  // an event in every frame
    for (int frame = 1; frame <= 150; ++frame) {
        char line[40];
        // Each probe is due a millisecond before its frame's time, so that rounding cannot push it
        // into the next one: frame 1 is at 0.0163004 s and its probe at 0.0153004. The last, frame
        // 150 at about 2.445 s, still falls within the 2.5 s of the run.
        std::snprintf(line, sizeof line, "at %.7f probe\n", frame * 0.0163004 - 0.001);
        probes += line;
    }
    const fs::path traceFile = path("trace.jsonl");
    const RunResult r = run({"--headless", "--seconds", "2.5", "--dt", "0.0163004", "--script",
                             writeFile("probes.txt", probes).string(), "--data-dir", path("data").string(), "--trace",
                             traceFile.string()});
    ASSERT_EQ(r.status, 0) << r.describe();
    const std::vector<std::string> lines = splitLines(readFile(traceFile));
    ASSERT_GT(lines.size(), 20u);
    for (const std::string& line : lines) {
        ASSERT_TRUE(line.starts_with("{\"t\":")) << line;
        // The time starts after the five characters of {"t": and ends at the first comma, so it is
        // checked as written; parsing it to a number would hide the extra digits.
        const std::string t = line.substr(5, line.find(',') - 5);
        const size_t dot = t.find('.');
        ASSERT_NE(dot, std::string::npos) << line;
        // For "1.988649" the size is 8 and the dot is at 1, which leaves 8 - 1 - 1 = 6 decimals,
        // the most allowed.
        EXPECT_LE(t.size() - dot - 1, 6u) << line;
        EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    }
}

}  // namespace
}  // namespace apptest
