// What the game does with the quality mode as a host: when the first scene
// with this component starts in a process, the stored mode is reported and
// applied, with the stored render width. The frame rate is then measured in
// the scene (game time: pauses do not count), leaving out the first `warmUp`
// seconds of each measure, while shaders and textures of a new scene or mode
// are made: after
// `firstCheckAfter` seconds the measure is reported and the automatic quality
// choice takes its step (PerformanceUtilScript::sendAnalytics). After a change
// of mode the new mode is measured again `remeasureAfter` seconds later, until
// the mode stays; then again every `checkInterval` seconds if that is above 0.
#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace game {

class FrameRateCheck : public engine::Component {
public:
    float firstCheckAfter = 10.0f;  // (s, game time) from the scene's start to the first report
    float remeasureAfter = 6.0f;    // (s, game time) from a change of mode to the next report
    float warmUp = 1.0f;            // (s, game time) at the start of each measure, not measured
    float checkInterval = 0.0f;     // (s, game time) 0 = no more reports once the mode stays

    void start() override;

private:
    engine::Routine checkLoop();
    // Waits `seconds` of game time, the first `warmUp` of them unmeasured.
    engine::Routine measure(float seconds);
};

}  // namespace game
