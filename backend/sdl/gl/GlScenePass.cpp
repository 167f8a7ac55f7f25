/*
 * Draws a frame's surfaces and its sky with OpenGL. init registers a shader program for each
 * surface kind and feature set without compiling, and program() builds one when a draw item first
 * needs it. The passes run in the order drawOpaque, drawSky, drawTransparent: the first advances
 * m_frame and binds the shared texture units, and the last relies on both. drawItems serves the
 * opaque and the transparent list, choosing programs through featuresOf and using m_stamp to tell
 * which already hold this frame's uniforms. sign hashes the inputs of these draws into a frame
 * signature.
 */
#include "backend/sdl/gl/GlScenePass.h"

#include <glm/gtc/type_ptr.hpp>

namespace backend::gl {

using engine::Vec3;

namespace {

// Words for the program names that appear in logs and error messages. Count is not a drawable kind
// and falls through to "?".
const char* kindName(SurfaceKind k) {
    switch (k) {
        case SurfaceKind::Lit: return "lit";
        case SurfaceKind::Terrain: return "terrain";
        case SurfaceKind::Water: return "water";
        case SurfaceKind::Unlit: return "unlit";
        case SurfaceKind::Count: break;
    }
    return "?";
}

// Skips uniforms the linked program lacks: feature sets leave different ones out, so callers can
// list them without knowing the variant. glUniform writes to the program in use, so p.use() has to
// come first.
void set(const ShaderProgram& p, U u, float x) {
    if (p.has(u)) glUniform1f(p.location(u), x);
}
void set(const ShaderProgram& p, U u, const Vec3& x) {
    if (p.has(u)) glUniform3f(p.location(u), x.x, x.y, x.z);
}

}  // namespace

ScenePass::~ScenePass() {
    // Zero means init has not run, and then no GL call is made; otherwise the GL context must
    // still be current here.
    if (m_emptyVao) glDeleteVertexArrays(1, &m_emptyVao);
}

// Needs a current GL context for the vertex array. It compiles nothing, so it returns true and
// leaves shader errors to the first ensure().
bool ScenePass::init(std::string* /*outError*/) {
    for (int k = 0; k < static_cast<int>(SurfaceKind::Count); ++k) {
        const auto kind = static_cast<SurfaceKind>(k);
        for (int i = 0; i < SurfaceFeatures::kCount; ++i) {
            const SurfaceFeatures f = SurfaceFeatures::fromIndex(i);
            std::string name = kindName(kind);
            if (f.shadows) name += " with shadows";
            if (f.pointLights) name += " with point lights";
            if (f.snow) name += " with snow";
            if (f.texture) name += " textured";
            // kind and f are captured by value because the lambdas run later, inside ensure(),
            // when the loop variables are gone. The slot has to match the one program() finds from
            // the kind and features.index().
            m_surface[static_cast<size_t>(k)][static_cast<size_t>(i)].define(
                std::move(name), [kind, f] { return surfaceVertexSource(kind, f); },
                [kind, f] { return surfaceFragmentSource(kind, f); });
        }
    }
    m_sky.define("sky", skyVertexSource, skyFragmentSource);
    // A core profile draws only with a vertex array bound, even when, as for the sky, the shader
    // reads no attributes.
    glGenVertexArrays(1, &m_emptyVao);
    return true;
}

// Stops at the first program that fails, leaving the ones after it unbuilt.
bool ScenePass::buildAll(std::string* outError) {
    for (int k = 0; k < static_cast<int>(SurfaceKind::Count); ++k) {
        const auto kind = static_cast<SurfaceKind>(k);
        for (int i = 0; i < SurfaceFeatures::kCount; ++i) {
            const SurfaceFeatures f = SurfaceFeatures::fromIndex(i);
            // Combinations featuresOf never asks for.
            if ((kind == SurfaceKind::Water || kind == SurfaceKind::Unlit) && (f.pointLights || f.snow)) continue;
            if (!m_surface[static_cast<size_t>(k)][static_cast<size_t>(i)].ensure(outError)) return false;
        }
    }
    return m_sky.ensure(outError);
}

// ensure() gets no error string here, so a failed build is logged the first time and gives a quiet
// nullptr on later calls. kind must be a drawable one, as Count would index past the array.
ShaderProgram* ScenePass::program(SurfaceKind kind, SurfaceFeatures features) {
    ShaderProgram& p = m_surface[static_cast<size_t>(kind)][static_cast<size_t>(features.index())];
    return p.ensure() ? &p : nullptr;
}

SurfaceFeatures ScenePass::featuresOf(const DrawItem& d, const FrameView& v) {
    SurfaceFeatures f;
    f.shadows = v.shadows;
    f.texture = d.texture != 0;
    // Water and unlit surfaces take neither point lights nor snow.
    if (d.kind == SurfaceKind::Water || d.kind == SurfaceKind::Unlit) return f;
    f.pointLights = !v.points.empty();
    const engine::Material& m = *d.material;
    // Having the entry decides, not its value: a material with "_Snow_Amount" 0 stays bare under a
    // global 0.6, and one with 0.4 gets snow while the global is 0. drawItems sets the amount by
    // the same rule, so change both together.
    const bool own = !m.floats.empty() && m.floats.count("_Snow_Amount") > 0;
    f.snow = (own ? m.getFloat("_Snow_Amount") : v.snowAmount) > 0.0f;
    return f;
}

// Sends what stays the same for the whole frame. It runs on a program's first use in a frame, so a
// value that differs between items belongs in drawItems instead. The program must already be in
// use.
void ScenePass::beginFrameUniforms(ShaderProgram& p, const FrameView& v) {
    glUniformMatrix4fv(p.location(U::ViewProj), 1, GL_FALSE, glm::value_ptr(v.viewProj));
    set(p, U::CameraPos, v.cameraPos);
    set(p, U::SunDir, glm::normalize(v.sunDirection));
    set(p, U::SunColor, v.sunColor);
    set(p, U::Ambient, v.ambient);
    set(p, U::FogColor, v.fogColor);
    set(p, U::FogDensity, v.fogDensity);
    set(p, U::SkyTop, v.skyTop);
    set(p, U::SkyHorizon, v.skyHorizon);
    set(p, U::HorizonFog, v.horizonFog);
    set(p, U::Time, v.time);
    set(p, U::HasSnowTex, v.snowTexture ? 1.0f : 0.0f);
    if (p.has(U::PointCount)) {
        const int n = static_cast<int>(v.points.size());
        glUniform1i(p.location(U::PointCount), n);
        // Zero-filled because the full arrays are uploaded whatever n is; the shader stops at the
        // point count and leaves the spare entries unread. Each light takes four floats, so light
        // 1 fills 4 to 7, and the fourth carries the range or the spot's cosine.
        float pos[4 * kMaxPointLights] = {};
        float color[4 * kMaxPointLights] = {};
        float dir[4 * kMaxPointLights] = {};
        for (int i = 0; i < n; ++i) {
            const PointLightData& l = v.points[static_cast<size_t>(i)];
            const auto put = [i](float* out, const engine::Vec3& xyz, float w) {
                out[i * 4] = xyz.x;
                out[i * 4 + 1] = xyz.y;
                out[i * 4 + 2] = xyz.z;
                out[i * 4 + 3] = w;
            };
            put(pos, l.position, l.range);
            put(color, l.color, l.spotCos);
            put(dir, l.direction, 0.0f);
        }
        if (p.has(U::PointPos)) glUniform4fv(p.location(U::PointPos), kMaxPointLights, pos);
        if (p.has(U::PointColor)) glUniform4fv(p.location(U::PointColor), kMaxPointLights, color);
        if (p.has(U::PointDir)) glUniform4fv(p.location(U::PointDir), kMaxPointLights, dir);
    }
    // The lookup position moves 1.5 shadow texels along the normal so that a surface does not
    // shadow itself: a texel of 0.1 world units gives an offset of 0.15.
    if (v.shadows) {
        if (p.has(U::LightViewProj)) glUniformMatrix4fv(p.location(U::LightViewProj), 1, GL_FALSE, glm::value_ptr(v.lightViewProj));
        set(p, U::ShadowNormalOffset, v.shadowTexel * 1.5f);
        set(p, U::ShadowStrength, 1.0f);
        if (p.has(U::ShadowTexel)) {
            // max keeps a map size of 0 from dividing by zero. A size of 2048 gives a step of
            // 1/2048 in texture coordinates.
            const float t = 1.0f / static_cast<float>(std::max(v.shadowMapSize, 1));
            glUniform2f(p.location(U::ShadowTexel), t, t);
        }
    }
}

// Draws in list order and leaves out GL calls whose state the previous item already set, so
// neighbours that share program, texture and mesh are cheaper. Blending and depth state are the
// caller's. ranges is the shared array that rangeBegin and rangeCount of an item point into.
void ScenePass::drawItems(const std::vector<DrawItem>& items, const std::vector<IndexRange>& ranges, const FrameView& v,
                          const TextureCache& textures, RenderStats& stats) {
    // Tracking starts from values that make the first item set everything, because other passes
    // may have changed the GL state since the last call.
    ShaderProgram* current = nullptr;
    GLuint boundVao = 0;
    GLuint boundTexture = ~0u;
    int cull = -1;  // -1 unknown, 0 off, 1 clockwise front, 2 counter-clockwise front
    for (const DrawItem& d : items) {
        const SurfaceFeatures features = featuresOf(d, v);
        ShaderProgram* shading = program(d.kind, features);
        if (!shading) continue;  // its program did not build (said once in the log)
        ShaderProgram& p = *shading;
        // program() may have just built p, which ends with no program in use; a new program
        // differs from current, so use() still follows. A failed build returns before touching the
        // program in use, so current stays right after a skipped item.
        if (&p != current) {
            p.use();
            current = &p;
            // Opaque and transparent draws share the stamps, so a program used by both gets the
            // frame's uniforms once. Stamps start at 0 and drawOpaque raises m_frame before
            // drawing, so the first frame already counts as new.
            auto& stamp = m_stamp[static_cast<size_t>(d.kind)][static_cast<size_t>(features.index())];
            if (stamp != m_frame) {
                stamp = m_frame;
                beginFrameUniforms(p, v);
            }
        }
        const engine::Material& m = *d.material;
        glUniformMatrix4fv(p.location(U::Model), 1, GL_FALSE, glm::value_ptr(d.model));
        if (p.has(U::NormalMatrix)) glUniformMatrix3fv(p.location(U::NormalMatrix), 1, GL_FALSE, glm::value_ptr(d.normalMatrix));
        if (p.has(U::Color)) glUniform4f(p.location(U::Color), m.color.r, m.color.g, m.color.b, m.color.a);
        set(p, U::Metallic, m.metallic);
        set(p, U::Smoothness, m.smoothness);
        set(p, U::HasTexture, d.texture ? 1.0f : 0.0f);
        set(p, U::FogOn, d.fog && v.fog ? 1.0f : 0.0f);
        set(p, U::ReceiveShadows, d.receiveShadows ? 1.0f : 0.0f);
        // A material's own snow and season (set on listed materials) win over the globals.
        // (Programs without snow read no snow amount but still the season.)
        if (p.has(U::SnowAmount)) {
            const bool own = m.floats.empty() ? false : m.floats.count("_Snow_Amount") > 0;
            set(p, U::SnowAmount, own ? m.getFloat("_Snow_Amount") : v.snowAmount);
        }
        if (p.has(U::Season)) {
            const bool ownSeason = m.floats.empty() ? false : m.floats.count("_Season") > 0;
            set(p, U::Season, ownSeason ? m.getFloat("_Season") : v.season);
        }
        if (d.kind == SurfaceKind::Water) {
            set(p, U::WaveScale, m.getFloat("_WaveScale", 1.0f));
            set(p, U::WaveSpeed, m.getFloat("_WaveSpeed", 1.0f));
        }
        const GLuint texture = d.texture ? d.texture : textures.white();
        if (texture != boundTexture) {
            glActiveTexture(GL_TEXTURE0 + kUnitAlbedo);
            glBindTexture(GL_TEXTURE_2D, texture);
            // Untextured surfaces read a white texel: without anisotropic filtering it costs nothing.
            glBindSampler(kUnitAlbedo, d.texture ? textures.worldSampler() : textures.plainSampler());
            boundTexture = texture;
        }
        // A mirrored model matrix reverses the winding of its triangles, so the front face has to
        // flip with it or culling would remove the outside and show the inside.
        const int wantCull = d.doubleSided ? 0 : (d.mirrored ? 2 : 1);
        if (wantCull != cull) {
            if (wantCull == 0) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                // The camera mirrors z (see Camera::viewMatrix): outward faces reach the rasteriser clockwise.
                glFrontFace(wantCull == 1 ? GL_CW : GL_CCW);
            }
            cull = wantCull;
        }
        if (d.mesh->vao != boundVao) {
            glBindVertexArray(d.mesh->vao);
            boundVao = d.mesh->vao;
        }
        const GLsizei indexSize = d.mesh->indexSize();
        for (std::uint32_t r = d.rangeBegin; r < d.rangeBegin + d.rangeCount; ++r) {
            const IndexRange& range = ranges[r];
            // A range counts in indices while GL wants a byte offset: first 300 with 2-byte
            // indices starts at byte 600. Both factors are widened before the multiplication so
            // that a large offset does not wrap in 32 bits.
            glDrawElements(GL_TRIANGLES, range.count, d.mesh->indexType,
                           reinterpret_cast<const void*>(static_cast<uintptr_t>(range.first) * static_cast<uintptr_t>(indexSize)));
            ++stats.drawCalls;
            stats.triangles += range.count / 3;
        }
        // Counts items, not draw calls: an item with three ranges adds 1 here and 3 to drawCalls.
        // Items whose program failed are left out.
        ++stats.sceneItems;
    }
    // With no vertex array bound, later buffer binds cannot alter a mesh's own. The front face
    // returns to the one unmirrored items use.
    glBindVertexArray(0);
    glFrontFace(GL_CW);
}

