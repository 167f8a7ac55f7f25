#include "platform/prefs/SqlitePrefsStore.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <thread>

#include <fmt/format.h>
#include <sqlite3.h>

#include "platform/log/Log.h"
#include "platform/log/Trace.h"
#include "platform/prefs/MemoryPrefsStore.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The type check is spelled with OR: an IN list of three is checked through a
// temporary table that every write would build and drop.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type = 'int' OR type = 'float' OR type = 'string'),"
    " value NOT NULL"
    ") WITHOUT ROWID";

constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

bool isCorruptionCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Moves the file (and its WAL and shared-memory companions) aside; returns the new path.
fs::path moveAside(const fs::path& file) {
    const std::string stamp = utcStamp();
    fs::path target = file;
    target += ".corrupt-" + stamp;
    for (int n = 2; fs::exists(target); ++n) {
        target = file;
        target += fmt::format(".corrupt-{}-{}", stamp, n);
    }
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) return {};
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path companion = file;
        companion += suffix;
        if (!fs::exists(companion)) continue;
        fs::path companionTarget = target;
        companionTarget += suffix;
        fs::rename(companion, companionTarget, ec);
    }
    return target;
}

// A float row's value as the store holds it. A number wider than a float is
// an infinity of its sign, as the conversion of the hardware gives. Text is
// what the store writes for NaN ("nan") and what a hand edit may leave
// ("inf", "-Infinity", " 0.5 "); text that is no number, and a blob, are NaN:
// a value that is there but unusable, which the game reads as its default.
float storedFloat(sqlite3_stmt* st, int column) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    double d = 0.0;
    switch (sqlite3_column_type(st, column)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: d = sqlite3_column_double(st, column); break;
        case SQLITE_TEXT: {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
            std::string_view t(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, column)));
            const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
            while (!t.empty() && blank(t.front())) t.remove_prefix(1);
            while (!t.empty() && blank(t.back())) t.remove_suffix(1);
            if (t.size() > 1 && t.front() == '+' && t[1] != '-') t.remove_prefix(1);
            const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
            if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return kNaN;
            break;
        }
        default: return kNaN;
    }
    if (std::isnan(d)) return kNaN;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return d > 0.0 ? kInf : -kInf;
    return static_cast<float>(d);
}

// An int row's value; a number past the 32 bits of the type stops at its end.
std::int32_t storedInt(sqlite3_stmt* st, int column) {
    const std::int64_t v = sqlite3_column_int64(st, column);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

namespace {

// SQLite's URI for a file opened read-only: the path percent-encoded, so that
// no character of it reads as a part of the URI.
std::string readOnlyUri(const fs::path& file, bool immutable) {
    std::error_code ec;
    const std::string full = fs::absolute(file, ec).string();
    std::string uri = "file:";
    for (const unsigned char c : full) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += fmt::format("%{:02X}", c);
        }
    }
    uri += immutable ? "?mode=ro&immutable=1" : "?mode=ro";
    return uri;
}

// The error of a file system call that refused to write into the folder or the file.
int writeErrno(const fs::path& dir, const fs::path& file) {
    if (access(dir.c_str(), W_OK | X_OK) != 0) return errno;
    if (access(file.c_str(), F_OK) == 0 && access(file.c_str(), W_OK) != 0) return errno;
    return 0;
}

// The detail of a failure for the log: the system's words when the disk refused
// something (SQLite's own would be "disk I/O error" for a full disk), else SQLite's.
std::string failureDetail(int code, int systemErrno, std::string_view text) {
    const int primary = code & 0xff;
    const bool fromTheDisk = primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY ||
                             primary == SQLITE_FULL || primary == SQLITE_PERM;
    if (fromTheDisk && systemErrno != 0) return std::strerror(systemErrno);
    return std::string(text.empty() ? std::string_view(sqlite3_errstr(code)) : text);
}

std::chrono::steady_clock::time_point secondsFromNow(double seconds) {
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

double secondsUntil(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(t - std::chrono::steady_clock::now()).count();
}

}  // namespace

