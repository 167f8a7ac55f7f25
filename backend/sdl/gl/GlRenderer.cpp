// The frame, in order: read the quality switches; gather the scene; the
// shadow map (when shadows are on and the sun casts them); the 3D scene into
// the window, or into an off-screen target when it is drawn at another size
// or multisampled (then resolved and scaled up to the window); the UI at
// the window's size on top.
#include "backend/sdl/gl/GlRenderer.h"

#include <algorithm>
#include <cstring>

#include "backend/sdl/gl/GlFontAtlas.h"
#include "backend/sdl/gl/GlFrame.h"
#include "backend/sdl/gl/GlMeshCache.h"
#include "backend/sdl/gl/GlParticles.h"
#include "backend/sdl/gl/GlScenePass.h"
#include "backend/sdl/gl/GlShadowPass.h"
#include "backend/sdl/gl/GlTargets.h"
#include "backend/sdl/gl/GlTextureCache.h"
#include "backend/sdl/gl/GlUiPass.h"
#include "backend/sdl/gl/GlWorldText.h"
#include "platform/log/Log.h"
#include "platform/machine/Machine.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace backend {

using namespace gl;

struct GlRenderer::Impl {
    MeshCache meshes;
    TextureCache textures;
    FontAtlas font;
    ScenePass scene;
    ShadowPass shadows;
    ParticlePass particles;
    WorldTextPass worldText;
    UiPass ui;
    SceneTarget target;
    FrameScene frame;
    RenderStats stats;
    DrawnPoses poses;
    int maxSamples = 0;
    bool softwareRasteriser = false;
    bool ready = false;
    double lastGameTime = -1.0;
    std::uint32_t frames = 0;
    // The picture on screen: the signature of the last drawn frame.
    bool skipUnchanged = false;
    bool haveShown = false;
    bool mustDraw = false;
    std::uint64_t shown = 0;
    std::uint64_t skipped = 0;
};

