// The shapes of the pick-ups, built by code: a gold coin standing on its
// edge with a raised rim and a "$" stamped on both faces, and a cut gem
// (table, crown and pavilion facets) standing on its point. Both are centred
// on the origin, about 1.5 m across, and carry their colours as vertex
// colours, so that a plain white material shows them as they are.
#pragma once

#include "platform/render/Mesh.h"

namespace content::worlds {

// The coin faces ±z; it spins about +y.
engine::MeshRef coinMesh();
// The gem's table faces +y.
engine::MeshRef gemMesh();

}  // namespace content::worlds
