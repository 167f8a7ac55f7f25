// The game's log. Lines may carry the game's colour tags
// ("<color=green>transfer done</color>", also <b> and <i>); a terminal shows
// them as ANSI colours, any other output gets the text without tags, and the
// trace keeps the line as written.
//
// Chatty lines (said every frame, on every focus change, on every poll of a
// service) are written at the verbose level: kept in the trace (level
// "verbose"), shown only when the log is set verbose (`--verbose`). A line
// worth saying once but that would come back again and again is said with
// once(): at its level the first time in the process, at the verbose level after.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Verbose, Info, Warning, Error };

class Log {
public:
    static void verbose(std::string_view text) { write(LogLevel::Verbose, text); }
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }

    template <typename... Args>
    static void verbosef(fmt::format_string<Args...> f, Args&&... args) {
        write(LogLevel::Verbose, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void infof(fmt::format_string<Args...> f, Args&&... args) {
        write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void warningf(fmt::format_string<Args...> f, Args&&... args) {
        write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void errorf(fmt::format_string<Args...> f, Args&&... args) {
        write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    static void write(LogLevel level, std::string_view text);
    // The line at its level the first time this text is said in the process, at the verbose level after.
    // The last kOnceMemo texts are remembered; one said longer ago comes at its level again.
    static void once(LogLevel level, std::string_view text);
    static constexpr std::size_t kOnceMemo = 1024;
    static std::size_t onceMemoSize();  // texts remembered now

    // Whether verbose lines are written out too (off by default).
    static void setVerbose(bool verbose);
    static bool isVerbose();
    // Forgets which lines once() has said; for tests.
    static void resetOnce();

    // Where lines go (stderr by default) and whether colours are used there
    // (by default: when the stream is a terminal and NO_COLOR is not set).
    static void setOutput(std::FILE* out);
    static void setQuiet(bool quiet);
};

// Colour tags turned into ANSI escape sequences, or removed.
std::string colorTagsToAnsi(std::string_view text);
std::string stripColorTags(std::string_view text);

}  // namespace engine