SaveProblem saveProblemOf(int code, int systemErrno) {
    const int primary = code & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return SaveProblem::Busy;
    if (primary == SQLITE_FULL) return SaveProblem::DiskFull;
    if (code == SQLITE_READONLY_DBMOVED) return SaveProblem::Removed;
    // The system's errno tells the cause of what the disk refused; for other codes it may be an old one.
    if (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY ||
        primary == SQLITE_PERM) {
        switch (systemErrno) {
            case ENOSPC:
            case EDQUOT: return SaveProblem::DiskFull;
            case EROFS: return SaveProblem::ReadOnly;
            case EACCES:
            case EPERM: return SaveProblem::NoPermission;
            case ENOENT:
            case ENOTDIR:
            case ESTALE: return SaveProblem::Removed;
            case EIO: return SaveProblem::DiskError;
            default: break;
        }
    }
    if (primary == SQLITE_READONLY) return SaveProblem::ReadOnly;
    if (primary == SQLITE_PERM) return SaveProblem::NoPermission;
    if (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) return SaveProblem::DiskError;
    return SaveProblem::Other;
}

std::string_view saveProblemText(SaveProblem problem) {
    switch (problem) {
        case SaveProblem::None: return "";
        case SaveProblem::Busy: return "another program is using the save file";
        case SaveProblem::DiskFull: return "the disk is full";
        case SaveProblem::ReadOnly: return "the save folder is read-only";
        case SaveProblem::NoPermission: return "there is no permission to write to the save folder";
        case SaveProblem::Removed: return "the save folder was removed";
        case SaveProblem::OtherCopy: return "another copy of the game is using the save folder";
        case SaveProblem::DiskError: return "the disk reported an error";
        case SaveProblem::Other: return "the save file refused the change";
    }
    return "";
}

fs::path defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "drivewright";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else {
        // As other programs do without HOME: the user's home as the system knows it.
        long size = sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> buf(static_cast<size_t>(size > 0 ? size : 16384));
        passwd entry{};
        passwd* found = nullptr;
        if (getpwuid_r(getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
            *found->pw_dir)
            home = found->pw_dir;
    }
    if (home.empty()) return {};
    return fs::path(home) / ".local" / "share" / "drivewright";
}

std::string storePathProblem(const fs::path& dataDir) {
    const fs::path file = dataDir / SqlitePrefsStore::kFileName;
    std::error_code ec;
    const std::string full = fs::absolute(file, ec).string();
    if (full.size() > SqlitePrefsStore::kLongestPath)
        return fmt::format("the save file's path {} is {} characters long; SQLite opens paths of up to {}", full,
                           full.size(), SqlitePrefsStore::kLongestPath);
    for (const fs::path& p : {dataDir, file}) {
        struct stat st{};
        if (lstat(p.c_str(), &st) != 0) {
            if (errno == EACCES) return fmt::format("no permission to look into the folder of {}", p.string());
            continue;  // not there (yet): made when needed
        }
        if (S_ISLNK(st.st_mode)) {
            const fs::path target = fs::read_symlink(p, ec);
            if (stat(p.c_str(), &st) != 0) {
                if (errno == ENOENT)
                    return fmt::format("{} is a link to {}, which does not exist", p.string(), target.string());
                return fmt::format("{} is a link to {}, which cannot be followed: {}", p.string(), target.string(),
                                   std::strerror(errno));
            }
        }
        if (p == file && S_ISDIR(st.st_mode))
            return fmt::format("{} is a folder, where the save file should be", p.string());
        if (p == file && !S_ISREG(st.st_mode)) return fmt::format("{} is not a regular file", p.string());
    }
    return {};
}

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::open(const fs::path& dataDir, Access access,
                                                         std::string* outError) {
    std::string scratch;
    std::string& error = outError ? *outError : scratch;
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore());
    store->m_access = access;
    store->m_dir = dataDir;
    store->m_path = dataDir / kFileName;
    if (std::string problem = storePathProblem(dataDir); !problem.empty()) {
        error = std::move(problem);
        return nullptr;
    }

    if (access == Access::Read) {
        std::error_code ec;
        if (!fs::exists(store->m_path, ec)) return store;  // never made: an empty store, and none is made
        Failure f;
        if (store->readOnlyLoad(&f)) return store;
        if (f.corrupt) {
            error = fmt::format("the preference store {} is damaged ({}); the game moves it aside when it starts",
                                store->m_path.string(), f.text);
        } else {
            error = fmt::format("cannot read the preference store {}: {}", store->m_path.string(),
                                failureDetail(f.code, f.systemErrno, f.text));
        }
        return nullptr;
    }

    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec || !fs::is_directory(dataDir)) {
        error = fmt::format("cannot create the data directory {}: {}", dataDir.string(),
                            ec ? ec.message() : "a file of that name is in the way");
        return nullptr;
    }

    const bool play = access == Access::Play;
    // The game waits a moment for a `prefs set` to finish; the tool waits for nobody.
    const DataFolderLock::Result lock = store->m_lock.take(
        dataDir, play ? DataFolderLock::Kind::Exclusive : DataFolderLock::Kind::Shared, play ? 1.0 : 0.0);
    if (lock == DataFolderLock::Result::Held) {
        const int pid = DataFolderLock::holder(dataDir);
        const std::string process = pid > 0 ? fmt::format(" (process {})", pid) : std::string();
        if (play) {
            error = fmt::format("another copy of the game is already running on the data folder {}{}; close it first",
                                dataDir.string(), process);
        } else {
            error = fmt::format(
                "the game is running on the data folder {}{}; quit it first: it would not see the change and "
                "could write over it",
                dataDir.string(), process);
        }
        return nullptr;
    }
    store->m_lockSupported = lock == DataFolderLock::Result::Taken;
    if (!store->m_lockSupported) Log::verbosef("the data folder {} cannot be locked here", dataDir.string());

    Failure f;
    if (store->openWritable(2000, &f, store->m_values)) return store;
    if (f.corrupt) {
        // Damaged, and could not be moved aside (the folder cannot be written).
        error = fmt::format("the preference store {} is damaged ({}) and could not be moved aside",
                            store->m_path.string(), f.text);
        return nullptr;
    }
    store->close(true);
    const SaveProblem problem = saveProblemOf(f.code, f.systemErrno);
    const std::string detail = failureDetail(f.code, f.systemErrno, f.text);
    if (!play) {
        error = fmt::format("cannot save to {}: {} ({})", store->m_path.string(), saveProblemText(problem), detail);
        return nullptr;
    }
    // The game plays on what it can read; its writes wait in memory until the store can be written.
    store->m_values.clear();
    Failure readFailure;
    if (fs::exists(store->m_path, ec) && !store->readOnlyLoad(&readFailure)) {
        error = fmt::format("cannot read the preference store {}: {}", store->m_path.string(),
                            readFailure.corrupt ? "it is damaged, and the folder cannot be written to move it aside"
                                                : failureDetail(readFailure.code, readFailure.systemErrno,
                                                                readFailure.text));
        return nullptr;
    }
    store->setProblem(problem, detail);
    store->m_nextReopen = secondsFromNow(kReopenInterval);
    return store;
}

