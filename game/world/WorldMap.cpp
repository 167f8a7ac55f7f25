/*
 * Keeps a list of enabled maps, finds one by world position, and paints each map's picture on
 * first request.
 */
#include "game/world/WorldMap.h"

#include <algorithm>
#include <cmath>

namespace game {

std::vector<WorldMap*>& WorldMap::live() {
    static std::vector<WorldMap*> maps;
    return maps;
}

const engine::TextureRef& WorldMap::picture() {
    if (!m_picture && paint) {
        // Let go of the painter (and the ground it holds) once it has run.
        const std::function<engine::TextureRef()> painter = std::move(paint);
        // A moved-from std::function has an unspecified state, so it is emptied explicitly; the
        // painter then runs once even if it returns no picture.
        paint = nullptr;
        m_picture = painter();
    }
    return m_picture;
}

bool WorldMap::covers(const engine::Vec3& p) const {
    // The area is a square with its edges included; centre.y is compared with world z.
    return half > 0.0f && std::abs(p.x - centre.x) <= half && std::abs(p.z - centre.y) <= half;
}

WorldMap* WorldMap::at(const engine::Vec3& p) {
    const std::vector<WorldMap*>& maps = live();
    // Searched from the back, so where maps overlap the last enabled wins.
    for (auto it = maps.rbegin(); it != maps.rend(); ++it)
        if ((*it)->covers(p)) return *it;
    return nullptr;
}

void WorldMap::onEnable() {
    std::vector<WorldMap*>& maps = live();
    if (std::find(maps.begin(), maps.end(), this) == maps.end()) maps.push_back(this);
}

void WorldMap::onDisable() {
    std::vector<WorldMap*>& maps = live();
    maps.erase(std::remove(maps.begin(), maps.end(), this), maps.end());
}

}  // namespace game
