// A world's ground painted top-down, north up, from its own landscape: the
// sea and the lowland open to it, beaches, water standing in hollows, the
// land's cover by height and steepness, shaded by its relief from the
// north-west, and the roads (with their edge lines) and paved yards laid on
// it. The world chooser's pictures and the driving screen's minimap are both
// painted here, each at its own size. No renderer is needed.
#pragma once

#include <memory>
#include <string>

#include "content/worlds/Landscape.h"
#include "platform/render/Texture.h"

namespace content::worlds {

// The colours of a world's picture and the heights that choose them.
struct PicturePalette {
    bool hasSea = false;
    float seaLevel = 0.0f;    // (m) below: sea, where the lowland is open to the edge
    float waterLevel = 0.0f;  // (m) hollows below it not open to the edge hold water
    engine::Color deep, shallow, beach, water;
    engine::Color low, mid, high, rock;  // the cover from low ground up, and steep ground
    float midHeight = 6.0f, highHeight = 14.0f;  // (m) where the cover changes
    float rockSlope = 30.0f;                     // (degrees)
    engine::Color road, roadEdge, yard;
    // The unpaved ways (trails, gravel roads), drawn without edge lines; as
    // the roads while its alpha is 0.
    engine::Color trail{0.0f, 0.0f, 0.0f, 0.0f};
};

// The island's ("demo") and the desert's ("desert") colours.
PicturePalette islandPicturePalette();
PicturePalette desertPicturePalette();

// The whole field, size × size pixels: texture pixel (0, 0) is the field's
// south-west corner (x = −half, z = −half), the top row its north edge.
std::shared_ptr<engine::Texture> paintWorldPicture(const Landscape& land, const PicturePalette& palette, int size,
                                                   const std::string& name);

}  // namespace content::worlds
