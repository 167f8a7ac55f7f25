// Names of the 32 object layers. Content names the layers it uses at start-up
// ("Water", "Player", "UI" …); game logic asks for a layer by name.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    // The layer's number, or -1 for a name no layer has.
    static int nameToLayer(std::string_view name);
    static std::string_view layerToName(int layer);
    static void setName(int layer, std::string name);
    // A bit mask of the named layers (unknown names are skipped).
    static unsigned mask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
