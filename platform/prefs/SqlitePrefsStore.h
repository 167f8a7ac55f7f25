// The shipped preference store: one SQLite database in WAL mode
// (<data dir>/prefs.db), table prefs(key, type, value).
//
// Every value is read into memory when the store opens, so reads never touch
// the disk. Writes go to memory at once and to the database at flush(), all
// writes since the last flush in one transaction with synchronous=FULL: a
// crash or a power cut loses at most the writes of the frame in flight and
// never leaves half a value.
//
// A file that is not a database, is truncated, fails its integrity check or
// is another program's database is moved aside, with its log, to
// prefs.db.corrupt-<UTC timestamp> (never overwritten, deleted or written to)
// and a fresh store is started in its place.
//
// Saving never holds up a frame: a file locked by another program (a database
// browser) fails the flush at once, and a flush that fails for any reason (a
// full disk, a read-only folder, the folder removed) keeps its writes in
// memory and is tried again at later flushes; status() says why, in a
// player's words. The game's store (Access::Play) also starts on a store it
// can read but not write, and when the file or its folder has gone and comes
// back, it writes every value it holds there, so nothing it had is lost.
//
// The game holds the data folder's lock (DataFolderLock) while its store is
// open, so a second copy of the game on the folder, or `prefs set` while the
// game plays, is refused: each would undo the other's changes. Reading
// (Access::Read, the prefs tool's dump and get) takes no lock and changes nothing.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/DataFolderLock.h"
#include "platform/prefs/PrefsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefsStore : public PrefsStore {
public:
    static constexpr const char* kFileName = "prefs.db";
    static constexpr size_t kLongestPath = 511;          // (characters) the longest file path SQLite opens
    static constexpr double kBusyRetrySeconds = 2.5;     // (s) a busy store is retried this long at close
    static constexpr double kReopenInterval = 1.0;       // (s) between tries to open a store that cannot be written

    enum class Access {
        Edit,  // read and write; refused while a game plays on the folder (the prefs tool's set)
        Play,  // the game: holds the folder's lock; a store it cannot write is read, played, and retried
        Read,  // read only: creates, moves and changes nothing, takes no lock (the prefs tool's dump and get)
    };

    // Opens the store in dataDir (creating the folder and the file if needed,
    // but for Read). nullptr with a one-line reason naming the path and the
    // cause when it cannot be used.
    static std::unique_ptr<SqlitePrefsStore> open(const std::filesystem::path& dataDir, Access access,
                                                  std::string* outError);
    static std::unique_ptr<SqlitePrefsStore> open(const std::filesystem::path& dataDir, std::string* outError) {
        return open(dataDir, Access::Edit, outError);
    }
    ~SqlitePrefsStore() override;

    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const override;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const override;
    bool hasKey(std::string_view key) const override;
    void setInt(std::string_view key, std::int32_t value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    std::vector<PrefEntry> entries() const override;
    bool flush() override;
    size_t pendingWrites() const override { return m_pending.size(); }
    StoreStatus status() const override;

    // The last flush before the store closes: a store busy with another
    // program is retried for up to busySeconds (s). False, with one log line
    // saying what was not saved and why, when the writes could not be saved.
    bool flushBeforeClose(double busySeconds = kBusyRetrySeconds);

    const std::filesystem::path& path() const { return m_path; }
    // Where a corrupt file was moved at open, or empty.
    const std::filesystem::path& movedAside() const { return m_movedAside; }

private:
    // What a failed SQLite call left: its extended result code, the system's
    // errno where the code comes from the disk, and SQLite's words.
    struct Failure {
        int code = 0;
        int systemErrno = 0;
        std::string text;
        bool corrupt = false;
    };

    SqlitePrefsStore() = default;
    bool openDatabase(bool readOnly, int busyMs, Failure* f);
    bool openWritable(int busyMs, Failure* f, std::map<std::string, PrefValue, std::less<>>& into);
    bool readOnlyLoad(Failure* f);
    bool loadAll(std::map<std::string, PrefValue, std::less<>>& into, Failure* f);
    void close(bool leaveFilesAsTheyAre = false);
    void set(std::string_view key, PrefValue value);
    bool flushNow(bool forceReopen);
    bool commit(Failure* f, std::vector<std::string>* outKeys);
    bool reopen(bool force);
    bool fileMoved() const;
    void failed(const Failure& f);
    void setProblem(SaveProblem problem, std::string_view detail);

    Access m_access = Access::Edit;
    std::filesystem::path m_dir;
    std::filesystem::path m_path;
    std::filesystem::path m_movedAside;
    DataFolderLock m_lock;
    bool m_lockSupported = false;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    bool m_hasTable = false;
    std::map<std::string, PrefValue, std::less<>> m_values;
    std::map<std::string, PrefValue, std::less<>> m_pending;
    bool m_writeAll = false;  // the file may not hold what was saved before (a new one): write every value
    SaveProblem m_problem = SaveProblem::None;
    std::chrono::steady_clock::time_point m_nextReopen{};
};

// The folder for the game's data: $XDG_DATA_HOME/drivewright, else
// ~/.local/share/drivewright, with ~ from HOME or, when HOME is not set, the
// user's home in the password database. Empty when there is neither.
std::filesystem::path defaultDataDir();

// What is wrong with the data folder's or the store file's path for SQLite to
// open it (a folder where the file should be, a dangling link, a path too
// long), naming the path; empty when nothing is.
std::string storePathProblem(const std::filesystem::path& dataDir);

// A failed SQLite call's extended result code and errno as a problem, and a
// problem in a player's words ("the disk is full").
SaveProblem saveProblemOf(int sqliteExtendedCode, int systemErrno);
std::string_view saveProblemText(SaveProblem problem);

}  // namespace engine
