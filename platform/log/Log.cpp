/*
 * Sends each line to two places: the trace, which gets the text as written, and an output stream,
 * which gets it with colour tags turned into ANSI sequences or removed. Both conversions share one
 * tag scanner and differ only in what they do with the tags it finds. The settings and the memory
 * of once() live in a single process-wide state without locking.
 */
#include "platform/log/Log.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>
#include <unistd.h>

#include "platform/log/Trace.h"

namespace engine {

namespace {

struct LogState {
    std::FILE* out = stderr;
    bool quiet = false;
    bool verbose = false;
    int colour = -1;  // -1 = not decided yet
    // The texts once() has written at their level, and the order they came
    // in: past Log::kOnceMemo texts the oldest is forgotten (and would be said
    // at its level once more), so that lines made of changing names cannot
    // grow the memo for ever.
    std::unordered_set<std::string> said;
    std::deque<std::string> saidOrder;
};

LogState& state() {
    // Created on first use, so logging also works from the start-up code of other static objects.
    static LogState s;
    return s;
}

bool useColour() {
    LogState& s = state();
    // Decided at the first line written and then remembered; setOutput() puts it back to
    // undecided.
    if (s.colour < 0) {
        const bool tty = isatty(fileno(s.out)) == 1;
        s.colour = (tty && std::getenv("NO_COLOR") == nullptr) ? 1 : 0;
    }
    return s.colour == 1;
}

// Named colours of the tags, as 24-bit ANSI foreground sequences.
std::string ansiFor(std::string_view name) {
    struct Named {
        std::string_view name;
        int r, g, b;
    };
    static constexpr Named kNamed[] = {
        {"red", 255, 85, 85},      {"green", 85, 255, 85},   {"blue", 100, 140, 255},
        {"yellow", 255, 255, 85},  {"cyan", 85, 255, 255},   {"magenta", 255, 85, 255},
        {"white", 255, 255, 255},  {"black", 128, 128, 128}, {"grey", 160, 160, 160},
        {"gray", 160, 160, 160},   {"orange", 255, 165, 0},  {"lime", 0, 255, 0},
        {"purple", 180, 100, 255}, {"brown", 165, 110, 60},
    };
    for (const Named& n : kNamed) {
        if (n.name == name) return fmt::format("\x1b[38;2;{};{};{}m", n.r, n.g, n.b);
    }
    // Reads three pairs of hex digits after the '#': "#ff8000" becomes 255, 128, 0. Characters
    // past the seventh are ignored.
    if (name.size() >= 7 && name[0] == '#') {
        auto hex = [&](size_t i) { return std::strtol(std::string(name.substr(i, 2)).c_str(), nullptr, 16); };
        return fmt::format("\x1b[38;2;{};{};{}m", hex(1), hex(3), hex(5));
    }
    // An unknown colour yields no sequence, so the text keeps the style around it.
    return {};
}

// Walks the text, calling onText for plain runs and onTag for each tag
// (name, value, closing).
template <typename OnText, typename OnTag>
void scanTags(std::string_view text, OnText onText, OnTag onTag) {
    size_t i = 0;
    while (i < text.size()) {
        const size_t open = text.find('<', i);
        if (open == std::string_view::npos) {
            onText(text.substr(i));
            return;
        }
        const size_t close = text.find('>', open);
        // A '<' that is never closed is ordinary text, so the rest of the line is passed on whole.
        if (close == std::string_view::npos) {
            onText(text.substr(i));
            return;
        }
        std::string_view inner = text.substr(open + 1, close - open - 1);
        const bool closing = !inner.empty() && inner[0] == '/';
        if (closing) inner.remove_prefix(1);
        std::string_view name = inner;
        std::string_view value;
        if (const size_t eq = inner.find('='); eq != std::string_view::npos) {
            name = inner.substr(0, eq);
            value = inner.substr(eq + 1);
        }
        const bool known = name == "color" || name == "b" || name == "i" || name == "size";
        if (!known) {
            onText(text.substr(i, close + 1 - i));
        } else {
            onText(text.substr(i, open - i));
            onTag(name, value, closing);
        }
        i = close + 1;
    }
}

}  // namespace

std::string colorTagsToAnsi(std::string_view text) {
    // The styles of the tags still open, innermost last: closing one resets
    // the terminal and brings back those around it. Size tags show nothing.
    std::vector<std::pair<std::string_view, std::string>> open;
    std::string out;
    scanTags(
        text, [&](std::string_view plain) { out += plain; },
        [&](std::string_view name, std::string_view value, bool closing) {
            if (name == "size") return;
            if (!closing) {
                std::string style = name == "color" ? ansiFor(value) : name == "b" ? "\x1b[1m" : "\x1b[3m";
                out += style;
                // Pushed even when the style is empty, so that the matching closing tag removes
                // this entry and not an outer one of the same name.
                open.emplace_back(name, std::move(style));
                return;
            }
            // Searches from the innermost tag outwards, so tags may cross: in "<b><i>x</b>y"
            // closing b leaves i in the list, and y is written after a reset and a fresh italic
            // sequence. A closing tag without a partner removes nothing.
            auto it = std::find_if(open.rbegin(), open.rend(), [&](const auto& o) { return o.first == name; });
            // The base of a reverse iterator points one element further on, hence the step before
            // converting it for erase.
            if (it != open.rend()) open.erase(std::next(it).base());
            out += "\x1b[0m";
            for (const auto& o : open) out += o.second;
        });
    return out;
}

std::string stripColorTags(std::string_view text) {
    std::string out;
    scanTags(text, [&](std::string_view plain) { out += plain; }, [](std::string_view, std::string_view, bool) {});
    return out;
}

void Log::write(LogLevel level, std::string_view text) {
    // Comes before the quiet and verbose checks, so the trace also holds lines that the output
    // leaves out.
    if (Trace::enabled()) {
        Trace::Event e = Trace::event("log");
        e["text"] = std::string(text);
        if (level == LogLevel::Verbose) e["level"] = "verbose";
        if (level == LogLevel::Warning) e["level"] = "warning";
        if (level == LogLevel::Error) e["level"] = "error";
        Trace::write(std::move(e));
    }
    LogState& s = state();
    if (s.quiet || (level == LogLevel::Verbose && !s.verbose)) return;
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    if (useColour()) {
        const char* lead = level == LogLevel::Error ? "\x1b[31m" : level == LogLevel::Warning ? "\x1b[33m" : "";
        // The first reset limits the level's colour to the prefix; the last one keeps a tag left
        // open from colouring the following lines.
        std::fprintf(s.out, "%s%s\x1b[0m%s\x1b[0m\n", lead, prefix, colorTagsToAnsi(text).c_str());
    } else {
        std::fprintf(s.out, "%s%s\n", prefix, stripColorTags(text).c_str());
    }
}

void Log::setOutput(std::FILE* out) {
    state().out = out;
    // The new stream may not be a terminal, so the colour choice is made again at the next line.
    state().colour = -1;
}

void Log::setQuiet(bool quiet) { state().quiet = quiet; }

void Log::once(LogLevel level, std::string_view text) {
    LogState& s = state();
    // Only the text is the key, not the level: the same words said later at another level count as
    // a repeat and go out as verbose.
    const bool first = s.said.emplace(text).second;
    if (first) {
        s.saidOrder.emplace_back(text);
        // The 1025th different text pushes out the oldest. It leaves the set first, while the
        // queue's front still holds the text to look up, and the two stay in step.
        if (s.saidOrder.size() > kOnceMemo) {
            s.said.erase(s.saidOrder.front());
            s.saidOrder.pop_front();
        }
    }
    write(first ? level : LogLevel::Verbose, text);
}

void Log::setVerbose(bool verbose) { state().verbose = verbose; }
bool Log::isVerbose() { return state().verbose; }
void Log::resetOnce() {
    // Set and queue are emptied together, because once() relies on both holding the same texts.
    state().said.clear();
    state().saidOrder.clear();
}
std::size_t Log::onceMemoSize() { return state().said.size(); }

}  // namespace engine
