// Puts a world's pieces into its scene: one root object at the world's
// origin (worlds lie side by side, so that two of them loaded together
// during a gate transfer never overlap), and under it the terrain, roads,
// water volumes, ramps, props, the sun and the game's markers: the start
// position, repair points, job positions, checkpoint spawn points, bonuses
// and gates, and the world's map. Positions given here are the world's own
// (see Landscape.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/worlds/Landscape.h"
#include "content/worlds/Noise.h"
#include "content/worlds/WorldPicture.h"
#include "content/worlds/WorldMeshes.h"
#include "game/core/Enums.h"
#include "game/core/JobPositionScript.h"
#include "platform/physics/Surface.h"
#include "platform/render/Material.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace content::worlds {

using engine::SceneObject;

// The resource paths of the marker templates the worlds use.
inline constexpr const char* kCheckpointTemplate = "Markers/Checkpoint";
inline constexpr const char* kDiamondBonusTemplate = "Markers/DiamondBonus";
inline constexpr const char* kMoneyBonusTemplate = "Markers/MoneyBonus";

// A job offered at a depot, before the depots exist as objects.
struct JobOffer {
    std::string title;
    std::int32_t cost = 0;
    std::int32_t reward = 0;
    std::string destination;  // name of the depot to deliver to
    game::ItemType item = game::ItemType::Wood;
    std::string hint;
};

class WorldBuilder {
public:
    WorldBuilder(engine::Scene& scene, std::string rootName, Vec3 origin, std::uint64_t seed);
    ~WorldBuilder();
    WorldBuilder(const WorldBuilder&) = delete;
    WorldBuilder& operator=(const WorldBuilder&) = delete;

    SceneObject& root() { return m_root; }
    Dice& dice() { return m_dice; }
    // A new object under the root at p, turned heading degrees.
    SceneObject& object(std::string name, Vec3 p, float heading = 0.0f);

    // --- ground ---
    // What the ground is made of at a point of the world (x, z, as TerrainPaint
    // is asked), for the wheels; the roads' asphalt is decided before it is asked.
    using SurfacePaint = std::function<engine::Surface(float x, float z, float height, float slope, float shaped)>;
    // The terrain, drawn with paint; its surface map (1 m cells) is `paved`
    // on the roads and paved yards (asphalt, or snow in a winter world) and
    // what `surfaces` says elsewhere (`paved` everywhere without it).
    SceneObject& terrain(const Landscape& land, const TerrainPaint& paint, const SurfacePaint& surfaces = {},
                         engine::Surface paved = engine::Surface::Asphalt);
    SceneObject& roads(const Landscape& land, const RoadLook& look = {});
    // A water volume on the "Water" layer: its object at the surface
    // (level, metres), the trigger reaching depth metres down over the
    // rectangle, and a drawn surface of surfaceHalf (larger, for a sea's horizon).
    SceneObject& water(std::string name, Vec2 centre, Vec2 half, float level, float depth, Vec2 surfaceHalf, Color color);
    // A kicker ramp standing on the ground at lowEdge, running along heading.
    SceneObject& ramp(std::string name, Vec3 lowEdge, float heading, float width, float length, float lipHeight);

