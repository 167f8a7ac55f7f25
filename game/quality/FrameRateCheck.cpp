#include "game/quality/FrameRateCheck.h"

#include "game/quality/PerformanceUtilScript.h"
#include "game/quality/QualityManager.h"

namespace game {

void FrameRateCheck::start() {
    if (QualityManager::_currentMode == QualityManager::QualityMode::NONE) QualityManager::setQualitySettings();
    startRoutine(checkLoop());
}

engine::Routine FrameRateCheck::checkLoop() {
    co_await engine::WaitSeconds{firstCheckAfter};
    PerformanceUtilScript::sendAnalytics();
    while (checkInterval > 0.0f) {
        co_await engine::WaitSeconds{checkInterval};
        PerformanceUtilScript::sendAnalytics();
    }
}

}  // namespace game
