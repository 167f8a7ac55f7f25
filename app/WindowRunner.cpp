#include "app/WindowRunner.h"

#include <SDL.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "app/ControlBridge.h"
#include "app/GameSession.h"
#include "app/TraceWriter.h"
#include "backend/sdl/SdlAudio.h"
#include "backend/sdl/SdlInput.h"
#include "backend/sdl/SdlMachine.h"
#include "backend/sdl/SdlWindow.h"
#include "backend/sdl/gl/GlRenderer.h"
#include "backend/sdl/gl/GlShaders.h"
#include "content/audio/SoundClips.h"
#include "game/core/StoredNumbers.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/log/Trace.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/render/QualitySettings.h"
#include "platform/time/Time.h"

// The leak checker's switches, present only in sanitizer builds.
extern "C" void __lsan_disable() __attribute__((weak));
extern "C" void __lsan_enable() __attribute__((weak));

namespace app {

namespace {

// The display, GL and desktop-bus libraries keep allocations for the life of
// the process that the leak checker of a sanitizer build would report as ours;
// their set-up runs with the checker looking away. Our own code stays checked.
class OutsideLibraries {
public:
    OutsideLibraries() {
        if (__lsan_disable) __lsan_disable();
    }
    ~OutsideLibraries() {
        if (__lsan_enable) __lsan_enable();
    }
    OutsideLibraries(const OutsideLibraries&) = delete;
    OutsideLibraries& operator=(const OutsideLibraries&) = delete;
};

using Clock = std::chrono::steady_clock;
// Taken while the program loads, before main: the start of the start-up figure.
const Clock::time_point kProcessStart = Clock::now();

double seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// (s) how long ago the kernel started this process (its exec, before the
// libraries were loaded), to the kernel's clock tick (10 ms); -1 where /proc
// does not say.
double secondsSinceExec() {
    std::FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return -1.0;
    char buffer[1024];
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    buffer[n] = '\0';
    // The start time is the 22nd field; the command name (the 2nd, in brackets) may hold spaces.
    const char* p = std::strrchr(buffer, ')');
    if (!p) return -1.0;
    unsigned long long startTicks = 0;
    if (std::sscanf(p + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                    &startTicks) != 1) {
        return -1.0;
    }
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1.0;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (ticksPerSecond <= 0) return -1.0;
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 -
           static_cast<double>(startTicks) / static_cast<double>(ticksPerSecond);
}

constexpr float kDefaultDeadZone = 0.2f;  // gamepad stick travel ignored, unless the store says "gamepad_dead_zone"
constexpr int kMinimisedFrameRate = 10;   // frames a second while nothing is shown
// The intro's backdrop, shown the moment the window opens while the renderer starts.
constexpr float kBackdrop[3] = {18 / 255.0f, 28 / 255.0f, 46 / 255.0f};

// Publishes the keyboard's and pads' named controls during the engine's
// input step, after the UI has handled this frame's pointer events.
class ControlsSystem : public engine::EngineSystem {
public:
    ControlsSystem(engine::Engine& engine, backend::SdlInput& input) : m_engine(engine), m_input(input) {
        m_engine.addSystem(this);
    }
    ~ControlsSystem() override { m_engine.removeSystem(this); }
    void dispatchInput() override { m_input.publishControls(); }

private:
    engine::Engine& m_engine;
    backend::SdlInput& m_input;
};

// The frames a second the loop aims at: the game's target and the quality
// panel's cap, whichever is lower; 0 for no limit but the display's.
int frameRateLimit() {
    const int target = engine::Time::targetFrameRate();
    const int cap = engine::QualitySettings::frameRateCap;
    if (target > 0 && cap > 0) return std::min(target, cap);
    return std::max(0, std::max(target, cap));
}

bool writePng(const std::filesystem::path& file, engine::Texture& shot, std::string* outError) {
    if (shot.width <= 0 || shot.height <= 0 || shot.rgba.size() < size_t(shot.width) * size_t(shot.height) * 4) {
        *outError = "the renderer gave no pixels";
        return false;
    }
    // The window's alpha means nothing, so the picture is made opaque, in
    // place: a second full-size copy of the picture would only raise the
    // game's peak memory (the shot is thrown away after).
    const size_t stride = size_t(shot.width) * 4;
    const size_t bytes = stride * size_t(shot.height);
    for (size_t i = 3; i < bytes; i += 4) shot.rgba[i] = 255;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // The texture's rows go from the bottom up; a PNG's from the top down: the
    // writer reads them in reverse.
    stbi_flip_vertically_on_write(1);
    const int written =
        stbi_write_png(file.string().c_str(), shot.width, shot.height, 4, shot.rgba.data(), static_cast<int>(stride));
    stbi_flip_vertically_on_write(0);
    if (!written) {
        *outError = fmt::format("cannot write {}", file.string());
        return false;
    }
    return true;
}

// A new file name in the folder: screenshot-20240131-174502.png (-2, -3 … when taken)
std::filesystem::path newScreenshotPath(const std::filesystem::path& dir) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path p = dir / fmt::format("screenshot-{}.png", stamp);
    for (int n = 2; std::filesystem::exists(p); ++n) p = dir / fmt::format("screenshot-{}-{}.png", stamp, n);
    return p;
}

// The process' resident memory now, from /proc: in all, and the part that is
// the process' own (heap, stacks, driver buffers) rather than pages of mapped
// library files, which are shared with every other process using them. "?"
// where there is no /proc.
std::string residentMemory() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return "?";
    long rss = -1, anon = -1, file = -1, shmem = -1;  // (kB)
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        long kb = 0;
        if (std::sscanf(line, "VmRSS: %ld", &kb) == 1) rss = kb;
        if (std::sscanf(line, "RssAnon: %ld", &kb) == 1) anon = kb;
        if (std::sscanf(line, "RssFile: %ld", &kb) == 1) file = kb;
        if (std::sscanf(line, "RssShmem: %ld", &kb) == 1) shmem = kb;
    }
    std::fclose(f);
    if (rss < 0) return "?";
    if (anon < 0 || file < 0) return fmt::format("{} MiB resident", rss / 1024);
    return fmt::format("{} MiB resident ({} MiB own, {} MiB library files, {} MiB shared with the display)", rss / 1024,
                       anon / 1024, file / 1024, std::max(shmem, 0L) / 1024);
}

