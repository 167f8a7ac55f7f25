// The command line as a player types it: refusals of bad arguments, --help,
// --version, and where the trace and the summary go.
#include <cerrno>
#include <cstring>
#include <regex>

#include "AppRun.h"

namespace apptest {
namespace {

using namespace std::chrono_literals;

// "@DATA" in an argument list stands for the test's (not yet existing) data folder.
struct BadArgs {
    // Becomes the last part of the test's name in the report, so it has to be unique in the table
    // and hold only letters, digits and underscores, or GoogleTest refuses the suite.
    const char* name;
    std::vector<std::string> args;
    std::string named;  // what the first line of the message must contain
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it, a
// failing case would be shown as the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const BadArgs& c) { return os << c.name; }

// A row is meant to break one rule, so that the message can be tied to it. Escaped quotes in the
// last column mean that the message must quote the offending word back; a bare flag name only has
// to appear somewhere in the line. Limits are probed from both sides: --dt 0.0009 falls just under
// the shortest frame time of 0.001, and --dt 2 lies above the longest of 1. World and car are each
// tried without the other, since they are only accepted together.
const BadArgs kBadArgs[] = {
    {"UnknownFlag", {"--headless", "--bogus", "--data-dir", "@DATA"}, "\"--bogus\""},
    {"StrayWord", {"--headless", "play", "--data-dir", "@DATA"}, "\"play\""},
    {"SecondsWithoutValue", {"--headless", "--data-dir", "@DATA", "--seconds"}, "--seconds"},
    {"ScriptFollowedByFlag", {"--headless", "--script", "--data-dir", "@DATA"}, "--script"},
    {"DataDirFollowedByFlag", {"--data-dir", "--headless", "--seconds", "1"}, "--data-dir"},
    {"SecondsNotANumber", {"--headless", "--seconds", "abc", "--data-dir", "@DATA"}, "\"abc\""},
    {"SecondsZero", {"--headless", "--seconds", "0", "--data-dir", "@DATA"}, "--seconds"},
    {"SecondsTrailingJunk", {"--headless", "--seconds", "3s", "--data-dir", "@DATA"}, "\"3s\""},
    {"DtZero", {"--headless", "--dt", "0", "--data-dir", "@DATA"}, "--dt"},
    {"DtAboveOneSecond", {"--headless", "--dt", "2", "--data-dir", "@DATA"}, "--dt"},
    {"DtVanishinglySmall", {"--headless", "--dt", "1e-20", "--data-dir", "@DATA"},
     "\"1e-20\" is not a frame time from 0.001"},
    {"DtJustBelowTheShortest", {"--headless", "--dt", "0.0009", "--data-dir", "@DATA"}, "\"0.0009\""},
    {"SecondsBeyondAnyRun", {"--headless", "--seconds", "1e300", "--data-dir", "@DATA"}, "\"1e300\""},
    {"SeedNegative", {"--headless", "--seed", "-1", "--data-dir", "@DATA"}, "\"-1\""},
    {"SeedFraction", {"--headless", "--seed", "1.5", "--data-dir", "@DATA"}, "--seed"},
    {"WindowTooSmall", {"--headless", "--window", "10x10", "--data-dir", "@DATA"}, "\"10x10\""},
    {"WindowNoHeight", {"--headless", "--window", "1280", "--data-dir", "@DATA"}, "--window"},
    {"WorldWithoutCar", {"--headless", "--world", "forest", "--data-dir", "@DATA"}, "--world"},
    {"CarWithoutWorld", {"--headless", "--car", "Mustang", "--data-dir", "@DATA"}, "--car"},
    {"UnknownWorld", {"--headless", "--world", "atlantis", "--car", "Mustang", "--data-dir", "@DATA"}, "\"atlantis\""},
    {"UnknownCar", {"--headless", "--world", "forest", "--car", "Tractor", "--data-dir", "@DATA"}, "\"Tractor\""},
    {"ScriptWithoutHeadless", {"--script", "@DATA/s.txt", "--data-dir", "@DATA"}, "--script"},
    {"FullscreenHeadless", {"--headless", "--fullscreen", "--data-dir", "@DATA"}, "--fullscreen"},
    {"TraceDrawsHeadless", {"--headless", "--trace-draws", "--trace", "@DATA/t.jsonl", "--data-dir", "@DATA"},
     "--trace-draws needs a window"},
    {"TraceDrawsWithoutTrace", {"--trace-draws", "--data-dir", "@DATA"}, "--trace-draws needs --trace"},
    {"PrefsAlone", {"prefs", "--data-dir", "@DATA"}, "prefs"},
    {"PrefsUnknownSubcommand", {"prefs", "wipe", "--data-dir", "@DATA"}, "\"wipe\""},
    {"PrefsDumpExtraWord", {"prefs", "dump", "money", "--data-dir", "@DATA"}, "prefs dump"},
    {"PrefsGetNoKey", {"prefs", "get", "--data-dir", "@DATA"}, "prefs get"},
    {"PrefsGetTwoKeys", {"prefs", "get", "a", "b", "--data-dir", "@DATA"}, "prefs get"},
    {"PrefsSetNoValue", {"prefs", "set", "money", "int", "--data-dir", "@DATA"}, "prefs set"},
    {"PrefsSetBadInt", {"prefs", "set", "money", "int", "lots", "--data-dir", "@DATA"}, "\"lots\""},
    {"PrefsSetIntOverflow", {"prefs", "set", "money", "int", "99999999999", "--data-dir", "@DATA"}, "\"99999999999\""},
    {"PrefsSetIntFraction", {"prefs", "set", "money", "int", "2.5", "--data-dir", "@DATA"}, "\"2.5\""},
    {"PrefsSetBadFloat", {"prefs", "set", "volume", "float", "loud", "--data-dir", "@DATA"}, "\"loud\""},
    {"PrefsSetFloatNan", {"prefs", "set", "volume", "float", "nan", "--data-dir", "@DATA"}, "\"nan\""},
    {"PrefsSetBadType", {"prefs", "set", "money", "bool", "1", "--data-dir", "@DATA"}, "\"bool\""},
    {"PrefsSetEmptyKey", {"prefs", "set", "", "int", "1", "--data-dir", "@DATA"}, "key"},
    {"PrefsWithAPlayFlag", {"prefs", "dump", "--seconds", "3", "--data-dir", "@DATA"}, "--seconds"},
    {"PrefsVerbose", {"prefs", "dump", "--verbose", "--data-dir", "@DATA"}, "--verbose"},
};

class AppBadCommandLine : public AppTest, public ::testing::WithParamInterface<BadArgs> {};

// Expands the placeholder, runs the executable once, then checks exit status, both outputs and the
// disk. A new rule of the command line needs only a new row in the table.
TEST_P(AppBadCommandLine, ExitsTwoAndTouchesNothing) {
    const fs::path data = path("data");
    std::vector<std::string> args;
    // Taken by value, because the table is const and shared, and the replacement below edits the
    // string.
    for (std::string a : GetParam().args) {
        // The 5 is the length of "@DATA" and must change with it. Only the placeholder is
        // replaced, so "@DATA/s.txt" becomes the data folder's path followed by "/s.txt"; an
        // argument without it, even the empty key, goes through as it is.
        if (const size_t at = a.find("@DATA"); at != std::string::npos) a.replace(at, 5, data.string());
        args.push_back(a);
    }
    const RunResult r = run(args);

    // 2 is kept for a refused command line; a run that was accepted and then failed exits with 1,
    // as the tests further down expect.
    EXPECT_EQ(r.status, 2) << r.describe();
    EXPECT_EQ(r.out, "");
    const std::vector<std::string> lines = splitLines(r.err);
    // An assertion that ends the test, because lines[0] and lines[1] are read below and would be
    // out of range on a shorter message.
    ASSERT_GE(lines.size(), 2u) << r.describe();
    EXPECT_TRUE(lines[0].starts_with("drivewright: ")) << lines[0];
    EXPECT_NE(lines[0].find(GetParam().named), std::string::npos)
        << "the message does not name " << GetParam().named << ": " << lines[0];
    EXPECT_EQ(lines[1], "usage:") << r.describe();
    // Searched in the whole of standard error rather than in one line, since this entry may stand
    // anywhere in the usage.
    EXPECT_NE(r.err.find("drivewright prefs dump"), std::string::npos) << "the usage is not complete";
    EXPECT_FALSE(fs::exists(data)) << "the data folder was created for a refused command line";
}

// With the empty prefix the tests are named like
// AppBadCommandLine.ExitsTwoAndTouchesNothing/UnknownFlag, which is what a --gtest_filter has to
// match.
INSTANTIATE_TEST_SUITE_P(, AppBadCommandLine, ::testing::ValuesIn(kBadArgs),
                         [](const auto& c) { return std::string(c.param.name); });

using AppCommandLine = AppTest;

// Help that was asked for is a result, so it belongs on standard output with status 0, while the
// usage printed after a refusal goes to standard error with status 2.
TEST_F(AppCommandLine, HelpAndVersionPrintToStdoutAndExitZero) {
    const RunResult help = run({"--help"});
    EXPECT_EQ(help.status, 0) << help.describe();
    EXPECT_EQ(help.err, "");
    EXPECT_NE(help.out.find("usage:"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--headless"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--verbose"), std::string::npos) << help.out;
    // The bounds of a headless run.
    for (const char* bound : {"at most 3600 s unless --seconds says more", "at most 1000000", "0.001 to 1"})
        EXPECT_NE(help.out.find(bound), std::string::npos) << bound << "\n" << help.out;

    const RunResult version = run({"--version"});
    EXPECT_EQ(version.status, 0) << version.describe();
    EXPECT_EQ(version.err, "");
    // regex_match has to cover the entire output, so the closing newline is required and nothing
    // may come before or after the line: "drivewright 1.2.3\n" passes, "drivewright 1.2\n" does
    // not.
    EXPECT_TRUE(std::regex_match(version.out, std::regex("drivewright [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << version.out;
}

TEST_F(AppCommandLine, TraceToStdoutSendsTheSummaryToStderr) {
    // Half a second at the default frame time gives the 25 frames expected below, that is 0.02 s a
    // frame. Changing that default means changing the frame counts in this test and the next.
    const RunResult r = run({"--headless", "--seconds", "0.5", "--data-dir", path("data").string(), "--trace", "-"});
    ASSERT_EQ(r.status, 0) << r.describe();

    const std::vector<nlohmann::json> trace = parseTrace(r.out);  // every line of stdout is an event
    // Ends the test here when there are no events, since front() and back() of an empty vector are
    // undefined.
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front()["type"], "scene");
    EXPECT_EQ(trace.back()["type"], "end");
    EXPECT_EQ(trace.back()["frames"], 25);
    EXPECT_NE(r.err.find("drivewright headless: 25 frames"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("scenes: intro"), std::string::npos) << r.err;
}

// Both runs use the same data folder, so the second one starts from the store that the first left
// behind.
TEST_F(AppCommandLine, SummaryGoesToStdoutWithoutAStdoutTrace) {
    const RunResult plain = run({"--headless", "--seconds", "0.5", "--data-dir", path("data").string()});
    ASSERT_EQ(plain.status, 0) << plain.describe();
    EXPECT_TRUE(plain.out.starts_with("drivewright headless: 25 frames, 0.50 s simulated")) << plain.out;
    // The "trace:" line is part of the summary only when a trace file was named, as the second run
    // shows.
    EXPECT_EQ(plain.out.find("trace:"), std::string::npos) << plain.out;
    EXPECT_EQ(plain.err.find("drivewright headless:"), std::string::npos) << plain.err;

    const fs::path traceFile = path("run.jsonl");
    const RunResult toFile = run({"--headless", "--seconds", "0.5", "--data-dir", path("data").string(), "--trace",
                                  traceFile.string()});
    ASSERT_EQ(toFile.status, 0) << toFile.describe();
    EXPECT_TRUE(toFile.out.starts_with("drivewright headless:")) << toFile.out;
    EXPECT_NE(toFile.out.find("trace: " + traceFile.string()), std::string::npos) << toFile.out;
    EXPECT_EQ(readTrace(traceFile).back()["type"], "end");
}

// path() creates nothing, so "no-such-folder" does not exist and the trace file cannot be opened.
// Without --headless this is the windowed game, and the missing prefs.db is the sign that play
// never began.
TEST_F(AppCommandLine, AWindowTraceThatCannotBeWrittenStopsBeforeTheWindowOpens) {
    const fs::path trace = path("no-such-folder") / "run.jsonl";
    const RunResult r = run({"--data-dir", path("data").string(), "--trace", trace.string()});
    EXPECT_EQ(r.status, 1) << r.describe();
    EXPECT_NE(r.firstErrLine().find("cannot write the trace file " + trace.string()), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(path("data") / "prefs.db")) << "nothing was played";
}

// A trace or a summary that cannot be written is an error: one line naming
// what and why, and an exit status other than 0; the run still ends as usual
// (scenes torn down, the store saved).
struct LostOutput {
    const char* name;
    std::vector<std::string> args;  // "@DATA" for the data folder
    bool stdoutFull;                // standard output goes to /dev/full
    // Holds the line only up to its cause, hence the ": " at the end; the test appends the
    // system's text for the error.
    std::string said;               // the last line of standard error
};

std::ostream& operator<<(std::ostream& os, const LostOutput& c) { return os << c.name; }

// One output is lost in each row. With "--trace -" the summary moves to standard error, so a full
// standard output hits the trace alone; with no trace at all, it hits the summary.
const LostOutput kLostOutputs[] = {
    {"TraceFile", {"--trace", "/dev/full"}, false, "drivewright: cannot write the trace file /dev/full: "},
    {"TraceToStandardOutput", {"--trace", "-"}, true, "drivewright: cannot write the trace to standard output: "},
    {"Summary", {}, true, "drivewright: cannot write the summary to standard output: "},
};

class AppLostOutput : public AppTest, public ::testing::WithParamInterface<LostOutput> {};

TEST_P(AppLostOutput, IsSaidWithItsCauseAndTheExitStatusIsNotZero) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
    std::vector<std::string> args{"--headless", "--seconds", "0.5", "--data-dir", path("data").string()};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    // start and finish are used in place of run because only start can send standard output to
    // another file. An empty path selects the test's own file, and a child still running after 60
    // s is killed.
    const RunResult r = finish(start(args, GetParam().stdoutFull ? fs::path("/dev/full") : fs::path()), 60s);
    EXPECT_EQ(r.status, 1) << r.describe();
    const std::vector<std::string> lines = splitLines(r.err);
    ASSERT_FALSE(lines.empty()) << r.describe();
    // Compared in full, so the cause must be the disk being full, which is how writes to /dev/full
    // fail, and nothing may be printed after it.
    EXPECT_EQ(lines.back(), GetParam().said + std::strerror(ENOSPC)) << r.describe();
    int said = 0;
    // Counts over the whole of standard error, so a message repeated for every failing frame, or a
    // second one about another output, would push the count above 1.
    for (const std::string& line : lines) said += line.starts_with("drivewright: cannot write") ? 1 : 0;
    EXPECT_EQ(said, 1) << "said once\n" << r.describe();
    EXPECT_TRUE(fs::exists(path("data") / "prefs.db")) << "the run was played and saved";
    // Only the row with the trace file leaves standard output readable; in the others it went to
    // /dev/full and there is no summary to look at. The count is 1 here, not the 25 of a full half
    // second.
    if (!GetParam().stdoutFull) {
        // Each frame's lines reach the file at its end, so the first frame finds the disk full and is the last.
        EXPECT_TRUE(r.out.starts_with("drivewright headless: 1 frames")) << "the summary says what was played\n"
                                                                          << r.describe();
    }
}

INSTANTIATE_TEST_SUITE_P(, AppLostOutput, ::testing::ValuesIn(kLostOutputs),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace apptest
