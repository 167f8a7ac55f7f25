// A whole frame of window play, drawn: the test ground with one car (the
// quick start "--world testground --car MustangDefault"), stepped and drawn
// by the OpenGL renderer into a 1280 x 720 window, with the quality switches
// each quality mode sets. Needs a display (Xvfb will do) or Mesa's off-screen
// driver; without a GL context the benchmarks skip with the reason.
//
//   window_frame/testground/<MODE>   one engine step of 0.02 s, the draw, the
//                                    swap (vsync off) and a glFinish, so the
//                                    rasteriser's work is inside the time;
//                                    items_per_second is frames per second
//   window_frame/testground_idle     the same with nothing moving and the
//                                    renderer leaving unchanged frames undrawn:
//                                    the cost of a frame while the game idles
//   window_frame/demo/NORMAL         the NORMAL frame in the demo island from
//                                    its start position: its trees, houses and
//                                    rocks in view, near and far
//   window_frame/driving/<world>     every built world of the catalogue in
//                                    NORMAL, driven from its start position:
//                                    a driver holding the car near 12 m/s by
//                                    the gas pedal, put back on the start every
//                                    8 s, 1000 frames; median_ms is the median
//                                    frame and median_fps its frames a second
//                                    (the target: 50 or more)
//   window_frame/demo_circling/minimap_on, …/minimap_off
//                                    the demo island (NORMAL), the car driving
//                                    in circles at full lock, so the minimap
//                                    redraws its window every frame, with the
//                                    minimap shown and switched off, 400
//                                    frames each: the difference is the
//                                    minimap's cost (the CPU column, the main
//                                    thread's time, is the steadier figure
//                                    under a software rasteriser)
//   window_frame/testground_sliding/tyre_effects_on, …/tyre_effects_off
//                                    the test ground (NORMAL), the car drifting
//                                    in a circle with all four tyres sliding,
//                                    400 frames each: with the tyres' skid
//                                    marks, smoke and squeal, and with them
//                                    switched off; the difference is what
//                                    they cost
//   window_frame/tyre_effects_alone/on, …/off
//                                    the same frames with nothing but the
//                                    tyre effects drawn (no other surface, no
//                                    HUD): a small frame, so the difference
//                                    stands out of a shared machine's noise
//
// The time is wall time: a software rasteriser draws on threads of its own;
// process_cpu_ms is the processor time of all threads per frame, and
// drawn_share the part of the frames that were drawn at all.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "backend/sdl/SdlMachine.h"
#include "backend/sdl/SdlWindow.h"
#include "backend/sdl/gl/GlRenderer.h"
#include "bench/BenchGame.h"
#include "content/Content.h"
#include "content/worlds/WorldCatalogue.h"
#include "game/core/GameManager.h"
#include "game/core/GameScript.h"
#include "game/core/PlayerModel.h"
#include "game/core/ProcessState.h"
#include "game/core/Registry.h"
#include "game/driving/InputManager.h"
#include "game/hud/MinimapScript.h"
#include "game/settings/MinimapSetting.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/vehicle/SkidMarks.h"
#include "platform/vehicle/TyreEffects.h"
#include "platform/vehicle/VehicleController.h"