// item hashes one surface and drawn adds its index ranges. Each list goes in with its length, so a
// surface that moves from one list to the other changes the result.
void ScenePass::sign(const FrameScene& scene, bool shadows, FrameSignature& out) {
    const auto item = [](const DrawItem& d, FrameSignature& s) {
        s.add(d.mesh->vao);
        s.addPose(d.model);
        s.add(d.kind);
        s.add(d.texture);
        const std::uint8_t flags = static_cast<std::uint8_t>((d.receiveShadows ? 1 : 0) | (d.mirrored ? 2 : 0) |
                                                             (d.doubleSided ? 4 : 0) | (d.fog ? 8 : 0));
        s.add(flags);
        const engine::Material& m = *d.material;
        s.add(m.color);
        s.add(m.metallic);
        s.add(m.smoothness);
        // The material's own floats that the shaders read (absent ones differ from any value).
        for (const char* key : {"_Snow_Amount", "_Season", "_WaveScale", "_WaveSpeed"}) {
            const auto it = m.floats.find(std::string_view(key));
            const bool has = it != m.floats.end();
            s.add(has);
            if (has) s.add(it->second);
        }
    };
    const auto drawn = [&](const DrawItem& d, FrameSignature& s) {
        item(d, s);
        // The contents of the ranges are hashed, not rangeBegin, so the same chunks at another
        // place in the shared array sign the same. With no ranges, rangeBegin may lie at the
        // array's end and must not be indexed.
        s.add(d.rangeCount);
        if (d.rangeCount > 0) s.bytes(&scene.ranges[d.rangeBegin], d.rangeCount * sizeof(IndexRange));
    };
    // Opaque surfaces give the same picture in any order (the depth test
    // decides), and two at the same distance, such as a car's left and right
    // wheels, swap places in the sort as the car creeps: they go in as a set.
    std::uint64_t opaqueSet = 0;
    for (const DrawItem& d : scene.opaque) {
        FrameSignature one;
        drawn(d, one);
        // Addition makes the order irrelevant yet keeps duplicates: with XOR two identical items
        // would cancel to 0. Unsigned overflow simply wraps.
        opaqueSet += one.digest();
    }
    out.add(scene.opaque.size());
    out.add(opaqueSet);
    // Transparent ones blend in the order drawn.
    out.add(scene.transparent.size());
    for (const DrawItem& d : scene.transparent) drawn(d, out);
    if (shadows) {
        // What falls into the shadow map's box, and its chunks, follow from the
        // casters' poses and the camera's view (signed with the view).
        out.add(scene.casters.size());
        for (const DrawItem& d : scene.casters) {
            out.add(d.mesh->vao);
            out.addPose(d.model);
        }
    }
}

