// The level catalogue: 98 levels in 14 groups, one group per vehicle model,
// each holding six timed levels and a free-mode level last. A group is
// selected by name and its levels are then read by position. The catalogue
// also keeps the number of the player's current level, mirrored to the
// preference key "Level".
//
// A process-wide singleton created on first use; creating it reads (or, on a
// first run, writes 1 to) "Level". The groups never change once built.
//
// The selected group and its index-to-name map start out empty; selecting a
// name that is not a group leaves both unset (getLevels() answers nullptr,
// getLevelNameMap() std::nullopt), and getByIndex then finds nothing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/Level.h"

namespace game {

// A string-keyed map that keeps its entries in the order they were added;
// levels are numbered by that order, so a sorted or hashed map would not do.
// Lookups are linear, which is right for a handful of entries.
template <typename V>
class InsertionOrderedMap {
public:
    using Entry = std::pair<std::string, V>;

    // Adds value under key at the end; an existing key keeps its place and takes the new value.
    void add(std::string key, V value) {
        for (Entry& e : m_entries) {
            if (e.first == key) {
                e.second = std::move(value);
                return;
            }
        }
        m_entries.emplace_back(std::move(key), std::move(value));
    }
    const V* find(std::string_view key) const {
        for (const Entry& e : m_entries)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
};

// The levels of one group, keyed by level name, in table order.
using LevelGroup = InsertionOrderedMap<Level>;

// One row of the level data: the fields the catalogue sets on a Level.
// A null hint means the level has none.
struct LevelRow {
    std::int32_t id;
    const char* name;
    const char* gameType;
    const char* scene;
    const char* description;
    const char* hint;
    float goodFinishTime;
    float gameTimeLimit;
    float checkPointTimeToAdd;
    std::int32_t neededCheckpointsCount;
};

// A named group of level rows.
struct LevelGroupRows {
    const char* name;
    std::span<const LevelRow> rows;
};

// The selectable groups, in the order they are offered.
std::span<const LevelGroupRows> levelGroupTable();
// The rows of the "X5" group: built like the others but never offered, so
// no group name selects it. Kept as data only.
const LevelGroupRows& unlistedLevelGroupRows();

class Levels {
public:
    static Levels& instance();

    // Selects the group with that name; an unknown name leaves no group selected.
    void setGroup(std::string_view groupName);
    // Numbers the selected group's levels 0, 1, 2, ... in table order.
    void createLevelNameMap();
    // The selected group; nullptr after setGroup with an unknown name.
    const LevelGroup* getLevels() const { return levels; }
    // The level at that position in the selected group; nullptr when there is none.
    const Level* getByIndex(std::int32_t index) const;

    std::int32_t getCurrentLevelID() const { return currentLevelID; }
    // Loads the current level number from "Level", storing 1 when it is absent.
    void setupCurrentLevel();
    void increaseLevel();
    void setLevel(std::int32_t id);

    // Every selectable group by name, in table order.
    const InsertionOrderedMap<LevelGroup>& getLevelGroups() const { return levelGroups; }
    // Position to level name in the selected group; std::nullopt after setGroup with an unknown name.
    const std::optional<std::map<std::int32_t, std::string>>& getLevelNameMap() const { return levelNameMap; }

    // Builds the levels of one group from its rows.
    static LevelGroup buildGroup(std::span<const LevelRow> rows);

    // Drops the singleton and sets the current level number to 0, as a process end does; for tests.
    static void resetForTests();

    Levels(const Levels&) = delete;
    Levels& operator=(const Levels&) = delete;

private:
    Levels();
    static std::unique_ptr<Levels>& slot();

    static inline std::int32_t currentLevelID = 0;

    InsertionOrderedMap<LevelGroup> levelGroups;
    LevelGroup emptyGroup;                    // what levels shows before any group is selected
    const LevelGroup* levels = &emptyGroup;   // points into levelGroups once a group is selected
    std::optional<std::map<std::int32_t, std::string>> levelNameMap{std::in_place};
};

}  // namespace game
