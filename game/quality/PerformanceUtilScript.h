// Frame-rate sampling: each frame of normal-speed play is counted into the
// average frame rate since the measure started (frames ÷ their time, so one
// long frame weighs as long as it lasted), and the frame rate can be shown in
// a box at the bottom of the screen. On request (sendAnalytics) the average is
// reported as a frame-rate band, the automatic quality choice takes its step
// from it (QualityManager::followFrameRate) and the measure starts over:
//
//   below 25  "FPS 0-25"   LOW        30 to 35  "FPS 30-35"  HIGH
//   25 to 30  "FPS 25-30"  NORMAL     35 to 40  "FPS 35-40"  HIGH
//                                     40 and up "FPS 40+"    SUPER
//
// A mode's band is where it must stay: LOW from 0, NORMAL from 25, HIGH from
// 30 and SUPER from 40 frames a second. Paused or slowed frames (time scale
// other than 1), frames of no length and frames after one the window left
// undrawn (its picture was unchanged) are not sampled.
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
    static inline float avgFPS = 0.0f;   // average since the measure started; 0 = no sample yet
    std::string FPSstring;
    float FPSupdateTime = 0.0f;  // (s, game time) when the box's text is next refreshed

    static Band bandFor(float averageFps);
    // (frames/s) the lowest frame rate of the mode's band: the rate the mode must hold.
    static float lowestFpsOf(QualityManager::QualityMode mode);
    // The frame rate as the box shows it: two decimals, no leading zero below 1 (".50").
    static std::string formatFps(float fps);
    // Counts one frame drawn at this rate into the average.
    static void addSample(float fps);
    // Starts the measure over (no sample).
    static void resetMeasure();
    // Reports the average's band, lets the automatic quality choice take its
    // step and starts the measure over; nothing without a sample. Answers
    // whether the quality mode changed.
    static bool sendAnalytics();

    void start() override;
    void update() override;

private:
    static inline int s_frames = 0;         // frames counted since the measure started
    static inline double s_seconds = 0.0;   // (s, unscaled) their time
};

}  // namespace game
