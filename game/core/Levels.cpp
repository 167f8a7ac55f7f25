/*
 * Copies the static rows into named groups once, then serves levels by position. setGroup points
 * levels at a group and rebuilds the name map; getByIndex turns a position into a name there and
 * looks that name up in the group. The pointer leads into the storage of levelGroups, so no group
 * may be added after construction.
 */
#include "game/core/Levels.h"

#include "game/core/StoredNumbers.h"
#include "platform/prefs/Prefs.h"

namespace game {

using engine::Prefs;

std::unique_ptr<Levels>& Levels::slot() {
    static std::unique_ptr<Levels> p;
    return p;
}

Levels& Levels::instance() {
    std::unique_ptr<Levels>& p = slot();
    // Plain new is needed because the constructor is private and std::make_unique could not call
    // it.
    if (!p) p.reset(new Levels());
    return *p;
}

void Levels::resetForTests() {
    slot().reset();
    currentLevelID = 0;
}

Levels::Levels() {
    setupCurrentLevel();
    for (const LevelGroupRows& group : levelGroupTable()) levelGroups.add(group.name, buildGroup(group.rows));
}

LevelGroup Levels::buildGroup(std::span<const LevelRow> rows) {
    LevelGroup group;
    for (const LevelRow& row : rows) {
        Level level(row.id, row.name, row.gameType, row.scene);
        level.description = row.description;
        // Assigning a null pointer would build a std::string from null, which is undefined;
        // skipping it leaves the hint unset.
        if (row.hint) level.hintMessage1 = row.hint;
        level.goodFinishTime = row.goodFinishTime;
        level.gameTimeLimit = row.gameTimeLimit;
        level.checkPointTimeToAdd = row.checkPointTimeToAdd;
        level.neededCheckpointsCount = row.neededCheckpointsCount;
        // The key is copied first because the level, name included, is moved in the next
        // statement.
        std::string key = level.name;
        group.add(std::move(key), std::move(level));
    }
    return group;
}

void Levels::setGroup(std::string_view groupName) {
    if (const LevelGroup* group = levelGroups.find(groupName)) {
        levels = group;
        createLevelNameMap();
    } else {
        levels = nullptr;
        levelNameMap.reset();
    }
}

void Levels::createLevelNameMap() {
    std::map<std::int32_t, std::string> names;
    if (levels) {
        std::int32_t index = 0;
        // Numbers follow the order of entries, not Level::id.
        for (const auto& entry : *levels) names.emplace(index++, entry.second.name);
    }
    levelNameMap = std::move(names);
}

const Level* Levels::getByIndex(std::int32_t index) const {
    if (!levelNameMap || !levels) return nullptr;
    auto it = levelNameMap->find(index);
    if (it == levelNameMap->end()) return nullptr;
    return levels->find(it->second);
}

void Levels::setupCurrentLevel() {
    if (!Prefs::hasKey("Level")) {
        currentLevelID = 1;
        Prefs::setInt("Level", 1);
    } else {
        currentLevelID = StoredNumbers::getInt("Level", 1);
    }
}

void Levels::increaseLevel() {
    currentLevelID += 1;
    Prefs::setInt("Level", currentLevelID);
}

void Levels::setLevel(std::int32_t id) {
    currentLevelID = id;
    Prefs::setInt("Level", currentLevelID);
}

}  // namespace game
