/*
 * Turns each frame's real duration into scaled time and a number of due fixed steps. beginFrame
 * takes whole steps out of an accumulator, and fixedStepInterpolation reports the remainder as a
 * fraction. beginFixedStep and endFixedStep must bracket each step run.
 */
#include "platform/time/Time.h"

#include <algorithm>

#include "platform/log/Trace.h"

namespace engine {

void Time::setTimeScale(float scale) {
    scale = std::max(scale, 0.0f);
    if (scale == s.timeScale) return;
    s.timeScale = scale;
    if (Trace::enabled()) {
        Trace::Event e = Trace::event("timescale");
        e["value"] = jsonFloat(scale);
        Trace::write(std::move(e));
    }
}

int Time::beginFrame(double unscaledDt) {
    unscaledDt = std::max(unscaledDt, 0.0);
    ++s.frameCount;
    s.unscaledDeltaTime = static_cast<float>(unscaledDt);
    s.unscaledTime += unscaledDt;
    const double scaled = std::min(unscaledDt, static_cast<double>(kMaximumDeltaTime)) * s.timeScale;
    s.deltaTime = static_cast<float>(scaled);
    s.time += scaled;
    if (s.timeScale <= 0.0f) return 0;
    s.fixedAccumulator += scaled;
    // The fixed step keeps its length in game time; a scale below 1 runs fewer of them.
    int due = 0;
    // The 1e-9 lets through a step that rounding left just short, so the remainder can end
    // slightly below zero.
    while (s.fixedAccumulator >= kFixedDeltaTime - 1e-9 && due < kMaxFixedStepsPerFrame) {
        s.fixedAccumulator -= kFixedDeltaTime;
        ++due;
    }
    // At the cap the backlog is cut to one step: at scale 1, a 1/3 s frame runs 8 steps (0.16 s)
    // and keeps 0.02 s of the other 0.173 s.
    if (due == kMaxFixedStepsPerFrame) s.fixedAccumulator = std::min(s.fixedAccumulator, double{kFixedDeltaTime});
    return due;
}

void Time::beginFixedStep() {
    s.inFixedStep = true;
    ++s.fixedStepCount;
}

void Time::endFixedStep() { s.inFixedStep = false; }

float Time::fixedStepInterpolation() {
    // A whole step kept at the cap would give 1, and a rounded remainder less than 0.
    return static_cast<float>(std::clamp(s.fixedAccumulator / kFixedDeltaTime, 0.0, 0.999999));
}

void Time::reset() { s = {}; }

}  // namespace engine
