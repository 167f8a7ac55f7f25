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
// Another process writing the same file (the `prefs set` command while the
// game runs) is not seen by an open store until it is opened again.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/prefs/PrefsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefsStore : public PrefsStore {
public:
    static constexpr const char* kFileName = "prefs.db";

    // Opens (creating the folder and the file if needed) the store in dataDir.
    // nullptr with a one-line reason when the folder cannot be created or written.
    static std::unique_ptr<SqlitePrefsStore> open(const std::filesystem::path& dataDir, std::string* outError);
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

    const std::filesystem::path& path() const { return m_path; }
    // Where a corrupt file was moved at open, or empty.
    const std::filesystem::path& movedAside() const { return m_movedAside; }

private:
    SqlitePrefsStore() = default;
    bool openDatabase(std::string* outError, bool* outCorrupt);
    bool loadAll(std::string* outError, bool* outCorrupt);
    void close(bool leaveFilesAsTheyAre = false);
    void set(std::string_view key, PrefValue value);

    std::filesystem::path m_path;
    std::filesystem::path m_movedAside;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    std::map<std::string, PrefValue, std::less<>> m_values;
    std::map<std::string, PrefValue, std::less<>> m_pending;
    bool m_reportedFailure = false;
};

// The folder for the game's data: $XDG_DATA_HOME/drivewright, else
// ~/.local/share/drivewright.
std::filesystem::path defaultDataDir();

}  // namespace engine
