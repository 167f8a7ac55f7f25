// render_figures: frame times in each quality mode, in a real window, of
//   - "scene": the rendering tests' world (rolling ground, one car, houses, a
//     sign, particles and a driving HUD), and
//   - "testground": the game's own test ground with one car, started as
//     `drivewright --world testground --car MustangDefault` starts it (game
//     logic and physics included in each frame);
//   - any built world of the catalogue ("demo", "desert", …; "all" for every
//     one in turn), started the same way and driven while it is timed: from
//     its start position on, a driver holding the car near 12 m/s by the gas
//     pedal, put back on the start every 8 s, so its props, trees and houses
//     pass by as a player sees them.
// Not a test: it prints figures and asserts nothing.
//
//   render_figures [FRAMES] [scene|testground|WORLD|all]   (default 60 timed frames a mode and round,
//                                                           the scene and the test ground)
//   DW_FIGURES_MODE=NORMAL render_figures ...    (one mode only)
//
// A mode's figure is the best of three rounds (the machine may be shared).
// Each timed frame is what the window loop does: an engine frame, the draw,
// and the buffer swap, waited for until the driver has finished the picture.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/worlds/WorldCatalogue.h"
#include "game/core/GameScript.h"
#include "game/driving/InputManager.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerModel.h"
#include "game/core/Registry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/EventSystem.h"
#include "platform/vehicle/VehicleController.h"
#include "render/GlTestWindow.h"
#include "render/TestScene.h"
#include "support/EngineFixture.h"

