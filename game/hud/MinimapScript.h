// The minimap in a corner of the driving screen: a round window on the map
// of the world the car is in (WorldMap), centred on the car and turned so
// that up on the map is the way the camera looks, with icons for the depots
// (dimmed while a job makes them inactive), the repair points, the gates and
// the current goal (kept on the rim, pointing the way, when it lies beyond
// it), the car turned to its own heading and a north mark on the rim.
//
// The window is composed into a small texture of its own from the world's
// picture, and only again when the car has moved or turned by more than a
// fraction of a pixel, so a standing car costs nothing but the icons. It
// follows the car from world to world (after a gate transfer the new world's
// map and markers are taken). It is shown while the setting is on
// (MinimapSetting) and the car is on a world that has a map.
//
// Expected objects: this component on the minimap's holder, which stays
// shown; `content` under it holds everything drawn.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/math/Types.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace engine {
class RectTransform;
class UiImage;
class UiRawImage;
}  // namespace engine

namespace game {

class WorldMap;

class MinimapScript : public engine::Component {
public:
    // Scene settings.
    engine::Ref<engine::SceneObject> content;      // hidden with the minimap
    engine::Ref<engine::UiRawImage> map;           // shows the composed window
    engine::Ref<engine::SceneObject> markerLayer;  // the markers' icons are made under it, centred on the map
    engine::Ref<engine::RectTransform> goalIcon;
    engine::Ref<engine::RectTransform> carIcon;
    engine::Ref<engine::RectTransform> northMark;
    engine::SpriteRef depotSprite, repairSprite, gateSprite;
    float mapRadius = 100.0f;   // (canvas units) of the round window
    float markerSize = 22.0f;   // (canvas units) of a marker's icon
    float viewRadius = 140.0f;  // (m) from the car to the rim
    int resolution = 160;       // (px) of the composed window, across

    enum class Kind { Depot, RepairPoint, Gate };

    // The point's place on the map, in canvas units from the map's middle
    // (x right, y down), for the car at `car` with up on the map along
    // `heading` (degrees, 0 north, clockwise) and the map's scale.
    static engine::Vec2 toMap(const engine::Vec3& point, const engine::Vec3& car, float heading, float unitsPerMetre);
    // The heading (degrees, 0 north = +z, clockwise) of a rotation's forward axis.
    static float headingOf(const engine::Quat& rotation);

    // What is shown, for tests.
    const engine::TextureRef& composed() const { return m_window; }
    int composeCount() const { return m_composeCount; }
    const WorldMap* currentMap() const { return m_world.get(); }
    size_t markerCount(Kind kind) const;

    void start() override;
    void lateUpdate() override;

private:
    struct Marker {
        Kind kind;
        engine::Ref<engine::SceneObject> target;
        engine::Ref<engine::RectTransform> icon;
        engine::Ref<engine::UiImage> image;
    };
    void takeMap(WorldMap* world);
    void addMarker(Kind kind, engine::SceneObject& target);
    void compose(const engine::Texture& picture, const WorldMap& world, const engine::Vec3& car, float heading);
    void placeIcons(const engine::Vec3& car, float heading);
    void buildMask();

    engine::Ref<WorldMap> m_world;
    std::vector<Marker> m_markers;
    engine::TextureRef m_window;
    std::vector<std::uint8_t> m_mask;  // alpha per window pixel: the disc
    std::vector<std::pair<int, int>> m_spans;  // per row, the first and one past the last pixel inside it
    engine::Vec3 m_composedAt{0.0f};
    float m_composedHeading = 0.0f;
    bool m_composed = false;
    int m_composeCount = 0;
};

}  // namespace game
