#include "game/quality/PerformanceUtilScript.h"

#include <cmath>

#include <fmt/format.h>

#include "game/services/NativeController.h"
#include "platform/log/Log.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphics.h"

namespace game {

using Mode = QualityManager::QualityMode;

namespace {

struct BandRow {
    float from;  // (frames/s) the band's lowest rate
    std::string_view event;
    Mode mode;
};
// In rising order; each band reaches up to the next one's lowest rate.
constexpr BandRow kBands[] = {
    {0.0f, "FPS 0-25", Mode::LOW},   {25.0f, "FPS 25-30", Mode::NORMAL}, {30.0f, "FPS 30-35", Mode::HIGH},
    {35.0f, "FPS 35-40", Mode::HIGH}, {40.0f, "FPS 40+", Mode::SUPER},
};

}  // namespace

PerformanceUtilScript::Band PerformanceUtilScript::bandFor(float averageFps) {
    const BandRow* row = &kBands[0];
    for (const BandRow& b : kBands) {
        if (averageFps >= b.from) row = &b;
    }
    return {row->event, row->mode};
}

float PerformanceUtilScript::lowestFpsOf(Mode mode) {
    for (const BandRow& b : kBands) {
        if (b.mode == mode) return b.from;
    }
    return 0.0f;
}

std::string PerformanceUtilScript::formatFps(float fps) {
    std::string text = fmt::format("{:.2f}", fps);
    if (text.size() > 1 && text[0] == '0' && text[1] == '.') text.erase(0, 1);
    return text;
}

void PerformanceUtilScript::addSample(float fps) {
    if (!(fps > 0.0f) || !std::isfinite(fps)) return;
    s_frames += 1;
    s_seconds += 1.0 / static_cast<double>(fps);
    avgFPS = static_cast<float>(s_frames / s_seconds);
}

void PerformanceUtilScript::resetMeasure() {
    s_frames = 0;
    s_seconds = 0.0;
    avgFPS = 0.0f;
}

bool PerformanceUtilScript::sendAnalytics() {
    if (avgFPS == 0.0f) return false;
    const float measured = avgFPS;
    NativeController::trackEvent(bandFor(measured).event);
    resetMeasure();
    return QualityManager::followFrameRate(measured);
}

void PerformanceUtilScript::start() { engine::Log::once(engine::LogLevel::Info, "Util is active"); }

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
    // The time of a frame after one that was not drawn measures the loop, not the quality mode.
    if (engine::QualitySettings::lastFrameDrawn) addSample(fps);
}

}  // namespace game
