// Particles: the renderer's own simulation of every shown ParticleEmitter
// (births from the rate and bursts, motion, ageing, all on game time, so a
// paused game freezes them) and their drawing as camera-facing soft discs,
// one instanced draw for the blended ones and one for the glowing ones.
//
// The simulation uses its own random stream: drawing never changes the
// game's random choices.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/sdl/gl/GlFrame.h"
#include "backend/sdl/gl/GlRenderer.h"
#include "backend/sdl/gl/GlShaders.h"

namespace backend::gl {

class ParticlePass {
public:
    ParticlePass() = default;
    ~ParticlePass();
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;

    // Makes the buffers; the program is built when particles are first drawn.
    bool init(std::string* outError);
    bool buildProgram(std::string* outError) { return m_program.ensure(outError); }
    // Advances every emitter of the frame by dt seconds of game time; emitters
    // not in the frame lose their particles.
    void simulate(const FrameScene& scene, float dt);
    // Draws into the bound framebuffer (depth tested, not written).
    void draw(const FrameView& view, RenderStats& stats);
    int aliveCount() const;

private:
    struct Particle {
        engine::Vec3 position;
        engine::Vec3 velocity;
        float age;
        float life;
    };
    struct EmitterState {
        std::weak_ptr<char> alive;  // the component's lifetime
        std::vector<Particle> particles;
        float pending = 0.0f;        // births owed by the rate
        std::uint32_t burstsSeen = 0;
        std::uint32_t frameSeen = 0;
    };
    struct Instance {
        float centerSize[4];
        std::uint32_t color;
    };
    float random01();
    // Births of this frame; stream births are spread over the frame's seconds, bursts start together.
    void spawn(const engine::ParticleEmitter& e, EmitterState& s, int count, float spreadOverSeconds,
               float interpolation);

    ShaderProgram m_program;
    GLuint m_vao = 0;
    GLuint m_buffer = 0;
    size_t m_bufferCapacity = 0;
    std::unordered_map<const engine::ParticleEmitter*, EmitterState> m_states;
    std::vector<Instance> m_blended;
    std::vector<Instance> m_additive;
    std::uint32_t m_frame = 0;
    std::uint32_t m_random = 0x2545F491u;
};

}  // namespace backend::gl