namespace {

constexpr double kFrame = 0.02;  // (s)
constexpr int kWidth = 1280;     // (px)
constexpr int kHeight = 720;     // (px)

enum class Mode { Low, Normal, High, Super };

// (s) processor time of the whole process so far, all threads.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The renderer's switches as each quality mode of the game sets them, from
// the defaults of a fresh process (the higher modes leave shadows as they
// are), at the window's full size. Set before every frame: the game's own
// frame-rate check picks a mode by itself after a while of play.
void applyMode(Mode mode) {
    using Q = engine::QualitySettings;
    Q::shadows = Q::ShadowQuality::All;
    Q::renderWidth = Q::renderHeight = 0;
    switch (mode) {
        case Mode::Low:
            Q::antiAliasing = 0;
            Q::anisotropicFiltering = Q::AnisotropicFiltering::Disable;
            Q::shadows = Q::ShadowQuality::Disable;
            break;
        case Mode::Normal:
            Q::antiAliasing = 0;
            Q::anisotropicFiltering = Q::AnisotropicFiltering::Enable;
            Q::shadows = Q::ShadowQuality::Disable;
            break;
        case Mode::High:
            Q::antiAliasing = 0;
            Q::anisotropicFiltering = Q::AnisotropicFiltering::ForceEnable;
            break;
        case Mode::Super:
            Q::antiAliasing = 2;
            Q::anisotropicFiltering = Q::AnisotropicFiltering::ForceEnable;
            break;
    }
}

// One window, context and renderer for the program's life (a GL context is
// slow to make and the driver keeps its compiled programs).
struct BenchWindow {
    std::unique_ptr<backend::SdlWindow> window;
    std::unique_ptr<backend::GlRenderer> renderer;
    std::string problem;

    static BenchWindow& get() {
        static BenchWindow* w = [] {
            auto* b = new BenchWindow;
            backend::WindowSettings settings;
            settings.width = kWidth;
            settings.height = kHeight;
            settings.vsync = false;
            b->window = backend::SdlWindow::open(settings, &b->problem);
            if (b->window) {
                b->renderer = std::make_unique<backend::GlRenderer>();
                if (!b->renderer->init(&b->problem)) b->renderer.reset();
            }
            return b;
        }();
        return *w;
    }
};

// The quick start of window play, in memory: the driving scene in a world
// (the test ground unless named) with the car, past the countdown.
class TestGround {
public:
    explicit TestGround(backend::SdlMachine& machine, const char* world = "testground") : m_game(&machine) {
        game::GameManager& manager = game::GameManager::instance();
        manager.choosedSceneName = world;
        manager.gamePhase = game::Enums::GamePhase::Started;
        game::Registry::setString("SelectedVehicleName", "MustangDefault");
        m_game.eng().scenes().loadSceneNow("game");
        for (int i = 0; i < 1000 && manager.gamePhase != game::Enums::GamePhase::Playing; ++i) frame();
        for (int i = 0; i < 100; ++i) frame();  // the car settles on its wheels
    }
    ~TestGround() { engine::QualitySettings::reset(); }
    TestGround(const TestGround&) = delete;
    TestGround& operator=(const TestGround&) = delete;

    bool ready() const { return game::GameManager::instance().gamePhase == game::Enums::GamePhase::Playing; }
    engine::Engine& engine() { return m_game.eng(); }
    void frame() {
        m_game.eng().step(kFrame);
        m_game.eng().endFrame();
    }

private:
    bench::BenchGame m_game;
};

void drawnFrames(benchmark::State& state, Mode mode, bool idle, const char* world = "testground") {
    BenchWindow& w = BenchWindow::get();
    if (!w.renderer) {
        state.SkipWithError(("no OpenGL window: " + w.problem).c_str());
        return;
    }
    backend::SdlMachine machine(*w.renderer, kWidth, kHeight);
    TestGround ground(machine, world);
    if (!ground.ready()) {
        state.SkipWithError((std::string("the driving scene did not come up in ") + world).c_str());
        return;
    }
    w.renderer->setSkipUnchangedFrames(idle);
    // The first frames build programs and upload meshes: outside the timing.
    for (int i = 0; i < 5; ++i) {
        ground.frame();
        applyMode(mode);
        w.renderer->drawFrame(ground.engine(), kWidth, kHeight, 0.0f);
        w.window->swap();
    }
    glFinish();
    const std::uint64_t skippedBefore = w.renderer->framesSkipped();
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        ground.frame();
        applyMode(mode);
        if (w.renderer->drawFrame(ground.engine(), kWidth, kHeight, 0.0f)) w.window->swap();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations());
    // Every thread's processor time, the rasteriser's among them, per frame.
    state.counters["process_cpu_ms"] = benchmark::Counter((processCpuSeconds() - cpuBefore) * 1000.0,
                                                          benchmark::Counter::kAvgIterations);
    const auto skipped = static_cast<double>(w.renderer->framesSkipped() - skippedBefore);
    state.counters["drawn_share"] = 1.0 - skipped / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["draw_calls"] = w.renderer->stats().drawCalls;
    state.counters["triangles"] = w.renderer->stats().triangles;
    state.counters["render_width"] = w.renderer->stats().renderWidth;
    state.counters["shadows"] = w.renderer->stats().shadows ? 1 : 0;
    w.renderer->setSkipUnchangedFrames(false);
}

