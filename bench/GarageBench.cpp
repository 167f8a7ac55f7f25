// The garage, headless, as a run plays it: the scene "garage" with every
// component (hub, menus, carousel, camera, showroom taps, world chooser,
// tuning, settings and quality screens), the UI event system and physics.
// Frames are stepped back to back with the game's fixed frame time, so the
// time measured is the work of the frames, not waiting for a clock.
//
//   scene_load/garage    from asking for "garage" to the end of its first
//                        frame (built, activated, every start run), in a
//                        fresh engine each time. Parts made once per process
//                        (the world pictures, shared meshes) come with the
//                        first repetition only: see its max.
//   garage_to_ready      from the world chooser's "StartGame" press to the
//                        countdown's "READY?" in the driving scene with the
//                        world streamed in.
//   frame/garage_tuning  one frame with the carousel travelling (a step is
//                        queued again whenever it comes to rest) and the
//                        tuning screen opened through the "Customize"
//                        touch, as a tap on a car's TUNE sign does;
//                        items_per_second is frames per second.
//   world_picture/N      the world chooser's picture of catalogue world N
//                        (its ground generated from its seed and painted),
//                        drawn anew each time; a world not built is skipped.
//                        The chooser draws a picture when its card is first
//                        shown, so these are what the first look at a card
//                        costs, and what building all of them with the
//                        garage would add to its start.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "content/Content.h"
#include "content/scenes/garage/GarageBuild.h"
#include "content/worlds/WorldCatalogue.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerModel.h"
#include "game/core/ProcessState.h"
#include "game/driving/InputManager.h"
#include "game/garage/CarSelect.h"
#include "game/garage/MainMenuManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/machine/Machine.h"
#include "platform/math/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphics.h"

namespace {

constexpr double kFrame = 0.02;  // (s) the headless runner's frame

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// A fresh process's engine with the content registered, past the first race.
class GarageRun {
public:
    engine::Engine& eng() { return m_game.eng(); }

    // Asks for the garage and steps its first frame; true when it is the running scene.
    bool loadGarage() {
        eng().scenes().loadScene("garage");
        eng().frame(kFrame);  // built and made live at the end of this frame
        eng().frame(kFrame);  // its first frame: every start
        return eng().scenes().isLoaded("garage");
    }

    // Frames until the condition holds or the limit passes; the number stepped.
    template <typename F>
    int framesUntil(F&& done, int limit) {
        int n = 0;
        while (!done() && n < limit) {
            eng().frame(kFrame);
            ++n;
        }
        return n;
    }

private:
    bench::BenchGame m_game;
};

// Whether the countdown shows "READY?".
bool countdownReady(engine::Engine& eng) {
    engine::SceneObject* panel = eng.findObjectByName("ReadyPanel");
    engine::SceneObject* main = panel ? panel->find("MainText") : nullptr;
    const engine::UiText* text = main ? main->getComponent<engine::UiText>() : nullptr;
    return text && text->text() == "READY?";
}

bool carouselAtRest() { return game::CarSelect::instance && !game::CarSelect::instance->travelling(); }

void sceneLoadGarage(benchmark::State& state) {
    for (auto _ : state) {
        GarageRun run;
        const Clock::time_point t0 = Clock::now();
        const bool up = run.loadGarage();
        state.SetIterationTime(secondsSince(t0));
        if (!up) {
            state.SkipWithError("the garage did not come up");
            return;
        }
        size_t objects = 0;
        run.eng().scenes().getSceneByName("garage")->forEachObject([&](engine::SceneObject&) { ++objects; });
        state.counters["objects"] = static_cast<double>(objects);
    }
}

void garageToReady(benchmark::State& state) {
    for (auto _ : state) {
        GarageRun run;
        if (!run.loadGarage() || run.framesUntil(carouselAtRest, 500) >= 500) {
            state.SkipWithError("the garage did not come to rest");
            return;
        }
        // The player's choice: the first car on the island, the chooser open.
        game::GameManager::instance().choosedSceneName = "demo";
        game::MainMenuManager* garage = game::MainMenuManager::alive();
        if (engine::SceneObject* chooser = garage ? garage->chooseSceneCanvas.get() : nullptr) chooser->setActive(true);
        run.eng().frame(kFrame);

        const Clock::time_point t0 = Clock::now();
        game::InputManager::registerTouch("StartGame");
        const int n = run.framesUntil([&] { return countdownReady(run.eng()); }, 1000);
        state.SetIterationTime(secondsSince(t0));
        if (n >= 1000) {
            state.SkipWithError("the countdown never showed \"READY?\"");
            return;
        }
        state.counters["frames"] = n;
    }
}

void frameGarageTuning(benchmark::State& state) {
    GarageRun run;
    if (!run.loadGarage() || run.framesUntil(carouselAtRest, 500) >= 500) {
        state.SkipWithError("the garage did not come to rest");
        return;
    }
    // A tap on the first car's TUNE sign.
    game::CarSelect& carousel = *game::CarSelect::instance;
    const std::string car = carousel.selectedVehicle() ? carousel.selectedVehicle()->name() : std::string("Mustang");
    game::InputManager::registerTouch("Customize", std::make_shared<game::InputManager::ClickInfo>(car + "Customize"));
    for (int i = 0; i < 50; ++i) run.eng().frame(kFrame);  // the screen opened and the camera gone to the stand
    game::MainMenuManager* hub = game::MainMenuManager::alive();
    engine::SceneObject* tuning = hub ? hub->customizeCarCanvas.get() : nullptr;
    if (!tuning || !tuning->activeInHierarchy() || !hub->currentCustomizableCarDataHolder) {
        state.SkipWithError("the tuning screen did not open");
        return;
    }

    int travelling = 0, frames = 0;
    for (auto _ : state) {
        if (!carousel.travelling()) carousel.moveNext();
        run.eng().frame(kFrame);
        travelling += carousel.travelling() ? 1 : 0;
        ++frames;
    }
    state.counters["travelling"] = benchmark::Counter(frames ? static_cast<double>(travelling) / frames : 0.0);
    state.SetItemsProcessed(state.iterations());
}

double least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double most(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

void worldPicture(benchmark::State& state) {
    const auto catalogue = content::worlds::worldCatalogue();
    const auto index = static_cast<size_t>(state.range(0));
    if (index >= catalogue.size() || !catalogue[index].built()) {
        state.SkipWithError("not built");
        return;
    }
    state.SetLabel(catalogue[index].scene);
    for (auto _ : state) benchmark::DoNotOptimize(content::garagescene::drawWorldPicture(catalogue[index].scene));
}

BENCHMARK(worldPicture)
    ->Name("world_picture")
    ->DenseRange(0, 11)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ComputeStatistics("min", least)
    ->ReportAggregatesOnly(true);

BENCHMARK(sceneLoadGarage)
    ->Name("scene_load/garage")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ComputeStatistics("min", least)
    ->ComputeStatistics("max", most)
    ->ReportAggregatesOnly(true);

BENCHMARK(garageToReady)
    ->Name("garage_to_ready")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ComputeStatistics("min", least)
    ->ReportAggregatesOnly(true);

BENCHMARK(frameGarageTuning)
    ->Name("frame/garage_tuning")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", least)
    ->ReportAggregatesOnly(true);

}  // namespace
