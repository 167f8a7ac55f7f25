// The OpenGL renderer of the window back end: draws the loaded scenes (every
// shown MeshRenderer through the main camera, with the sun, shadows, fog, sky
// and water) and then the UI canvases, into the current GL context.
//
// Uses only what OpenGL ES 3.0 also has (GLSL "#version 330 core" here, with
// no features beyond ES 3.0), so a phone build needs new glue, not a new
// renderer. Reads engine::QualitySettings each frame (anti-aliasing samples,
// anisotropic filtering, shadows, render resolution) and
// engine::RenderSettings (ambient, fog, sky, shader globals).
//
// The window loop calls, on the main thread with the context current:
//   init() once, drawFrame() once per frame, readPixels() for screenshots.
//
// With setSkipUnchangedFrames(true) (the window's loop), a frame that would
// show the same picture as the last one drawn is not drawn: drawFrame returns
// false and the caller does not swap. Whether it would is told by a signature
// of everything the passes read (window and render size, quality switches,
// camera, every drawn surface's mesh, pose, material and chunks, the shadow
// casters, lights, ambient, fog, sky and shader globals, the laid-out 3D
// texts and UI with their textures and glyphs, uploads); particles alive,
// and water while game time moves, make every frame new. invalidate() draws
// the next frame whatever (the window was uncovered, a screenshot is due).
//
// Implements:
//   [x] every shown MeshRenderer through Camera::main() (field of view, clip
//       distances, aspect), culled to the view; large wide meshes by chunks
//   [x] materials: Lit (colour, vertex colours, texture, metallic and
//       smoothness as highlights and sky reflections), Unlit, Sky (unlit, no
//       fog), Terrain (vertex colours and generated detail), Water (animated,
//       see-through); glass and other transparent ones after the opaque, back to front
//   [x] the sun (first shown Directional light, else a default one) with a
//       shadow map when QualitySettings::shadows allows and the light casts
//       shadows; up to four nearest point and spot lights without shadows
//   [x] ambient, exponential fog, the sky gradient, "_Snow_Amount", "_Season",
//       "_SnowTex" (a material's own "_Snow_Amount" / "_Season" win)
//   [x] ParticleEmitter (simulated here on game time), TextMesh
//   [x] multisample anti-aliasing, anisotropic filtering of material textures,
//       the render resolution (scaled up to the window), all read each frame
//   [x] the UI canvases at the window's size (see GlUiPass.h)
//   [x] the objects the physics steps move (and what rides on them) at their
//       pose between the last two steps, `interpolation` of the way (the
//       engine keeps both, platform/scene/StepPoses.h), so they move on every
//       frame (their lights too, and the particles their emitters give
//       birth to); drawnPoses() tells where the last drawn frame showed them
// Does not: several cameras at once, point-light shadows, skinned meshes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Types.h"
#include "platform/render/Texture.h"

namespace engine {
class Engine;
class SceneObject;
}

namespace backend {

// What the last drawFrame did, for tests, figures and a developer overlay.
struct RenderStats {
    int drawCalls = 0;        // every glDraw* of the frame
    int triangles = 0;        // scene triangles drawn (shadow map included)
    int sceneItems = 0;       // surfaces drawn by the camera (after culling)
    int shadowCasters = 0;    // surfaces drawn into the shadow map
    int particles = 0;
    int meshUploads = 0;      // meshes sent to the GPU this frame (new or changed ones only)
    int textureUploads = 0;   // textures likewise
    int renderWidth = 0;      // (px) the size the 3D scene was drawn at
    int renderHeight = 0;
    int samples = 0;          // multisample anti-aliasing samples (0 = off)
    float anisotropy = 1.0f;  // anisotropic filtering level of world textures (1 = off)
    bool shadows = false;     // the shadow map was drawn
    bool hasCamera = false;
    bool drawn = false;       // false: the frame was the same as the last one and was not drawn
                              // (the figures above are the last drawn frame's)
};

// Where the last drawn frame showed the camera and each shown object the
// fixed steps move (for the trace of drawn frames and for tests).
struct DrawnPoses {
    struct Body {
        const engine::SceneObject* object = nullptr;  // valid during the frame it was drawn in
        std::string name;
        engine::Vec3 position{0.0f};  // (m) world
        engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    bool hasCamera = false;
    engine::Vec3 cameraPosition{0.0f};  // (m) world
    engine::Vec3 cameraForward{0.0f, 0.0f, 1.0f};
    float fieldOfView = 0.0f;  // (degrees) vertical
    std::vector<Body> bodies;
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the UI's shaders and makes the fixed resources (the other
    // programs are compiled when first drawn with). False with a message
    // (with the driver's info log for a failed shader) otherwise.
    bool init(std::string* outError);
    // Compiles every program now; false with the first failure's log (tests).
    bool buildAllPrograms(std::string* outError);
    // Draws the frame for a window of the given size in pixels (the drawable
    // size). interpolation is the fraction of a physics step past the last
    // one, for smooth motion of simulated bodies. False when nothing was
    // drawn: the frame is the same as the one on screen (see above).
    bool drawFrame(engine::Engine& engine, int windowWidth, int windowHeight, float interpolation);
    // Off (the default): every frame is drawn.
    void setSkipUnchangedFrames(bool on);
    // The next frame is drawn even when it is unchanged.
    void invalidate();
    std::uint64_t framesSkipped() const;
    // The last drawn frame's pixels, rows from the bottom up (engine::Texture's order).
    // Call it after drawFrame and before the buffers are swapped.
    bool readPixels(engine::Texture& out, int windowWidth, int windowHeight);
    // The last frame's figures.
    const RenderStats& stats() const;
    // Where the last drawn frame showed the camera and the moving bodies.
    const DrawnPoses& drawnPoses() const;
    // The font file the texts are drawn with (empty when none was found).
    std::string fontPath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace backend
