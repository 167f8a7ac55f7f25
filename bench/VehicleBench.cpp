// Creating a game vehicle from its template, as the driving scene does at the
// start of a run: the physics rig, the body and wheel meshes, the template's
// own disks and tyres, and the customizers fitting the stored ones, the
// paint and the technical settings. Timed is the instantiation alone; the
// car and the parts it replaced go in an untimed frame after each copy.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "content/Content.h"
#include "game/core/GameManager.h"
#include "game/core/ProcessState.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/machine/Machine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace {

void vehicleSpawn(benchmark::State& state) {
    engine::Time::reset();
    engine::Input::reset();
    engine::AudioListener::setPause(false);
    game::resetProcessState();
    engine::MemoryPrefsStore prefs;
    engine::NullMachine machine;
    auto eng = std::make_unique<engine::Engine>(engine::EngineServices{&prefs, &machine, nullptr});
    {
        engine::PhysicsWorld physics(*eng);
        content::registerContent();
        if (!engine::SceneRegistry::has("bench")) engine::SceneRegistry::add("bench", [](engine::Scene&) {});
        eng->scenes().loadSceneNow("bench");
        engine::Scene& scene = *eng->scenes().getSceneByName("bench");
        game::GameManager::instance().gamePhase = game::Enums::GamePhase::Started;

        // The first copy builds the shared meshes; a game pays that once.
        eng->destroy(eng->instantiate("Vehicles/Mustang", scene));
        eng->frame(0.02);

        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            engine::SceneObject* car = eng->instantiate("Vehicles/Mustang", scene);
            const auto t1 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(car);
            state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
            eng->destroy(car);
            eng->frame(0.02);
        }
    }
    eng.reset();
    game::resetProcessState();
    engine::Time::reset();
    engine::Input::reset();
}

BENCHMARK(vehicleSpawn)->Name("vehicle_spawn")->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace
