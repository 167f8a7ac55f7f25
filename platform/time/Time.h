// Game time for the whole process: the global time scale, the frame's scaled
// and unscaled time, and the fixed physics step.
//
// A time scale of 0 freezes physics, scaled waits and animation; real-time
// waits and the unscaled clock go on. The engine advances the clock once per
// frame (beginFrame) and marks the fixed steps it runs (beginFixedStep), so
// that deltaTime() answers the fixed step inside a physics-step call.
#pragma once

namespace engine {

namespace detail {
struct TimeState {
    float timeScale = 1.0f;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaScaled = 0.02f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedAccumulator = 0.0;
    int frameCount = 0;
    int fixedStepCount = 0;
    int targetFrameRate = 0;
    bool inFixedStep = false;
};
}  // namespace detail

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;  // (s) one physics step, 50 Hz
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;  // (s) longest scaled frame counted
    static constexpr int kMaxFixedStepsPerFrame = 8;

    static float timeScale() { return s.timeScale; }
    // Changes the global time scale; negative values are taken as 0.
    static void setTimeScale(float scale);

    // (s) this frame's duration scaled by the time scale (the fixed step inside a physics step).
    static float deltaTime() { return s.inFixedStep ? s.fixedDeltaScaled : s.deltaTime; }
    // (s) this frame's duration in real time.
    static float unscaledDeltaTime() { return s.unscaledDeltaTime; }
    // (s) scaled time since start.
    static float time() { return static_cast<float>(s.time); }
    static double timeAsDouble() { return s.time; }
    // (s) real time since start.
    static float unscaledTime() { return static_cast<float>(s.unscaledTime); }
    static double unscaledTimeAsDouble() { return s.unscaledTime; }
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static int frameCount() { return s.frameCount; }
    static int fixedStepCount() { return s.fixedStepCount; }

    // Frames per second the back end aims for; 0 = as fast as the display allows.
    static int targetFrameRate() { return s.targetFrameRate; }
    static void setTargetFrameRate(int fps) { s.targetFrameRate = fps; }

    // --- driven by the engine ---
    // Starts a frame of the given real duration; returns how many fixed steps are due.
    static int beginFrame(double unscaledDt);
    static void beginFixedStep();
    static void endFixedStep();
    // Fraction of a fixed step that the drawn frame lies past the last step, [0, 1).
    static float fixedStepInterpolation();
    static void reset();

private:
    static inline detail::TimeState s{};
};

}  // namespace engine