    // --- props: drawn from merged meshes, each with a solid box ---
    void tree(Vec3 base, float heading, float height, int kind);  // 0 conifer, 1 broadleaf, 2 palm, 3 cactus
    void rock(Vec3 base, float heading, Vec3 size, Color color);
    // Low things a wheel rolls over and a car's body passes (LowObstacles.h):
    // a stone `height` metres tall (at most kStoneMaxHeight), and a striped
    // kerb centred at p, length metres long along heading.
    void stone(Vec3 base, float heading, float height, Color color);
    void kerb(Vec3 p, float heading, float length);
    void house(Vec3 base, float heading, float width, float depth, float height, Color walls, Color roof);
    // Two houses beside a yard, facing it, on the first of its sides (behind,
    // in front, right, left) where both stand clear of every paved surface;
    // none when no side has room.
    void yardHouses(const Landscape& land, const Yard& yard, float width, float depth, float height, Color walls, Color roof);
    // A box of size (m) centred at centre, turned heading degrees, drawn in
    // the buildings' merged mesh; solid unless asked (a wall, a container, a
    // grandstand's tier, a cone's body).
    void block(Vec3 centre, float heading, Vec3 size, Color color, bool collides = true);
    // The merged meshes props are drawn in, for shapes of a world's own kit
    // (WorldMeshes.h builds them); give each a solid() where cars hit it.
    enum class PropMesh { Foliage, Stone, Buildings, Kerbs };
    engine::Mesh& propMesh(PropMesh kind);
    // A box collider under the props (a solid thing without a drawing of its own).
    SceneObject& solid(std::string name, Vec3 centre, float heading, Vec3 size);
    // Where a prop of radius (m) may stand: off every paved surface and its
    // shoulder, on ground above minHeight, not too steep, not on a marker.
    bool clearForProp(const Landscape& land, Vec2 p, float radius, float minHeight) const;
    // Keeps props away from a spot (a marker, a ramp's landing).
    void keepClear(Vec2 p, float radius) { m_clearings.push_back({p, radius}); }
    // Makes the props' renderers; call once, after the last prop.
    void finishProps();

    // The world's map for the minimap (game::WorldMap on the root): its
    // picture is painted from the landscape, which is kept until then.
    void worldMap(std::shared_ptr<const Landscape> land, const PicturePalette& palette);

    // --- the game's markers ---
    SceneObject& sun(float pitch, float heading, Color color, float intensity);
    SceneObject& startPosition(Vec3 p, float heading);
    SceneObject& repairPoint(std::string name, Vec3 p, float heading);
    SceneObject& jobPosition(std::string name, Vec3 p, float heading, Vec2 size);
    // Fills the depots' job lists once every depot exists (destinations by name).
    void offerJobs(const std::string& depot, const std::vector<JobOffer>& jobs);
    SceneObject& checkpointSpawn(std::string name, Vec3 p, float heading, bool starter);
    // Each spawn point's neighbours: the ones before and after it in the chain (a ring).
    void linkCheckpointRing(const std::vector<SceneObject*>& chain);
    // count bonuses scattered over the land when the world starts
    // (game::PlaceBonusesRandomly), only where a car gets to them: on dry
    // ground above waterLevel (m), no more than kBonusReach metres from a
    // paved surface, over ground a car climbs all the way from it, and not
    // where something solid stands.
    SceneObject& scatterBonuses(std::shared_ptr<const Landscape> land, int count, float waterLevel);
    static constexpr float kBonusReach = 60.0f;   // (m)
    static constexpr float kBonusClimb = 22.0f;   // (degrees) the steepest ground on the way
    // Whether a car gets from the paving to p (world-own x, z) over dry ground, as above.
    static bool reachableFromPaving(const Landscape& land, Vec2 p, float waterLevel);
    // A bonus to drive through, floating at p.
    SceneObject& bonus(std::string name, Vec3 p, game::Enums::Currency currency, std::int32_t quantity);
    // A gate: the arch across the road and the trigger that streams the next world in.
    // Its sign says where it leads (the title of sceneToLoad's world).
    SceneObject& gate(std::string name, Vec3 p, float heading, float width, std::string sceneToLoad,
                      std::vector<std::string> scenesToUnload);
    // The gate of world `self` that leads to world `to` and unloads `self`,
    // named gateName(to) (WorldCatalogue.h).
    SceneObject& gateTo(const std::string& self, const std::string& to, Vec3 p, float heading, float width);
    // Each gate comes with an empty object kGateApproach metres before it on
    // the world's side, facing it, named gateApproachName(its name): a
    // scripted drive puts the car there and drives through the gate.
    static constexpr float kGateApproach = 14.0f;  // (m)
    static std::string gateApproachName(const std::string& gate) { return gate + "_Approach"; }

private:
    struct Clearing {
        Vec2 centre;
        float radius;
    };
    engine::Scene& m_scene;
    SceneObject& m_root;
    Dice m_dice;
    engine::Mesh m_trees, m_rocks, m_houses, m_arches, m_kerbs;
    std::vector<Clearing> m_clearings;
    SceneObject* m_props = nullptr;
};

}  // namespace content::worlds
