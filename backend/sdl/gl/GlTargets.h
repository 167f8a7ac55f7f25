// Off-screen targets: the 3D scene's colour and depth when it is drawn at
// another size than the window (the render resolution) or with multisample
// anti-aliasing, and the sun's shadow map.
#pragma once

#include "backend/sdl/gl/GlCommon.h"

namespace backend::gl {

class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Makes the target (again) for this size and sample count (0 = one sample).
    void ensure(int width, int height, int samples);
    GLuint framebuffer() const { return m_fbo; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int samples() const { return m_samples; }
    // Copies the picture into the window's framebuffer, resolving the samples
    // and scaling it up (linear filtering) to the window's size.
    void present(GLuint windowFramebuffer, int windowWidth, int windowHeight);
    void release();

private:
    GLuint m_fbo = 0, m_color = 0, m_depth = 0;
    GLuint m_resolveFbo = 0, m_resolveColor = 0;  // single-sample copy of a multisampled picture
    int m_width = 0, m_height = 0, m_samples = -1;
};

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // A 16-bit depth map of this size (16 bits are millimetres over the
    // light's box, finer than the depth offset that keeps acne away).
    void ensure(int size);
    void release();
    GLuint framebuffer() const { return m_fbo; }
    GLuint texture() const { return m_texture; }
    int size() const { return m_size; }

private:
    GLuint m_fbo = 0, m_texture = 0;
    int m_size = 0;
};

}  // namespace backend::gl
