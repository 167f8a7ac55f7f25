/*
 * Turns script text into a list of timed commands sorted by time. loadScript reads a file whole
 * and passes its text to parseScript, which cuts each line into tokens, checks the time, then
 * fills one command according to its verb. The first error ends the parse and is reported with its
 * line number, so a caller gets a complete script or none. The queries on Script work on the
 * finished list, and lastTime needs it to stay sorted.
 */
#include "backend/headless/Script.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace backend {

namespace {

// The quoted flag keeps names apart from syntax: a quoted "at" does not open a command, and a
// quoted "5" is not a number. An empty pair of quotes still makes a token, with empty text.
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line into words and double-quoted names; a '#' outside quotes ends the line.
bool tokenize(const std::string& line, std::vector<Token>& out, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            return true;
        } else if (c == '"') {
            // There is no escape character, so a name cannot hold a double quote. For "Gas Pedal"
            // with its opening quote at 0, the closing one is at 10 and the text is the 9
            // characters from 1.
            const size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                error = "a name in double quotes is not closed";
                return false;
            }
            out.push_back({line.substr(i + 1, end - i - 1), true});
            i = end + 1;
        } else {
            size_t end = i;
            // A quote inside a bare word does not end it; only blanks and '#' do. So W#note gives
            // the word W, and the rest is a comment.
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' && line[end] != '#')
                ++end;
            out.push_back({line.substr(i, end - i), false});
            i = end;
        }
    }
    return true;
}

bool parseNumber(const Token& t, double& out) {
    // The whole token must be a number: for 3.5s the conversion stops at the s, ptr is not end,
    // and the token is refused. The isfinite check is needed because from_chars also accepts inf
    // and nan. After a refusal, out may already have been written.
    if (t.quoted || t.text.empty()) return false;
    const char* begin = t.text.data();
    const char* end = begin + t.text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

}  // namespace

// The names match the verbs parseScript accepts, so DumpUi gives "dump". The "?" is reached only
// by a value outside the enum.
std::string_view commandName(ScriptCommand::Kind kind) {
    switch (kind) {
        case ScriptCommand::Kind::Press: return "press";
        case ScriptCommand::Kind::Hold: return "hold";
        case ScriptCommand::Kind::Key: return "key";
        case ScriptCommand::Kind::Tap: return "tap";
        case ScriptCommand::Kind::Drag: return "drag";
        case ScriptCommand::Kind::Tilt: return "tilt";
        case ScriptCommand::Kind::Goto: return "goto";
        case ScriptCommand::Kind::Find: return "find";
        case ScriptCommand::Kind::Click: return "click";
        case ScriptCommand::Kind::DumpUi: return "dump";
        case ScriptCommand::Kind::Probe: return "probe";
        case ScriptCommand::Kind::Quit: return "quit";
    }
    return "?";
}

std::string ScriptError::text() const {
    if (line <= 0) return fmt::format("{}: {}", file, message);  // about the whole file
    return fmt::format("{}:{}: {}", file, line, message);
}

// Relies on the time order parseScript leaves: the last element is the latest. An empty script
// gives 0.
double Script::lastTime() const { return commands.empty() ? 0.0 : commands.back().at; }

bool Script::hasQuit() const {
    return std::any_of(commands.begin(), commands.end(),
                       [](const ScriptCommand& c) { return c.kind == ScriptCommand::Kind::Quit; });
}

const ScriptCommand* Script::firstLaterThan(double seconds) const {
    const ScriptCommand* first = nullptr;
    for (const ScriptCommand& c : commands) {
        if (c.at > seconds && (!first || c.line < first->line)) first = &c;
    }
    return first;
}

