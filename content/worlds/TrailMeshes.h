// The look of the unpaved ways (roads with a surface of their own: forest
// trails, gravel roads), which the asphalt roads' mesh leaves out: a strip
// with two worn wheel tracks and soft edges that blend into the ground, and
// the earth hump thrown across such a way for a jump. Colours are vertex
// colours; positions are world-relative, like the roads'.
#pragma once

#include <string>

#include "content/worlds/Landscape.h"
#include "platform/math/Types.h"
#include "platform/render/Mesh.h"

namespace content::worlds {

struct TrailLook {
    engine::Color bed = engine::Color::rgba8(116, 92, 64);   // the crown between the tracks
    engine::Color ruts = engine::Color::rgba8(92, 72, 50);   // the two wheel tracks
    engine::Color edge = engine::Color::rgba8(100, 96, 64);  // the outer edges, towards the ground's own colour
    float speckle = 0.06f;  // [0, 1] how much each row's colour varies (gravel shows more)
    float lift = 0.05f;     // (m) above the terrain, against flicker
};

// Every road of the landscape that has a surface of its own.
engine::MeshRef trailsMesh(const Landscape& land, const TrailLook& look, const std::string& name);

// An earth hump across a way, in its own frame: it rises from z = 0 to
// height metres at rise, stays level for top metres and falls over fall
// metres; width across x; its base is buried bury metres. Closed and convex,
// so it serves as its own collider.
engine::MeshRef humpMesh(float width, float rise, float top, float fall, float height, float bury, engine::Color slope,
                         engine::Color crown, const std::string& name);

}  // namespace content::worlds
