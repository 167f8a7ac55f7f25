// The game's command line:
//
//   drivewright [--data-dir DIR] [--window WxH] [--fullscreen]         play in a window
//               [--trace FILE [--trace-draws]] [--dt SECONDS]
//   drivewright --headless [--data-dir DIR] [--script FILE] [--seconds S]
//               [--dt SECONDS] [--trace FILE|-] [--seed N]             play without a window (bounds below)
//               [--world NAME --car NAME]                              quick start in a world
//               [--verbose]                                            the log's chatty lines too
//   drivewright --screenshot FILE --after SECONDS [...]                save a PNG and exit
//   drivewright prefs dump | get KEY | set KEY int|float|string VALUE [--data-dir DIR]
//   drivewright --help | --version
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace app {

// The bounds of a headless run, in unscaled seconds (the frames' clock, which
// a pause does not stop). A run lasts --seconds, or without it kDefaultSeconds;
// a script without --seconds plays until its quit or one second after its last
// command, but never past kLongestRun. A script command later than the longest
// run (kLongestRun, or --seconds when that is more) is refused when the script is read.
constexpr double kDefaultSeconds = 10.0;  // (s)
constexpr double kLongestRun = 3600.0;    // (s) one hour
constexpr double kMostSeconds = 1e6;      // (s) the largest --seconds (1e9 frames of the shortest --dt fit the count)
constexpr double kShortestFrame = 0.001;  // (s) the smallest --dt
constexpr double kLongestFrame = 1.0;     // (s) the largest --dt

struct Options {
    enum class Mode { Window, Headless, Prefs, Help, Version };
    Mode mode = Mode::Window;

    std::string dataDir;  // empty: the default data folder
    int windowWidth = 1280;
    int windowHeight = 720;
    bool windowGiven = false;
    bool fullscreen = false;
    bool verbose = false;  // the log's verbose lines are written too

    std::string scriptFile;
    std::optional<double> seconds;  // (s) of unscaled time to run, at most kMostSeconds
    double dt = 0.02;               // (s) frame time of a headless frame, kShortestFrame to kLongestFrame
    bool dtGiven = false;           // --dt was given: in a window, every frame advances the game by dt
    bool traceDraws = false;        // the window's trace gets a `draw` event for every frame drawn
    std::string traceFile;          // "-" = standard output
    std::uint64_t seed = 0;
    std::string world;
    std::string car;

    std::string screenshotFile;
    std::optional<double> screenshotAfter;

    // prefs subcommand: "dump", "get", "set" and its words; for set, the
    // value read as its type.
    std::vector<std::string> prefsArgs;
    std::variant<std::int32_t, float, std::string> prefsValue;
};

struct ParseResult {
    std::optional<Options> options;
    std::string error;  // one line naming the argument, when options is empty
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
const char* usageText();

}  // namespace app
