/*
 * Ages and moves the particles of the frame's emitters on the CPU, then draws the survivors as
 * instanced quads. Each frame simulate() must run before draw(): it updates the per-emitter
 * states, lets spawn() add births, and flattens the result into a blended and an additive instance
 * list. draw() uploads those two lists back to back into one buffer and issues at most one draw
 * call for each. The per-emitter states persist between frames, keyed by emitter address and
 * guarded by a lifetime watch, while the instance lists are rebuilt each time.
 */
#include "backend/sdl/gl/GlParticles.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/ParticleEmitter.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/StepPoses.h"

namespace backend::gl {

using engine::Vec3;

namespace {
constexpr int kMaxBirthsPerFrame = 2000;  // births in one frame at most; more are dropped
}

// Deleting GL objects needs the context to be current still; a zero name means init() never made
// that object.
ParticlePass::~ParticlePass() {
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
    if (m_buffer) glDeleteBuffers(1, &m_buffer);
}

bool ParticlePass::init(std::string* /*outError*/) {
    m_program.define("particles", particleVertexSource, particleFragmentSource);
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_buffer);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<const void*>(offsetof(Instance, centerSize)));
    // A divisor of 1 advances the attribute once per instance, so the four vertices of a quad
    // share one Instance.
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Instance), reinterpret_cast<const void*>(offsetof(Instance, color)));
    glVertexAttribDivisor(1, 1);
    glBindVertexArray(0);
    return true;
}

