// What the ground is made of across a terrain: a grid of surfaces over the
// terrain's height field, cell (0, 0) starting at the field's sample (0, 0).
// A terrain is one collider, roads painted on it, so a wheel asks its
// terrain what lies under the point it touches.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/physics/Surface.h"

namespace engine {

struct SurfaceMap {
    int resolutionX = 0;     // cells along x
    int resolutionZ = 0;     // cells along z
    float cellSize = 1.0f;   // (m) side of a cell
    std::vector<Surface> cells;  // resolutionX × resolutionZ, row by row along x

    SurfaceMap() = default;
    // A map of the given size, every cell of one surface.
    SurfaceMap(int resX, int resZ, float cell, Surface fill);

    bool valid() const;
    Surface& at(int x, int z) { return cells[index(x, z)]; }
    Surface at(int x, int z) const { return cells[index(x, z)]; }
    // The surface of the cell holding a point given from the map's corner (m);
    // `outside` beyond the map or when the map is not valid.
    Surface surfaceAt(float localX, float localZ, Surface outside) const;

private:
    size_t index(int x, int z) const {
        return static_cast<size_t>(z) * static_cast<size_t>(resolutionX) + static_cast<size_t>(x);
    }
};

}  // namespace engine