bool SqlitePrefsStore::openWritable(int busyMs, Failure* f, std::map<std::string, PrefValue, std::less<>>& into) {
    if (openDatabase(false, busyMs, f) && loadAll(into, f)) return true;
    if (!f->corrupt) return false;
    const std::string why = f->text;
    close(true);
    const fs::path aside = moveAside(m_path);
    if (aside.empty()) return false;  // still corrupt: the caller says it could not be moved
    Log::warningf("the preference store {} was damaged ({}); it was moved to {} and a fresh store was started",
                  m_path.string(), why, aside.string());
    m_movedAside = aside;
    into.clear();
    *f = {};
    return openDatabase(false, busyMs, f) && loadAll(into, f);
}

// Reads the store through a read-only connection, which is closed after. A
// store in WAL mode needs its shared-memory file, which a read-only folder
// cannot make: without a log to read, the file alone is read as it is.
bool SqlitePrefsStore::readOnlyLoad(Failure* f) {
    bool ok = openDatabase(true, 2000, f) && loadAll(m_values, f);
    if (!ok && !f->corrupt && ((f->code & 0xff) == SQLITE_CANTOPEN || (f->code & 0xff) == SQLITE_IOERR)) {
        std::error_code ec;
        fs::path wal = m_path;
        wal += "-wal";
        const auto walSize = fs::file_size(wal, ec);
        if (ec || walSize == 0) {
            close(true);
            m_values.clear();
            *f = {};
            sqlite3_open_v2(readOnlyUri(m_path, true).c_str(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            ok = m_db && openDatabase(true, 0, f) && loadAll(m_values, f);
        }
    }
    close(true);
    return ok;
}

// Opens m_db (read-only or for writing) and checks that it is a sound store of ours.
bool SqlitePrefsStore::openDatabase(bool readOnly, int busyMs, Failure* f) {
    *f = {};
    m_hasTable = false;
    int rc = SQLITE_OK;
    if (!m_db) {
        rc = readOnly ? sqlite3_open_v2(readOnlyUri(m_path, false).c_str(), &m_db,
                                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr)
                      : sqlite3_open_v2(m_path.c_str(), &m_db,
                                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    }
    auto fail = [&](std::string_view what) {
        f->code = m_db ? sqlite3_extended_errcode(m_db) : rc;
        f->systemErrno = m_db ? sqlite3_system_errno(m_db) : 0;
        f->text = fmt::format("{}: {}", what, m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
        f->corrupt = isCorruptionCode(f->code);
        return false;
    };
    if (rc != SQLITE_OK) return fail("cannot open");
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, busyMs);
    if (!readOnly && sqlite3_db_readonly(m_db, "main") == 1) {
        // SQLite fell back to reading: the file or its folder refuses writes.
        f->code = SQLITE_READONLY;
        f->systemErrno = writeErrno(m_dir, m_path);
        f->text = "opened read-only";
        return false;
    }

    // The header is read by the first statement: a file that is not a database fails here.
    // Nothing is written before the file is known to be a sound store of ours, so that a
    // file moved aside keeps the bytes it had.
    int tables[2] = {0, 0};  // of another program, and ours
    rc = sqlite3_exec(
        m_db,
        "SELECT sum(name <> 'prefs'), sum(name = 'prefs') FROM sqlite_master"
        " WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite!_%' ESCAPE '!'",
        [](void* out, int, char** values, char**) {
            for (int i = 0; i < 2; ++i) static_cast<int*>(out)[i] = values[i] ? std::atoi(values[i]) : 0;
            return 0;
        },
        tables, nullptr);
    if (rc != SQLITE_OK) {
        fail("not a usable database");
        // The statement is sound, so a plain error is the file's: a header naming a file
        // format that SQLite does not know ("unsupported file format") is damage too.
        if ((f->code & 0xff) == SQLITE_ERROR) f->corrupt = true;
        return false;
    }
    if (tables[0] > 0) {
        // A database of some other program: its contents are not ours to mix with.
        f->code = SQLITE_NOTADB;
        f->text = fmt::format("not a preference store ({} table(s) of another program)", tables[0]);
        f->corrupt = true;
        return false;
    }
    m_hasTable = tables[1] > 0;

    std::string integrity;
    rc = sqlite3_exec(
        m_db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
            auto* s = static_cast<std::string*>(out);
            if (!s->empty()) *s += "; ";
            *s += values[0] ? values[0] : "";
            return 0;
        },
        &integrity, nullptr);
    if (rc != SQLITE_OK) return fail("integrity check failed");
    if (integrity != "ok") {
        f->code = SQLITE_CORRUPT;
        f->text = "integrity check failed: " + integrity.substr(0, 200);
        f->corrupt = true;
        return false;
    }
    if (readOnly) return true;
    if (m_hasTable) {
        rc = sqlite3_prepare_v3(m_db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &m_upsert, nullptr);
        if (rc != SQLITE_OK) {
            // A prefs table of another shape: not a store of ours, so keep it aside untouched.
            fail("not a preference store");
            f->corrupt = true;
            return false;
        }
    }

    rc = sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail("cannot use a write-ahead log");
    rc = sqlite3_exec(m_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail("cannot set durable writes");
    if (!m_upsert) {
        rc = sqlite3_exec(m_db, kSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail("cannot create the prefs table");
        m_hasTable = true;
        rc = sqlite3_prepare_v3(m_db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &m_upsert, nullptr);
        if (rc != SQLITE_OK) return fail("cannot prepare the writes");
    }
    // From here on nothing waits for another program's lock: a frame's save gives up at once.
    sqlite3_busy_timeout(m_db, 0);
    return true;
}

bool SqlitePrefsStore::loadAll(std::map<std::string, PrefValue, std::less<>>& into, Failure* f) {
    if (!m_hasTable) return true;  // a new or empty database: nothing stored yet
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        f->code = sqlite3_extended_errcode(m_db);
        f->text = fmt::format("cannot read the prefs table: {}", sqlite3_errmsg(m_db));
        f->corrupt = true;
        return false;
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        // Texts are taken with their length: a NUL inside a key or a value is kept.
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const char* typeText = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        if (!keyText || !typeText) continue;
        const std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        const std::string_view type = typeText;
        if (type == "int") {
            into[key] = storedInt(st, 2);
        } else if (type == "float") {
            into[key] = storedFloat(st, 2);
        } else {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            into[key] = text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, 2))) : std::string();
        }
    }
    if (rc != SQLITE_DONE) {
        f->code = sqlite3_extended_errcode(m_db);
        f->systemErrno = sqlite3_system_errno(m_db);
        f->text = fmt::format("cannot read the prefs table: {}", sqlite3_errmsg(m_db));
        f->corrupt = isCorruptionCode(f->code);
        sqlite3_finalize(st);
        return false;
    }
    sqlite3_finalize(st);
    return true;
}