// Xorshift generator: the state must never be zero, or it would stay zero. The low 24 bits fit a
// float exactly, so the result runs from 0 to 1 with both ends possible.
float ParticlePass::random01() {
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    return static_cast<float>(m_random & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

void ParticlePass::spawn(const engine::ParticleEmitter& e, EmitterState& s, int count, float spreadOverSeconds,
                         float interpolation) {
    const engine::SceneObject& o = e.object();
    // Born where the frame draws the emitter (on a moving car, between its last two steps).
    engine::Mat4 ride;
    engine::drawnCorrectionOfTree(o, interpolation, ride);
    const engine::Mat4 toWorld = ride * o.localToWorld();
    // The 3x3 part leaves out translation, so the emitter's rotation and scale act on its
    // velocity; the random spread is added in world axes.
    const glm::mat3 basis(toWorld);
    // The floor keeps every life above zero, which simulate() relies on when it divides age by
    // life.
    const float life = std::max(e.particleLifetime, 0.01f);
    // Once the emitter is full, further births are dropped and the older particles keep their
    // places.
    const size_t room = static_cast<size_t>(std::max(e.maxParticles, 0));
    for (int i = 0; i < count && s.particles.size() < room; ++i) {
        const Vec3 local((random01() - 0.5f) * e.shapeSize.x, (random01() - 0.5f) * e.shapeSize.y,
                         (random01() - 0.5f) * e.shapeSize.z);
        // A random direction (uniform on the sphere) for the spread.
        const float z = random01() * 2.0f - 1.0f;
        const float a = random01() * 6.2831853f;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const Vec3 spread = Vec3(r * std::cos(a), r * std::sin(a), z) * (e.velocitySpread * random01());
        Particle p;
        p.position = Vec3(toWorld * engine::Vec4(local, 1.0f));
        p.velocity = basis * e.velocity + spread;
        p.life = life * (0.85f + 0.3f * random01());
        // A stream's births fall anywhere in the frame's time, not all at its end.
        p.age = spreadOverSeconds * random01();
        if (p.age >= p.life) continue;
        // Half the gravity before the move and half after gives the exact path under constant
        // acceleration. From rest with gravity -10 and age 0.2, velocity becomes -1, the position
        // moves by -0.2, and velocity ends at -2.
        p.velocity += e.gravity * (p.age * 0.5f);
        p.position += p.velocity * p.age;
        p.velocity += e.gravity * (p.age * 0.5f);
        s.particles.push_back(p);
    }
}

void ParticlePass::simulate(const FrameScene& scene, float dt) {
    ++m_frame;
    // Game time already counts a stalled frame as at most a third of a second.
    dt = std::clamp(dt, 0.0f, 10.0f);
    for (const engine::ParticleEmitter* e : scene.emitters) {
        auto [it, inserted] = m_states.try_emplace(e);
        EmitterState& s = it->second;
        // An expired watch under a known address means the old emitter died and a new one took its
        // place in memory, so the old particles and counters must not carry over.
        if (inserted || s.alive.expired()) {
            s = EmitterState{};
            s.alive = e->lifetime().watch();
            s.particles.reserve(static_cast<size_t>(std::clamp(e->maxParticles, 0, 4096)));
        }
        s.frameSeen = m_frame;
        // Age and move what is alive.
        size_t keep = 0;
        for (Particle& p : s.particles) {
            p.age += dt;
            if (p.age >= p.life) continue;
            p.velocity += e->gravity * dt;
            p.position += p.velocity * dt;
            // Survivors are compacted in place: keep never passes the particle being read, so
            // nothing unread is overwritten and the order holds.
            s.particles[keep++] = p;
        }
        s.particles.resize(keep);
        // Births: the rate while emitting, and bursts not seen yet.
        if (e->emitting && e->rate > 0.0f) {
            // The fraction of a birth carries over to later frames. At a rate of 100 and dt 0.016,
            // 1.6 are owed: one is born and 0.6 stays, then 2.2 gives two.
            s.pending = std::min(s.pending + e->rate * dt, static_cast<float>(kMaxBirthsPerFrame));
            const int births = static_cast<int>(s.pending);
            s.pending -= static_cast<float>(births);
            // Births come after the motion loop because spawn() has already advanced them by their
            // own age; moving them again would count the time twice.
            if (births > 0) spawn(*e, s, births, dt, scene.interpolation);
        }
        // The unsigned difference stays right even if the running total wraps round.
        const std::uint32_t bursts = e->burstTotal() - s.burstsSeen;
        s.burstsSeen = e->burstTotal();
        if (bursts > 0) spawn(*e, s, static_cast<int>(std::min<std::uint32_t>(bursts, kMaxBirthsPerFrame)), 0.0f,
                              scene.interpolation);
    }
    // Emitters hidden this frame lose their particles; those destroyed go.
    for (auto it = m_states.begin(); it != m_states.end();) {
        // This test must come before the emitter pointer is used below, since the key of an
        // expired entry dangles.
        if (it->second.alive.expired()) {
            it = m_states.erase(it);
            continue;
        }
        if (it->second.frameSeen != m_frame) {
            // Hidden: no particles, and bursts asked for meanwhile are not kept for later.
            it->second.particles.clear();
            it->second.pending = 0.0f;
            it->second.burstsSeen = it->first->burstTotal();
        }
        ++it;
    }
    // Instances for drawing.
    m_blended.clear();
    m_additive.clear();
    for (const engine::ParticleEmitter* e : scene.emitters) {
        const EmitterState& s = m_states[e];
        std::vector<Instance>& out = e->additive ? m_additive : m_blended;
        for (const Particle& p : s.particles) {
            // Age as a fraction of life drives size and colour: at age 0.5 of life 2, t is 0.25,
            // so a size going from 1 to 3 is 1.5.
            const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
            const float size = e->startSize + (e->endSize - e->startSize) * t;
            const engine::Color c{e->startColor.r + (e->endColor.r - e->startColor.r) * t,
                                  e->startColor.g + (e->endColor.g - e->startColor.g) * t,
                                  e->startColor.b + (e->endColor.b - e->startColor.b) * t,
                                  e->startColor.a + (e->endColor.a - e->startColor.a) * t};
            out.push_back({{p.position.x, p.position.y, p.position.z, size}, packColor(c)});
        }
    }
}

// Counts the instances the last simulate() produced; the renderer uses it to decide whether a
// frame may be skipped.
int ParticlePass::aliveCount() const { return static_cast<int>(m_blended.size() + m_additive.size()); }

void ParticlePass::draw(const FrameView& v, RenderStats& stats) {
    const size_t total = m_blended.size() + m_additive.size();
    stats.particles = static_cast<int>(total);
    if (total == 0 || !m_program.ensure()) return;
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    const size_t bytes = total * sizeof(Instance);
    if (bytes > m_bufferCapacity) {
        // Growth at least doubles, so a slowly rising count seldom reallocates. The old contents
        // are lost, which is fine as both lists are written again below.
        m_bufferCapacity = std::max(bytes, m_bufferCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_bufferCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m_blended.size() * sizeof(Instance)), m_blended.data());
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(m_blended.size() * sizeof(Instance)),
                    static_cast<GLsizeiptr>(m_additive.size() * sizeof(Instance)), m_additive.data());

    m_program.use();
    glUniformMatrix4fv(m_program.location(U::ViewProj), 1, GL_FALSE, glm::value_ptr(v.viewProj));
    glUniform3fv(m_program.location(U::CameraRight), 1, glm::value_ptr(v.cameraRight));
    glUniform3fv(m_program.location(U::CameraUp), 1, glm::value_ptr(v.cameraUp));
    glUniform3fv(m_program.location(U::CameraPos), 1, glm::value_ptr(v.cameraPos));
    glUniform3fv(m_program.location(U::FogColor), 1, glm::value_ptr(v.fogColor));
    glUniform1f(m_program.location(U::FogDensity), v.fogDensity);
    glUniform1f(m_program.location(U::FogOn), v.fog ? 1.0f : 0.0f);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    // With depth writes off, particles are hidden by the scene but do not cut holes in one
    // another.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBindVertexArray(m_vao);
    if (!m_blended.empty()) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(m_blended.size()));
        ++stats.drawCalls;
    }
    if (!m_additive.empty()) {
        // The instances of the glowing ones follow the blended ones in the buffer.
        const auto stride = static_cast<GLsizei>(sizeof(Instance));
        const size_t base = m_blended.size() * sizeof(Instance);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        // The base offset selects the second list, as ES 3.0 has no base-instance draw. The
        // pointer call captures the bound array buffer, hence the bind above.
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + offsetof(Instance, centerSize)));
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(base + offsetof(Instance, color)));
        // Adds colour weighted by alpha and leaves the target's own alpha unchanged.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(m_additive.size()));
        ++stats.drawCalls;
        // The vertex array remembers these offsets, so they go back to the buffer's start for the
        // next frame's blended draw.
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Instance, centerSize)));
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(Instance, color)));
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace backend::gl
