/*
 * Keeps a snow emitter near the view by moving its object to a point worked out from the camera
 * each late update.
 */
#include "content/worlds/Snowfall.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/ParticleEmitter.h"

namespace content::worlds {

void FollowCamera::lateUpdate() {
    if (!m_camera || !m_camera->enabled()) m_camera = engine::Camera::main();
    const engine::Camera* camera = m_camera.get();
    if (!camera) return;
    const engine::SceneObject& eye = camera->object();
    engine::Vec3 forward = eye.forward();
    forward.y = 0.0f;
    const float level = std::hypot(forward.x, forward.z);
    // Levelling keeps the full ahead distance when the camera tilts. Looking straight down there
    // is no direction to scale, so the box stays almost directly overhead.
    if (level > 1e-3f) forward /= level;
    object().setWorldPosition(eye.worldPosition() + offset + forward * ahead);
}

engine::SceneObject& snowfall(engine::Scene& scene, engine::SceneObject& parent) {
    engine::SceneObject& o = scene.createObject("Snowfall", &parent);
    auto& flakes = o.addComponent<engine::ParticleEmitter>();
    flakes.rate = 300.0f;
    flakes.particleLifetime = 6.0f;
    flakes.startSize = 0.11f;
    flakes.endSize = 0.09f;
    flakes.startColor = engine::Color{1.0f, 1.0f, 1.0f, 0.95f};
    flakes.endColor = engine::Color{1.0f, 1.0f, 1.0f, 0.5f};
    flakes.velocity = {0.6f, -2.6f, 0.2f};
    flakes.velocitySpread = 0.5f;
    flakes.shapeSize = {60.0f, 3.0f, 60.0f};
    // 300 flakes a second living 6 seconds make 1800 at once, so this cap leaves the rate
    // unthrottled.
    flakes.maxParticles = 1900;
    o.addComponent<FollowCamera>();
    return o;
}

}  // namespace content::worlds
