// The disk and tyre page's show of the wheel in view: while the page is
// shown, the front-left wheel of the car being tuned (the one the camera
// looks at there) spins on a MenuWheelScript, its speed swinging between the
// script's lowest and highest; when the page closes the wheel stops and
// takes back the turn it had, so nothing of the show reaches the car's looks.
#pragma once

#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace game {

class MenuWheelScript;

class TyrePageWheelSpin : public engine::Component {
public:
    // The wheel spinning now, or nullptr.
    engine::SceneObject* spinning() const { return m_wheel.get(); }

    void onEnable() override;
    void onDisable() override;

private:
    engine::Ref<engine::SceneObject> m_wheel;
    engine::Quat m_rest = engine::identityQuat();  // the wheel's local rotation before the show
};

}  // namespace game
