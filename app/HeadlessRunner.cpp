#include "app/HeadlessRunner.h"

#include <chrono>
#include <cstdio>

#include <fmt/format.h>

#include "app/GameSession.h"
#include "app/ScriptPlayer.h"
#include "app/TraceWriter.h"
#include "backend/headless/HeadlessMachine.h"
#include "backend/headless/Script.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace app {

namespace {
constexpr double kLongestScriptRun = 3600.0;  // (s) a script that never quits stops here
constexpr double kDefaultSeconds = 10.0;
}  // namespace

int runHeadless(const Options& options) {
    std::optional<backend::Script> script;
    if (!options.scriptFile.empty()) {
        backend::ScriptError err;
        script = backend::loadScript(options.scriptFile, &err);
        if (!script) {
            std::fprintf(stderr, "drivewright: %s\n", err.text().c_str());
            return 2;
        }
    }

    TraceWriter trace;
    std::string error;
    if (!trace.open(options.traceFile, &error)) {
        std::fprintf(stderr, "drivewright: %s\n", error.c_str());
        return 1;
    }
    engine::Trace::setSink(&trace);
    const auto wallStart = std::chrono::steady_clock::now();

    backend::HeadlessMachine machine(options.windowWidth, options.windowHeight);
    std::unique_ptr<GameSession> session = GameSession::start(options, machine, nullptr, &error);
    if (!session) {
        engine::Trace::setSink(nullptr);
        trace.discard();  // no run, no trace
        std::fprintf(stderr, "drivewright: %s\n", error.c_str());
        return 1;
    }

    double seconds = kDefaultSeconds;
    if (options.seconds) {
        seconds = *options.seconds;
    } else if (script) {
        seconds = script->hasQuit() ? kLongestScriptRun : script->lastTime() + 1.0;
    }
    std::optional<ScriptPlayer> player;
    if (script) player.emplace(std::move(*script), session->events());

    engine::Engine& eng = session->engine();
    while (engine::Time::unscaledTimeAsDouble() < seconds - 1e-9) {
        if (player) {
            player->beforeFrame(engine::Time::unscaledTimeAsDouble());
            if (player->quitRequested()) break;
        }
        eng.step(options.dt);
        session->afterFrame();
        eng.endFrame();
        trace.flush();  // as in the window: a test following the trace reads each frame's events once it is saved
        if (eng.quitRequested()) break;
    }

    const int frames = engine::Time::frameCount();
    const double simulated = engine::Time::unscaledTimeAsDouble();
    const bool saved = session->end();  // scenes end and the store is saved before the run is reported done
    session.reset();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    engine::Trace::Event end = engine::Trace::event("end");
    end["frames"] = frames;
    end["simulated"] = std::round(simulated * 1e6) / 1e6;
    end["wall"] = std::round(wall * 1e6) / 1e6;
    engine::Trace::write(std::move(end));
    engine::Trace::setSink(nullptr);
    trace.close();

    std::FILE* out = trace.toStdout() || options.traceFile == "-" ? stderr : stdout;
    std::string scenes;
    for (const std::string& s : trace.scenesLoaded()) scenes += (scenes.empty() ? "" : " -> ") + s;
    std::fprintf(out, "drivewright headless: %d frames, %.2f s simulated in %.2f s of wall time\n", frames, simulated,
                 wall);
    std::fprintf(out, "  scenes: %s\n", scenes.empty() ? "none" : scenes.c_str());
    std::string counts;
    for (const auto& [type, n] : trace.countsByType()) counts += fmt::format("{}{} {}", counts.empty() ? "" : ", ", n, type);
    std::fprintf(out, "  events: %s\n", counts.c_str());
    if (!options.traceFile.empty() && options.traceFile != "-")
        std::fprintf(out, "  trace: %s\n", options.traceFile.c_str());
    if (trace.errorCount() > 0) std::fprintf(out, "  script errors: %d (see the trace)\n", trace.errorCount());
    return saved ? 0 : 1;
}

}  // namespace app
