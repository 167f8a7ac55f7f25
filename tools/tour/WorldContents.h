// What each built world holds for a scripted drive through it, read from the
// world itself as the game builds it: its gates (and where each leads), its
// depots with the jobs they offer, and its repair points. The soak and the
// tour read these rather than the worlds' source.
#pragma once

#include <string>

namespace tour {

// Every built world of the catalogue, in its order, as one JSON object:
// {"worlds": [{"scene", "gates": [[name, to]], "depots": [names],
//  "repairs": [names], "jobs": {depot: [[row, destination, cost, reward]]}}]}
std::string worldContentsJson();

}  // namespace tour
