// Press feedback of the two pedal pictures: while the drive request is the
// pedal's (+1 gas, −1 reverse) the picture eases towards 0.8 of its scale,
// otherwise back to it. The easing is a fixed share per frame (0.3 in, 0.4
// out), so it runs faster at higher frame rates.
#pragma once

#include "platform/math/Types.h"
#include "platform/scene/Component.h"

namespace game {

class PedalScript : public engine::Component {
public:
    engine::Vec3 scale{1.0f};  // the picture's scale at start

    void start() override;
    void update() override;

protected:
    virtual bool isActive() const = 0;
};

class GasPedalScript : public PedalScript {
protected:
    bool isActive() const override;
};

class ReversePedalScript : public PedalScript {
protected:
    bool isActive() const override;
};

}  // namespace game
