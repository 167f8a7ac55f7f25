/*
 * Reads heights from a terrain grid: the extremes over the samples, and the surface height at a
 * local point, interpolated within one triangle of the cell that holds it.
 */
#include "platform/physics/HeightField.h"

#include <algorithm>
#include <cmath>

namespace engine {

float HeightField::minHeight() const {
    return heights.empty() ? 0.0f : *std::min_element(heights.begin(), heights.end());
}

float HeightField::maxHeight() const {
    return heights.empty() ? 0.0f : *std::max_element(heights.begin(), heights.end());
}

float HeightField::sampleHeight(float localX, float localZ) const {
    if (!valid()) return 0.0f;
    const float gx = std::clamp(localX / cellSize, 0.0f, static_cast<float>(resolutionX - 1));
    const float gz = std::clamp(localZ / cellSize, 0.0f, static_cast<float>(resolutionZ - 1));
    // Stopping at resolution - 2 keeps x + 1 on the grid. With 5 samples, gx = 4 gives x = 3 and
    // fx = 1, so the far edge is read from the last cell.
    const int x = std::min(static_cast<int>(gx), resolutionX - 2);
    const int z = std::min(static_cast<int>(gz), resolutionZ - 2);
    const float fx = gx - static_cast<float>(x);
    const float fz = gz - static_cast<float>(z);
    const float h00 = at(x, z);
    const float h10 = at(x + 1, z);
    const float h01 = at(x, z + 1);
    const float h11 = at(x + 1, z + 1);
    // The physics' triangles: (x, z) (x, z+1) (x+1, z) and (x+1, z) (x, z+1) (x+1, z+1).
    if (fx + fz <= 1.0f) return h00 + (h10 - h00) * fx + (h01 - h00) * fz;
    return h11 + (h01 - h11) * (1.0f - fx) + (h10 - h11) * (1.0f - fz);
}

}  // namespace engine
