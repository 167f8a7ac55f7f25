/*
 * Maps each kind of ground to its fixed grip figures and name through one constant table, indexed
 * by the enumeration's value.
 */
#include "platform/physics/SurfaceGrip.h"

#include <array>
#include <cstddef>

namespace engine {

namespace {

struct Row {
    const char* name;
    SurfaceGrip grip;
};

// In the order of the Surface enumeration.
constexpr std::array<Row, 6> kTable{{
    {"asphalt", {1.00f, 0.000f}},
    {"grass", {0.62f, 0.030f}},
    {"dirt", {0.72f, 0.020f}},
    {"sand", {0.58f, 0.080f}},
    {"snow", {0.38f, 0.020f}},
    {"rock", {0.90f, 0.000f}},
}};

const Row& row(Surface surface) {
    // A value outside the table, such as 6, falls back to row 0, asphalt.
    const auto i = static_cast<size_t>(surface);
    return kTable[i < kTable.size() ? i : 0];
}

}  // namespace

const SurfaceGrip& surfaceGrip(Surface surface) { return row(surface).grip; }

const char* surfaceName(Surface surface) { return row(surface).name; }

}  // namespace engine
