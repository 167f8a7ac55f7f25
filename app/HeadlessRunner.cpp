#include "app/HeadlessRunner.h"

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>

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

// SIGINT and SIGTERM end headless play as closing the window ends window
// play: the frame in progress is finished, then the scenes are torn down, the
// store saved, the trace ended and the summary written. A second signal while
// that runs ends the process at once (the handler is installed for one signal).
volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void onStopSignal(int signal) { g_stopSignal = signal; }

class StopSignals {
public:
    StopSignals() {
        g_stopSignal = 0;
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(SIGINT, &action, &m_int);
        sigaction(SIGTERM, &action, &m_term);
    }
    ~StopSignals() {
        sigaction(SIGINT, &m_int, nullptr);
        sigaction(SIGTERM, &m_term, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    static int received() { return g_stopSignal; }

private:
    struct sigaction m_int {};
    struct sigaction m_term {};
};

const char* signalName(int signal) { return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal"; }

}  // namespace

int runHeadless(const Options& options) {
    // The run's length: --seconds, else the default, or for a script without
    // --seconds until its quit or a second after its last command, never past the cap.
    const double cap = options.seconds ? std::max(*options.seconds, kLongestRun) : kLongestRun;
    std::optional<backend::Script> script;
    if (!options.scriptFile.empty()) {
        backend::ScriptError err;
        script = backend::loadScript(options.scriptFile, &err);
        if (!script) {
            std::fprintf(stderr, "drivewright: %s\n", err.text().c_str());
            return 2;
        }
        if (const backend::ScriptCommand* late = script->firstLaterThan(cap)) {
            const backend::ScriptError tooLate{
                script->file, late->line,
                fmt::format("\"at {}\" is past the end of the run ({:.0f} seconds of game time; --seconds S plays "
                            "longer, up to {:.0f})",
                            late->at, cap, kMostSeconds)};
            std::fprintf(stderr, "drivewright: %s\n", tooLate.text().c_str());
            return 2;
        }
    }
    double seconds = kDefaultSeconds;
    if (options.seconds) {
        seconds = *options.seconds;
    } else if (script) {
        seconds = script->hasQuit() ? cap : std::min(script->lastTime() + 1.0, cap);
    }

    TraceWriter trace;
    std::string error;
    if (!trace.open(options.traceFile, &error)) {
        std::fprintf(stderr, "drivewright: %s\n", error.c_str());
        return 1;
    }
    engine::Trace::setSink(&trace);
    const auto wallStart = std::chrono::steady_clock::now();
    const StopSignals stopSignals;

    backend::HeadlessMachine machine(options.windowWidth, options.windowHeight);
    std::unique_ptr<GameSession> session = GameSession::start(options, machine, nullptr, &error);
    if (!session) {
        engine::Trace::setSink(nullptr);
        trace.discard();  // no run, no trace
        std::fprintf(stderr, "drivewright: %s\n", error.c_str());
        return 1;
    }

    std::optional<ScriptPlayer> player;
    if (script) player.emplace(std::move(*script), session->events());

    // A trace that cannot be written ends the run at the end of the frame that found it: what
    // follows could not be reported. Each frame's lines reach the file at the end of the frame.
    engine::Engine& eng = session->engine();
    while (engine::Time::unscaledTimeAsDouble() < seconds - 1e-9 && !StopSignals::received() && !trace.failed()) {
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
    const int stoppedBy = StopSignals::received();
    if (stoppedBy)
        engine::Log::infof("headless play stopped by {} after {:.2f} s", signalName(stoppedBy),
                           engine::Time::unscaledTimeAsDouble());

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

    std::FILE* out = trace.toStdout() ? stderr : stdout;
    std::fprintf(out, "drivewright headless: %d frames, %.2f s simulated in %.2f s of wall time\n", frames, simulated,
                 wall);
    std::fprintf(out, "  scenes: %s\n", trace.scenesLoaded().c_str());
    std::string counts;
    for (const auto& [type, n] : trace.countsByType()) counts += fmt::format("{}{} {}", counts.empty() ? "" : ", ", n, type);
    std::fprintf(out, "  events: %s\n", counts.c_str());
    if (!options.traceFile.empty() && options.traceFile != "-")
        std::fprintf(out, "  trace: %s\n", options.traceFile.c_str());
    if (trace.errorCount() > 0) std::fprintf(out, "  script errors: %d (see the trace)\n", trace.errorCount());
    if (stoppedBy) std::fprintf(out, "  stopped by %s\n", signalName(stoppedBy));
    int status = saved ? 0 : 1;  // a last save that failed is not a success
    errno = 0;
    if (std::fflush(out) != 0 || std::ferror(out)) {  // the summary itself was lost: not a success
        std::fprintf(stderr, "drivewright: cannot write the summary to standard output: %s\n",
                     errno ? std::strerror(errno) : "the write failed");
        status = 1;
    }
    if (trace.failed()) {
        std::fprintf(stderr, "drivewright: %s\n", trace.failure().c_str());
        status = 1;
    }
    return status;
}

}  // namespace app
