// Frame-rate sampling: each frame of normal-speed play adds 1 / frame time to
// a running average (the average of the last average and the new sample), and
// can show the frame rate in a box at the bottom of the screen. On request
// (sendAnalytics) the average is reported as a frame-rate band, the band's
// quality mode is applied and the average starts over:
//
//   below 25  "FPS 0-25"   LOW        30 to 35  "FPS 30-35"  HIGH
//   25 to 30  "FPS 25-30"  NORMAL     35 to 40  "FPS 35-40"  HIGH
//                                     40 and up "FPS 40+"    SUPER
//
// Paused or slowed frames (time scale other than 1) and frames of no length
// are not sampled.
#pragma once

#include <string>
#include <string_view>

#include "game/quality/QualityManager.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace engine {
class UiText;
}

namespace game {

class PerformanceUtilScript : public engine::Component {
public:
    struct Band {
        std::string_view event;
        QualityManager::QualityMode mode;
    };

    bool showGUI = false;                // whether the frame-rate box is shown
    engine::Ref<engine::SceneObject> fpsBox;  // the box (the scene places it), shown only while showGUI is on
    engine::Ref<engine::UiText> fpsText;      // the box's text
    static inline float avgFPS = 0.0f;   // running average; 0 = no sample yet
    std::string FPSstring;
    float FPSupdateTime = 0.0f;  // (s, game time) when the box's text is next refreshed

    static Band bandFor(float averageFps);
    // The frame rate as the box shows it: two decimals, no leading zero below 1 (".50").
    static std::string formatFps(float fps);
    // Adds one frame rate to the running average.
    static void addSample(float fps);
    // Reports the average's band and applies its mode; nothing without a sample.
    static void sendAnalytics();

    void start() override;
    void update() override;
};

}  // namespace game
