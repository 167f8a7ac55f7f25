// The street kit both cities are built from: blocks of flats and offices
// with their floors drawn as darker window bands between pilasters and a flat
// roof behind a parapet, street lamps with glowing heads, blossoming trees,
// and the canopy over a petrol station's forecourt. One palette (CityLook)
// gives a city its colours; the shapes go into the world's merged prop meshes
// (the lamps' heads into one glowing mesh of the kit's own), so a city of a few
// hundred buildings draws in a handful of calls.
//
// The kit lines the streets itself: it walks every road of the landscape and
// puts buildings on both sides behind the pavement wherever their footprint
// is clear of every paved surface, of the areas reserved for parks, yards and
// landmarks, of the markers' clearings and of the buildings already standing.
#pragma once

#include <vector>

#include "content/worlds/Landscape.h"
#include "content/worlds/WorldBuilder.h"
#include "platform/math/Types.h"

namespace content::worlds {

struct CityLook {
    std::vector<Color> walls;  // the buildings' wall colours, chosen by the dice
    Color roof;                // flat roofs and parapets
    float windowShade = 0.45f; // [0, 1] a window band's colour as a share of its wall's
    Color lampPost;
    Color lampGlow;
};

// The controls of a loop road round a rectangle (lo, hi corners) with
// corners rounded to radius r, kept straight along the sides; and round a circle.
std::vector<Vec2> roundedRectLoop(Vec2 lo, Vec2 hi, float r);
std::vector<Vec2> circleLoop(Vec2 centre, float r, int points);

class CityKit {
public:
    static constexpr float kPavement = 4.0f;   // (m) between the kerb and a building's front
    static constexpr float kFloor = 3.2f;      // (m) a storey

    CityKit(WorldBuilder& w, const Landscape& land, CityLook look);

    // Keeps buildings off a rectangle (x across, z along heading), or off the land beyond |x|, |z| > limit.
    void reserve(Vec2 centre, Vec2 half, float heading = 0.0f);
    void keepInside(float limit) { m_limit = limit; }
    // Whether a footprint (centre, half sizes, heading) is clear for a building or a prop.
    bool clear(Vec2 centre, Vec2 half, float heading) const;

    // A building standing on the ground at base (its footprint centre), turned
    // heading degrees, size (m) across × high × deep, in the given wall colour.
    void building(Vec3 base, float heading, Vec3 size, Color walls);
    // Buildings along both sides of every road, lowest near the edge of the
    // city, tallest towards its centre (x, z); heights between minHeight and maxHeight (m).
    void lineStreets(Vec2 centre, float minHeight, float maxHeight);

    // A street lamp on the pavement at base, its arm reaching along heading over the road.
    void lamp(Vec3 base, float heading);
    // Lamps along both sides of every road, spacing metres apart, where the pavement is clear.
    void lampsAlongStreets(float spacing);
    // A tree in blossom: a trunk and a round crown of the given colour.
    void blossomTree(Vec3 base, float height, Color crown);
    // A flat roof on four posts over a petrol station's forecourt (centre,
    // half sizes, heading); the posts stand just outside it, the roof is out of reach.
    void canopy(Vec3 centre, Vec2 half, float heading, float height, Color roof, Color posts);

    // Draws the lamps' glowing heads; call before the builder's finishProps().
    void finish();

    int buildings() const { return m_buildings; }

private:
    struct Area {
        Vec2 centre, half;
        float heading;
    };
    void occupy(Vec2 centre, Vec2 half, float heading);

    WorldBuilder& m_w;
    const Landscape& m_land;
    CityLook m_look;
    float m_limit = 1e9f;
    std::vector<Area> m_taken;
    engine::Mesh m_glow;
    int m_buildings = 0;
};

}  // namespace content::worlds
