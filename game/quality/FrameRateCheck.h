// What the game does with the quality mode as a host: when the first scene
// with this component starts in a process, the stored mode is reported and
// applied; after `firstCheckAfter` seconds of game time in the scene (pauses
// do not count) the sampled frame rate picks the mode through its band, and
// again every `checkInterval` seconds if that is above 0.
#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace game {

class FrameRateCheck : public engine::Component {
public:
    float firstCheckAfter = 10.0f;  // (s, game time)
    float checkInterval = 0.0f;     // (s, game time) 0 = check once per scene

    void start() override;

private:
    engine::Routine checkLoop();
};

}  // namespace game
