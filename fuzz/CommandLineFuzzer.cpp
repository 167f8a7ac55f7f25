// Fuzz target: the game's command line. The bytes are the arguments after the program's
// name, one a line ('\n' between them; an empty line is an empty argument). What
// parseCommandLine accepts must be a run the game can start as asked (sizes, frame time,
// seconds and the prefs value in range, no option of another mode taken silently); what it
// refuses must come with a message.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "app/CommandLine.h"
#include "fuzz/FuzzCheck.h"

namespace {

std::vector<std::string> argumentsOf(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    std::string word;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            args.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    if (!word.empty()) args.push_back(word);  // a last line without its '\n'
    return args;
}

void checkPrefs(const app::Options& o) {
    FUZZ_CHECK(!o.prefsArgs.empty(), "prefs without a subcommand");
    const std::string& sub = o.prefsArgs[0];
    const std::size_t n = o.prefsArgs.size();
    FUZZ_CHECK((sub == "dump" && n == 1) || (sub == "get" && n == 2) || (sub == "set" && n == 4),
               "prefs %s with %zu words", sub.c_str(), n);
    if (sub != "set") return;
    FUZZ_CHECK(!o.prefsArgs[1].empty(), "prefs set with an empty key");
    const std::string& type = o.prefsArgs[2];
    if (type == "int") {
        FUZZ_CHECK(std::holds_alternative<std::int32_t>(o.prefsValue), "an int value of another type");
    } else if (type == "float") {
        FUZZ_CHECK(std::holds_alternative<float>(o.prefsValue), "a float value of another type");
        FUZZ_CHECK(std::isfinite(std::get<float>(o.prefsValue)), "a float value not finite");
    } else {
        FUZZ_CHECK(type == "string", "prefs set with type \"%s\"", type.c_str());
        FUZZ_CHECK(std::get<std::string>(o.prefsValue) == o.prefsArgs[3], "the string value changed");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> args = argumentsOf(data, size);
    const app::ParseResult r = app::parseCommandLine(args);
    if (!r.options) {
        FUZZ_CHECK(!r.error.empty(), "a refused command line says nothing");
        return 0;
    }
    FUZZ_CHECK(r.error.empty(), "an accepted command line with the error \"%s\"", r.error.c_str());
    const app::Options& o = *r.options;
    using Mode = app::Options::Mode;
    if (o.mode == Mode::Help || o.mode == Mode::Version) return 0;
    if (o.mode == Mode::Prefs) {
        checkPrefs(o);
        return 0;
    }
    FUZZ_CHECK(o.windowWidth >= 64 && o.windowWidth <= 16384 && o.windowHeight >= 64 && o.windowHeight <= 16384,
               "window %dx%d", o.windowWidth, o.windowHeight);
    FUZZ_CHECK(std::isfinite(o.dt) && o.dt >= app::kShortestFrame && o.dt <= 1.0, "frame time %g", o.dt);
    if (o.seconds)
        FUZZ_CHECK(std::isfinite(*o.seconds) && *o.seconds > 0.0 && *o.seconds <= app::kMostSeconds, "seconds %g",
                   *o.seconds);
    FUZZ_CHECK(o.world.empty() == o.car.empty(), "a world without a car or a car without a world");
    FUZZ_CHECK(o.screenshotFile.empty() == !o.screenshotAfter.has_value(), "a screenshot without its time");
    if (o.screenshotAfter)
        FUZZ_CHECK(std::isfinite(*o.screenshotAfter) && *o.screenshotAfter >= 0.0, "after %g", *o.screenshotAfter);
    FUZZ_CHECK(o.prefsArgs.empty(), "prefs words outside prefs");
    if (o.mode == Mode::Headless) {
        FUZZ_CHECK(o.screenshotFile.empty() && !o.fullscreen, "a window's option in headless play");
    } else {
        FUZZ_CHECK(o.mode == Mode::Window, "mode %d", static_cast<int>(o.mode));
        FUZZ_CHECK(o.scriptFile.empty() && o.traceFile != "-", "a headless option in window play");
    }
    return 0;
}
