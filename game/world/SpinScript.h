// A prop that turns about its own up axis at a steady rate and bobs gently
// up and down about where it was placed, in game time (so it holds still
// while the game is paused): the pick-ups spin like coins on a table.
#pragma once

#include "platform/math/Types.h"
#include "platform/scene/Component.h"

namespace game {

class SpinScript : public engine::Component {
public:
    float degreesPerSecond = 120.0f;  // (degrees/s) about the local +y axis
    float bobHeight = 0.15f;          // (m) up and down from the start position
    float bobPeriod = 2.0f;           // (s) one rise and fall
    // [0, 1) of a period at the start; negative: taken from where the object
    // stands, so that neighbouring pick-ups do not bob in step.
    float phase = -1.0f;

    void start() override;
    void update() override;

private:
    engine::Vec3 m_home{0.0f};
    engine::Quat m_startRotation = engine::identityQuat();
    double m_age = 0.0;  // (s, game time) since start
};

}  // namespace game