// The demo island with the car circling, the minimap on or off.
void circlingFrames(benchmark::State& state, bool minimap) {
    BenchWindow& w = BenchWindow::get();
    if (!w.renderer) {
        state.SkipWithError(("no OpenGL window: " + w.problem).c_str());
        return;
    }
    backend::SdlMachine machine(*w.renderer, kWidth, kHeight);
    TestGround ground(machine, "demo");
    if (!ground.ready()) {
        state.SkipWithError("the driving scene did not come up in \"demo\"");
        return;
    }
    game::MinimapSetting::setEnabled(minimap);
    game::InputManager::registerTouch("Gas Pedal");
    game::InputManager::registerTouch("Left");
    w.renderer->setSkipUnchangedFrames(false);
    // The car gets going, the programs are built and the meshes and the map are uploaded.
    for (int i = 0; i < 60; ++i) {
        ground.frame();
        applyMode(Mode::Normal);
        w.renderer->drawFrame(ground.engine(), kWidth, kHeight, 0.0f);
        w.window->swap();
    }
    glFinish();
    const engine::SceneObject* holder = ground.engine().findObjectByName("Minimap");
    const auto* minimapScript = holder ? holder->getComponent<game::MinimapScript>() : nullptr;
    const int redrawsBefore = minimapScript ? minimapScript->composeCount() : 0;
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        ground.frame();
        applyMode(Mode::Normal);
        if (w.renderer->drawFrame(ground.engine(), kWidth, kHeight, 0.0f)) w.window->swap();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["process_cpu_ms"] = benchmark::Counter((processCpuSeconds() - cpuBefore) * 1000.0,
                                                          benchmark::Counter::kAvgIterations);
    state.counters["speed_kmh"] = game::Registry::getFloat("show_speed") * 3.6f;
    // The share of frames in which the minimap drew its window again.
    state.counters["minimap_redraws"] = benchmark::Counter(
        minimapScript ? minimapScript->composeCount() - redrawsBefore : 0, benchmark::Counter::kAvgIterations);
}

