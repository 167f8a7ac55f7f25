// A world's map: the top-down picture of its ground and the square of the
// world it covers, carried by the world's root so that the driving screen's
// minimap can follow the car from world to world. The picture is painted
// when it is first asked for (a world that is never shown on a map never
// pays for it), by a function the world's builder hands over; the function
// and what it holds are let go of once it has run.
//
// Live maps are known class-wide (from onEnable to onDisable), so that the
// map under a point is found without walking the scenes.
#pragma once

#include <functional>
#include <vector>

#include "platform/math/Types.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"

namespace game {

class WorldMap : public engine::Component {
public:
    // Set by the world's builder.
    engine::Vec2 centre{0.0f};  // (m) world x, z of the picture's middle
    float half = 0.0f;          // (m) the picture spans centre ± half on x and z
    // Paints the picture: texture pixel (0, 0) at the square's south-west
    // corner, the top row along its north edge.
    std::function<engine::TextureRef()> paint;

    // The picture, painted now if it is not yet; empty when there is no painter.
    const engine::TextureRef& picture();
    // Whether the point (world x, z) lies on the map.
    bool covers(const engine::Vec3& p) const;
    // The live map that covers p; the last one to come alive when maps overlap.
    static WorldMap* at(const engine::Vec3& p);

    void onEnable() override;
    void onDisable() override;

private:
    static std::vector<WorldMap*>& live();
    engine::TextureRef m_picture;
};

}  // namespace game
