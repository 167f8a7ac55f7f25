/*
 * Owns the GL objects behind two off-screen targets and rebuilds them only when the requested size
 * or sample count changes. Both types follow one pattern: ensure returns early on a match,
 * otherwise releases everything and creates it anew, and release zeroes the handles so that it can
 * be repeated. A scene is drawn into SceneTarget's framebuffer and then copied to the window by
 * present, while ShadowMap's depth is written through its framebuffer and read back as a texture.
 * All of it, destructors included, needs the GL context to be current.
 */
#include "backend/sdl/gl/GlTargets.h"

namespace backend::gl {

SceneTarget::~SceneTarget() { release(); }

void SceneTarget::release() {
    if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
    if (m_color) glDeleteRenderbuffers(1, &m_color);
    if (m_depth) glDeleteRenderbuffers(1, &m_depth);
    if (m_resolveFbo) glDeleteFramebuffers(1, &m_resolveFbo);
    if (m_resolveColor) glDeleteRenderbuffers(1, &m_resolveColor);
    // A zero m_fbo is what makes the next ensure build again, whatever size it is asked for.
    m_fbo = m_color = m_depth = m_resolveFbo = m_resolveColor = 0;
    m_width = m_height = 0;
    m_samples = -1;
}

void SceneTarget::ensure(int width, int height, int samples) {
    // Compares with the requested sample count, since the driver may allocate more samples than
    // asked for.
    if (m_fbo && width == m_width && height == m_height && samples == m_samples) return;
    release();
    m_width = width;
    m_height = height;
    m_samples = samples;
    glGenRenderbuffers(1, &m_color);
    glBindRenderbuffer(GL_RENDERBUFFER, m_color);
    // Zero samples gives ordinary single-sample storage, so one call serves both cases. Colour and
    // depth must get the same count or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    // The resolve copy has no depth, because present copies only colour.
    if (samples > 0) {
        glGenRenderbuffers(1, &m_resolveColor);
        glBindRenderbuffer(GL_RENDERBUFFER, m_resolveColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glGenFramebuffers(1, &m_resolveFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_resolveFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_resolveColor);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // After a rebuild framebuffer 0 is bound, so the caller binds framebuffer() before drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneTarget::present(GLuint windowFramebuffer, int windowWidth, int windowHeight) {
    GLuint source = m_fbo;
    if (m_samples > 0) {
        // Resolving needs the same format on both sides (OpenGL ES): our own single-sample copy first.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolveFbo);
        // A multisampled source can only be blitted between rectangles of equal size, so any
        // scaling waits for the second blit.
        glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = m_resolveFbo;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, windowFramebuffer);
    // Equal sizes copy texel for texel; otherwise, say 960 x 540 to 1920 x 1080, linear filtering
    // smooths the enlargement.
    const bool same = m_width == windowWidth && m_height == windowHeight;
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    // Binds the window for both reading and drawing, ready for whatever is drawn over the scene.
    glBindFramebuffer(GL_FRAMEBUFFER, windowFramebuffer);
}

ShadowMap::~ShadowMap() { release(); }

void ShadowMap::release() {
    if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
    if (m_texture) glDeleteTextures(1, &m_texture);
    m_fbo = m_texture = 0;
    m_size = 0;
}

void ShadowMap::ensure(int size) {
    if (m_fbo && size == m_size) return;
    release();
    m_size = size;
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // No pixels are supplied, so the contents are undefined until the first clear.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup returns whether the reference depth is less than or equal to
    // the stored one, 1 meaning lit. The shader has to read it through a shadow sampler.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_texture, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading colour are turned off. This is stored
    // in the framebuffer object and needs setting only once.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace backend::gl
