#include "game/quality/PerformanceUtilScript.h"

#include <fmt/format.h>

#include "game/services/NativeController.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphics.h"

namespace game {

using Mode = QualityManager::QualityMode;

PerformanceUtilScript::Band PerformanceUtilScript::bandFor(float averageFps) {
    if (averageFps < 25.0f) return {"FPS 0-25", Mode::LOW};
    if (averageFps < 30.0f) return {"FPS 25-30", Mode::NORMAL};
    if (averageFps < 35.0f) return {"FPS 30-35", Mode::HIGH};
    if (averageFps < 40.0f) return {"FPS 35-40", Mode::HIGH};
    return {"FPS 40+", Mode::SUPER};
}

std::string PerformanceUtilScript::formatFps(float fps) {
    std::string text = fmt::format("{:.2f}", fps);
    if (text.size() > 1 && text[0] == '0' && text[1] == '.') text.erase(0, 1);
    return text;
}

void PerformanceUtilScript::addSample(float fps) { avgFPS = avgFPS == 0.0f ? fps : (avgFPS + fps) / 2.0f; }

void PerformanceUtilScript::sendAnalytics() {
    if (avgFPS == 0.0f) return;
    const Band band = bandFor(avgFPS);
    NativeController::trackEvent(band.event);
    QualityManager::setQualitySettings(band.mode);
    avgFPS = 0.0f;
}

void PerformanceUtilScript::start() { engine::Log::info("Util is active"); }

void PerformanceUtilScript::update() {
    if (engine::SceneObject* box = fpsBox.get(); box && box->activeSelf() != showGUI) box->setActive(showGUI);
    if (engine::Time::timeScale() != 1.0f) return;
    const float frameTime = engine::Time::unscaledDeltaTime();
    // A frame of no length (the first one) has no rate; 1 / 0 would hold the
    // average at infinity for good.
    if (frameTime <= 0.0f) return;
    const float fps = 1.0f / frameTime;
    if (showGUI) {
        if (engine::Time::time() > FPSupdateTime) {
            FPSstring = "FPS: " + formatFps(fps);
            FPSupdateTime = engine::Time::time() + 0.5f;
            if (engine::UiText* t = fpsText.get()) t->setText(FPSstring);
        }
    }
    addSample(fps);
}

}  // namespace game
