// Fuzz target: a headless script file. The bytes are the file's text, parsed as
// loadScript does; a script that parses must hold only what the script player can
// play (times and durations finite and not negative, in time order, names where a
// command needs one), and one that does not must say where and why.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "backend/headless/Script.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    backend::ScriptError error;
    const std::optional<backend::Script> script = backend::parseScript(text, "fuzz.script", &error);
    if (!script) {
        FUZZ_CHECK(!error.message.empty(), "a refused script says nothing");
        FUZZ_CHECK(error.line >= 1, "a refused script names line %d", error.line);
        FUZZ_CHECK(!error.text().empty(), "no error text");
        return 0;
    }
    using Kind = backend::ScriptCommand::Kind;
    double previous = 0.0;
    for (const backend::ScriptCommand& c : script->commands) {
        FUZZ_CHECK(std::isfinite(c.at) && c.at >= 0.0, "command time %g", c.at);
        FUZZ_CHECK(c.at >= previous, "commands out of time order: %g after %g", c.at, previous);
        previous = c.at;
        FUZZ_CHECK(c.line >= 1, "command line %d", c.line);
        FUZZ_CHECK(std::isfinite(c.duration) && c.duration >= 0.0, "duration %g", c.duration);
        FUZZ_CHECK(!std::isnan(c.from.x) && !std::isnan(c.from.y) && !std::isnan(c.to.x) && !std::isnan(c.to.y),
                   "a pixel position is not a number");
        FUZZ_CHECK(!std::isnan(c.degrees), "a tilt is not a number");
        switch (c.kind) {
            case Kind::Press:
            case Kind::Hold:
            case Kind::Goto:
            case Kind::Find:
            case Kind::Click:
                FUZZ_CHECK(!c.name.empty(), "%s without a name", std::string(backend::commandName(c.kind)).c_str());
                break;
            default: break;
        }
        FUZZ_CHECK(!backend::commandName(c.kind).empty() && backend::commandName(c.kind) != "?", "unknown kind");
    }
    FUZZ_CHECK(std::isfinite(script->lastTime()), "last time %g", script->lastTime());
    (void)script->hasQuit();
    return 0;
}
