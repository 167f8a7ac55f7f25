// Streaming the worlds, headless, as a run does it: the driving scene "game"
// with every component and physics. Frames are stepped back to back with the
// game's fixed frame time, so the time measured is the work of the frames,
// not waiting for a clock. One benchmark of each kind for every built world
// of the catalogue, so a world joins them once it is built.
//
// world_load/<world>: the world alone, from the request to load it to its
// start position standing in it (generated and built); unloaded untimed.
//
// gate_transfer/<world>: the driving scene in a built neighbour of the world
// after the countdown; each iteration puts the car into the neighbour's gate
// to the world and times the frames from that entry until the transfer is
// done (the world generated and built, made active, the car on its start
// position, game time running again). The way back is not timed. A world
// none of whose neighbours is built yet is entered from the island through a
// stand-in gate (the same trigger and loader a gate has, added to the island
// for the benchmark; counter stand_in_gate 1), and the driving scene is
// brought up anew for each round, untimed.
//
// drive_10min: ten minutes of game time driven in the same way, in five
// rounds of two minutes: short runs along the island's roads from its repair
// points and checkpoint spawn points, through the gate to the desert, runs
// there, and back. Reported: game time per wall time, and at minute 2 and
// at minute 10 the heap in use (what a leak would grow) and the process's
// resident memory (not its peak; it also keeps freed pages the allocator holds).
// The peak of a whole drive through every world is scripts/tour's, measured
// in a process of its own.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "content/Content.h"
#include "content/worlds/WorldCatalogue.h"
#include "game/core/GameManager.h"
#include "game/core/GameScript.h"
#include "game/core/PlayerModel.h"
#include "game/core/ProcessState.h"
#include "game/scenes/AdditiveSceneLoader.h"
#include "game/driving/InputManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/machine/Machine.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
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

// The driving scene in a world after the countdown, as a quick start brings it up.
class DrivingRun {
public:
    explicit DrivingRun(const std::string& world = "demo") : m_world(world) {
        game::GameManager::instance().choosedSceneName = world;
        eng().scenes().loadSceneNow("game");
        framesUntil(eng(), [] { return game::GameManager::instance().gamePhase == game::Enums::GamePhase::Playing; },
                    2000);
    }
    DrivingRun(const DrivingRun&) = delete;
    DrivingRun& operator=(const DrivingRun&) = delete;

    bool ready() { return car() && eng().scenes().isLoaded(m_world); }
    engine::Engine& eng() { return m_game.eng(); }

private:
    bench::BenchGame m_game;
    std::string m_world;
};

// Whether a start position of the scene stands in it.
bool hasStartPosition(engine::Engine& eng, const std::string& scene) {
    for (const engine::SceneObject* o : eng.findObjectsWithTag("StartPosition"))
        if (o->scene() && o->scene()->name() == scene) return true;
    return false;
}

// Whether the car stands inside a world's square.
bool carIn(const content::worlds::WorldEntry& world) {
    const engine::Vec3 p = car()->object().worldPosition();
    return std::abs(p.x - world.origin.x) < content::worlds::kMaxWorldHalf &&
           std::abs(p.z - world.origin.z) < content::worlds::kMaxWorldHalf;
}

