/*
 * Turns the argument words into an Options, or into a one-line error that names the trouble,
 * without opening a file or starting the game. One pass reads the words from left to right and
 * stops at the first bad one; --help and --version end it at once. Rules that join several flags
 * wait until the pass is over, so the order of the flags does not matter to them. The prefs words
 * take a branch of their own there and return before the window and headless rules. World and car
 * names are only checked for being given together, not for existing.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace app {

const char* usageText() {
    return "usage:\n"
           "  drivewright [--data-dir DIR] [--window WxH] [--fullscreen] [--trace FILE [--trace-draws]]\n"
           "              [--dt SECONDS]  (each frame advances the game by SECONDS, whatever the clock)\n"
           "  drivewright --headless [--data-dir DIR] [--script FILE] [--seconds S] [--dt SECONDS]\n"
           "              [--trace FILE|-] [--seed N] [--window WxH] [--world NAME --car NAME]\n"
           "              runs S seconds of game time (10 by default; with a script, until it quits or a\n"
           "              second after its last command, at most 3600 s unless --seconds says more; S is\n"
           "              at most 1000000) in frames of --dt seconds (0.02 by default, 0.001 to 1)\n"
           "  drivewright --world NAME --car NAME [...]     start straight in a world with a car\n"
           "  drivewright --verbose [...]                   the log's chatty lines too (window or headless)\n"
           "  drivewright --screenshot FILE --after SECONDS [...]\n"
           "  drivewright prefs dump | get KEY | set KEY int|float|string VALUE [--data-dir DIR]\n"
           "  drivewright --help | --version\n";
}

namespace {

// The whole text must be the number: "1.5s" stops at the "s" and is refused. from_chars also reads
// "inf" and "nan", hence the isfinite test. A false return may still have written to out.
bool parseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

// Splits at the first "x", so "1280x720x2" leaves "720x2" as the height, which is not read to its
// end and is refused. Either number may already be written when the answer is false; the caller
// then drops its Options.
bool parseSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const std::string a = text.substr(0, x);
    const std::string b = text.substr(x + 1);
    auto r1 = std::from_chars(a.data(), a.data() + a.size(), w);
    auto r2 = std::from_chars(b.data(), b.data() + b.size(), h);
    // A number too large for an int shows up in ec, and a negative one, which from_chars does
    // read, falls to the lower bound of 64.
    return !a.empty() && !b.empty() && r1.ec == std::errc() && r1.ptr == a.data() + a.size() &&
           r2.ec == std::errc() && r2.ptr == b.data() + b.size() && w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

}  // namespace

// Expects the words after the program name: "prefs" is recognised only at index 0.
ParseResult parseCommandLine(const std::vector<std::string>& args) {
    Options o;
    bool headless = false;
    bool prefs = false;
    auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };

    std::string otherFlag;  // the first flag other than --data-dir, which prefs does not take
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Only noted here and judged after the pass. Words taken as values are skipped by value(),
        // so they are never mistaken for flags.
        if (a.starts_with("--") && a != "--data-dir" && otherFlag.empty()) otherFlag = a;
        // The next word is the value, unless it is the next flag.
        auto value = [&](std::string& out) -> bool {
            // Only a double dash marks a flag, so "-" for --trace and numbers such as "-5" still
            // count as values. Success moves i onto the value, and the loop's own step then goes
            // past it; a stays bound to the flag.
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        // Must come before the other branches, so that "-5", "-h" or a second "prefs" stays a word
        // of the subcommand. Words with a double dash go on down the chain, which lets --data-dir
        // take its folder.
        if (prefs && !a.starts_with("--")) {
            o.prefsArgs.push_back(a);
        } else if (a == "prefs" && !prefs && i == 0) {
            prefs = true;
        } else if (a == "--help" || a == "-h") {
            o.mode = Options::Mode::Help;
            // Returned without the checks below, so "--world X --help" still gives the help.
            return {o, {}};
        } else if (a == "--version") {
            o.mode = Options::Mode::Version;
            return {o, {}};
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--data-dir") {
            // An empty folder is refused because an empty dataDir stands for the default one.
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--window") {
            if (!value(v)) return fail("--window needs a size WxH, such as 1280x720");
            if (!parseSize(v, o.windowWidth, o.windowHeight))
                return fail(fmt::format("--window: \"{}\" is not a size WxH between 64x64 and 16384x16384", v));
            // The size alone cannot tell a given 1280x720 from the default.
            o.windowGiven = true;
        } else if (a == "--script") {
            if (!value(v) || v.empty()) return fail("--script needs a file");
            o.scriptFile = v;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v)) return fail("--seconds needs a number of seconds");
            if (!parseDouble(v, s) || s <= 0.0) return fail(fmt::format("--seconds: \"{}\" is not a positive number", v));
            if (s > kMostSeconds)
                return fail(
                    fmt::format("--seconds: \"{}\" is longer than a run can be ({:.0f} seconds)", v, kMostSeconds));
            o.seconds = s;
        } else if (a == "--dt") {
            double s = 0;
            if (!value(v)) return fail("--dt needs a frame time in seconds");
            // Both bounds are allowed: 0.001 and 1 pass.
            if (!parseDouble(v, s) || s < kShortestFrame || s > kLongestFrame)
                return fail(fmt::format("--dt: \"{}\" is not a frame time from {} to {} second", v, kShortestFrame,
                                        kLongestFrame));
            o.dt = s;
            // dt holds 0.02 with or without the flag, so its value cannot show that it was given.
            o.dtGiven = true;
        } else if (a == "--trace-draws") {
            o.traceDraws = true;
        } else if (a == "--trace") {
            if (!value(v) || v.empty()) return fail("--trace needs a file, or - for standard output");
            o.traceFile = v;
        } else if (a == "--seed") {
            if (!value(v)) return fail("--seed needs a whole number");
            // Read as unsigned, so "-1" is refused at its sign, and a number past 64 bits is
            // refused through ec.
            std::uint64_t s = 0;
            auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
            if (v.empty() || ec != std::errc() || ptr != v.data() + v.size())
                return fail(fmt::format("--seed: \"{}\" is not a whole number of 0 or more", v));
            o.seed = s;
        } else if (a == "--world") {
            if (!value(v) || v.empty()) return fail("--world needs a world name");
            o.world = v;
        } else if (a == "--car") {
            if (!value(v) || v.empty()) return fail("--car needs a car name");
            o.car = v;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a PNG file");
            o.screenshotFile = v;
        } else if (a == "--after") {
            double s = 0;
            if (!value(v)) return fail("--after needs a number of seconds");
            // Unlike --seconds, 0 is allowed here; the optional keeps it apart from a flag not
            // given.
            if (!parseDouble(v, s) || s < 0.0) return fail(fmt::format("--after: \"{}\" is not a number of seconds", v));
            o.screenshotAfter = s;
        } else {
            return fail(fmt::format("unknown argument \"{}\"", a));
        }
    }

    if (prefs) {
        o.mode = Options::Mode::Prefs;
        if (!otherFlag.empty()) return fail(fmt::format("prefs takes only --data-dir, not \"{}\"", otherFlag));
        if (o.prefsArgs.empty()) return fail("prefs needs dump, get KEY or set KEY TYPE VALUE");
        const std::string& sub = o.prefsArgs[0];
        // The count includes the subcommand itself: "set volume int 5" makes 4. runPrefsCommand
        // indexes these words without checking, so it relies on the counts enforced here.
        const size_t n = o.prefsArgs.size();
        if (sub == "dump" && n != 1) return fail("prefs dump takes no more words");
        if (sub == "get" && n != 2) return fail("prefs get needs one KEY");
        if (sub == "set" && n != 4) return fail("prefs set needs KEY TYPE VALUE (TYPE is int, float or string)");
        if (sub != "dump" && sub != "get" && sub != "set")
            return fail(fmt::format("prefs: unknown subcommand \"{}\" (dump, get, set)", sub));
        if (sub == "set") {
            // The value is checked here, so that a bad one is refused before the store is opened.
            const std::string& type = o.prefsArgs[2];
            const std::string& text = o.prefsArgs[3];
            if (o.prefsArgs[1].empty()) return fail("prefs set: the key is empty");
            if (type == "int") {
                // The type of v sets the range: "2147483648" is one too many for 32 bits and is
                // refused.
                std::int32_t v = 0;
                auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
                if (text.empty() || ec != std::errc() || ptr != text.data() + text.size())
                    return fail(fmt::format("prefs set: \"{}\" is not a 32-bit whole number", text));
                // The type assigned picks the variant's alternative, and runPrefsCommand chooses
                // setInt, setFloat or setString by it.
                o.prefsValue = v;
            } else if (type == "float") {
                // Read straight as a float, so "1e39", past the float range, is refused although a
                // double could hold it.
                float v = 0;
                auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
                if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(v))
                    return fail(fmt::format("prefs set: \"{}\" is not a number", text));
                o.prefsValue = v;
            } else if (type == "string") {
                o.prefsValue = text;
            } else {
                return fail(fmt::format("prefs set: \"{}\" is not a type (int, float or string)", type));
            }
        }
        return {o, {}};
    }
    // Empty means not given, since the pass refuses empty names; the two differ only when one flag
    // came alone.
    if (o.world.empty() != o.car.empty()) return fail(o.world.empty() ? "--car needs --world too" : "--world needs --car too");
    // Each side says "missing", so they differ when just one was given. With a file and no time it
    // is false against true, and the message asks for --after.
    if (o.screenshotFile.empty() != !o.screenshotAfter.has_value())
        return fail(o.screenshotFile.empty() ? "--after needs --screenshot FILE" : "--screenshot needs --after SECONDS");
    // Tested after the pass because --headless may follow the flags it rules out.
    if (headless) {
        o.mode = Options::Mode::Headless;
        if (!o.screenshotFile.empty()) return fail("--screenshot needs a window; it cannot be used with --headless");
        if (o.fullscreen) return fail("--fullscreen needs a window; it cannot be used with --headless");
        if (o.traceDraws) return fail("--trace-draws needs a window; it cannot be used with --headless");
    } else {
        // The mode is still its default, Window, on this path.
        if (!o.scriptFile.empty()) return fail("--script is for headless play; add --headless");
        if (!o.traceFile.empty() && o.traceFile == "-") return fail("--trace - is for headless play; add --headless");
        if (o.traceDraws && o.traceFile.empty()) return fail("--trace-draws needs --trace FILE");
    }
    return {o, {}};
}

}  // namespace app