std::optional<Script> parseScript(const std::string& text, const std::string& fileName, ScriptError* outError) {
    Script script;
    script.file = fileName;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // Captures lineNo by reference, so an error carries the line being read at that moment. A
    // caller that wants no details may pass a null outError.
    auto fail = [&](std::string message) -> std::optional<Script> {
        if (outError) *outError = ScriptError{fileName, lineNo, std::move(message)};
        return std::nullopt;
    };

    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the numbers match the file,
        // starting at 1.
        ++lineNo;
        std::vector<Token> t;
        std::string error;
        if (!tokenize(line, t, error)) return fail(error);
        if (t.empty()) continue;
        if (t[0].quoted || t[0].text != "at") return fail("a command line starts with \"at SECONDS\"");
        // From here on t[2] exists, and the argument count below cannot wrap under zero.
        if (t.size() < 3) return fail("\"at SECONDS\" must be followed by a command");
        ScriptCommand c;
        c.line = lineNo;
        if (!parseNumber(t[1], c.at) || c.at < 0.0) return fail(fmt::format("\"{}\" is not a time in seconds", t[1].text));
        const std::string& verb = t[2].text;
        const size_t argc = t.size() - 3;
        // There is no range check here: wantArgs must have passed before an argument is read.
        auto arg = [&](size_t i) -> const Token& { return t[3 + i]; };
        auto wantArgs = [&](size_t n, std::string_view usage) -> std::optional<std::string> {
            if (argc != n) return fmt::format("wrong number of arguments, expected \"at SECONDS {}\"", usage);
            return std::nullopt;
        };
        auto number = [&](size_t i, std::string_view what, double& out, bool nonNegative) -> std::optional<std::string> {
            if (!parseNumber(arg(i), out)) return fmt::format("\"{}\" is not a number ({})", arg(i).text, what);
            if (nonNegative && out < 0.0) return fmt::format("{} must not be negative", what);
            return std::nullopt;
        };
        // Holds the first problem found; each later check runs only while it is empty, so the
        // message names the earliest mistake.
        std::optional<std::string> problem;
        double a = 0, b = 0, x2 = 0, y2 = 0;

        if (verb == "press" || verb == "goto" || verb == "click") {
            c.kind = verb == "press" ? ScriptCommand::Kind::Press
                     : verb == "goto" ? ScriptCommand::Kind::Goto
                                      : ScriptCommand::Kind::Click;
            problem = wantArgs(1, verb + " NAME");
            if (!problem) c.name = arg(0).text;
            // An empty pair of quotes passes the argument count, so emptiness needs its own check.
            if (!problem && c.name.empty()) problem = "the name is empty";
        } else if (verb == "hold") {
            c.kind = ScriptCommand::Kind::Hold;
            problem = wantArgs(2, "hold NAME SECONDS");
            if (!problem) {
                c.name = arg(0).text;
                problem = number(1, "seconds", c.duration, true);
            }
            if (!problem && c.name.empty()) problem = "the name is empty";
        } else if (verb == "key") {
            c.kind = ScriptCommand::Kind::Key;
            problem = wantArgs(2, "key W|A|S|D|Space|Escape SECONDS");
            if (!problem) {
                auto k = engine::keyFromName(arg(0).text);
                if (!k) {
                    problem = fmt::format("\"{}\" is not a key (W A S D Space Escape Q E Up Down Left Right Return)",
                                          arg(0).text);
                } else {
                    c.key = *k;
                    problem = number(1, "seconds", c.duration, true);
                }
            }
        } else if (verb == "tap") {
            c.kind = ScriptCommand::Kind::Tap;
            problem = wantArgs(2, "tap X Y");
            if (!problem) problem = number(0, "x pixel", a, false);
            if (!problem) problem = number(1, "y pixel", b, false);
            // After a problem a and b may still be zero or half read, but then the command is
            // dropped at the fail below.
            c.from = {static_cast<float>(a), static_cast<float>(b)};
        } else if (verb == "drag") {
            c.kind = ScriptCommand::Kind::Drag;
            problem = wantArgs(5, "drag X1 Y1 X2 Y2 SECONDS");
            if (!problem) problem = number(0, "x pixel", a, false);
            if (!problem) problem = number(1, "y pixel", b, false);
            if (!problem) problem = number(2, "x pixel", x2, false);
            if (!problem) problem = number(3, "y pixel", y2, false);
            if (!problem) problem = number(4, "seconds", c.duration, true);
            c.from = {static_cast<float>(a), static_cast<float>(b)};
            c.to = {static_cast<float>(x2), static_cast<float>(y2)};
        } else if (verb == "tilt") {
            c.kind = ScriptCommand::Kind::Tilt;
            problem = wantArgs(1, "tilt DEGREES");
            if (!problem) problem = number(0, "degrees", a, false);
            c.degrees = static_cast<float>(a);
        } else if (verb == "find") {
            c.kind = ScriptCommand::Kind::Find;
            problem = wantArgs(1, "find TAG | find layer:NAME");
            if (!problem) c.name = arg(0).text;
            // The layer: prefix stays part of the name, so whoever runs the command has to tell
            // the two forms apart. The prefix alone names no layer and is refused.
            if (!problem && (c.name.empty() || c.name == "layer:")) problem = "find needs a tag or layer:NAME";
        } else if (verb == "dump") {
            c.kind = ScriptCommand::Kind::DumpUi;
            problem = wantArgs(1, "dump ui");
            // The word ui is checked but not stored, because the command kind already says it.
            if (!problem && arg(0).text != "ui") problem = fmt::format("dump knows only \"ui\", not \"{}\"", arg(0).text);
        } else if (verb == "probe") {
            c.kind = ScriptCommand::Kind::Probe;
            problem = wantArgs(0, "probe");
        } else if (verb == "quit") {
            c.kind = ScriptCommand::Kind::Quit;
            problem = wantArgs(0, "quit");
        } else {
            problem = fmt::format(
                "unknown command \"{}\" (press hold key tap drag tilt goto find click dump probe quit)", verb);
        }
        // Every verb's checks end here. Commands parsed from earlier lines are discarded along
        // with the script.
        if (problem) return fail(*problem);
        script.commands.push_back(std::move(c));
    }
    // Lines may stand in any time order in the file. The sort must be stable, or two commands at
    // 2.0 could swap places. Comparing times is well defined because parseNumber lets no NaN
    // through.
    std::stable_sort(script.commands.begin(), script.commands.end(),
                     [](const ScriptCommand& x, const ScriptCommand& y) { return x.at < y.at; });
    return script;
}

std::optional<Script> loadScript(const std::string& path, ScriptError* outError) {
    // Binary mode leaves line ends as they are; the tokenizer treats a carriage return as a blank.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (outError)
            *outError = ScriptError{path, 0, fmt::format("cannot read the script file: {}", std::strerror(errno))};
        return std::nullopt;
    }
    std::ostringstream buf;
    // An empty file copies nothing and parses to a script without commands, which counts as
    // success.
    buf << in.rdbuf();
    return parseScript(buf.str(), path, outError);
}

}  // namespace backend
