/*
 * Reads and writes the player's profile through Prefs, with the amounts, the job cost and the
 * saved pose read through the ranges of StoredNumbers. Earning, spending, job payment and refunds
 * all end in setMoney or setDiamond, which change the cache, the store and the garage label
 * together. A job's payment leaves a record that refundInterruptedJob looks for at the next start;
 * it pays the cost back, clears the record and leaves a copy for takeRefundedJob. The remaining
 * accessors go to the store on each call.
 */
#include "game/core/PlayerModel.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "game/core/GameManager.h"
#include "game/core/GameScript.h"
#include "game/core/GameSettings.h"
#include "game/core/StoredNumbers.h"
#include "game/garage/MainMenuManager.h"
#include "game/services/NativeController.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Graphics.h"

namespace game {

using engine::Prefs;

std::unique_ptr<PlayerModel>& PlayerModel::slot() {
    static std::unique_ptr<PlayerModel> p;
    return p;
}

PlayerModel& PlayerModel::instance() {
    std::unique_ptr<PlayerModel>& p = slot();
    // The slot stays empty until the constructor returns, so nothing the constructor runs may call
    // instance(): that would build a second profile.
    if (!p) p.reset(new PlayerModel());
    return *p;
}

void PlayerModel::resetForTests() { slot().reset(); }

PlayerModel::PlayerModel() {
    // Without this flag each start would overwrite the player's own sensitivity, control type and
    // units with these defaults.
    if (Prefs::getInt("player_first_run", 0) == 0) {
        Prefs::setInt("player_first_run", 1);
        setSensetivity("Fast");
        GameSettings::setControlType(GameSettings::controlType::LRButtons);
        GameSettings::setSpeedUnits(GameSettings::speedUnits::KMH);
        NativeController::trackEvent("Install");
    }
}

// The garage's money and diamond read-outs follow these setters while a
// garage is loaded; elsewhere only the store is written.
namespace {
void showInGarage(engine::Ref<engine::UiText> MainMenuManager::*readOut, std::int32_t value) {
    MainMenuManager* garage = MainMenuManager::alive();
    if (!garage) return;
    if (engine::UiText* text = (garage->*readOut).get()) text->setText(std::to_string(value));
}
}  // namespace

std::int32_t PlayerModel::money() {
    // The range for this key starts at 0, so an amount loaded from the store can't be mistaken for
    // the -1 marker.
    if (m_money == -1) m_money = StoredNumbers::getInt("money", 20000);
    return m_money;
}

void PlayerModel::setMoney(std::int32_t value) {
    m_money = value;
    Prefs::setInt("money", value);
    showInGarage(&MainMenuManager::moneyText, value);
}

std::int32_t PlayerModel::diamond() {
    if (m_diamond == -1) m_diamond = StoredNumbers::getInt("diamond", 50);
    return m_diamond;
}

void PlayerModel::setDiamond(std::int32_t value) {
    m_diamond = value;
    Prefs::setInt("diamond", value);
    showInGarage(&MainMenuManager::diamondText, value);
}

namespace {
// Amounts stay within 32 bits: a sum past the limit stops at it instead of wrapping.
std::int32_t saturated(std::int64_t v) {
    // Callers widen to 64 bits before adding, or the sum would overflow before it got here. For
    // example 2147483647 + 50 arrives as 2147483697 and leaves as 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

void PlayerModel::earnCurrency(std::int32_t value, Enums::Currency currency) {
    switch (currency) {
        case Enums::Currency::Diamond: setDiamond(saturated(std::int64_t{value} + diamond())); break;
        case Enums::Currency::Money: setMoney(saturated(std::int64_t{value} + money())); break;
    }
}

bool PlayerModel::spendMoney(std::int32_t value) {
    const std::int32_t m = money();
    // A refusal changes nothing. The clamp matters for a negative value, which raises the balance:
    // spending -500 adds 500.
    if (m >= value) setMoney(saturated(std::int64_t{money()} - value));
    // Compares the balance from before the payment. With 100 held and 80 spent, the 20 left would
    // wrongly report a refusal.
    return m >= value;
}

bool PlayerModel::spendDiamond(std::int32_t value) {
    const std::int32_t d = diamond();
    if (d >= value) setDiamond(saturated(std::int64_t{diamond()} - value));
    return d >= value;
}

// --- the running job ---

namespace {
constexpr const char* kRunningJob = "running_job";  // 1 while a paid job runs, else 0
constexpr const char* kRunningJobCost = "running_job_cost";
constexpr const char* kRunningJobTitle = "running_job_title";
}  // namespace

bool PlayerModel::payForJob(const RunningJob& job) {
    // Payment comes first, so a refused job leaves no record that could later be refunded.
    if (!spendMoney(job.cost)) return false;
    Prefs::setInt(kRunningJobCost, std::max(job.cost, 0));  // a negative cost paid the player: nothing to pay back
    Prefs::setString(kRunningJobTitle, job.title);
    Prefs::setInt(kRunningJob, 1);
    return true;
}

void PlayerModel::endRunningJob() {
    // Only the flag is cleared. The old title and cost stay in the store, unread while the flag is
    // 0, until the next payForJob replaces them.
    if (Prefs::getInt(kRunningJob, 0) != 0) Prefs::setInt(kRunningJob, 0);
}

std::optional<PlayerModel::RunningJob> PlayerModel::runningJob() {
    if (Prefs::getInt(kRunningJob, 0) == 0) return std::nullopt;
    // The range for the cost starts at 0, so a negative stored cost can't turn the refund into a
    // charge.
    return RunningJob{Prefs::getString(kRunningJobTitle, ""), StoredNumbers::getInt(kRunningJobCost, 0)};
}

std::optional<PlayerModel::RunningJob> PlayerModel::refundInterruptedJob() {
    std::optional<RunningJob> job = runningJob();
    if (!job) return std::nullopt;
    PlayerModel& player = instance();
    // Adds to the balance left after the payment: 20000 less a cost of 5000 was stored as 15000,
    // and this brings it back to 20000.
    player.earnCurrency(job->cost, Enums::Currency::Money);
    // Clearing the flag keeps the next start from paying the same job back again.
    endRunningJob();
    engine::Log::infof("the job \"{}\" was still running when the game last ended: its {}$ are paid back", job->title,
                       job->cost);
    player.m_refunded = job;
    return job;
}

std::optional<PlayerModel::RunningJob> PlayerModel::takeRefundedJob() {
    // The exchange empties the member as well as returning it; a plain move would leave the
    // optional engaged, and the notice could be taken twice.
    return std::exchange(m_refunded, std::nullopt);
}

std::int32_t PlayerModel::getTotalExperience() const { return StoredNumbers::getInt("total_experience", 0); }
void PlayerModel::setTotalExperience(std::int32_t starCount) { Prefs::setInt("total_experience", starCount); }

// An absent key counts as the first race, so a new profile needs no set-up for it.
bool PlayerModel::isFirstRace() const { return Prefs::getInt("_firstRace_", 1) != 0; }
void PlayerModel::setFirstRace(bool value) { Prefs::setInt("_firstRace_", value ? 1 : 0); }

std::int32_t PlayerModel::lastCoosedSceneIndex() const { return Prefs::getInt("_scene_index", 0); }
void PlayerModel::setLastCoosedSceneIndex(std::int32_t index) { Prefs::setInt("_scene_index", index); }

std::string PlayerModel::getSensetivity() const { return Prefs::getString("sensetivity", ""); }
void PlayerModel::setSensetivity(std::string_view type) { Prefs::setString("sensetivity", type); }

std::string PlayerModel::savedPositionSceneName() {
    // Builds the answer for a store without a saved world: the chooser's scene name first, then
    // the driving scene's own.
    std::string fallback = GameManager::instance().choosedSceneName;
    if (fallback.empty()) {
        // The driving scene's own fallback world; "demo" when no driving scene is loaded.
        fallback = GameScript::instance ? std::string(enumName(GameScript::instance->chooseScene))
                                        : std::string(enumName(Enums::Scenes::demo));
        engine::Log::info(fallback);
    }
    // Reading has a side effect: the flag is cleared here, so a second call no longer forces
    // "demo". Only the fallback is replaced; a name already saved is still what the last line
    // returns.
    if (isFirstRace()) {
        setFirstRace(false);
        fallback = "demo";
    }
    return Prefs::getString("saved_scene_name_1", fallback);
}

void PlayerModel::setSavedPositionSceneName(std::string_view value) { Prefs::setString("saved_scene_name_1", value); }

void PlayerModel::setPosition(std::string_view currentSceneName, const engine::Vec3& value) {
    // The world's name is the key's prefix, so "demo" gives "demopos_x". The suffixes must match
    // those getPosition reads and those in the world table of StoredNumbers, or the value loses
    // its range.
    const std::string base(currentSceneName);
    Prefs::setFloat(base + "pos_x", value.x);
    Prefs::setFloat(base + "pos_y", value.y);
    Prefs::setFloat(base + "pos_z", value.z);
}

engine::Vec3 PlayerModel::getPosition(std::string_view currentSceneName) const {
    const auto part = [&](std::string_view suffix) {
        // Each component is checked alone: a stored pos_x of 250000 lies outside the 100000 m
        // limit and reads as 0, while pos_y and pos_z keep their values.
        return StoredNumbers::getWorldFloat(currentSceneName, suffix, 0.0f);
    };
    return {part("pos_x"), part("pos_y"), part("pos_z")};
}

void PlayerModel::setRotation(std::string_view currentSceneName, const engine::Quat& value) {
    const std::string base(currentSceneName);
    Prefs::setFloat(base + "rot_x", value.x);
    Prefs::setFloat(base + "rot_y", value.y);
    Prefs::setFloat(base + "rot_z", value.z);
    Prefs::setFloat(base + "rot_w", value.w);
}

engine::Quat PlayerModel::getRotation(std::string_view currentSceneName) const {
    const auto part = [&](std::string_view suffix) {
        // The default is 0 for w too, so a world without a saved rotation gives four zeros and not
        // the identity (0, 0, 0, 1).
        return StoredNumbers::getWorldFloat(currentSceneName, suffix, 0.0f);
    };
    return engine::quatXYZW(part("rot_x"), part("rot_y"), part("rot_z"), part("rot_w"));
}

}  // namespace game
