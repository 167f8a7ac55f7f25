// Kill rounds of the real game: the drivewright executable plays a headless
// script of purchases, tuning, paint and delivery jobs, is killed with SIGKILL
// at a chosen moment, and what it left is checked:
//   - the store passes SQLite's integrity check;
//   - the store holds exactly what the game had written up to one of its
//     commits (a frame's end, or the start of the shutdown), and no earlier
//     commit than the last one the trace shows was saved: nothing the game had
//     saved is lost, and no commit is half there;
//   - the game starts again on the folder and exits 0, paying back a job the
//     store still held as running, with its notice, and changing nothing else
//     of the player's money, diamonds or belongings.
// The writes and commits are known from a reference run of the same script
// on the same starting folder, played to its end: runs with the same folder,
// script and seed write the same trace. A killed run's own trace must be a
// beginning of the reference's.
//
// The reference is also checked as a ledger: every frame that takes money or
// diamonds holds, in the same frame (so in the same commit), what they paid
// for, and every paid thing comes with its charge.
//
// Used by the long kill program (drivewright_killtest, scripts/killtest) and
// by a few rounds in the app tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "StoreRows.h"

namespace killtest {

namespace fs = std::filesystem;

// --- the scenario ---

// What the rounds play: the script, the store they start from and how long a
// restart plays for.
struct Scenario {
    fs::path script;
    std::vector<std::pair<std::string, Value>> startingStore;  // written with `prefs set` into a fresh folder
    double restartSeconds = 4.0;                              // (s) simulated: the intro and the garage
    int timingRuns = 2;  // full runs besides the reference, timed for the random kills' range
};
// The scenario of tools/killtest/PurchasesAndJobs.script.
Scenario purchasesAndJobs(const fs::path& script);

// --- the reference run ---

// A thing bought or done in one frame, found in the reference's writes.
enum class Deal {
    MoneyUpgrade,
    DiamondUpgrade,
    BalanceUnlock,
    DiskOrTyre,
    JobTaken,
    JobDelivered,
    PaintStored,
    Tuning,
};
const char* dealName(Deal deal);

struct Write {
    int frame = 0;
    std::string key;
    Value value;
};

struct Transaction {
    Deal deal;
    int frame = 0;
    size_t begin = 0, end = 0;  // the frame's writes in Reference::writes
};

struct Reference {
    StoreState initial;            // the starting folder's store
    std::vector<Write> writes;     // every prefs event, in order
    std::vector<size_t> cuts;      // positions in writes at which a commit can have ended
    std::vector<Transaction> transactions;
    std::vector<std::string> ledgerProblems;  // charges without their purchase, purchases without their charge
    std::vector<int> eventFrames;  // the frames that have events, in order
    int garageFrame = -1;          // the garage's load
    int drivingFrame = -1;         // the driving scene's load
    int lastFrame = 0;             // the frame the shutdown's events carry
    double wallSeconds = 0.0;      // (s) from the start of the executable to its exit, the quickest run
    StoreState final;              // the store at the reference's end, as read
};

// --- rounds ---

// When a round kills: at a time after the start (Random), or a delay after the
// trace first shows an event of a frame at or past watchFrame (Aimed).
struct KillPlan {
    enum class Kind { Random, Aimed } kind = Kind::Random;
    std::chrono::microseconds delay{0};
    int watchFrame = 0;
    std::optional<Deal> aimedAt;  // for the figures
};

// The kinds of moment a kill can land at, for the figures.
struct Moment {
    std::string kind;        // "in the garage", "at a job taken", …
    std::string outcome;     // at a deal: "kept whole" or "not made"; else ""
};

struct RoundResult {
    bool killed = false;       // false: the game had ended by itself first
    int lastTracedFrame = -1;  // the killed run's last frame in its trace
    Moment moment;
    bool refundedAtRestart = false;
    std::vector<std::string> problems;  // empty: the round found nothing wrong
    double seconds = 0.0;               // (s) the whole round
};

class KillRounds {
public:
    KillRounds(Game game, Scenario scenario, fs::path workDir);

    // The reference: the starting folder made, the script played to its end
    // and the restart after it checked. False with problems() when it fails.
    bool prepare();
    const Reference& reference() const { return m_ref; }
    const std::vector<std::string>& problems() const { return m_problems; }

    // A kill plan aimed at a deal of the reference: the kill falls a delay
    // after the last frame before the deal's frame shows in the trace.
    std::optional<KillPlan> aimAt(Deal deal, size_t occurrence, std::chrono::microseconds delay) const;
    // The n-th transaction's plan (for aiming over all deals in turn).
    KillPlan aimAtTransaction(size_t index, std::chrono::microseconds delay) const;

    // One round in workDir/round-<n>; its folder is removed when it finds nothing wrong.
    RoundResult run(int n, const KillPlan& plan);

private:
    std::vector<std::string> checkRestart(const fs::path& dataDir, const StoreState& before, const fs::path& roundDir,
                                          bool* refunded);
    Moment momentOf(int lastTracedFrame, bool killed, size_t matchedCut) const;
    bool makeStartingFolder(const fs::path& dataDir);

    Game m_game;
    Scenario m_scenario;
    fs::path m_work;
    fs::path m_template;  // the starting folder
    Reference m_ref;
    std::vector<std::string> m_problems;
};

// The trace's events, each line one JSON object; a last line cut short by a
// kill (no line end) is left out. bad counts the other lines that do not parse.
std::vector<nlohmann::json> readTraceLines(const fs::path& file, int* bad);

}  // namespace killtest
