// The log's colour tags: kept as colours on a terminal, removed elsewhere.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/log/Log.h"
#include "platform/log/Trace.h"

// Static cases run through both functions: the expected terminal text and the expected plain text
// of one tagged line stand side by side, so a change to one reading of a tag shows against the
// other.
TEST(LogTags, BecomeAnsiColoursOrAreRemoved) {
    struct Case {
        const char* text;
        const char* ansi;
        const char* plain;
    };
    // A hex colour becomes three decimal parts: #ff8000 gives 255;128;0. The reset code ends every
    // style at once, so after an inner </b> the outer red has to be written again. A size tag has
    // no terminal form and writes nothing, not even a reset. An unknown colour name starts no
    // colour, yet its closing tag still writes the reset.
    const Case cases[] = {
        {"<color=green>transfer done</color>", "\x1b[38;2;85;255;85mtransfer done\x1b[0m", "transfer done"},
        {"saved <color=#ff8000>3</color> cars", "saved \x1b[38;2;255;128;0m3\x1b[0m cars", "saved 3 cars"},
        {"<b>bold</b> and <i>slanted</i>", "\x1b[1mbold\x1b[0m and \x1b[3mslanted\x1b[0m", "bold and slanted"},
        {"<size=30>big</size>", "big", "big"},
        // Closing an inner tag brings back the colour around it.
        {"<color=red>a <b>b</b> c</color>", "\x1b[38;2;255;85;85ma \x1b[1mb\x1b[0m\x1b[38;2;255;85;85m c\x1b[0m",
         "a b c"},
        {"<color=red>a <size=20>b</size> c</color>", "\x1b[38;2;255;85;85ma b c\x1b[0m", "a b c"},
        {"no tags at all", "no tags at all", "no tags at all"},
        // Anything that is not one of the game's tags is text.
        {"<unknown>kept</unknown>", "<unknown>kept</unknown>", "<unknown>kept</unknown>"},
        {"speed < 5 and > 2", "speed < 5 and > 2", "speed < 5 and > 2"},
        {"List<int> a <", "List<int> a <", "List<int> a <"},
        {"unclosed <color=red", "unclosed <color=red", "unclosed <color=red"},
        {"<color=nonsense>x</color>", "x\x1b[0m", "x"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::colorTagsToAnsi(c.text), c.ansi);
        EXPECT_EQ(engine::stripColorTags(c.text), c.plain);
    }
}

TEST(LogTags, AFileGetsPlainLinesAndTheTraceKeepsTheTags) {
    // A temporary file is not a terminal, so the tags are expected to be removed.
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    engine::Log::setOutput(out);
    // The recorder has to exist before the lines are logged, since the checks below read them from
    // it.
    engine::TraceRecorder rec;
    engine::Log::info("<color=green>transfer done</color>");
    engine::Log::errorf("no <b>{}</b>", "wheel");
    // The log is pointed back at stderr before the file is closed, or later lines would go to a
    // closed stream.
    engine::Log::setOutput(stderr);

    // C requires a repositioning call between writing a stream and reading it. It also brings the
    // reading back to the first line.
    std::rewind(out);
    char buffer[256] = {};
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, out);
    std::fclose(out);
    // In the file the level is a prefix in the text; in the trace it is a field of its own, absent
    // for a plain info line.
    EXPECT_EQ(std::string(buffer, n), "transfer done\nerror: no wheel\n");
    const auto lines = rec.ofType("log");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["text"], "<color=green>transfer done</color>");
    EXPECT_FALSE(lines[0].contains("level"));
    // The argument is filled in before the trace gets the text, so the tags stand around "wheel"
    // and not around the braces.
    EXPECT_EQ(lines[1]["text"], "no <b>wheel</b>");
    EXPECT_EQ(lines[1]["level"], "error");
}

TEST(LogLevels, VerboseLinesAndRepeatsOfOnceLinesShowOnlyWhenVerbose) {
    auto written = [](bool verbose) {
        std::FILE* out = std::tmpfile();
        engine::Log::setOutput(out);
        engine::Log::setVerbose(verbose);
        // The memo is shared by the whole process. Without this the second run would find "no
        // hint" remembered, and its first line would lose the "warning: " prefix.
        engine::Log::resetOnce();
        engine::Log::verbose("water");
        // The first call is written at its own level and the two repeats as verbose lines, which
        // carry no prefix.
        for (int i = 0; i < 3; ++i) engine::Log::once(engine::LogLevel::Warning, "no hint");
        engine::Log::once(engine::LogLevel::Info, "ads: placeholder");
        engine::Log::setVerbose(false);
        engine::Log::setOutput(stderr);
        std::rewind(out);
        char buffer[256] = {};
        const size_t n = std::fread(buffer, 1, sizeof buffer - 1, out);
        std::fclose(out);
        return std::string(buffer, n);
    };
    EXPECT_EQ(written(false), "warning: no hint\nads: placeholder\n");
    EXPECT_EQ(written(true), "water\nwarning: no hint\nno hint\nno hint\nads: placeholder\n");

    // The trace keeps every line, the quiet ones marked verbose.
    engine::TraceRecorder rec;
    // The runs above left "no hint" in the memo; forgetting it makes the next call a first one
    // again.
    engine::Log::resetOnce();
    engine::Log::once(engine::LogLevel::Warning, "no hint");
    engine::Log::once(engine::LogLevel::Warning, "no hint");
    engine::Log::verbose("water");
    const auto lines = rec.ofType("log");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["level"], "warning");
    EXPECT_EQ(lines[1]["level"], "verbose");
    EXPECT_EQ(lines[2]["level"], "verbose");
}

TEST(LogLevels, OnceRemembersABoundedNumberOfTexts) {
    // Lines made of changing names (an object's, a key's) must not grow the memo over a long session.
    engine::Log::setQuiet(true);
    engine::Log::resetOnce();
    engine::TraceRecorder rec;
    // Three times as many different texts as the memo holds, so it must drop old ones for two
    // thirds of the loop.
    for (std::size_t i = 0; i < engine::Log::kOnceMemo * 3; ++i)
        engine::Log::once(engine::LogLevel::Warning, fmt::format("no routine on \"Obj{}\"", i));
    EXPECT_EQ(engine::Log::onceMemoSize(), engine::Log::kOnceMemo);
    // The latest texts are still remembered and the oldest forgotten: said at its level again.
    const std::string latest = fmt::format("no routine on \"Obj{}\"", engine::Log::kOnceMemo * 3 - 1);
    engine::Log::once(engine::LogLevel::Warning, latest);
    // Obj0 was the first text of the loop, so it is long gone from the memo. Remembering it again
    // must push another one out, which the last size check proves.
    engine::Log::once(engine::LogLevel::Warning, "no routine on \"Obj0\"");
    const auto lines = rec.ofType("log");
    // Stops the test here if lines are missing, as size() - 2 would wrap round to a huge index.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2]["level"], "verbose") << "a recent text was forgotten";
    EXPECT_EQ(lines.back()["level"], "warning");
    EXPECT_EQ(engine::Log::onceMemoSize(), engine::Log::kOnceMemo);
    // The memo and the quiet setting outlive this test, so both are put back for the next one.
    engine::Log::resetOnce();
    engine::Log::setQuiet(false);
}