// A world in NORMAL, driven from its start position as a player cruising
// along: the median of the frames' wall times.
void drivingFrames(benchmark::State& state, const std::string& world) {
    BenchWindow& w = BenchWindow::get();
    if (!w.renderer) {
        state.SkipWithError(("no OpenGL window: " + w.problem).c_str());
        return;
    }
    backend::SdlMachine machine(*w.renderer, kWidth, kHeight);
    TestGround ground(machine, world.c_str());
    engine::VehicleController* car =
        game::GameScript::instance ? game::GameScript::instance->currentVehicleController.get() : nullptr;
    if (!ground.ready() || !car) {
        state.SkipWithError(("the driving scene did not come up in " + world).c_str());
        return;
    }
    const engine::Vec3 start = car->object().worldPosition();
    const engine::Quat turned = car->object().worldRotation();
    int frames = 0;
    // The driver: gas below 12 m/s, nothing above it; back on the start every 8 s (400 frames).
    const auto drive = [&] {
        if (frames++ % 400 == 0) {
            car->object().setWorldPose(start, turned);
            if (engine::Rigidbody* body = car->rigidbody()) {
                body->setVelocity(engine::Vec3(0.0f));
                body->setAngularVelocity(engine::Vec3(0.0f));
            }
            game::GameManager::instance().isGameFinished = false;
        }
        if (car->speed() < 12.0f) {
            if (!game::InputManager::getTouchBool("Gas Pedal")) game::InputManager::registerTouch("Gas Pedal");
        } else {
            game::InputManager::unRegisterTouch("Gas Pedal");
        }
    };
    w.renderer->setSkipUnchangedFrames(false);
    // Programs built, meshes uploaded, the car under way.
    for (int i = 0; i < 60; ++i) {
        drive();
        ground.frame();
        applyMode(Mode::Normal);
        w.renderer->drawFrame(ground.engine(), kWidth, kHeight, 0.0f);
        w.window->swap();
    }
    glFinish();
    std::vector<double> times;
    double speed = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        drive();
        ground.frame();
        applyMode(Mode::Normal);
        if (w.renderer->drawFrame(ground.engine(), kWidth, kHeight, 0.0f)) w.window->swap();
        glFinish();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        speed += car->speed();
    }
    game::InputManager::unRegisterTouch("Gas Pedal");
    std::sort(times.begin(), times.end());
    const double median = times.empty() ? 0.0 : times[times.size() / 2];
    state.SetItemsProcessed(state.iterations());
    state.counters["median_ms"] = median;
    state.counters["median_fps"] = median > 0.0 ? 1000.0 / median : 0.0;
    state.counters["p90_ms"] = times.empty() ? 0.0 : times[times.size() * 9 / 10];
    state.counters["speed_mps"] = benchmark::Counter(speed, benchmark::Counter::kAvgIterations);
    state.counters["draw_calls"] = w.renderer->stats().drawCalls;
    state.counters["triangles"] = w.renderer->stats().triangles;
}

// The test ground with the car drifting in a circle (a donut): its heading
// turns at a steady rate and it moves at 10 m/s at 50° to its heading, set
// on its body before every frame, with the gas held and full lock, so that
// all four tyres slide all the time. The tyre effects on, or switched off
// (their components disabled): the same frames either way.
// With `alone` set, nothing else is drawn (every other surface and the HUD
// switched off in the renderer's eyes, the physics as it was): the frame is
// then little more than the effects, so their cost stands out of the noise
// of a shared machine.
void slidingFrames(benchmark::State& state, bool effects, bool alone) {
    BenchWindow& w = BenchWindow::get();
    if (!w.renderer) {
        state.SkipWithError(("no OpenGL window: " + w.problem).c_str());
        return;
    }
    backend::SdlMachine machine(*w.renderer, kWidth, kHeight);
    TestGround ground(machine);
    if (!ground.ready()) {
        state.SkipWithError("the driving scene did not come up in the test ground");
        return;
    }
    std::vector<engine::TyreEffects*> tyres;
    engine::SceneManager& scenes = ground.engine().scenes();
    for (size_t k = 0; k < scenes.sceneCount(); ++k) {
        for (engine::SceneObject* root : scenes.sceneAt(k)->roots()) root->getComponentsInChildren(tyres, true);
    }
    if (tyres.empty()) {
        state.SkipWithError("the car has no tyre effects");
        return;
    }
    engine::TyreEffects& car = *tyres.front();
    auto* body = car.object().getComponent<engine::Rigidbody>();
    for (engine::TyreEffects* t : tyres) t->setEnabled(effects);
    if (alone) {
        for (size_t k = 0; k < scenes.sceneCount(); ++k) {
            scenes.sceneAt(k)->forEachObject([](engine::SceneObject& o) {
                for (const auto& c : o.components()) {
                    if (dynamic_cast<engine::Canvas*>(c.get())) c->setEnabled(false);
                    // The marks' own renderers are made later, by the marks.
                    if (dynamic_cast<engine::MeshRenderer*>(c.get())) c->setEnabled(false);
                }
            });
        }
    }
    game::InputManager::registerTouch("Gas Pedal");
    game::InputManager::registerTouch("Left");
    const auto drift = [&] {
        const engine::SceneObject& o = car.object();
        const engine::Quat turn = glm::angleAxis(glm::radians(-50.0f), engine::Vec3(0, 1, 0));
        engine::Vec3 along = turn * o.forward();
        along.y = 0.0f;
        body->setVelocity(glm::normalize(along) * 10.0f + engine::Vec3(0, body->velocity().y, 0));
        body->setAngularVelocity({0.0f, -0.6f, 0.0f});
    };
    w.renderer->setSkipUnchangedFrames(false);
    // Into the circle; programs built, meshes uploaded, the marks and smoke under way.
    for (int i = 0; i < 150; ++i) {
        drift();
        ground.frame();
        applyMode(Mode::Normal);
        w.renderer->drawFrame(ground.engine(), kWidth, kHeight, 0.0f);
        w.window->swap();
    }
    glFinish();
    double sliding = 0.0, particles = 0.0;
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        drift();
        ground.frame();
        applyMode(Mode::Normal);
        if (w.renderer->drawFrame(ground.engine(), kWidth, kHeight, 0.0f)) w.window->swap();
        glFinish();
        for (int i = 0; i < engine::TyreEffects::kWheels; ++i) sliding += car.slide(i) > 0.5f ? 1.0 : 0.0;
        particles += w.renderer->stats().particles;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["process_cpu_ms"] = benchmark::Counter((processCpuSeconds() - cpuBefore) * 1000.0,
                                                          benchmark::Counter::kAvgIterations);
    // Wheels sliding (rated past half a slide; 0 with the effects off, which
    // rate nothing) and particles drawn, a frame on average; the marks at the end.
    state.counters["sliding_wheels"] = benchmark::Counter(sliding, benchmark::Counter::kAvgIterations);
    state.counters["particles"] = benchmark::Counter(particles, benchmark::Counter::kAvgIterations);
    const engine::SkidMarks* marks = car.marks();
    state.counters["mark_segments"] = marks ? static_cast<double>(marks->segmentCount()) : 0.0;
}