void worldLoad(benchmark::State& state, const std::string& world) {
    bench::BenchGame game;
    engine::Engine& eng = game.eng();
    double frames = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const std::shared_ptr<engine::AsyncOperation> load =
            eng.scenes().loadSceneAsync(world, engine::LoadMode::Additive);
        frames += framesUntil(eng, [&] { return load->isDone() && hasStartPosition(eng, world); }, 500);
        const auto t1 = std::chrono::steady_clock::now();
        if (load->failed() || !hasStartPosition(eng, world)) {
            state.SkipWithError("the world did not load with a start position");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        eng.scenes().unloadSceneAsync(world);
        framesUntil(eng, [&] { return !eng.scenes().isLoaded(world); }, 100);
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}

void gateTransfer(benchmark::State& state, const std::string& world, const std::string& from) {
    const content::worlds::WorldEntry* to = content::worlds::findWorld(world);
    const content::worlds::WorldEntry* back = content::worlds::findWorld(from);
    DrivingRun run(from);
    engine::Engine& eng = run.eng();
    const std::string gate = content::worlds::gateName(world), gateBack = content::worlds::gateName(from);
    if (!run.ready() || !eng.findObjectByName(gate)) {
        state.SkipWithError("the driving scene did not come up beside the gate");
        return;
    }
    double frames = 0.0;
    for (auto _ : state) {
        putCarOn(*eng.findObjectByName(gate));
        const auto t0 = std::chrono::steady_clock::now();
        // The entry is seen at the next physics step; the world is up once
        // the car stands in it with time running.
        frames += framesUntil(eng, [&] { return eng.scenes().isLoaded(world) && engine::Time::timeScale() == 1.0f &&
                                                carIn(*to); }, 500);
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());

        framesUntil(eng, [&] { return arrivedIn(eng, world.c_str(), from.c_str()); }, 100);
        engine::SceneObject* out = eng.findObjectByName(gateBack);
        if (!carIn(*to) || !out) {
            state.SkipWithError("the transfer did not bring the car into the world");
            return;
        }
        putCarOn(*out);
        framesUntil(eng, [&] { return arrivedIn(eng, from.c_str(), world.c_str()) && carIn(*back); }, 500);
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}

// A world with no built neighbour: from the island through a stand-in gate
// high over it, where nothing else stands.
void standInGateTransfer(benchmark::State& state, const std::string& world) {
    const content::worlds::WorldEntry* to = content::worlds::findWorld(world);
    double frames = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<DrivingRun>("demo");
        engine::Engine& eng = run->eng();
        engine::Scene* island = eng.scenes().getSceneByName("demo");
        if (!run->ready() || !island) {
            state.SkipWithError("the driving scene did not come up in \"demo\"");
            return;
        }
        engine::SceneObject& gate = island->createObject("Gate_Bench");
        gate.setWorldPose(engine::Vec3(0.0f, 400.0f, 0.0f), engine::identityQuat());
        auto& volume = gate.addComponent<engine::BoxCollider>();
        volume.isTrigger = true;
        volume.size = {9.0f, 5.5f, 2.0f};
        volume.center = {0.0f, 2.75f, 0.0f};
        auto& loader = gate.addComponent<game::AdditiveSceneLoader>();
        loader.sceneToLoad = world;
        loader.scenesToUnload = {"demo"};
        eng.frame(kFrame);
        state.ResumeTiming();
        putCarOn(gate);
        const auto t0 = std::chrono::steady_clock::now();
        frames += framesUntil(eng, [&] { return eng.scenes().isLoaded(world) && engine::Time::timeScale() == 1.0f &&
                                                carIn(*to); }, 500);
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        state.PauseTiming();
        if (!carIn(*to)) {
            state.SkipWithError("the transfer did not bring the car into the world");
            return;
        }
        run.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["stand_in_gate"] = 1;
}

// Every built world's load, and its transfer from its first built neighbour.
[[maybe_unused]] const bool kWorldBenchmarks = [] {
    for (const content::worlds::WorldEntry& w : content::worlds::worldCatalogue()) {
        if (!w.built()) continue;
        const std::string world = w.scene;
        benchmark::RegisterBenchmark(("world_load/" + world).c_str(), worldLoad, world)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        bool entered = false;
        for (const std::string& from : content::worlds::neighboursOf(world)) {
            const content::worlds::WorldEntry* n = content::worlds::findWorld(from);
            if (!n || !n->built()) continue;
            benchmark::RegisterBenchmark(("gate_transfer/" + world).c_str(), gateTransfer, world, from)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(10);
            entered = true;
            break;
        }
        if (!entered && world != "demo") {
            benchmark::RegisterBenchmark(("gate_transfer/" + world).c_str(), standInGateTransfer, world)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(5);
        }
    }
    return true;
}();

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
        if (!run.ready() || !eng.findObjectByName("Gate_ToDesert")) {
            state.SkipWithError("the driving scene did not come up in \"demo\"");
            return;
        }
        const auto frames = [&](double seconds) {
            for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) eng.frame(kFrame);
        };
        // A run: put on the spot, 4 s of gas, 1.5 s on the brake, a little rest.
        std::string endedAt;  // the spot of the run that ended the game, if one did
        const auto drive = [&](const std::string& spot) {
            if (engine::SceneObject* o = eng.findObjectByName(spot)) putCarOn(*o);
            game::InputManager::registerTouch("Gas Pedal");
            frames(4.0);
            game::InputManager::unRegisterTouch("Gas Pedal");
            game::InputManager::registerTouch("Reverse Pedal");
            frames(1.5);
            game::InputManager::unRegisterTouch("Reverse Pedal");
            frames(3.5);
            if (endedAt.empty() && game::GameManager::instance().isGameFinished) endedAt = spot;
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
            state.SkipWithError(("the run ended on the way (the car went into the water) from " +
                                 (endedAt.empty() ? std::string("a gate") : endedAt)).c_str());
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

BENCHMARK(drive10min)->Name("drive_10min")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
