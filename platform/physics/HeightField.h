// A grid of terrain heights: resolutionX × resolutionZ samples, cellSize
// metres apart, sample (0, 0) at the terrain object's position. Each grid
// cell is split into two triangles along the diagonal from (x + 1, z) to
// (x, z + 1); sampleHeight follows the same triangles as the physics, so a
// wheel rests exactly where sampleHeight says.
#pragma once

#include <vector>

#include "platform/math/Types.h"

namespace engine {

struct HeightField {
    int resolutionX = 0;  // samples along x (>= 2)
    int resolutionZ = 0;  // samples along z (>= 2)
    float cellSize = 1.0f;  // (m) distance between neighbouring samples
    std::vector<float> heights;  // (m) resolutionX × resolutionZ, row by row along x: heights[z * resolutionX + x]

    HeightField() = default;
    // A flat field of the given resolution at height 0.
    HeightField(int resX, int resZ, float cell) : resolutionX(resX), resolutionZ(resZ), cellSize(cell) {
        heights.assign(static_cast<size_t>(resX) * static_cast<size_t>(resZ), 0.0f);
    }

    bool valid() const {
        return resolutionX >= 2 && resolutionZ >= 2 && cellSize > 0.0f &&
               heights.size() == static_cast<size_t>(resolutionX) * static_cast<size_t>(resolutionZ);
    }
    float& at(int x, int z) { return heights[static_cast<size_t>(z) * static_cast<size_t>(resolutionX) + static_cast<size_t>(x)]; }
    float at(int x, int z) const {
        return heights[static_cast<size_t>(z) * static_cast<size_t>(resolutionX) + static_cast<size_t>(x)];
    }
    // (m) extent along x and z.
    float width() const { return static_cast<float>(resolutionX - 1) * cellSize; }
    float length() const { return static_cast<float>(resolutionZ - 1) * cellSize; }
    float minHeight() const;
    float maxHeight() const;
    // (m) height of the surface at a point given from sample (0, 0); points
    // outside the grid take the nearest edge.
    float sampleHeight(float localX, float localZ) const;
};

}  // namespace engine
