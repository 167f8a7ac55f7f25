// The world chooser's pictures, drawn from the worlds themselves: each
// world's ground is generated from its own seed (as the world scene does)
// and painted top-down, 256 × 256 pixels over the whole field
// (content/worlds/WorldPicture.h). A picture is made once per process, when
// its card is first shown: a world's ground takes tens of milliseconds to
// generate, too much to spend on every world while the garage is built.
#include <map>
#include <memory>
#include <string>

#include "content/scenes/garage/GarageBuild.h"
#include "content/worlds/Landscape.h"
#include "content/worlds/WorldPicture.h"
#include "content/worlds/WorldCatalogue.h"

namespace content::garagescene {

namespace {

constexpr int kSize = 256;  // (px)

}  // namespace

engine::SpriteRef drawWorldPicture(const std::string& world) {
    const worlds::WorldEntry* entry = worlds::findWorld(world);
    if (!entry || !entry->landscape || !entry->palette) return nullptr;
    const std::unique_ptr<worlds::Landscape> land = entry->landscape(entry->seed);
    const worlds::PicturePalette palette = entry->palette();
    const std::string name = "WorldPicture_" + world;
    return engine::makeSprite(name, worlds::paintWorldPicture(*land, palette, kSize, name));
}

engine::SpriteRef worldPicture(const std::string& world) {
    static std::map<std::string, engine::SpriteRef, std::less<>> made;
    auto it = made.find(world);
    if (it == made.end()) it = made.emplace(world, drawWorldPicture(world)).first;
    return it->second;
}

}  // namespace content::garagescene