// The trace's `draw` event: where the frame just drawn showed the camera and
// each moving body (asked for with --trace-draws).
void traceDrawn(const backend::DrawnPoses& poses) {
    auto vec = [](const engine::Vec3& v) {
        return nlohmann::ordered_json::array({engine::jsonFloat(v.x), engine::jsonFloat(v.y), engine::jsonFloat(v.z)});
    };
    engine::Trace::Event e = engine::Trace::event("draw");
    if (poses.hasCamera) {
        e["camera"] = {{"pos", vec(poses.cameraPosition)},
                       {"forward", vec(poses.cameraForward)},
                       {"fov", engine::jsonFloat(poses.fieldOfView)}};
    }
    nlohmann::ordered_json bodies = nlohmann::ordered_json::array();
    for (const backend::DrawnPoses::Body& b : poses.bodies) {
        const engine::Quat& q = b.rotation;
        bodies.push_back({{"name", b.name},
                          {"pos", vec(b.position)},
                          {"rot", nlohmann::ordered_json::array({engine::jsonFloat(q.x), engine::jsonFloat(q.y),
                                                                 engine::jsonFloat(q.z), engine::jsonFloat(q.w)})}});
    }
    e["bodies"] = std::move(bodies);
    engine::Trace::write(std::move(e));
}

// Frame times kept for the medians in the log.
struct FrameTimes {
    std::vector<float> frame;  // (ms) start to start
    std::vector<float> work;   // (ms) without the wait for the next frame

