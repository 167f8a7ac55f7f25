// Headless scripts: a text file of timed commands that play the game without
// a window. One command a line; '#' starts a comment; times in seconds since
// the start; names with spaces in double quotes.
//
//   at 1.0 press "StartGame"          at 2.0 hold "Gas Pedal" 3.5
//   at 2.0 key W 3.5                  at 6.0 tap 640 360
//   at 6.5 drag 100 600 400 600 0.5   at 7.0 tilt 30
//   at 8.0 goto "JobPosition_Farm"    at 8.0 find JobRadarMarker
//   at 8.0 find layer:Water           at 8.5 click "StartButton"
//   at 8.5 dump ui                    at 8.5 probe
//   at 9.0 quit
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/math/Types.h"

namespace backend {

struct ScriptCommand {
    enum class Kind { Press, Hold, Key, Tap, Drag, Tilt, Goto, Find, Click, DumpUi, Probe, Quit };
    Kind kind = Kind::Quit;
    double at = 0.0;        // (s) since the start
    int line = 0;
    std::string name;       // press, hold, goto, find, click
    engine::Key key = engine::Key::W;
    double duration = 0.0;  // (s) hold, key, drag
    engine::Vec2 from{0.0f};  // (px) tap, drag
    engine::Vec2 to{0.0f};    // (px) drag
    float degrees = 0.0f;     // tilt
};

struct Script {
    std::string file;
    std::vector<ScriptCommand> commands;  // in time order; equal times keep file order

    // The time of the last command, and whether the script quits by itself.
    double lastTime() const;
    bool hasQuit() const;
    // The command nearest the top of the file among those later than `seconds`; null when none is.
    const ScriptCommand* firstLaterThan(double seconds) const;
};

struct ScriptError {
    std::string file;
    int line = 0;
    std::string message;
    std::string text() const;  // "FILE:LINE: message", or "FILE: message" when it is about the whole file
};

// Parses the text; on the first error returns nothing and fills outError.
std::optional<Script> parseScript(const std::string& text, const std::string& fileName, ScriptError* outError);
std::optional<Script> loadScript(const std::string& path, ScriptError* outError);

std::string_view commandName(ScriptCommand::Kind kind);

}  // namespace backend
