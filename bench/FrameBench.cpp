// Whole engine frames (Engine::frame, as the back end runs them) with no
// back end: an empty scene, and a scene of components that each update and
// run one waiting routine. items_per_second is frames per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/machine/Machine.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace {

constexpr double kFrameSeconds = 0.02;

// An engine as the tests make one: an in-memory store, a null machine, no
// sound, and the process-wide clocks and input reset before and after.
class BenchEngine {
public:
    BenchEngine() {
        engine::Time::reset();
        engine::Input::reset();
        engine::AudioListener::setPause(false);
        m_engine = std::make_unique<engine::Engine>(engine::EngineServices{&m_prefs, &m_machine, nullptr});
    }
    ~BenchEngine() {
        m_engine.reset();
        engine::Time::reset();
        engine::Input::reset();
    }
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    engine::Engine& operator*() { return *m_engine; }
    engine::Engine* operator->() { return m_engine.get(); }

    engine::Scene& loadEmptyScene(const char* name) {
        if (!engine::SceneRegistry::has(name)) engine::SceneRegistry::add(name, [](engine::Scene&) {});
        m_engine->scenes().loadSceneNow(name);
        return *m_engine->scenes().getSceneByName(name);
    }

private:
    engine::MemoryPrefsStore m_prefs;
    engine::NullMachine m_machine;
    std::unique_ptr<engine::Engine> m_engine;
};

// A little work each frame, and a routine that waits for the next frame forever.
class Ticker : public engine::Component {
public:
    void start() override { startRoutine(everyFrame()); }
    void update() override {
        m_state = m_state * 1664525u + 1013904223u;
        benchmark::DoNotOptimize(m_state);
    }
    std::uint32_t resumes() const { return m_resumes; }

private:
    engine::Routine everyFrame() {
        for (;;) {
            ++m_resumes;
            co_await engine::NextFrame{};
        }
    }
    std::uint32_t m_state = 1;
    std::uint32_t m_resumes = 0;
};

void frameEmpty(benchmark::State& state) {
    BenchEngine engine;
    engine.loadEmptyScene("bench_empty");
    engine->frame(kFrameSeconds);
    for (auto _ : state) engine->frame(kFrameSeconds);
    state.SetItemsProcessed(state.iterations());
}

void frameComponents(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    BenchEngine engine;
    engine::Scene& scene = engine.loadEmptyScene("bench_components");
    Ticker* first = nullptr;
    for (int i = 0; i < count; ++i) {
        Ticker& t = scene.createObject("Ticker" + std::to_string(i)).addComponent<Ticker>();
        if (!first) first = &t;
    }
    engine->frame(kFrameSeconds);  // the starts, and every routine to its first wait
    const std::uint32_t resumesBefore = first->resumes();
    for (auto _ : state) engine->frame(kFrameSeconds);
    if (static_cast<benchmark::IterationCount>(first->resumes() - resumesBefore) != state.iterations()) {
        state.SkipWithError("the routines did not resume once per frame");
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(frameEmpty)->Name("frame/empty");
BENCHMARK(frameComponents)->Name("frame")->ArgName("components")->Arg(100);
