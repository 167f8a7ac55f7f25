// A particle emitter: the settings of a stream of small camera-facing
// sprites (snow flakes, bonus sparkles, dust). The engine only keeps the
// settings; the window back end's renderer spawns, moves and fades the
// particles itself from the game clock, so a headless run has no particle
// cost and the game never reads particle state.
//
// Particles start inside a box around the object (shapeSize, in the
// object's space), fly with the start velocity (object space) plus a random
// spread, fall with gravity (world space), and live `particleLifetime` seconds,
// going from the start to the end size and colour. Once spawned they move in
// the world on their own: moving the emitter does not drag them along.
// Hiding the object or disabling the component clears its particles.
#pragma once

#include <cstdint>

#include "platform/math/Types.h"
#include "platform/scene/Component.h"

namespace engine {

class ParticleEmitter : public Component {
public:
    bool emitting = true;            // spawns `rate` particles a second while set
    float rate = 20.0f;              // (particles / s)
    float particleLifetime = 2.0f;   // (s) of game time each particle lives
    float startSize = 0.25f;         // (m) side of the sprite at birth
    float endSize = 0.25f;           // (m) at the end of its life
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};      // alpha 0 fades the particle out
    Vec3 velocity{0.0f, 1.0f, 0.0f}; // (m/s) at birth, in the object's space
    float velocitySpread = 0.5f;     // (m/s) random speed added in any direction
    Vec3 gravity{0.0f};              // (m/s²) world space, e.g. (0, -9.81, 0)
    Vec3 shapeSize{0.0f};            // (m) box around the object where particles are born; 0 = a point
    int maxParticles = 500;          // alive at once; births beyond it wait
    bool additive = false;           // glowing (added light) instead of blended

    // Asks for `count` particles at once (a pick-up burst), on top of the rate.
    void burst(int count) {
        if (count > 0) m_burstTotal += static_cast<std::uint32_t>(count);
    }
    // Every particle ever asked for by burst(); the renderer spawns the difference it has not seen yet.
    std::uint32_t burstTotal() const { return m_burstTotal; }

private:
    std::uint32_t m_burstTotal = 0;
};

}  // namespace engine