void SqlitePrefsStore::close(bool leaveFilesAsTheyAre) {
    if (m_upsert) sqlite3_finalize(m_upsert);
    m_upsert = nullptr;
    // A normal close copies the log into the file and deletes the log; a damaged
    // file and its log are kept as they are, and so is a file that has been
    // moved or removed (the log's name may be another file's by now).
    if (m_db && leaveFilesAsTheyAre) sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

SqlitePrefsStore::~SqlitePrefsStore() {
    if (m_db) flush();  // a store that could not be written has said so at its last flush
    close(m_db && fileMoved());
}

std::int32_t SqlitePrefsStore::getInt(std::string_view key, std::int32_t defaultValue) const {
    return typedPref<std::int32_t>(m_values, key, defaultValue);
}
float SqlitePrefsStore::getFloat(std::string_view key, float defaultValue) const {
    return typedPref<float>(m_values, key, defaultValue);
}
std::string SqlitePrefsStore::getString(std::string_view key, std::string_view defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::string(defaultValue);
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(defaultValue);
}
bool SqlitePrefsStore::hasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

void SqlitePrefsStore::set(std::string_view key, PrefValue value) {
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        m_values.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
    auto p = m_pending.find(key);
    if (p == m_pending.end()) {
        m_pending.emplace(std::string(key), std::move(value));
    } else {
        p->second = std::move(value);
    }
}

void SqlitePrefsStore::setInt(std::string_view key, std::int32_t value) { set(key, value); }
void SqlitePrefsStore::setFloat(std::string_view key, float value) { set(key, value); }
void SqlitePrefsStore::setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

std::vector<PrefEntry> SqlitePrefsStore::entries() const {
    std::vector<PrefEntry> out;
    out.reserve(m_values.size());
    for (const auto& [k, v] : m_values) out.push_back({k, v});
    return out;
}

StoreStatus SqlitePrefsStore::status() const {
    StoreStatus s;
    s.problem = m_problem;
    s.reason = std::string(saveProblemText(m_problem));
    std::error_code ec;
    s.location = fs::absolute(m_path, ec).string();
    s.movedAside = m_movedAside.string();
    return s;
}

bool SqlitePrefsStore::fileMoved() const {
    if (!m_db) return false;
    int moved = 0;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK) return false;
    return moved != 0;
}

