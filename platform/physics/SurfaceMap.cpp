/*
 * Fills a grid of surfaces and finds the cell under a point, checking everything before at()
 * indexes unguarded.
 */
#include "platform/physics/SurfaceMap.h"

#include <cmath>

namespace engine {

SurfaceMap::SurfaceMap(int resX, int resZ, float cell, Surface fill)
    : resolutionX(resX), resolutionZ(resZ), cellSize(cell) {
    // A size of zero or less leaves cells empty, so valid() stays false.
    if (resX > 0 && resZ > 0) cells.assign(static_cast<size_t>(resX) * static_cast<size_t>(resZ), fill);
}

bool SurfaceMap::valid() const {
    return resolutionX > 0 && resolutionZ > 0 && cellSize > 0.0f &&
           cells.size() == static_cast<size_t>(resolutionX) * static_cast<size_t>(resolutionZ);
}

Surface SurfaceMap::surfaceAt(float localX, float localZ, Surface outside) const {
    if (!valid() || !std::isfinite(localX) || !std::isfinite(localZ)) return outside;
    // Floor, since a bare cast would pull -0.5 m into cell 0; with 2 m cells this gives -1,
    // outside.
    const float fx = std::floor(localX / cellSize), fz = std::floor(localZ / cellSize);
    // Compared as floats because casting one too large for int is undefined.
    if (fx < 0.0f || fz < 0.0f || fx >= static_cast<float>(resolutionX) || fz >= static_cast<float>(resolutionZ))
        return outside;
    return at(static_cast<int>(fx), static_cast<int>(fz));
}

}  // namespace engine