GlRenderer::GlRenderer() : m_impl(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

bool GlRenderer::init(std::string* outError) {
    Impl& r = *m_impl;
    const int version = epoxy_gl_version();
    const bool desktop = epoxy_is_desktop_gl();
    if ((desktop && version < 33) || (!desktop && version < 30)) {
        if (outError) {
            *outError = std::string(desktop ? "OpenGL 3.3" : "OpenGL ES 3.0") + " or later is needed; this context has " +
                        std::to_string(version / 10) + "." + std::to_string(version % 10);
        }
        return false;
    }
    // Only the UI's program is built now (the first picture is the intro's UI);
    // the others when something is first drawn with them.
    if (!r.scene.init(outError) || !r.shadows.init(outError) || !r.particles.init(outError) ||
        !r.worldText.init(outError) || !r.ui.init(outError)) {
        return false;
    }
    r.textures.init();
    std::string fontProblem;
    if (!r.font.init(&fontProblem)) engine::Log::warning(fontProblem);
    glGetIntegerv(GL_MAX_SAMPLES, &r.maxSamples);
    const char* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = rendererName ? rendererName : "";
    r.softwareRasteriser = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                           name.find("SwiftShader") != std::string::npos;
    r.ready = true;
    return true;
}

bool GlRenderer::buildAllPrograms(std::string* outError) {
    Impl& r = *m_impl;
    return r.ready && r.scene.buildAll(outError) && r.shadows.buildProgram(outError) &&
           r.particles.buildProgram(outError) && r.worldText.buildProgram(outError);
}

const RenderStats& GlRenderer::stats() const { return m_impl->stats; }

const DrawnPoses& GlRenderer::drawnPoses() const { return m_impl->poses; }

std::string GlRenderer::fontPath() const { return m_impl->font.ready() ? m_impl->font.regularPath() : std::string(); }

void GlRenderer::setSkipUnchangedFrames(bool on) {
    m_impl->skipUnchanged = on;
    m_impl->haveShown = false;
}

void GlRenderer::invalidate() { m_impl->mustDraw = true; }

std::uint64_t GlRenderer::framesSkipped() const { return m_impl->skipped; }

namespace {

// Everything of the frame's view and look that a pass reads as a uniform.
void signView(const FrameView& v, bool animatedSurfaces, gl::FrameSignature& s) {
    s.add(v.hasCamera);
    if (!v.hasCamera) return;
    s.addPose(v.view);
    s.add(v.projection);
    s.add(v.nearClip);
    s.add(v.farClip);
    s.add(v.fieldOfView);
    s.add(v.clearColor);
    s.add(v.sunDirection);
    s.add(v.sunColor);
    s.add(v.sunCastsShadows);
    s.add(v.ambient);
    s.add(v.fog);
    s.add(v.fogColor);
    s.add(v.fogDensity);
    s.add(v.skyTop);
    s.add(v.skyHorizon);
    s.add(v.horizonFog);
    s.add(v.snowAmount);
    s.add(v.season);
    s.add(v.snowTexture);
    s.add(v.points.size());
    for (const PointLightData& p : v.points) {
        s.add(p.position);
        s.add(p.range);
        s.add(p.color);
        s.add(p.spotCos);
        s.add(p.direction);
    }
    // Water moves with game time; nothing else drawn does.
    if (animatedSurfaces) s.add(v.time);
}

bool drawsWater(const FrameScene& f) {
    for (const auto* list : {&f.opaque, &f.transparent}) {
        for (const DrawItem& d : *list) {
            if (d.kind == SurfaceKind::Water) return true;
        }
    }
    return false;
}

}  // namespace

bool GlRenderer::drawFrame(engine::Engine& engine, int windowWidth, int windowHeight, float interpolation) {
    Impl& r = *m_impl;
    if (!r.ready || windowWidth <= 0 || windowHeight <= 0) return false;
    RenderStats stats;

    GLint windowFramebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &windowFramebuffer);
    const auto window = static_cast<GLuint>(windowFramebuffer);

    // The quality switches, as the quality mode left them this frame.
    using Q = engine::QualitySettings;
    const int samples = Q::antiAliasing > 1 ? std::min(Q::antiAliasing, std::max(r.maxSamples, 0)) : 0;
    float anisotropy = 1.0f;
    if (Q::anisotropicFiltering == Q::AnisotropicFiltering::Enable) anisotropy = 4.0f;
    if (Q::anisotropicFiltering == Q::AnisotropicFiltering::ForceEnable) anisotropy = 16.0f;
    // A software rasteriser filters anisotropically per sample of a multisampled
    // picture at a cost of seconds a frame (Mesa's llvmpipe): there, multisampled
    // frames filter without it.
    if (samples > 0 && r.softwareRasteriser) anisotropy = 1.0f;
    r.textures.setAnisotropy(anisotropy);
    const bool wantShadows = Q::shadows != Q::ShadowQuality::Disable;
    if (!wantShadows) r.shadows.release();  // a mode without shadows keeps no shadow map
    // The render resolution: never larger than the window (the picture is only scaled up).
    int renderW = windowWidth;
    int renderH = windowHeight;
    if (Q::renderWidth > 0 && Q::renderHeight > 0) {
        renderW = std::clamp(Q::renderWidth, 1, windowWidth);
        renderH = std::clamp(Q::renderHeight, 1, windowHeight);
    }
    stats.samples = samples;
    stats.anisotropy = r.textures.anisotropy();
    stats.renderWidth = renderW;
    stats.renderHeight = renderH;

    const std::uint64_t meshUploadsBefore = r.meshes.uploadCount();
    const std::uint64_t textureUploadsBefore = r.textures.uploadCount();
    gatherScene(engine, r.meshes, r.textures, wantShadows, interpolation, r.frame);
    FrameScene& f = r.frame;
    stats.hasCamera = f.view.hasCamera;

    const double now = engine::Time::timeAsDouble();
    const float dt = r.lastGameTime < 0.0 ? 0.0f : static_cast<float>(now - r.lastGameTime);
    r.lastGameTime = now;
    r.particles.simulate(f, dt);

    // The texts are laid out before anything is drawn. Should the atlas be
    // emptied on the way, the glyphs laid out before are gone: once more, into
    // the emptied atlas; a frame whose glyphs do not fit at all is drawn laying
    // out as it goes.
    const engine::Machine& machine = engine.machine();
    const bool withScene = f.view.hasCamera;
    auto layOut = [&] {
        const int resets = r.font.resets();
        if (withScene) r.worldText.prepare(f, r.font);
        r.ui.prepare(f.canvases, r.font, r.textures, windowWidth, windowHeight, machine.screenWidth(),
                     machine.screenHeight());
        return r.font.resets() == resets;
    };
    const bool laidOut = layOut() || layOut();
    ++r.frames;
    stats.meshUploads = static_cast<int>(r.meshes.uploadCount() - meshUploadsBefore);
    stats.textureUploads = static_cast<int>(r.textures.uploadCount() - textureUploadsBefore);

    if (r.skipUnchanged) {
        // The same picture as the one on screen needs no drawing: everything a
        // pass reads goes into the signature, and anything that moves by
        // itself (particles, water) makes every frame new.
        gl::FrameSignature s;
        s.add(windowWidth);
        s.add(windowHeight);
        s.add(renderW);
        s.add(renderH);
        s.add(samples);
        s.add(stats.anisotropy);
        s.add(wantShadows);
        s.add(r.meshes.uploadCount());
        s.add(r.textures.uploadCount());
        s.add(r.font.version());
        signView(f.view, drawsWater(f), s);
        if (withScene) {
            ScenePass::sign(f, wantShadows && f.view.sunCastsShadows, s);
            r.worldText.sign(s);
        }
        r.ui.sign(s);
        const bool moving = r.particles.aliveCount() > 0 || !laidOut;
        const std::uint64_t digest = s.digest();
        if (!moving && !r.mustDraw && r.haveShown && digest == r.shown) {
            ++r.skipped;
            r.stats.drawn = false;
            r.stats.meshUploads = r.stats.textureUploads = 0;
            if (r.frames % 120 == 0) {
                r.meshes.sweep();
                r.textures.sweep();
            }
            return false;
        }
        r.shown = digest;
        r.haveShown = true;
    }
    r.mustDraw = false;

    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    if (f.view.hasCamera) {
        if (wantShadows && f.view.sunCastsShadows && !f.casters.empty()) r.shadows.draw(f, stats);
        stats.shadows = f.view.shadows;

        const bool offscreen = samples > 0 || renderW != windowWidth || renderH != windowHeight;
        if (offscreen) {
            r.target.ensure(renderW, renderH, samples);
            glBindFramebuffer(GL_FRAMEBUFFER, r.target.framebuffer());
        } else {
            r.target.release();
            glBindFramebuffer(GL_FRAMEBUFFER, window);
        }
        glViewport(0, 0, renderW, renderH);
        const engine::Color& c = f.view.clearColor;
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        r.scene.drawOpaque(f, r.textures, stats);
        r.scene.drawSky(f.view, stats);
        if (laidOut) {
            r.worldText.draw(f.view, r.font, stats);
        } else {
            r.worldText.drawLayingOut(f, r.font, stats);
        }
        r.scene.drawTransparent(f, r.textures, stats);
        r.particles.draw(f.view, stats);
        if (offscreen) r.target.present(window, windowWidth, windowHeight);
    } else {
        r.target.release();
        glBindFramebuffer(GL_FRAMEBUFFER, window);
        glViewport(0, 0, windowWidth, windowHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    if (laidOut) {
        r.ui.draw(windowWidth, windowHeight, stats);
    } else {
        r.ui.drawLayingOut(f.canvases, r.font, r.textures, windowWidth, windowHeight, machine.screenWidth(),
                           machine.screenHeight(), stats);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, window);
    for (int unit = 0; unit < kUnitCount; ++unit) glBindSampler(static_cast<GLuint>(unit), 0);
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(0);

    // Now and then, let go of meshes and textures that no longer exist.
    if (r.frames % 120 == 0) {
        r.meshes.sweep();
        r.textures.sweep();
    }
    stats.drawn = true;
    r.stats = stats;
    DrawnPoses& poses = r.poses;
    poses.hasCamera = f.view.hasCamera;
    poses.cameraPosition = f.view.cameraPos;
    poses.cameraForward = f.view.cameraForward;
    poses.fieldOfView = f.view.fieldOfView;
    poses.bodies.resize(f.bodies.size());
    for (size_t i = 0; i < f.bodies.size(); ++i) {
        const DrawnBody& b = f.bodies[i];
        poses.bodies[i].object = b.object;
        poses.bodies[i].name = b.object->name();
        poses.bodies[i].position = b.position;
        poses.bodies[i].rotation = b.rotation;
    }
    return true;
}

bool GlRenderer::readPixels(engine::Texture& out, int windowWidth, int windowHeight) {
    if (!m_impl->ready || windowWidth <= 0 || windowHeight <= 0) return false;
    GLint windowFramebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &windowFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(windowFramebuffer));
    out.width = windowWidth;
    out.height = windowHeight;
    out.rgba.resize(static_cast<size_t>(windowWidth) * static_cast<size_t>(windowHeight) * 4);
    while (glGetError() != GL_NO_ERROR) {
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Rows come bottom row first, as engine::Texture keeps them.
    glReadPixels(0, 0, windowWidth, windowHeight, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the window's alpha means nothing
    ++out.version;
    return glGetError() == GL_NO_ERROR;
}

}  // namespace backend
