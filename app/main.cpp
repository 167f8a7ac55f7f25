// drivewright: the game's executable. Reads the command line and runs the
// game in a window, headless, or one of the tools.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/PrefsCommand.h"
#include "app/WindowRunner.h"
#include "platform/log/Log.h"

#ifndef DW_VERSION
// Used only when the build does not define a version itself.
#define DW_VERSION "0.0.0"
#endif

int main(int argc, char** argv) {
    // argv[0], the program's own name, is left out, so the parser gets the arguments alone.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::parseCommandLine(args);
    // A missing options value means the parse failed; status 2 marks an unusable command line,
    // apart from the runners' own statuses.
    if (!parsed.options) {
        std::fprintf(stderr, "drivewright: %s\n%s", parsed.error.c_str(), app::usageText());
        return 2;
    }
    const app::Options& o = *parsed.options;
    // Help, Version and Prefs return from inside the switch, so the quick-start check below
    // applies just to runs that play.
    switch (o.mode) {
        case app::Options::Mode::Help:
            std::printf("Drivewright, a driving game: a garage, open worlds, delivery jobs, jumps and drifts.\n\n%s",
                        app::usageText());
            return 0;
        case app::Options::Mode::Version: std::printf("drivewright %s\n", DW_VERSION); return 0;
        case app::Options::Mode::Prefs: return app::runPrefsCommand(o);
        case app::Options::Mode::Headless:
        case app::Options::Mode::Window: break;
    }
    // An empty string means no problem was found.
    if (const std::string problem = app::GameSession::checkQuickStart(o); !problem.empty()) {
        std::fprintf(stderr, "drivewright: %s\n%s", problem.c_str(), app::usageText());
        return 2;
    }
    // Set before either runner starts, so it already holds for their start-up.
    engine::Log::setVerbose(o.verbose);
    if (o.mode == app::Options::Mode::Headless) return app::runHeadless(o);
    return app::runWindow(o);
}
