/*
 * Applies the stored quality if no mode is in force yet, then alternates between timed measures
 * and reports. The average lives in PerformanceUtilScript: measure resets it after the warm-up,
 * sendAnalytics uses it up, and the answer decides how long the next measure lasts.
 */
#include "game/quality/FrameRateCheck.h"

#include <algorithm>

#include "game/quality/PerformanceUtilScript.h"
#include "game/quality/QualityManager.h"
#include "game/quality/QualitySettingsRuntimeChange.h"
#include "platform/machine/Machine.h"
#include "platform/scene/Engine.h"

namespace game {

void FrameRateCheck::start() {
    if (QualityManager::_currentMode == QualityManager::QualityMode::NONE) {
        QualityManager::setQualitySettings();
        // The stored render width too, for a run that starts without the garage's panel.
        const engine::Machine& m = engine::Engine::current().machine();
        // Guards the division for the aspect ratio.
        if (m.screenHeight() > 0)
            QualitySettingsRuntimeChange::applyStoredResolution(static_cast<float>(m.screenWidth()) /
                                                                static_cast<float>(m.screenHeight()));
    }
    startRoutine(checkLoop());
}

engine::Routine FrameRateCheck::measure(float seconds) {
    // A measure of 6 s with 1 s of warm-up samples the last 5 s; the total stays 6 s.
    const float unmeasured = std::clamp(warmUp, 0.0f, seconds);
    if (unmeasured > 0.0f) co_await engine::WaitSeconds{unmeasured};
    PerformanceUtilScript::resetMeasure();
    co_await engine::WaitSeconds{seconds - unmeasured};
}

engine::Routine FrameRateCheck::checkLoop() {
    co_await measure(firstCheckAfter);
    bool changed = PerformanceUtilScript::sendAnalytics();
    // With checkInterval at 0 the loop ends at the first report that changes nothing.
    while (changed || checkInterval > 0.0f) {
        co_await measure(changed ? remeasureAfter : checkInterval);
        changed = PerformanceUtilScript::sendAnalytics();
    }
}

}  // namespace game