void ScenePass::drawOpaque(const FrameScene& scene, const TextureCache& textures, RenderStats& stats) {
    // Makes the stamps of earlier frames stale, so programs take the new view's uniforms.
    // drawTransparent does not advance it and must therefore follow in the same frame.
    ++m_frame;
    const FrameView& v = scene.view;
    glActiveTexture(GL_TEXTURE0 + kUnitShadow);
    glBindTexture(GL_TEXTURE_2D, v.shadows ? v.shadowTexture : 0);
    glActiveTexture(GL_TEXTURE0 + kUnitDetail);
    glBindTexture(GL_TEXTURE_2D, textures.detail());
    // The generated detail is faint noise: anisotropic filtering would show no
    // difference on it, and costs a software rasteriser more than the rest of
    // the ground's shading. Textures of materials and "_SnowTex" get it.
    glBindSampler(kUnitDetail, textures.plainSampler());
    glActiveTexture(GL_TEXTURE0 + kUnitDetailCoarse);
    glBindTexture(GL_TEXTURE_2D, textures.detail());
    glBindSampler(kUnitDetailCoarse, textures.plainSampler());
    glActiveTexture(GL_TEXTURE0 + kUnitSnow);
    // Without a snow texture the HasSnowTex uniform is 0 and the shader uses its fixed snow
    // colour; white just keeps the unit filled.
    glBindTexture(GL_TEXTURE_2D, v.snowTexture ? v.snowTexture : textures.white());
    glBindSampler(kUnitSnow, textures.worldSampler());

    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Depth written here is what later hides the sky and the transparent surfaces behind opaque
    // ones.
    glDepthMask(GL_TRUE);
    drawItems(scene.opaque, scene.ranges, v, textures, stats);
}