void SqlitePrefsStore::setProblem(SaveProblem problem, std::string_view detail) {
    if (problem == m_problem) return;
    m_problem = problem;
    const std::string line =
        fmt::format("progress cannot be saved: {} ({}: {}); the changes are kept and the game keeps trying",
                    saveProblemText(problem), m_path.string(), detail);
    // The prefs tool says itself what it could not save.
    if (m_access != Access::Play) {
        Log::verbose(line);
    } else if (problem == SaveProblem::Busy) {
        // A database browser may hold the file again and again: said once, as the log says repeated lines.
        Log::once(LogLevel::Error, line);
    } else {
        Log::error(line);
    }
}

void SqlitePrefsStore::failed(const Failure& f) {
    setProblem(saveProblemOf(f.code, f.systemErrno), failureDetail(f.code, f.systemErrno, f.text));
}

bool SqlitePrefsStore::flush() { return flushNow(false); }

bool SqlitePrefsStore::flushNow(bool forceReopen) {
    if (m_access == Access::Read) return true;
    const bool nothingToWrite = m_pending.empty() && !m_writeAll;
    if (nothingToWrite && (m_db || m_access != Access::Play)) return true;
    // Twice at most: a file found moved after its commit is written again at its path.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!m_db && !reopen(forceReopen || attempt > 0)) return nothingToWrite;
        if (m_pending.empty() && !m_writeAll) break;
        Failure f;
        std::vector<std::string> keys;
        const bool committed = commit(&f, &keys);
        if (fileMoved()) {
            // Written to a file that is no longer at its path (it or its folder was removed):
            // as good as lost, so everything is written again where it belongs.
            close(true);
            m_writeAll = true;
            if (attempt > 0) setProblem(SaveProblem::Removed, "the file was moved or removed");
            continue;
        }
        if (!committed) {
            failed(f);
            return false;
        }
        if (Trace::enabled()) {
            Trace::Event e = Trace::event("saved");
            e["keys"] = std::move(keys);
            Trace::write(std::move(e));
        }
        break;
    }
    if (m_pending.empty() && !m_writeAll && m_db) {
        if (m_problem != SaveProblem::None) Log::infof("progress is saved again ({})", m_path.string());
        m_problem = SaveProblem::None;
        return true;
    }
    return false;
}

