// What one frame draws, gathered from the loaded scenes in one walk over
// the shown objects: the camera's view, the sun and the nearest small
// lights, the surfaces (culled to the view, split into opaque and
// transparent, sorted), the particle emitters, the 3D texts and the UI
// canvases. The vectors keep their capacity from frame to frame.
//
// Objects the fixed steps move (physics bodies), with everything below them,
// are drawn at their pose between the last two steps (platform/scene/StepPoses.h),
// so that they move on every frame at an even pace.
#pragma once

#include <cstdint>
#include <vector>

#include "backend/sdl/gl/GlMeshCache.h"
#include "backend/sdl/gl/GlShaders.h"
#include "backend/sdl/gl/GlTextureCache.h"
#include "platform/render/Material.h"

namespace engine {
class Engine;
class Camera;
class Canvas;
class ParticleEmitter;
class TextMesh;
class MeshRenderer;
class SceneObject;
}  // namespace engine

namespace backend::gl {

// Indices [first, first + count) of a mesh, drawn in one call.
struct IndexRange {
    GLsizei first = 0;
    GLsizei count = 0;
};

struct DrawItem {
    const GpuMesh* mesh = nullptr;
    std::uint32_t rangeBegin = 0;  // the item's runs of indices in FrameScene::ranges
    std::uint32_t rangeCount = 0;
    const engine::Material* material = nullptr;
    engine::Mat4 model{1.0f};
    glm::mat3 normalMatrix{1.0f};
    engine::Vec3 center{0.0f};  // world bounding sphere
    float radius = 0.0f;
    float distance = 0.0f;      // from the camera to the sphere's centre
    GLuint texture = 0;         // 0: none
    SurfaceKind kind = SurfaceKind::Lit;
    bool castShadows = true;
    bool receiveShadows = true;
    bool mirrored = false;      // negative scale: the winding flips
    bool doubleSided = false;
    bool fog = true;
};

struct PointLightData {
    engine::Vec3 position{0.0f};
    float range = 10.0f;
    engine::Vec3 color{1.0f};  // times intensity
    float spotCos = -2.0f;     // -2: a point light
    engine::Vec3 direction{0.0f, 0.0f, 1.0f};
    float distance = 0.0f;     // to the camera, for choosing the nearest
};

// The view and the look of the world for this frame (what every pass's uniforms come from).
struct FrameView {
    bool hasCamera = false;
    engine::Mat4 view{1.0f};
    engine::Mat4 projection{1.0f};
    engine::Mat4 viewProj{1.0f};
    engine::Vec3 cameraPos{0.0f};
    engine::Vec3 cameraForward{0.0f, 0.0f, 1.0f};
    engine::Vec3 cameraRight{1.0f, 0.0f, 0.0f};
    engine::Vec3 cameraUp{0.0f, 1.0f, 0.0f};
    float fieldOfView = 60.0f;  // (degrees)
    float aspect = 1.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    engine::Color clearColor{0, 0, 0, 1};

    engine::Vec3 sunDirection{0.0f, 1.0f, 0.0f};  // towards the sun
    engine::Vec3 sunColor{1.0f};                  // times intensity
    bool sunCastsShadows = true;

    engine::Vec3 ambient{0.35f};
    bool fog = true;
    engine::Vec3 fogColor{0.7f};
    float fogDensity = 0.0f;
    engine::Vec3 skyTop{0.3f, 0.5f, 0.8f};
    engine::Vec3 skyHorizon{0.7f, 0.8f, 0.9f};
    float horizonFog = 0.0f;  // how much of the fog colour the horizon takes
    float snowAmount = 0.0f;
    float season = 0.0f;
    GLuint snowTexture = 0;
    float time = 0.0f;  // (s) game time, for water

    bool shadows = false;  // the shadow map was drawn this frame
    engine::Mat4 lightViewProj{1.0f};  // world to shadow-map texture coordinates and depth
    float shadowTexel = 0.0f;          // (m) one shadow-map texel
    GLuint shadowTexture = 0;
    int shadowMapSize = 0;

    std::vector<PointLightData> points;  // the nearest ones, at most kMaxPointLights
};

// An object moved by the fixed steps, as this frame draws it.
struct DrawnBody {
    const engine::SceneObject* object = nullptr;
    engine::Vec3 position{0.0f};  // (m) world
    engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct FrameScene {
    FrameView view;
    std::vector<DrawItem> opaque;       // sorted by shading, then front to back
    std::vector<DrawItem> transparent;  // sorted back to front
    std::vector<DrawItem> casters;      // shadow casters, not culled to the view (whole meshes)
    std::vector<IndexRange> ranges;     // what opaque and transparent items draw (their visible chunks)
    std::vector<const engine::ParticleEmitter*> emitters;
    std::vector<const engine::TextMesh*> texts;
    std::vector<engine::Canvas*> canvases;  // top-level shown canvases, in drawing order
    std::vector<PointLightData> allPoints;
    std::vector<DrawnBody> bodies;      // shown objects moved by the steps, in walk order
    float interpolation = 0.0f;         // [0, 1) how far past the last step the frame is drawn

    void clear();
};

// Walks the loaded scenes once and fills the frame. Meshes and textures are
// uploaded on the way when they are new or changed.
// Shadow casters are gathered only when wantShadows is set. interpolation
// is how far the frame lies past the last fixed step, as a fraction of a step
// ([0, 1), Time::fixedStepInterpolation()); the objects the steps move are
// drawn that far from their pose before that step to the one after it.
void gatherScene(engine::Engine& engine, MeshCache& meshes, TextureCache& textures, bool wantShadows,
                 float interpolation, FrameScene& out);

// The level of detail of a chunk whose nearest point is this far from the
// camera (m): in full up to 60 m, simplified once up to 140 m, then twice.
inline int chunkLevel(float distance) { return distance < 60.0f ? 0 : distance < 140.0f ? 1 : 2; }

// The surface shading a material is drawn with.
SurfaceKind surfaceKind(const engine::Material& m);

}  // namespace backend::gl
