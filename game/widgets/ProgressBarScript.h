// A segmented bar: the descendants named ProgressIconName (hidden ones too,
// in hierarchy order) are its segments, and a fill of p percent lights
// segment i when n ÷ 100 × p > i (n segments), so 0 % lights none. Lit
// segments take activeMaterial, the others inactiveMaterial: a 3D segment
// through its renderer, a UI segment as its image's colour. With
// autoAnimation the bar fills by itself in 5 % steps every 0.1 s, shows full
// for one step and starts again from empty.
#pragma once

#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace game {

class ProgressBarScript : public engine::Component {
public:
    engine::MaterialRef activeMaterial;
    engine::MaterialRef inactiveMaterial;
    std::string ProgressIconName = "ProgressIcon";
    float currentFillPercent = 0.0f;  // [0, 100] the last fill
    bool autoAnimation = false;
    std::vector<engine::Ref<engine::SceneObject>> children;  // the segments

    void setProgressStatus(float percent);
    void setProgressStatus(float currentValue, float maxValue);
    void fillAnimate();
    // How many segments are lit now.
    int litCount() const { return m_lit; }

    void onCreate() override;

private:
    void collect(engine::SceneObject& under);
    int m_lit = 0;
};

}  // namespace game
