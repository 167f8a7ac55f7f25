// What a piece of ground is made of. World builders tag their ground
// colliders with it; a wheel reads it from the collider it stands on, for its
// grip and for what a sliding tyre leaves and throws up (marks and smoke on
// asphalt, dust on dirt and sand, spray in shallow water).
#pragma once

#include <cstdint>

namespace engine {

enum class Surface : std::uint8_t {
    Asphalt,  // roads, car parks, the garage floor, and anything untagged
    Grass,
    Dirt,     // dirt and gravel tracks
    Sand,
    Snow,
    Rock,     // bare rock, kerbs, concrete scenery
};

}  // namespace engine
