/*
 * Renders the shadow casters as the sun sees them and hands the depth map on through scene.view.
 * The draw wraps the near slice of the camera's view in a sphere, derives the light's matrices
 * from it, then skips casters and mesh chunks that miss the light's box. It reads the view's
 * camera and sun fields and writes its shadow fields last, so it has to run after the camera is
 * set and before surfaces look the map up.
 */
#include "backend/sdl/gl/GlShadowPass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace backend::gl {

using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

// Only records the two source functions, so it cannot fail and leaves outError alone; compile
// errors appear at the first ensure.
bool ShadowPass::init(std::string* /*outError*/) {
    m_depth.define("shadow depth", depthVertexSource, depthFragmentSource);
    return true;
}

void ShadowPass::draw(FrameScene& scene, RenderStats& stats) {
    FrameView& v = scene.view;
    // This return leaves the view's shadow fields as they were on entry.
    if (!m_depth.ensure()) return;  // no shadows (said once in the log)
    m_map.ensure(kMapSize);

    // The slice of the view to cover, and a sphere around it (its size does
    // not change as the camera turns, so the texel grid stays put).
    const float farDistance = std::min(v.farClip, kShadowDistance);
    // Keeps the slice from collapsing when the near clip lies close to or beyond the far distance:
    // a near clip of 40 with a far distance of 50 gives 25.
    const float nearDistance = std::min(v.nearClip, farDistance * 0.5f);
    const float tanHalf = std::tan(glm::radians(v.fieldOfView) * 0.5f);
    Vec3 corners[8];
    Vec3 centroid(0.0f);
    int k = 0;
    for (float d : {nearDistance, farDistance}) {
        const float h = d * tanHalf;
        const float w = h * v.aspect;
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f}) {
                corners[k] = v.cameraPos + v.cameraForward * d + v.cameraRight * (w * sx) + v.cameraUp * (h * sy);
                centroid += corners[k++];
            }
        }
    }
    centroid /= 8.0f;
    float radius = 0.0f;
    for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - centroid));
    // Rounding up hides tiny float differences between frames, which would otherwise change the
    // texel size and make the grid crawl. With clips of 0.3 and 50 or more, 60 degrees and 16:9,
    // the radius 63.9 becomes 64, so a texel is 128 / 1024 = 0.125 m.
    radius = std::ceil(radius);

    const Vec3 toSun = glm::normalize(v.sunDirection);
    // lookAt needs an up vector that is not parallel to the view direction, so a sun near the
    // zenith switches to the z axis.
    const Vec3 up = std::abs(toSun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const float texel = 2.0f * radius / static_cast<float>(kMapSize);
    // Snap the centre to the texel grid of the light's view.
    const Mat4 rotation = glm::lookAt(Vec3(0.0f), -toSun, up);
    // The eye is at the origin, so this matrix only rotates and the grid stays fixed in the world
    // while the sun keeps its direction. With texels of 0.125, x = 10.30 snaps to 10.25; z needs
    // no snapping because it does not move the texels.
    Vec3 centerLight = Vec3(rotation * Vec4(centroid, 1.0f));
    centerLight.x = std::floor(centerLight.x / texel) * texel;
    centerLight.y = std::floor(centerLight.y / texel) * texel;
    const Vec3 center = Vec3(glm::inverse(rotation) * Vec4(centerLight, 1.0f));

    // Casters up to this far towards the sun from the covered slice still throw shadows into it.
    const float lift = radius + 150.0f;
    const Mat4 lightView = glm::lookAt(center + toSun * lift, center, up);
    // The far plane touches the far side of the sphere: for a radius of 64 the eye stands 214 m
    // from the centre and the plane is at 278 m.
    const Mat4 lightProj = glm::ortho(-radius, radius, -radius, radius, 0.5f, lift + radius);
    const Mat4 lightViewProj = lightProj * lightView;
    // Maps clip space from [-1, 1] to [0, 1] for texture lookups and depth comparison. Only the
    // matrix stored in the view includes it; drawing uses the plain one.
    const Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));

    glBindFramebuffer(GL_FRAMEBUFFER, m_map.framebuffer());
    glViewport(0, 0, kMapSize, kMapSize);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // glClear obeys the depth mask, so it must be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both faces, pushed back a little: closed and open meshes alike, without acne.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    m_depth.use();
    glUniformMatrix4fv(m_depth.location(U::LightViewProj), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    const GLint modelLocation = m_depth.location(U::Model);
    // Whether a sphere (world) reaches into the light's box.
    auto inBox = [&](const Vec3& worldCenter, float r) {
        // The light looks down its negative z axis, hence -c.z as the depth. Each bound is widened
        // by r, so a sphere that merely touches the box is kept.
        const Vec3 c = Vec3(lightView * Vec4(worldCenter, 1.0f));
        const float reach = radius + r;
        return std::abs(c.x) <= reach && std::abs(c.y) <= reach && -c.z >= 0.5f - r && -c.z <= lift + radius + r;
    };
    GLuint boundVao = 0;
    for (const DrawItem& d : scene.casters) {
        if (!inBox(d.center, d.radius)) continue;
        m_ranges.clear();
        if (d.mesh->chunks.empty()) {
            m_ranges.push_back({0, d.mesh->indexCount});
        } else {
            // The longest axis of the model matrix keeps the chunk's sphere large enough under
            // uneven scaling.
            const float scale = std::max({glm::length(Vec3(d.model[0])), glm::length(Vec3(d.model[1])), glm::length(Vec3(d.model[2]))});
            for (const MeshChunk& c : d.mesh->chunks) {
                const Vec3 localMid = (c.boundsMin + c.boundsMax) * 0.5f;
                const Vec3 mid = Vec3(d.model * Vec4(localMid, 1.0f));
                const float r = glm::length(c.boundsMax - localMid) * scale;
                if (!inBox(mid, r)) continue;
                // As the camera sees it: simpler further away.
                const int level = chunkLevel(glm::length(mid - v.cameraPos) - r);
                const GLsizei first = c.lodFirst[level];
                const GLsizei count = c.lodCount[level];
                if (count == 0) continue;
                // Joins ranges that are neighbours in the index buffer: {0, 300} followed by first
                // 300, count 150 becomes {0, 450}, one draw call instead of two.
                if (!m_ranges.empty() && m_ranges.back().first + m_ranges.back().count == first) {
                    m_ranges.back().count += count;
                } else {
                    m_ranges.push_back({first, count});
                }
            }
            if (m_ranges.empty()) continue;
        }
        glUniformMatrix4fv(modelLocation, 1, GL_FALSE, glm::value_ptr(d.model));
        if (boundVao != d.mesh->vao) {
            glBindVertexArray(d.mesh->vao);
            boundVao = d.mesh->vao;
        }
        for (const IndexRange& r : m_ranges) {
            // The last argument is a byte offset into the bound index buffer: first 300 with
            // 2-byte indices gives 600.
            glDrawElements(GL_TRIANGLES, r.count, d.mesh->indexType,
                           reinterpret_cast<const void*>(static_cast<uintptr_t>(r.first) * static_cast<uintptr_t>(d.mesh->indexSize())));
            ++stats.drawCalls;
            stats.triangles += r.count / 3;
        }
        ++stats.shadowCasters;
    }
    // The map's framebuffer and viewport stay bound and face culling stays off, so the next pass
    // sets its own.
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);

    v.shadows = true;
    v.lightViewProj = bias * lightViewProj;
    v.shadowTexel = texel;
    v.shadowTexture = m_map.texture();
    v.shadowMapSize = kMapSize;
}

}  // namespace backend::gl
