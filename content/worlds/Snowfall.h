// Falling snow round the player's view: a particle emitter whose birth box
// hangs over the main camera, a little ahead of it, and follows it every
// frame, so flakes fall wherever the car goes while only a few thousand are
// ever alive. The world's SnowManager shows and hides the snowfall object.
#pragma once

#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace engine {
class Camera;
}

namespace content::worlds {

class FollowCamera : public engine::Component {
public:
    engine::Vec3 offset{0.0f, 12.0f, 0.0f};  // (m) above the camera
    float ahead = 14.0f;                      // (m) along the camera's view, on the level

    void lateUpdate() override;

private:
    // The camera followed, found once (finding it walks every loaded scene)
    // and again only when it is gone or switched off.
    engine::Ref<engine::Camera> m_camera;
};

// The snowfall object under parent: its emitter and its follower.
engine::SceneObject& snowfall(engine::Scene& scene, engine::SceneObject& parent);

}  // namespace content::worlds