void ScenePass::drawSky(const FrameView& v, RenderStats& stats) {
    if (!m_sky.ensure()) return;
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    // The sky triangle lies at depth 1.0, equal to a buffer cleared to 1.0, so GL_LESS would
    // reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    m_sky.use();
    // Directions only: the view without its translation.
    engine::Mat4 rotationOnly = v.view;
    // Column 3 of a glm matrix holds the translation. Without it the sky stays put as the camera
    // moves, and the inverse turns a screen point on the far plane into a view direction.
    rotationOnly[3] = glm::vec4(0, 0, 0, 1);
    const engine::Mat4 inv = glm::inverse(v.projection * rotationOnly);
    glUniformMatrix4fv(m_sky.location(U::InvViewRotProj), 1, GL_FALSE, glm::value_ptr(inv));
    set(m_sky, U::SunDir, glm::normalize(v.sunDirection));
    set(m_sky, U::SunColor, v.sunColor);
    set(m_sky, U::SkyTop, v.skyTop);
    set(m_sky, U::SkyHorizon, v.skyHorizon);
    set(m_sky, U::FogColor, v.fogColor);
    set(m_sky, U::HorizonFog, v.horizonFog);
    glBindVertexArray(m_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats.drawCalls;
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

void ScenePass::drawTransparent(const FrameScene& scene, const TextureCache& textures, RenderStats& stats) {
    if (scene.transparent.empty()) return;
    glEnable(GL_BLEND);
    // Alpha uses GL_ONE for the source so that coverage adds up: 0.5 drawn over an opaque 1.0
    // stays 1.0, where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Surfaces are tested against the opaque depth but write none, so a pane does not cut out
    // another one drawn later; the list's order does the sorting.
    glDepthMask(GL_FALSE);
    drawItems(scene.transparent, scene.ranges, scene.view, textures, stats);
    // Depth writes must come back on, as glClear leaves the depth buffer untouched while the mask
    // is off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace backend::gl
