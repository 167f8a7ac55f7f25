// Every world of the game in one table: its scene name, the chooser's title
// and line of description, where it lies, the seed it is generated from, its
// builder and its ground, and the gates that join it to its neighbours.
//
// The worlds lie side by side on a grid 2 km apart (x east, z north), each
// inside a square of at most 1.6 km around its origin, so two loaded together
// during a gate transfer never overlap:
//
//   z = +2 km   forest     countryside   cityspring   racetrack
//   z =  0      citysnow   demo          desert       sahara
//   z = −2 km   freestyle  bridges       drift        canyon
//
// A gate joins two worlds both ways: each of the pair has a gate named
// gateName(other) leading to the other and unloading itself, so every gate
// leads back the way it came. The links make one connected map.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/worlds/Landscape.h"
#include "content/worlds/WorldPicture.h"
#include "platform/physics/Surface.h"
#include "platform/scene/Scene.h"

namespace content::worlds {

struct WorldEntry {
    const char* scene;        // the scene's name, one of game::Enums::Scenes
    const char* title;        // the chooser card's heading, "THE ISLAND"
    const char* description;  // the chooser card's line about it
    Vec3 origin;              // (m) the world's own origin
    std::uint64_t seed;
    // The world built from a seed into its scene; its ground alone (roads
    // and yards laid); its picture's colours. Null while it is not built.
    void (*build)(engine::Scene& scene, std::uint64_t seed) = nullptr;
    std::unique_ptr<Landscape> (*landscape)(std::uint64_t seed) = nullptr;
    PicturePalette (*palette)() = nullptr;
    engine::Surface ground = engine::Surface::Grass;  // what most of its land is
    bool hasJobs = true;   // depots with delivery jobs (the racetrack and the stunt park have none)
    engine::Surface paved = engine::Surface::Asphalt;  // what its roads and yards are to the wheels

    bool built() const { return build != nullptr; }
};

// Every world, in the chooser's order (the island first).
std::span<const WorldEntry> worldCatalogue();
// The entry of a scene, or null (the test ground has none).
const WorldEntry* findWorld(std::string_view scene);

// Two worlds joined by a gate each way.
struct WorldLink {
    const char* a;
    const char* b;
};
std::span<const WorldLink> worldLinks();
// The worlds a world's gates lead to, in the order of the links.
std::vector<std::string> neighboursOf(std::string_view scene);
// The name of the gate that leads to a world: "Gate_To" and its scene name
// capitalised ("Gate_ToDesert").
std::string gateName(std::string_view to);
// "TO THE DESERT": the sign over a gate, from the title of where it leads.
std::string gateSign(std::string_view to);

// (m) the largest half side of a world's square.
inline constexpr float kMaxWorldHalf = 800.0f;

}  // namespace content::worlds
