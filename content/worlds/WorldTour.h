// The tour of the worlds by their gates: from one world through gates to every
// built world it can reach and back, the way a player drives it, in as few
// gate transfers as the map of links allows. A world whose entry has no builder
// yet has no gates to drive through, so the tour goes round it; a built world
// that can only be reached through such a world is left out and named.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace content::worlds {

struct WorldTour {
    // The worlds in the order they are driven in, beginning and ending with
    // the start (just the start when no gate leads to another built world).
    std::vector<std::string> route;
    // Built worlds no way through built worlds reaches, in the catalogue's order.
    std::vector<std::string> unreachable;
};

// The shortest closed walk over the built worlds' links from start that
// passes every built world it can reach; ties go to the catalogue's order.
// An unknown or unbuilt start gives an empty route.
WorldTour tourOfWorlds(std::string_view start = "demo");
// The same over the catalogue's map with the worlds that count as built
// chosen by the predicate (the map as it will be, or with a world missing).
WorldTour tourOfWorlds(std::string_view start, const std::function<bool(std::string_view scene)>& built);

}  // namespace content::worlds
