// The four figure bars of a car card: engine, speed, brakes and controls,
// each a segmented bar. It only holds them; whoever shows a car fills them
// (CarFigures on the garage's carousel card).
#pragma once

#include "game/widgets/ProgressBarScript.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class ObjectParameterManager : public engine::Component {
public:
    engine::Ref<ProgressBarScript> engineProgress;
    engine::Ref<ProgressBarScript> speedProgress;
    engine::Ref<ProgressBarScript> brakesProgress;
    engine::Ref<ProgressBarScript> controlsProgress;
};

}  // namespace game
