// One level of the level catalogue: its name, mode, area, task and hint texts
// and time limits. A plain record; the catalogue (Levels) fills it in and
// nothing changes it afterwards.
//
// Texts that a level may leave unset (description, hints, place, country) are
// std::optional: std::nullopt means "not given", which is different from an
// empty text. The texts both constructors set (name, gameType, scene) are plain
// strings. Numbers that are not given are 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace game {

struct Level {
    std::int32_t id = 0;                       // position inside its group, 0 to 6
    std::string name;                          // display name, also the key in its group
    std::optional<std::string> description;    // task text
    std::optional<std::string> hintMessage1;   // hint text
    std::optional<std::string> hintMessage2;   // second hint; the catalogue never sets it
    std::optional<std::string> place;          // set only by the six-argument constructor
    std::optional<std::string> country;        // set only by the six-argument constructor
    std::int32_t neededStarsCount = 0;         // stars needed to unlock; the catalogue never sets it
    std::string gameType;                      // "offroad", "racing", "jump", "checkpoints" or "free"
    std::string scene;                         // area the level is set in, e.g. "forest", "islands"
    float goodFinishTime = 0.0f;               // seconds; a finish within this counts as good
    float gameTimeLimit = 0.0f;                // seconds
    float checkPointTimeToAdd = 0.0f;          // seconds added per checkpoint passed
    std::int32_t neededCheckpointsCount = 0;   // checkpoints to pass

    // Sets id, name, gameType, scene, place and country; everything else stays unset.
    Level(std::int32_t id, std::string name, std::string gameType, std::string scene, std::string place,
          std::string country)
        : id(id),
          name(std::move(name)),
          place(std::move(place)),
          country(std::move(country)),
          gameType(std::move(gameType)),
          scene(std::move(scene)) {}

    // Sets id, name, gameType and scene; everything else stays unset.
    Level(std::int32_t id, std::string name, std::string gameType, std::string scene)
        : id(id), name(std::move(name)), gameType(std::move(gameType)), scene(std::move(scene)) {}
};

}  // namespace game
