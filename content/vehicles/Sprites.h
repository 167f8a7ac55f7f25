// Sprites by resource path ("Wheels/Sprites/Disk3", "Wheels/Sprites/Tyre0"):
// the pictures the game shows in its menus, generated from code. A path is
// registered with a function that draws the sprite; the first findSprite()
// of that path draws it and keeps it, later calls return the same sprite.
//
// This is how code reaches an icon from the iconPath of a catalogue record.
// Scene builders in content/ look icons up here and hand them to the game's
// components as scene data (a component's sprite field), the way every other
// picture reaches the game logic.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Texture.h"

namespace content {

using SpriteFactory = std::function<engine::SpriteRef()>;

void addSprite(std::string path, SpriteFactory factory);
bool hasSprite(std::string_view path);
// The sprite at the path, drawn on first use; nullptr (and one log line) for an unknown path.
engine::SpriteRef findSprite(std::string_view path);
std::vector<std::string> spritePaths();

}  // namespace content