BENCHMARK_CAPTURE(drawnFrames, low, Mode::Low, false)
    ->Name("window_frame/testground/LOW")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(drawnFrames, normal, Mode::Normal, false)
    ->Name("window_frame/testground/NORMAL")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(drawnFrames, high, Mode::High, false)
    ->Name("window_frame/testground/HIGH")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(drawnFrames, super, Mode::Super, false)
    ->Name("window_frame/testground/SUPER")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(drawnFrames, idle, Mode::Normal, true)
    ->Name("window_frame/testground_idle")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(drawnFrames, demo, Mode::Normal, false, "demo")
    ->Name("window_frame/demo/NORMAL")->Unit(benchmark::kMillisecond)->UseRealTime();
// Every built world driven in NORMAL.
[[maybe_unused]] const bool kDrivingWorlds = [] {
    for (const content::worlds::WorldEntry& e : content::worlds::worldCatalogue()) {
        if (!e.built()) continue;
        benchmark::RegisterBenchmark(("window_frame/driving/" + std::string(e.scene)).c_str(), drivingFrames,
                                     std::string(e.scene))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1000);
    }
    return true;
}();
// A fixed number of frames, so that both cases drive the very same frames.
BENCHMARK_CAPTURE(circlingFrames, minimap_on, true)
    ->Name("window_frame/demo_circling/minimap_on")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(400);
BENCHMARK_CAPTURE(circlingFrames, minimap_off, false)
    ->Name("window_frame/demo_circling/minimap_off")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(400);

// The same frames with and without the tyre effects.
BENCHMARK_CAPTURE(slidingFrames, tyre_effects_on, true, false)
    ->Name("window_frame/testground_sliding/tyre_effects_on")
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(400);
BENCHMARK_CAPTURE(slidingFrames, tyre_effects_off, false, false)
    ->Name("window_frame/testground_sliding/tyre_effects_off")
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(400);
// The same with nothing else drawn.
BENCHMARK_CAPTURE(slidingFrames, alone_on, true, true)
    ->Name("window_frame/tyre_effects_alone/on")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(400);
BENCHMARK_CAPTURE(slidingFrames, alone_off, false, true)
    ->Name("window_frame/tyre_effects_alone/off")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(400);

}  // namespace
