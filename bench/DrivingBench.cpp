// A whole headless frame of the driving scene as a run plays it: the scene
// "game" with every component (controller, HUD, controls, countdown, job
// panels, sound, streamer), the UI event system, physics, and a world after
// the countdown, with one car driving: from its start position on, a driver
// holding it near 12 m/s by the gas pedal, as the pedal buttons do; every 8 s
// the car is put back on its start, outside the timing. Each iteration is one
// frame of the headless runner's 0.02 s (one physics step). One benchmark for
// every built world of the catalogue.
//
//   driving_frame/<world>   items_per_second is frames per second; compare its
//                           time with physics_step/bare_bullet/cars:1 of the
//                           same run (the target: at most twice as long)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/worlds/WorldCatalogue.h"
#include "game/core/GameManager.h"
#include "game/core/GameScript.h"
#include "game/core/GameSettings.h"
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
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/vehicle/VehicleController.h"

namespace {

constexpr double kFrame = 0.02;       // (s) the headless runner's frame
constexpr int kLapFrames = 400;       // 8 s of driving (about 80 m) before the car is put back
constexpr float kCruise = 12.0f;      // (m/s)

engine::VehicleController* car() {
    const game::GameScript* g = game::GameScript::instance;
    return g ? g->currentVehicleController.get() : nullptr;
}

// The driver: gas below the cruising speed, nothing above it.
void drive() {
    const engine::VehicleController* v = car();
    if (v && v->speed() < kCruise) {
        if (!game::InputManager::getTouchBool("Gas Pedal")) game::InputManager::registerTouch("Gas Pedal");
    } else {
        game::InputManager::unRegisterTouch("Gas Pedal");
    }
    game::InputManager::roll = 0.0f;
}

void backToTheStart(const engine::Vec3& position, const engine::Quat& rotation) {
    engine::VehicleController* v = car();
    v->object().setWorldPose(position, rotation);
    if (engine::Rigidbody* body = v->rigidbody()) {
        body->setVelocity(engine::Vec3(0.0f));
        body->setAngularVelocity(engine::Vec3(0.0f));
    }
    game::GameManager::instance().isGameFinished = false;
}

void drivingFrame(benchmark::State& state, const std::string& world) {
    engine::Time::reset();
    engine::Input::reset();
    engine::AudioListener::setPause(false);
    game::resetProcessState();
    engine::Random::seed(1);
    engine::MemoryPrefsStore prefs;
    engine::NullMachine machine;
    auto eng = std::make_unique<engine::Engine>(engine::EngineServices{&prefs, &machine, nullptr});
    {
        engine::EventSystem events(*eng);
        engine::PhysicsWorld physics(*eng);
        content::registerContent();
        game::PlayerModel::instance().setFirstRace(false);
        game::GameManager::instance().choosedSceneName = world;
        // Steering straight from the driver: no control type writes the steering value.
        game::GameSettings::setControlType(game::GameSettings::controlType::None);
        eng->scenes().loadSceneNow("game");
        for (int i = 0; i < 2000 && game::GameManager::instance().gamePhase != game::Enums::GamePhase::Playing; ++i)
            eng->frame(kFrame);
        if (!car() || !eng->scenes().isLoaded(world)) {
            state.SkipWithError("the driving scene did not come up in the world");
            return;
        }
        const engine::Vec3 startPosition = car()->object().worldPosition();
        const engine::Quat startRotation = car()->object().worldRotation();
        for (int i = 0; i < 100; ++i) {  // under way
            drive();
            eng->frame(kFrame);
        }
        int frames = 0;
        double speed = 0.0;
        for (auto _ : state) {
            drive();
            eng->frame(kFrame);
            speed += car()->speed();
            if (++frames % kLapFrames == 0) {
                state.PauseTiming();
                backToTheStart(startPosition, startRotation);
                state.ResumeTiming();
            }
        }
        // (m/s) on average: slow on snow, where the car takes some 7 s to reach 12 m/s from a standstill.
        if (speed / std::max(frames, 1) < 1.0) state.SkipWithError("the car was not driving");
        state.counters["speed_mps"] = benchmark::Counter(speed, benchmark::Counter::kAvgIterations);
        state.SetItemsProcessed(state.iterations());
        eng->scenes().unloadAll();
    }
    eng.reset();
    game::resetProcessState();
    engine::Time::reset();
    engine::Input::reset();
}

double least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

[[maybe_unused]] const bool kDrivingFrames = [] {
    for (const content::worlds::WorldEntry& w : content::worlds::worldCatalogue()) {
        if (!w.built()) continue;
        const std::string world = w.scene;
        benchmark::RegisterBenchmark(("driving_frame/" + world).c_str(), drivingFrame, world)
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(7)
            ->ComputeStatistics("min", least)
            ->ReportAggregatesOnly(true);
    }
    return true;
}();

}  // namespace
