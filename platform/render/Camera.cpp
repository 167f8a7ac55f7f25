/*
 * Picks the camera to draw with and converts between world space and screen pixels. The view and
 * projection matrices are rebuilt from the object's pose and the screen size on each call. Both
 * conversions use the same two matrices, one inverted, so a picked ray passes through the point
 * that projects to its pixel.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/machine/Machine.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace engine {

Camera* Camera::main() {
    Engine* e = Engine::currentOrNull();
    if (!e) return nullptr;
    Camera* tagged = nullptr;
    Camera* any = nullptr;
    e->forEachLoadedScene([&](const Scene& s) {
        s.forEachObject(
            [&](SceneObject& o) {
                Camera* c = o.getComponent<Camera>();
                if (!c || !c->enabled()) return;
                if (!any) any = c;
                // The walk goes on after a match, so a tagged camera found late still beats an
                // untagged one found first.
                if (!tagged && o.compareTag("MainCamera")) tagged = c;
            },
            false);
    });
    return tagged ? tagged : any;
}

float Camera::aspect() const {
    const Machine& m = object().scene()->engine().machine();
    // A screen without height gives 1 instead of a division by zero.
    return m.screenHeight() > 0 ? static_cast<float>(m.screenWidth()) / static_cast<float>(m.screenHeight()) : 1.0f;
}

Mat4 Camera::viewMatrix() const {
    // Only position and rotation go in, so scaling the object does not stretch the view.
    const Mat4 cameraToWorld = glm::translate(Mat4(1.0f), object().worldPosition()) * glm::mat4_cast(object().worldRotation());
    // Camera space looks along -z in the GL convention; ours looks along +z
    // with +x to the right, so z is mirrored (which also flips the winding
    // the rasteriser sees: the renderer treats clockwise as front).
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

Ray Camera::screenPointToRay(Vec2 pixel) const {
    const Machine& m = object().scene()->engine().machine();
    const float w = static_cast<float>(m.screenWidth());
    const float h = static_cast<float>(m.screenHeight());
    const float ndcX = (pixel.x / w) * 2.0f - 1.0f;
    // Pixel rows run down while ndc y runs up: at height 600, row 150 gives 0.5.
    const float ndcY = 1.0f - (pixel.y / h) * 2.0f;
    const Mat4 inv = glm::inverse(projectionMatrix() * viewMatrix());
    Vec4 nearP = inv * Vec4(ndcX, ndcY, -1.0f, 1.0f);
    Vec4 farP = inv * Vec4(ndcX, ndcY, 1.0f, 1.0f);
    nearP /= nearP.w;
    farP /= farP.w;
    return {Vec3(nearP), glm::normalize(Vec3(farP - nearP))};
}

Vec2 Camera::worldToScreenPoint(const Vec3& world, bool* inFront) const {
    const Machine& m = object().scene()->engine().machine();
    const Vec4 clip = projectionMatrix() * viewMatrix() * Vec4(world, 1.0f);
    // A point behind the camera still gets a pixel, a mirrored one, so only this flag tells it
    // apart.
    if (inFront) *inFront = clip.w > 0.0f;
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    const Vec2 ndc(clip.x / w, clip.y / w);
    return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(m.screenWidth()),
            (1.0f - ndc.y) * 0.5f * static_cast<float>(m.screenHeight())};
}

}  // namespace engine
