// A camera: what the screen shows, from its object's pose looking along the
// object's forward (+z) axis. On screen the world is seen with +x to the
// right and +y up when looking along +z. The main camera is the first shown, enabled
// camera tagged "MainCamera", else the first shown camera.
#pragma once

#include "platform/math/Types.h"
#include "platform/scene/Component.h"

namespace engine {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // (degrees) vertical
    float nearClip = 0.3f;      // (m)
    float farClip = 1000.0f;    // (m) the view distance
    Color clearColor = Color::rgba8(120, 170, 220);
    int depth = 0;  // cameras draw in depth order

    static Camera* main();
    // The screen's width / height.
    float aspect() const;
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    // The ray from the camera through a screen pixel (origin top-left).
    Ray screenPointToRay(Vec2 pixel) const;
    // The screen pixel of a world point, and whether it is in front of the camera.
    Vec2 worldToScreenPoint(const Vec3& world, bool* inFront = nullptr) const;
};

}  // namespace engine