namespace {

using Q = engine::QualitySettings;
using Clock = std::chrono::steady_clock;

struct Mode {
    const char* name;
    int antiAliasing;
    Q::AnisotropicFiltering anisotropic;
    Q::ShadowQuality shadows;
    int renderWidth, renderHeight;
};

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Times `frames` frames of each mode; beforeFrame(i) moves something so that nothing is the same twice.
void timeModes(render_test::GlTestWindow& w, engine::Engine& eng, int frames, const std::function<void(int)>& beforeFrame) {
    using A = Q::AnisotropicFiltering;
    const Mode modes[] = {
        {"LOW", 0, A::Disable, Q::ShadowQuality::Disable, 0, 0},
        {"NORMAL", 0, A::Enable, Q::ShadowQuality::Disable, 0, 0},
        {"HIGH", 0, A::ForceEnable, Q::ShadowQuality::All, 0, 0},
        {"SUPER", 2, A::ForceEnable, Q::ShadowQuality::All, 0, 0},
        {"HIGH@800x450", 0, A::ForceEnable, Q::ShadowQuality::All, 800, 450},
    };
    const char* only = std::getenv("DW_FIGURES_MODE");
    // engine: the game's frame (logic, physics); draw: drawFrame on this thread (culling, uploads, the
    // driver's vertex work); wait: the swap and what the driver still had to finish.
    std::printf("  %-14s %10s %8s %8s %6s %9s %9s %9s %9s\n", "mode", "median ms", "p90 ms", "fps", "draws", "triangles",
                "engine", "draw", "wait");
    // The machine may be shared: each mode is timed in several rounds, in
    // turn with the others, and its best round counts.
    constexpr int kRounds = 3;
    struct Result {
        double median = 1e9, p90 = 0, engine = 0, cpu = 0, wait = 0;
        int draws = 0, triangles = 0;
    };
    std::vector<Result> results(std::size(modes));
    for (int round = 0; round < kRounds; ++round) {
        for (size_t mi = 0; mi < std::size(modes); ++mi) {
            const Mode& m = modes[mi];
            if (only && std::string(only) != m.name) continue;
            Q::antiAliasing = m.antiAliasing;
            Q::anisotropicFiltering = m.anisotropic;
            Q::shadows = m.shadows;
            Q::renderWidth = m.renderWidth;
            Q::renderHeight = m.renderHeight;
            std::vector<double> total, engineMs, cpu, wait;
            for (int i = 0; i < frames + 10; ++i) {
                beforeFrame(i);
                const Clock::time_point t0 = Clock::now();
                eng.frame(0.02);
                const Clock::time_point tEngine = Clock::now();
                w.renderer().drawFrame(eng, render_test::GlTestWindow::kWidth, render_test::GlTestWindow::kHeight, 0.0f);
                const Clock::time_point t1 = Clock::now();
                SDL_GL_SwapWindow(w.window());
                glFinish();
                const Clock::time_point t2 = Clock::now();
                if (i < 10) continue;  // settling after the switch: shader variants, targets
                total.push_back(ms(t0, t2));
                engineMs.push_back(ms(t0, tEngine));
                cpu.push_back(ms(tEngine, t1));
                wait.push_back(ms(t1, t2));
            }
            const double median = percentile(total, 0.5);
            Result& r = results[mi];
            if (median < r.median) {
                const backend::RenderStats& s = w.renderer().stats();
                r = {median, percentile(total, 0.9), percentile(engineMs, 0.5), percentile(cpu, 0.5), percentile(wait, 0.5),
                     s.drawCalls, s.triangles};
            }
        }
    }
    for (size_t mi = 0; mi < std::size(modes); ++mi) {
        const Result& r = results[mi];
        if (only && std::string(only) != modes[mi].name) continue;
        std::printf("  %-14s %10.2f %8.2f %8.1f %6d %9d %9.2f %9.2f %9.2f\n", modes[mi].name, r.median, r.p90,
                    1000.0 / r.median, r.draws, r.triangles, r.engine, r.cpu, r.wait);
    }
    Q::reset();
}

void timeScene(render_test::GlTestWindow& w, int frames) {
    testing_support::TestEngine eng;
    render_test::TestWorld world;
    world.build(eng.scene());
    std::printf("scene (the rendering tests' world):\n");
    timeModes(w, *eng, frames, [&](int i) {
        world.car->setLocalPosition({0.0f, 0.0f, render_test::TestWorld::kCarZ + 0.05f * static_cast<float>(i % 100)});
    });
}

void timeWorld(render_test::GlTestWindow& w, int frames, const std::string& worldName) {
    testing_support::TestEngine eng;
    content::registerContent();
    engine::EventSystem events(*eng);
    engine::PhysicsWorld physics(*eng);
    game::PlayerModel& player = game::PlayerModel::instance();
    if (player.isFirstRace()) player.setFirstRace(false);
    game::GameManager& manager = game::GameManager::instance();
    manager.choosedSceneName = worldName;
    manager.gamePhase = game::Enums::GamePhase::Started;
    game::Registry::setString("SelectedVehicleName", "MustangDefault");
    eng->scenes().loadSceneNow("game");
    // Let the world load and the countdown pass, drawing as the game would.
    for (int i = 0; i < 250; ++i) {
        eng->frame(0.02);
        w.renderer().drawFrame(*eng, render_test::GlTestWindow::kWidth, render_test::GlTestWindow::kHeight, 0.0f);
        SDL_GL_SwapWindow(w.window());
    }
    const bool driven = worldName != "testground";
    const game::GameScript* script = game::GameScript::instance;
    engine::VehicleController* car = script ? script->currentVehicleController.get() : nullptr;
    if (driven && !car) {
        std::printf("%s: no car came up\n", worldName.c_str());
        eng->scenes().unloadAll();
        return;
    }
    const engine::Vec3 start = car ? car->object().worldPosition() : engine::Vec3(0.0f);
    const engine::Quat turned = car ? car->object().worldRotation() : engine::Quat();
    std::printf("%s (a world of the game, one car%s):\n", worldName.c_str(), driven ? ", driven" : "");
    timeModes(w, *eng, frames, [&](int i) {
        if (!driven) return;
        // The driver: gas below the cruising speed (12 m/s), nothing above it; back on the start every 8 s.
        if (i % 400 == 0) {
            car->object().setWorldPose(start, turned);
            if (engine::Rigidbody* body = car->rigidbody()) {
                body->setVelocity(engine::Vec3(0.0f));
                body->setAngularVelocity(engine::Vec3(0.0f));
            }
            manager.isGameFinished = false;
        }
        if (car->speed() < 12.0f) {
            if (!game::InputManager::getTouchBool("Gas Pedal")) game::InputManager::registerTouch("Gas Pedal");
        } else {
            game::InputManager::unRegisterTouch("Gas Pedal");
        }
    });
    game::InputManager::unRegisterTouch("Gas Pedal");
    eng->scenes().unloadAll();
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const std::string which = argc > 2 ? argv[2] : "";
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    render_test::GlTestWindow* w = render_test::GlTestWindow::get();
    if (!w) {
        std::fprintf(stderr, "render_figures: %s\n", render_test::GlTestWindow::problem().c_str());
        return 1;
    }
    std::printf("%d x %d, %s\n", render_test::GlTestWindow::kWidth, render_test::GlTestWindow::kHeight,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // The worlds asked for: one built world of the catalogue, or every one.
    std::vector<std::string> worlds;
    for (const content::worlds::WorldEntry& e : content::worlds::worldCatalogue())
        if (e.built() && (which == "all" || which == e.scene)) worlds.emplace_back(e.scene);
    if (!which.empty() && which != "scene" && which != "testground" && worlds.empty()) {
        std::fprintf(stderr, "render_figures: \"%s\" is neither scene, testground, all nor a built world\n",
                     which.c_str());
        return 2;
    }
    if (which.empty() || which == "scene") timeScene(*w, frames);
    if (which.empty() || which == "testground") timeWorld(*w, frames, "testground");
    for (const std::string& world : worlds) timeWorld(*w, frames, world);
    return 0;
}
