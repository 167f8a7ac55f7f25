// Everything the game is built of, registered at start-up: layer names,
// sound clips, the scenes ("intro", "garage", "game") and the templates
// behind resource paths.
#pragma once

#include <string>
#include <vector>

namespace content {

// Registers every scene and template; safe to call more than once.
void registerContent();

// The first scene of the game.
inline constexpr const char* kFirstScene = "intro";

// Names a player may give to --world and --car.
std::vector<std::string> worldNames();
std::vector<std::string> carNames();

}  // namespace content