    static float median(std::vector<float> v) {
        if (v.empty()) return 0.0f;
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    }
    std::string summary() const {
        return fmt::format("frame time median {:.2f} ms ({:.0f} a second), work median {:.2f} ms", median(frame),
                           median(frame) > 0.0f ? 1000.0f / median(frame) : 0.0f, median(work));
    }
};

}  // namespace

int runWindow(const Options& options) {
    // Touches come as touches; SDL's mouse events made from them are skipped
    // by the input, and the mouse is not turned into touches.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    const bool timing = std::getenv("DRIVEWRIGHT_TIMING") != nullptr;

    std::string error;
    // The trace (--trace FILE) is open before anything happens, so that it sees the whole run.
    TraceWriter trace;
    if (!trace.open(options.traceFile, &error)) {
        std::fprintf(stderr, "drivewright: %s\n", error.c_str());
        return 1;
    }
    if (!options.traceFile.empty()) engine::Trace::setSink(&trace);
    const Clock::time_point runStart = Clock::now();
    // A run that never got to play leaves no trace behind.
    auto dropTrace = [&trace] {
        engine::Trace::setSink(nullptr);
        trace.discard();
    };
    backend::WindowSettings settings;
    settings.width = options.windowWidth;
    settings.height = options.windowHeight;
    settings.fullscreen = options.fullscreen;
    auto phase = [&](const char* what) {
        if (timing)
            engine::Log::infof("start-up: {} at {:.3f} s, {}", what, seconds(kProcessStart, Clock::now()),
                               residentMemory());
    };
    phase("main");
    std::unique_ptr<backend::SdlWindow> window;
    {
        OutsideLibraries outside;
        window = backend::SdlWindow::open(settings, &error);
    }
    if (!window) {
        std::fprintf(stderr, "drivewright: %s\n", error.c_str());
        SDL_Quit();
        dropTrace();
        return 1;
    }
    if (window->offscreen() && options.screenshotFile.empty()) {
        // SDL's own fallback without a display: a window nobody could see or use.
        std::fprintf(stderr,
                     "drivewright: no display to show a window on; play without one with --headless, or save a "
                     "picture with --screenshot FILE --after SECONDS\n");
        window.reset();
        SDL_Quit();
        dropTrace();
        return 1;
    }
    engine::Log::infof("window: {}", window->description());
    window->showColour(kBackdrop[0], kBackdrop[1], kBackdrop[2]);
    phase("window open, backdrop shown");
    auto renderer = std::make_unique<backend::GlRenderer>();
    bool rendererReady = false;
    {
        OutsideLibraries outside;  // the driver compiles and keeps shader code
        rendererReady = renderer->init(&error);
    }
    if (!rendererReady) {
        std::fprintf(stderr, "drivewright: the renderer cannot start: %s\n", error.c_str());
        renderer.reset();
        window.reset();
        SDL_Quit();
        dropTrace();
        return 1;
    }

    renderer->setSkipUnchangedFrames(true);
    backend::gl::setLogProgramBuilds(timing);
    phase("renderer ready");
    int drawW = 0, drawH = 0, winW = 0, winH = 0;
    window->drawableSize(drawW, drawH);
    window->windowSize(winW, winH);
    backend::SdlMachine machine(*renderer, drawW, drawH);
    // Opened after the first frame is on screen: until then the game is silent.
    auto audio = std::make_unique<backend::SdlAudio>();
    std::unique_ptr<GameSession> session = GameSession::start(options, machine, audio.get(), &error);
    if (!session) {
        std::fprintf(stderr, "drivewright: %s\n", error.c_str());
        audio.reset();
        renderer.reset();
        window.reset();
        SDL_Quit();
        dropTrace();
        return 1;
    }
    phase("session started");
    engine::Engine& eng = session->engine();
    const std::filesystem::path dataDir =
        options.dataDir.empty() ? engine::defaultDataDir() : std::filesystem::path(options.dataDir);

    ControlBridge bridge;
    auto input = std::make_unique<backend::SdlInput>(
        defaultControlMap(), [&bridge](std::string_view name, bool held) { bridge(name, held); });
    input->setDeadZone(game::StoredNumbers::getFloat("gamepad_dead_zone", kDefaultDeadZone));
    input->setViewport(winW, winH, drawW, drawH);
    auto controls = std::make_unique<ControlsSystem>(eng, *input);

    FrameTimes times;
    std::filesystem::path shotFile;  // a screenshot asked for this frame
    engine::Texture shot;
    double exitShotAfter = -1.0;  // (s) when the command line's screenshot was taken; < 0: not taken
    size_t reported = 0;   // frames in the figures logged so far
    int drawnReported = 0;
    int framesShown = 0;  // frames while the window was shown (drawn or left as they were)
    int framesDrawn = 0;
    int exitStatus = 0;
    bool traceFailureSaid = false;
    bool running = true;
    const Clock::time_point loopStart = Clock::now();
    Clock::time_point frameStart = loopStart;
    Clock::time_point nextFrame = loopStart;
    Clock::time_point lastReport = loopStart;
    double dt = options.dtGiven ? options.dt : engine::Time::kFixedDeltaTime;

    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT ||
                (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
                running = false;
                continue;
            }
            // The window's picture may be lost or stretched: draw the next frame whatever.
            if (e.type == SDL_WINDOWEVENT &&
                (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                 e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
                renderer->invalidate();
            }
            input->handleEvent(e);
        }
        if (!running) break;

        window->drawableSize(drawW, drawH);
        window->windowSize(winW, winH);
        machine.setScreenSize(std::max(1, drawW), std::max(1, drawH));
        input->setViewport(winW, winH, drawW, drawH);
        input->beginFrame(dt);

        eng.step(dt);
        session->afterFrame();

        const bool shown = !window->minimised() && drawW > 0 && drawH > 0;
        if (shown) {
            if (framesShown == 0) phase("first step done");
            // A screenshot reads this frame's pixels, so the frame is drawn even when unchanged.
            const double played = seconds(loopStart, Clock::now());
            if (!options.screenshotFile.empty() && played >= *options.screenshotAfter) {
                shotFile = options.screenshotFile;
                running = false;
            } else if (engine::Input::getKeyDown(engine::Key::F12)) {
                shotFile = newScreenshotPath(dataDir);
            }
            if (!shotFile.empty()) renderer->invalidate();
            // An unchanged frame is not drawn and not swapped: the picture on screen stays.
            const bool drawn = renderer->drawFrame(eng, drawW, drawH, engine::Time::fixedStepInterpolation());
            engine::QualitySettings::lastFrameDrawn = drawn;
            if (framesShown == 0) phase("first frame drawn");
            // The pixels are read before the swap; the file is written after it.
            if (!shotFile.empty() && !machine.readScreenPixels(shot)) shot = engine::Texture();
            if (drawn) {
                if (options.traceDraws && engine::Trace::enabled()) traceDrawn(renderer->drawnPoses());
                window->swap();
                ++framesDrawn;
            }
            if (framesShown == 0)
                engine::Log::infof("first frame drawn {:.3f} s after start ({:.2f} s after the process was started)",
                                   seconds(kProcessStart, Clock::now()), secondsSinceExec());
            if (!shotFile.empty()) {
                if (!running && shotFile == options.screenshotFile) {
                    // The picture asked for on the command line is written once
                    // the game is closed (below): encoding it then does not add
                    // to the memory of the running game, sound and renderer.
                    exitShotAfter = played;
                } else if (writePng(shotFile, shot, &error)) {
                    engine::Log::infof("screenshot: {} after {:.2f} s", shotFile.string(), played);
                } else {
                    engine::Log::warningf("screenshot {}: {}", shotFile.string(), error);
                }
                shotFile.clear();
            }
            if (++framesShown == 1 && running) {
                // Sound and pads come up behind the first picture.
                bool sound = false;
                {
                    OutsideLibraries outside;
                    sound = audio->open();
                    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) == 0) {
                        input->openSensors();
                    } else {
                        engine::Log::warningf("no gamepads or sensors: {}", SDL_GetError());
                    }
                }
                if (sound) content::setSoundSynthesis(true);
                phase("sound and gamepads up");
            }
        } else {
            engine::QualitySettings::lastFrameDrawn = false;
        }
        eng.endFrame();
        trace.flush();  // a test following the trace reads each frame's events as it ends
        if (trace.failed() && !traceFailureSaid) {
            // Said when found; the game plays on, and its exit status says the trace is incomplete.
            std::fprintf(stderr, "drivewright: %s\n", trace.failure().c_str());
            traceFailureSaid = true;
        }
        if (eng.quitRequested()) running = false;

        // Wait for the next frame's turn: the deadline moves by whole periods,
        // so the rate is right on average though a wait is in whole milliseconds.
        const Clock::time_point workEnd = Clock::now();
        const int limit = shown ? frameRateLimit() : kMinimisedFrameRate;
        if (limit > 0 && running) {
            const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / limit));
            nextFrame += period;
            if (nextFrame < workEnd - period) nextFrame = workEnd;  // far behind: do not rush to catch up
            if (nextFrame > workEnd) {
                SDL_Delay(static_cast<Uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(nextFrame - workEnd).count()));
            }
        } else {
            nextFrame = workEnd;
        }
        const Clock::time_point now = Clock::now();
        dt = seconds(frameStart, now);
        const double frameSeconds = dt;
        times.work.push_back(static_cast<float>(seconds(frameStart, workEnd) * 1000.0));
        times.frame.push_back(static_cast<float>(frameSeconds * 1000.0));
        frameStart = now;
        // --dt: the game moves by the same time every frame, however long the frame took.
        if (options.dtGiven) dt = options.dt;
        if (timing && seconds(lastReport, now) >= 1.0) {
            FrameTimes last{{times.frame.begin() + static_cast<long>(reported), times.frame.end()},
                            {times.work.begin() + static_cast<long>(reported), times.work.end()}};
            engine::Log::infof("last second: {} frames, {} drawn; {}; {}", times.frame.size() - reported,
                               framesDrawn - drawnReported, last.summary(), residentMemory());
            reported = times.frame.size();
            drawnReported = framesDrawn;
            lastReport = now;
        }
    }

    engine::Log::infof("window: {} frames in {:.1f} s, {} of them drawn ({} unchanged, {} minimised); {}",
                       times.frame.size(), seconds(loopStart, Clock::now()), framesDrawn, renderer->framesSkipped(),
                       times.frame.size() - static_cast<size_t>(framesShown), times.summary());
    phase("end of play");
    const int frames = engine::Time::frameCount();
    const double simulated = engine::Time::unscaledTimeAsDouble();
    // The scenes end and the store is flushed while sound and window still exist.
    controls.reset();
    if (!session->end()) exitStatus = 1;  // the progress could not be saved: said in the log
    session.reset();
    if (engine::Trace::enabled()) {
        engine::Trace::Event end = engine::Trace::event("end");
        end["frames"] = frames;
        end["simulated"] = std::round(simulated * 1e6) / 1e6;
        end["wall"] = std::round(seconds(runStart, Clock::now()) * 1e6) / 1e6;
        engine::Trace::write(std::move(end));
    }
    engine::Trace::setSink(nullptr);
    trace.close();
    if (trace.failed()) {
        if (!traceFailureSaid) std::fprintf(stderr, "drivewright: %s\n", trace.failure().c_str());
        exitStatus = 1;
    }
    audio.reset();
    input.reset();
    renderer.reset();
    window.reset();
    SDL_Quit();
    if (exitShotAfter >= 0.0) {
        if (writePng(options.screenshotFile, shot, &error)) {
            engine::Log::infof("screenshot: {} after {:.2f} s", options.screenshotFile, exitShotAfter);
        } else {
            std::fprintf(stderr, "drivewright: screenshot %s: %s\n", options.screenshotFile.c_str(), error.c_str());
            exitStatus = 1;
        }
    }
    return exitStatus;
}

}  // namespace app
