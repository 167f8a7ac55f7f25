// Falling snow round the player's view: a particle emitter whose birth box
// hangs over the main camera, a little ahead of it, and follows it every
// frame, so flakes fall wherever the car goes while only a few thousand are
// ever alive. The world's SnowManager shows and hides the snowfall object.
#pragma once

#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace content::worlds {

class FollowCamera : public engine::Component {
public:
    engine::Vec3 offset{0.0f, 12.0f, 0.0f};  // (m) above the camera
    float ahead = 14.0f;                      // (m) along the camera's view, on the level

    void lateUpdate() override;
};

// The snowfall object under parent: its emitter and its follower.
engine::SceneObject& snowfall(engine::Scene& scene, engine::SceneObject& parent);

}  // namespace content::worlds
