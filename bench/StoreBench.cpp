// One preference write made durable: through the store (set, then the
// end-of-frame flush) and, for comparison, the same upsert in a bare loop
// over the sqlite3 C API with the same table, pragmas and transactions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "platform/log/Log.h"
#include "platform/prefs/SqlitePrefsStore.h"

namespace {

namespace fs = std::filesystem;

// The write loops cycle through this many keys, so iterations 0 to 63 insert rows and iteration 64
// returns to Settings_Value0 and updates it. The table never grows past 64 rows, however long the
// run.
constexpr int kKeys = 64;
constexpr int kRepetitions = 9;

// A fresh folder under /tmp, removed at the end.
class TempDir {
public:
    // mkdtemp replaces the X's in place, so the pattern must be a writable array. The returned
    // pointer is into that local array, hence the copy into m_path.
    TempDir() {
        char pattern[] = "/tmp/dw-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) throw std::runtime_error("mkdtemp failed");
        m_path = made;
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// Called before the timed loops, so that building the strings is not measured.
std::vector<std::string> makeKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) keys.push_back("Settings_Value" + std::to_string(i));
    return keys;
}

// The folder is declared before the store and so destroyed after it, which means the files are not
// removed under a live store.
void storeWriteOurs(benchmark::State& state) {
    TempDir dir;
    std::string error;
    auto store = engine::SqlitePrefsStore::open(dir.path(), &error);
    if (!store) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<std::string> keys = makeKeys();
    std::int32_t n = 0;
    for (auto _ : state) {
        // The value rises with n, so a repeated key gets a new number: Settings_Value5 takes 5,
        // then 69.
        store->setInt(keys[static_cast<size_t>(n) % kKeys], n);
        if (!store->flush()) {
            state.SkipWithError("flush failed");
            break;
        }
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}

void storeWriteBareSqlite(benchmark::State& state) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the database");
        // A failed open can still hand back a handle, which has to be closed; closing null does
        // nothing.
        sqlite3_close_v2(db);
        return;
    }
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    // In WAL mode, FULL syncs the log at each commit, which is the durability being timed.
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT, value) WITHOUT ROWID", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v3(db,
                       "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
                       " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    const std::vector<std::string> keys = makeKeys();
    int n = 0;
    for (auto _ : state) {
        const std::string& key = keys[static_cast<size_t>(n) % kKeys];
        bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        // SQLITE_STATIC makes sqlite keep the pointer without copying; keys outlives the
        // statement.
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 3, n);
        // A failed BEGIN skips both the step and the COMMIT.
        ok = ok && sqlite3_step(upsert) == SQLITE_DONE;
        // Needed before the next iteration can bind again.
        sqlite3_reset(upsert);
        ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
    // The statement goes before its connection, which otherwise would linger until the statement
    // was finalized. Closing rolls back a transaction left open by a failed iteration.
    sqlite3_finalize(upsert);
    sqlite3_close_v2(db);
}

}  // namespace

// Each write waits for the disk: the figures are noisy, so each benchmark is
// repeated and its median is the figure to compare.
BENCHMARK(storeWriteOurs)
    ->Name("store_write/ours")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);
// Wall time is used because waiting for the disk costs little CPU time.
BENCHMARK(storeWriteBareSqlite)
    ->Name("store_write/bare_sqlite")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);
