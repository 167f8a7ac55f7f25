// The ground of a world: a square height field around the world's origin,
// made from a height function, with roads and flat yards cut into it.
//
// A road is a smooth curve through control points. Its surface follows the
// land gently: the ground's height along the curve, kept above a minimum,
// smoothed and held to a gradient a car climbs at any speed. A road that
// ends on an earlier road or in a yard meets it at that surface's height.
// Under a road (its width and a metre either side) the ground takes the
// road's height across; beyond, a shoulder blends back into the land, so
// the drivable surface is the terrain itself and the road mesh is paint on it.
//
// Coordinates are the world's own (x east, z north, y up, metres), relative
// to the world's origin; headings are degrees about +y, 0 along +z.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Types.h"
#include "platform/physics/HeightField.h"
#include "platform/physics/Surface.h"

namespace content::worlds {

using engine::Vec2;
using engine::Vec3;

struct Road {
    std::string name;
    std::vector<Vec2> controls;  // (m) x, z the curve passes through
    float width = 9.0f;          // (m) paved width
    bool loop = false;           // the last control joins the first
    float shoulder = 8.0f;       // (m) blend back into the land beyond the flat strip
    // An unpaved way (a forest trail, a gravel road): the wheels read this
    // surface on it instead of the world's paving, and the asphalt roads'
    // mesh leaves it out, for its world to draw in a look of its own
    // (TrailMeshes.h). Everything else treats it as a road.
    std::optional<engine::Surface> surface;
    // Laid by the landscape:
    std::vector<Vec3> centre;    // (m) about every 2 m, y = the road's surface
    std::vector<float> distance; // (m) along the road to each centre point
    float length() const { return distance.empty() ? 0.0f : distance.back(); }
};

// A flat rectangle: a depot yard, the drifting area, a jump strip.
struct Yard {
    std::string name;
    Vec2 centre{0.0f};     // (m)
    Vec2 halfSize{10.0f};  // (m) along the yard's own x and z
    float yaw = 0.0f;      // (degrees) turn of the yard's z axis from +z
    float shoulder = 8.0f; // (m)
    float height = 0.0f;   // (m) its surface; the land's mean over it unless given
    bool paved = true;     // drawn as concrete
};

// A point on a road: where, and which way the road runs.
struct RoadPoint {
    Vec3 position{0.0f};
    float heading = 0.0f;  // (degrees) 0 along +z
};

class Landscape {
public:
    using HeightFn = std::function<float(float x, float z)>;

    // samples × samples heights cell metres apart, centred on the origin.
    Landscape(int samples, float cell, HeightFn ground);

    float half() const { return m_half; }  // (m) the field spans −half … half on x and z
    // (m) the unshaped land at a point.
    float groundHeight(float x, float z) const { return m_ground(x, z); }

    // Adds a yard before the roads that lead into it (its height is then known to them).
    const Yard& addYard(Yard yard, std::optional<float> height = std::nullopt, float minHeight = -1e9f);
    // Lays a road; its surface stays at least at minHeight (m).
    const Road& addRoad(Road road, float minHeight);
    // Cuts the roads and yards into the field. Heights read from the field from then on.
    void finish();

    const std::vector<Road>& roads() const { return m_roads; }
    const std::vector<Yard>& yards() const { return m_yards; }
    const Road* road(const std::string& name) const;
    const Yard* yard(const std::string& name) const;

    std::shared_ptr<engine::HeightField> field() const { return m_field; }
    // (m) where sample (0, 0) lies, relative to the world's origin.
    Vec3 fieldOrigin() const { return {-m_half, 0.0f, -m_half}; }
    // (m) the surface at a point: the finished field (edges extend outwards).
    float height(float x, float z) const;
    // (degrees) steepness of the surface at a point.
    float slope(float x, float z) const;

    // How much the roads and yards shaped the field's sample (ix, iz): 1 on
    // them, 0 in untouched land, between on their shoulders.
    float shaping(int ix, int iz) const;
    int samples() const { return m_samples; }
    float cell() const { return m_cell; }

    // (m) from a point to the nearest paved surface (road or paved yard); 0 on it.
    float distanceToPaved(Vec2 p) const;
    // (m) the same from the finished field's samples, interpolated, and
    // signed: − inside a paved surface; kPavedFar where none is near. Cheap
    // enough to ask at every point of a surface map.
    float pavedDistance(float x, float z) const;
    // shaping() between the samples, at a point.
    float shapingAt(float x, float z) const;
    static constexpr float kPavedFar = 100.0f;
    // The point of a road s metres along it (clamped to its ends).
    static RoadPoint along(const Road& road, float s);
    // The point of the road nearest to p, and how far along the road it is.
    static RoadPoint nearestOn(const Road& road, Vec2 p, float* outDistanceAlong = nullptr);
    // (m) the surface of an earlier road or yard under p, if p is on one.
    std::optional<float> surfaceAt(Vec2 p) const;

private:
    void pin(Road& road, std::vector<float>& h) const;
    float sampled(const std::vector<float>& values, float x, float z, float none) const;
    std::optional<float> roadSurfaceAt(Vec2 p) const;

    int m_samples;
    float m_cell;
    float m_half;
    HeightFn m_ground;
    std::vector<Road> m_roads;
    std::vector<Yard> m_yards;
    std::shared_ptr<engine::HeightField> m_field;
    std::vector<float> m_shaping;  // per sample, as the field
    std::vector<float> m_paved;    // (m) per sample: signed distance to the nearest paved edge
    bool m_finished = false;
};

// A point in a yard's own frame (x across, z along its heading) moved into the world.
Vec2 yardPoint(const Yard& yard, Vec2 local);

}  // namespace content::worlds
