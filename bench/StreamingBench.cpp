// Streaming a world in through a gate, headless, as a run does it: the
// driving scene "game" with every component and physics, the car in "demo"
// after the countdown. Each iteration puts the car into the gate to
// "desert" and times the frames from that entry until the transfer is done
// (the desert generated and built, made active, the car on its start
// position, game time running again). The way back to "demo" is not timed.
// Frames are stepped back to back with the game's fixed frame time, so the
// time measured is the work of the frames, not waiting for a clock.
//
// drive_10min: ten minutes of game time driven in the same way, in five
// rounds of two minutes: short runs along the island's roads from its repair
// points and checkpoint spawn points, through the gate to the desert, runs
// there, and back. Reported: game time per wall time, and at minute 2 and
// at minute 10 the heap in use (what a leak would grow) and the process's
// resident memory (not its peak; it also keeps freed pages the allocator holds).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "content/Content.h"
#include "game/core/GameManager.h"
#include "game/core/GameScript.h"
#include "game/core/PlayerModel.h"
#include "game/core/ProcessState.h"
#include "game/driving/InputManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/machine/Machine.h"
#include "platform/math/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/vehicle/VehicleController.h"

namespace {

constexpr double kFrame = 0.02;  // (s) the headless runner's frame

engine::VehicleController* car() {
    const game::GameScript* g = game::GameScript::instance;
    return g ? g->currentVehicleController.get() : nullptr;
}

// Its bottom point on the object, turned as the object, stopped (as the script's goto).
void putCarOn(const engine::SceneObject& target) {
    engine::VehicleController* v = car();
    engine::SceneObject& o = v->object();
    const engine::SceneObject* bottom = o.findDescendant("bottom");
    const engine::Vec3 offset = bottom ? o.worldPosition() - bottom->worldPosition() : engine::Vec3(0.0f);
    o.setWorldPose(target.worldPosition() + offset, target.worldRotation());
    if (engine::Rigidbody* body = v->rigidbody()) body->setVelocity(engine::Vec3(0.0f));
}

template <typename F>
int framesUntil(engine::Engine& eng, F&& done, int limit) {
    int n = 0;
    while (!done() && n < limit) {
        eng.frame(kFrame);
        ++n;
    }
    return n;
}

// After a transfer: the new world up, time running, the old world gone.
bool arrivedIn(engine::Engine& eng, const char* world, const char* left) {
    return eng.scenes().isLoaded(world) && !eng.scenes().isLoaded(left) && engine::Time::timeScale() == 1.0f &&
           eng.scenes().activeScene() && eng.scenes().activeScene()->name() == world;
}

// The driving scene in "demo" after the countdown, as a quick start brings it up.
class DrivingRun {
public:
    DrivingRun() {
        game::GameManager::instance().choosedSceneName = "demo";
        eng().scenes().loadSceneNow("game");
        framesUntil(eng(), [] { return game::GameManager::instance().gamePhase == game::Enums::GamePhase::Playing; },
                    2000);
    }
    DrivingRun(const DrivingRun&) = delete;
    DrivingRun& operator=(const DrivingRun&) = delete;

    bool ready() { return car() && eng().findObjectByName("Gate_ToDesert"); }
    engine::Engine& eng() { return m_game.eng(); }

private:
    bench::BenchGame m_game;
};

void gateTransfer(benchmark::State& state) {
    DrivingRun run;
    engine::Engine& eng = run.eng();
    if (!run.ready()) {
        state.SkipWithError("the driving scene did not come up in \"demo\"");
        return;
    }
    double frames = 0.0;
    for (auto _ : state) {
        putCarOn(*eng.findObjectByName("Gate_ToDesert"));
        const auto t0 = std::chrono::steady_clock::now();
        // The entry is seen at the next physics step; the desert is up once
        // the car stands in it with time running.
        frames += framesUntil(eng, [&] { return eng.scenes().isLoaded("desert") && engine::Time::timeScale() == 1.0f &&
                                                car()->object().worldPosition().x > 1500.0f; }, 500);
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());

        framesUntil(eng, [&] { return arrivedIn(eng, "desert", "demo"); }, 100);
        putCarOn(*eng.findObjectByName("Gate_ToDemo"));
        framesUntil(eng, [&] { return arrivedIn(eng, "demo", "desert") && car()->object().worldPosition().x < 500.0f; }, 500);
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}

// (MiB) the heap in use now.
double heapMiB() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// (MiB) the process's resident memory now.
double residentMiB() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void drive10min(benchmark::State& state) {
    const std::vector<std::string> island{"RepairPoint_South", "CheckpointSpawn_1", "RepairPoint_East", "CheckpointSpawn_3",
                                          "RepairPoint_Lake",  "CheckpointSpawn_4", "RepairPoint_West", "CheckpointSpawn_6",
                                          "RepairPoint_Crossroads", "CheckpointSpawn_7", "StartPosition"};
    const std::vector<std::string> desert{"RepairPoint_Camp", "RepairPoint_Basin", "RepairPoint_Oil", "RepairPoint_North",
                                          "RepairPoint_Outpost", "StartPosition"};
    for (auto _ : state) {
        DrivingRun run;
        engine::Engine& eng = run.eng();
        if (!run.ready()) {
            state.SkipWithError("the driving scene did not come up in \"demo\"");
            return;
        }
        const auto frames = [&](double seconds) {
            for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) eng.frame(kFrame);
        };
        // A run: put on the spot, 4 s of gas, 1.5 s on the brake, a little rest.
        const auto drive = [&](const std::string& spot) {
            if (engine::SceneObject* o = eng.findObjectByName(spot)) putCarOn(*o);
            game::InputManager::registerTouch("Gas Pedal");
            frames(4.0);
            game::InputManager::unRegisterTouch("Gas Pedal");
            game::InputManager::registerTouch("Reverse Pedal");
            frames(1.5);
            game::InputManager::unRegisterTouch("Reverse Pedal");
            frames(3.5);
        };
        const auto through = [&](const char* gate) {
            if (engine::SceneObject* o = eng.findObjectByName(gate)) putCarOn(*o);
            frames(3.0);
        };
        double rss2 = 0.0, heap2 = 0.0;
        const auto t0 = std::chrono::steady_clock::now();
        for (int round = 0; round < 5; ++round) {
            for (int k = 0; k < 6; ++k) drive(island[static_cast<size_t>(6 * round + k) % island.size()]);
            through("Gate_ToDesert");
            for (int k = 0; k < 5; ++k) drive(desert[static_cast<size_t>(5 * round + k) % desert.size()]);
            through("Gate_ToDemo");
            frames(120.0 - 6 * 9.0 - 5 * 9.0 - 6.0);
            if (round == 0) {
                rss2 = residentMiB();
                heap2 = heapMiB();
            }
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (game::GameManager::instance().isGameFinished) {
            // Game time stops after a failure: the figures would not be those of a drive.
            state.SkipWithError("the run ended on the way (the car went into the water)");
            return;
        }
        state.SetIterationTime(wall);
        state.counters["game_per_wall"] = 600.0 / wall;
        state.counters["heap_min2_MiB"] = heap2;
        state.counters["heap_min10_MiB"] = heapMiB();
        state.counters["rss_min2_MiB"] = rss2;
        state.counters["rss_min10_MiB"] = residentMiB();
    }
}

BENCHMARK(gateTransfer)->Name("gate_transfer")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(drive10min)->Name("drive_10min")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
