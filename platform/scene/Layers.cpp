/*
 * Keeps one process-wide table of layer names indexed by layer number, and looks names up in it in
 * both directions. Layers without a name hold an empty string, and renaming a layer changes later
 * lookups at once.
 */
#include "platform/scene/Layers.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, Layers::kCount>& names() {
    static std::array<std::string, Layers::kCount> n = [] {
        std::array<std::string, Layers::kCount> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        return a;
    }();
    return n;
}
}  // namespace

int Layers::nameToLayer(std::string_view name) {
    // An empty name would otherwise match the first unnamed layer, which is 3 in the starting
    // table.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i) {
        if (names()[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

std::string_view Layers::layerToName(int layer) {
    // The view returned below points into the table, so renaming that layer makes it stale.
    if (layer < 0 || layer >= kCount) return {};
    return names()[static_cast<size_t>(layer)];
}

void Layers::setName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) return;
    names()[static_cast<size_t>(layer)] = std::move(name);
}

unsigned Layers::mask(std::initializer_list<std::string_view> list) {
    unsigned m = 0;
    for (std::string_view n : list) {
        const int l = nameToLayer(n);
        // With the starting names, "Water" (4) and "UI" (5) give 16 | 32 = 48.
        if (l >= 0) m |= 1u << static_cast<unsigned>(l);
    }
    return m;
}

}  // namespace engine
