// The player's persistent profile: money and diamonds, the first-run and
// first-race flags, the world last shown in the chooser, the steering
// sensitivity, the experience total, the vehicle's saved pose per world and
// the delivery job paid for and not yet over. Everything lives in the
// preference store; only the two currency amounts are cached. Created on
// first use, when it runs the first-run set-up once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/Enums.h"
#include "platform/math/Types.h"

namespace game {

class PlayerModel {
public:
    static PlayerModel& instance();

    std::int32_t money();
    void setMoney(std::int32_t value);
    std::int32_t diamond();
    void setDiamond(std::int32_t value);
    void earnCurrency(std::int32_t value, Enums::Currency currency);
    // Pays value if the player has at least that much; negative values add.
    bool spendMoney(std::int32_t value);
    bool spendDiamond(std::int32_t value);

    // A delivery job taken and not yet delivered, given up or failed. Its
    // record ("running_job", "running_job_cost", "running_job_title") is
    // written with its payment, so both are in the same commit of the store.
    struct RunningJob {
        std::string title;
        std::int32_t cost = 0;  // money paid for it
    };
    // Pays the job's cost and records it as running; false (nothing paid,
    // nothing recorded) when the player has less money than the cost.
    bool payForJob(const RunningJob& job);
    // The job is over (delivered, given up or failed): its record goes.
    static void endRunningJob();
    static std::optional<RunningJob> runningJob();
    // For the start of a session: a job the store still holds as running was
    // cut short by the end of the last session (a crash, a kill, a power cut,
    // the window closed). Its cost is paid back and its record cleared in the
    // same commit; the job is kept for the garage's notice (takeRefundedJob).
    // Without such a record nothing is read or written and the profile is not
    // created.
    static std::optional<RunningJob> refundInterruptedJob();
    // The job refunded at this start, once; nullopt afterwards or when none was.
    std::optional<RunningJob> takeRefundedJob();

    std::int32_t getTotalExperience() const;
    // Replaces the total (it does not add).
    void setTotalExperience(std::int32_t starCount);

    bool isFirstRace() const;
    void setFirstRace(bool value);
    std::int32_t lastCoosedSceneIndex() const;
    void setLastCoosedSceneIndex(std::int32_t index);
    std::string getSensetivity() const;
    void setSensetivity(std::string_view type);

    // The world the driving scene loads; reading it on the first race clears
    // the first-race flag and answers "demo".
    std::string savedPositionSceneName();
    void setSavedPositionSceneName(std::string_view value);

    void setPosition(std::string_view currentSceneName, const engine::Vec3& value);
    engine::Vec3 getPosition(std::string_view currentSceneName) const;
    // Quaternion components stored as x, y, z, w.
    void setRotation(std::string_view currentSceneName, const engine::Quat& value);
    engine::Quat getRotation(std::string_view currentSceneName) const;

    // Drops the singleton, as a process end does; for tests.
    static void resetForTests();

private:
    PlayerModel();
    static std::unique_ptr<PlayerModel>& slot();

    std::int32_t m_money = -1;    // -1: not loaded yet
    std::int32_t m_diamond = -1;  // -1: not loaded yet
    std::optional<RunningJob> m_refunded;  // refunded at this start and not yet shown
};

}  // namespace game
