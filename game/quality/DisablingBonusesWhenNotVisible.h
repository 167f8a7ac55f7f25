// Shows a bonus's detailed part (lod0) while the bonus is seen by some camera
// and hides it while no camera sees it. Seen means the renderer on this
// object was drawn in the last frame (the window back end marks it; headless
// every shown renderer counts as seen). The part follows each change of
// visibility, not every frame, so a part hidden by someone else stays hidden
// until the bonus goes out of view and comes back.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace game {

class DisablingBonusesWhenNotVisible : public engine::Component {
public:
    engine::Ref<engine::SceneObject> lod0;

    void OnBecameVisible();
    void OnBecameInvisible();

    void onEnable() override;
    void lateUpdate() override;

private:
    bool m_known = false;    // whether the last visibility has been read
    bool m_visible = false;  // the visibility last seen
};

}  // namespace game
