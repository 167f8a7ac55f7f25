// The game-mode rule objects: each decides win and failure for its mode from
// the course events the game manager forwards (checkpoint registered,
// checkpoint passed, finish reached, time up).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace game {

class AbstractType {
public:
    AbstractType() = default;
    virtual ~AbstractType() = default;

    bool isGoodTime = true;

    virtual void gameStart() {}
    virtual void checkWin() {}
    virtual void timerFinished() {}
    virtual void registerCheckpoint() {}
    // info is "checkpoint" or "finish".
    virtual void enterPositionEvent(const std::string& /*info*/) {}
    virtual std::int32_t calculateLevelStars() { return 3; }

    // The rule object of a level's mode ("checkpoints", "offroad", "racing",
    // "jump", "free"); nullptr for another text.
    static std::unique_ptr<AbstractType> forMode(std::string_view gameType);
};

// Wins at the tenth checkpoint passed; fails when the time is up.
class CheckPointsType : public AbstractType {
public:
    std::int32_t passedCheckpointsCount = 0;
    void gameStart() override {}
    void checkWin() override;
    void timerFinished() override;
    void enterPositionEvent(const std::string& info) override;
    std::int32_t calculateLevelStars() override { return 1; }
};

// Wins at the finish once every registered checkpoint was passed.
class OffroadType : public AbstractType {
public:
    std::int32_t registeredCheckpointsCount = 0;
    std::int32_t passedCheckpointsCount = 0;
    void gameStart() override {}
    void checkWin() override;
    void timerFinished() override;
    void registerCheckpoint() override { ++registeredCheckpointsCount; }
    void enterPositionEvent(const std::string& info) override;
    std::int32_t calculateLevelStars() override { return 1; }
};

// Wins at the finish.
class RacingType : public AbstractType {
public:
    void gameStart() override {}
    void checkWin() override {}
    void timerFinished() override;
    void enterPositionEvent(const std::string& info) override;
    std::int32_t calculateLevelStars() override { return 1; }
};

// Wins at the finish, with three stars.
class JumpType : public AbstractType {
public:
    void gameStart() override {}
    void checkWin() override {}
    void timerFinished() override;
    void enterPositionEvent(const std::string& info) override;
    std::int32_t calculateLevelStars() override { return 3; }
};

// Free driving: nothing wins or fails.
class FreeType : public AbstractType {
public:
    void gameStart() override {}
};

}  // namespace game
