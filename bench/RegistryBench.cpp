// Name lookups the game makes many times a frame: the blackboard's integers
// and the touch registry. Neither may allocate; allocs_per_iter counts every
// operator new made in the timed loop and must be 0.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>

#include "bench/AllocCounter.h"
#include "game/core/Registry.h"
#include "game/driving/InputManager.h"

namespace {

// Names as long as the game's, so that none fits the short-string buffer.
constexpr std::string_view kPresent = "Vehicle_CurrentGearIndicatorValue";
constexpr std::string_view kAbsent = "Vehicle_NeverWrittenIndicatorValue";
constexpr std::string_view kHeld = "Canvas/Controls/GasPedalButton";
constexpr std::string_view kNotHeld = "Canvas/Controls/HandBrakeButton";

// False when this program's operator new is not the counting one (a zero would mean nothing).
bool counterInPlace() {
    const std::uint64_t before = bench::allocationCount();
    auto probe = std::make_unique<std::string>(64, 'x');
    benchmark::DoNotOptimize(probe.get());
    return bench::allocationCount() > before;
}

void reportAllocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs_per_iter"] = benchmark::Counter(static_cast<double>(bench::allocationCount() - before),
                                                           benchmark::Counter::kAvgIterations);
}

void registryGetInt(benchmark::State& state) {
    if (!counterInPlace()) {
        state.SkipWithError("the allocation counter is not in place");
        return;
    }
    game::Registry::reset();
    for (int i = 0; i < 64; ++i) game::Registry::setInt("Vehicle_Filler" + std::to_string(i), i);
    game::Registry::setInt(kPresent, 3);
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::Registry::getInt(kPresent));
        benchmark::DoNotOptimize(game::Registry::getInt(kAbsent));
    }
    reportAllocations(state, before);
    game::Registry::reset();
}

void touchRegistryPoll(benchmark::State& state) {
    if (!counterInPlace()) {
        state.SkipWithError("the allocation counter is not in place");
        return;
    }
    game::InputManager::reset();
    for (int i = 0; i < 16; ++i) game::InputManager::registerTouch("Canvas/Controls/Filler" + std::to_string(i));
    game::InputManager::registerTouch(kHeld);
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::InputManager::getTouchBool(kHeld));
        benchmark::DoNotOptimize(game::InputManager::getTouchBool(kNotHeld));
    }
    reportAllocations(state, before);
    game::InputManager::reset();
}

}  // namespace

BENCHMARK(registryGetInt)->Name("registry/get_int");
BENCHMARK(touchRegistryPoll)->Name("touch_registry/poll");