// Opens the store again after it could not be written, when the folder is
// there; every value held is written at the next commit.
bool SqlitePrefsStore::reopen(bool force) {
    if (m_access != Access::Play) return false;
    const auto now = std::chrono::steady_clock::now();
    if (!force && now < m_nextReopen) return false;
    m_nextReopen = secondsFromNow(kReopenInterval);
    std::error_code ec;
    if (!fs::is_directory(m_dir, ec)) {
        setProblem(SaveProblem::Removed, "the folder is not there");
        return false;
    }
    if (m_lockSupported && !m_lock.isOn(m_dir)) {
        // The folder was made again: it is locked afresh, unless another copy has taken it meanwhile.
        DataFolderLock lock;
        if (lock.take(m_dir, DataFolderLock::Kind::Exclusive) == DataFolderLock::Result::Held) {
            setProblem(SaveProblem::OtherCopy, "the folder was made again and another copy holds it");
            return false;
        }
        m_lock = std::move(lock);
    }
    Failure f;
    std::map<std::string, PrefValue, std::less<>> onDisk;
    if (!openWritable(0, &f, onDisk)) {
        close(true);
        failed(f);
        return false;
    }
    // Values only the file has (one put back from a copy) join those the game holds.
    for (auto& [key, value] : onDisk) m_values.emplace(key, std::move(value));
    m_writeAll = true;
    return true;
}

bool SqlitePrefsStore::commit(Failure* f, std::vector<std::string>* outKeys) {
    auto fail = [&] {
        f->code = sqlite3_extended_errcode(m_db);
        f->systemErrno = sqlite3_system_errno(m_db);
        f->text = sqlite3_errmsg(m_db);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    const auto& rows = m_writeAll ? m_values : m_pending;
    for (const auto& [key, value] : rows) {
        sqlite3_reset(m_upsert);
        sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const std::string_view type = prefTypeName(prefTypeOf(value));
        sqlite3_bind_text(m_upsert, 2, type.data(), static_cast<int>(type.size()), SQLITE_STATIC);
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            sqlite3_bind_int(m_upsert, 3, *i);
        } else if (const auto* fl = std::get_if<float>(&value)) {
            // SQLite turns a bound NaN into NULL, which the table refuses: it is kept as text.
            if (std::isnan(*fl)) {
                sqlite3_bind_text(m_upsert, 3, "nan", 3, SQLITE_STATIC);
            } else {
                sqlite3_bind_double(m_upsert, 3, static_cast<double>(*fl));
            }
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_text(m_upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        if (sqlite3_step(m_upsert) != SQLITE_DONE) {
            sqlite3_reset(m_upsert);
            return fail();
        }
    }
    sqlite3_reset(m_upsert);
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    outKeys->clear();
    for (const auto& [key, value] : rows) outKeys->push_back(key);
    m_pending.clear();
    m_writeAll = false;
    return true;
}

bool SqlitePrefsStore::flushBeforeClose(double busySeconds) {
    const auto until = secondsFromNow(busySeconds);
    for (;;) {
        if (flushNow(true)) return true;
        if (m_problem != SaveProblem::Busy || secondsUntil(until) <= 0.0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (m_pending.empty() && !m_writeAll) return true;  // nothing was left to save
    if (m_access != Access::Play) return false;         // the prefs tool says what it could not save
    if (m_writeAll) {
        Log::errorf("progress could not be saved: {} ({}); the {} value(s) the game held were not written",
                    saveProblemText(m_problem), m_path.string(), m_values.size());
    } else {
        Log::errorf("progress could not be saved: {} ({}); {} change(s) were not written",
                    saveProblemText(m_problem), m_path.string(), m_pending.size());
    }
    return false;
}

}  // namespace engine
