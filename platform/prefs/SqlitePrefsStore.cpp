#include "platform/prefs/SqlitePrefsStore.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <unistd.h>

#include <fmt/format.h>
#include <sqlite3.h>

#include "platform/log/Log.h"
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

fs::path defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "drivewright";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / ".local" / "share" / "drivewright";
}

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::open(const fs::path& dataDir, std::string* outError) {
    std::string scratch;
    std::string& error = outError ? *outError : scratch;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec || !fs::is_directory(dataDir)) {
        error = fmt::format("cannot create the data directory {}: {}", dataDir.string(),
                            ec ? ec.message() : "a file of that name is in the way");
        return nullptr;
    }
    if (access(dataDir.c_str(), W_OK | X_OK) != 0) {
        error = fmt::format("cannot write to the data directory {}", dataDir.string());
        return nullptr;
    }

    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore());
    store->m_path = dataDir / kFileName;
    bool corrupt = false;
    if (store->openDatabase(&error, &corrupt) && store->loadAll(&error, &corrupt)) return store;
    if (!corrupt) return nullptr;

    store->close(true);
    const fs::path aside = moveAside(store->m_path);
    if (aside.empty()) {
        error = fmt::format("the preference store {} is damaged and could not be moved aside", store->m_path.string());
        return nullptr;
    }
    Log::warningf("the preference store {} was damaged ({}); it was moved to {} and a fresh store was started",
                  store->m_path.string(), error, aside.string());
    store->m_movedAside = aside;
    store->m_values.clear();
    error.clear();
    if (store->openDatabase(&error, &corrupt) && store->loadAll(&error, &corrupt)) return store;
    return nullptr;
}

bool SqlitePrefsStore::openDatabase(std::string* outError, bool* outCorrupt) {
    *outCorrupt = false;
    int rc = sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    auto fail = [&](std::string_view what) {
        *outError = fmt::format("{}: {}", what, m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
        *outCorrupt = isCorruptionCode(m_db ? sqlite3_extended_errcode(m_db) : rc);
        return false;
    };
    if (rc != SQLITE_OK) return fail("cannot open");
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, 2000);
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        *outError = fmt::format("cannot write to {}", m_path.string());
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
        if ((sqlite3_extended_errcode(m_db) & 0xff) == SQLITE_ERROR) *outCorrupt = true;
        return false;
    }
    if (tables[0] > 0) {
        // A database of some other program: its contents are not ours to mix with.
        *outError = fmt::format("not a preference store ({} table(s) of another program)", tables[0]);
        *outCorrupt = true;
        return false;
    }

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
        *outError = "integrity check failed: " + integrity.substr(0, 200);
        *outCorrupt = true;
        return false;
    }
    if (tables[1] > 0) {
        rc = sqlite3_prepare_v3(m_db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &m_upsert, nullptr);
        if (rc != SQLITE_OK) {
            // A prefs table of another shape: not a store of ours, so keep it aside untouched.
            fail("not a preference store");
            *outCorrupt = true;
            return false;
        }
    }

    rc = sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail("not a usable database");
    rc = sqlite3_exec(m_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail("cannot set durable writes");
    if (m_upsert) return true;
    rc = sqlite3_exec(m_db, kSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail("cannot create the prefs table");
    rc = sqlite3_prepare_v3(m_db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &m_upsert, nullptr);
    if (rc != SQLITE_OK) return fail("cannot prepare the writes");
    return true;
}

bool SqlitePrefsStore::loadAll(std::string* outError, bool* outCorrupt) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        *outError = fmt::format("cannot read the prefs table: {}", sqlite3_errmsg(m_db));
        *outCorrupt = true;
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
            m_values[key] = storedInt(st, 2);
        } else if (type == "float") {
            m_values[key] = storedFloat(st, 2);
        } else {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            m_values[key] = text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, 2))) : std::string();
        }
    }
    if (rc != SQLITE_DONE) {
        *outError = fmt::format("cannot read the prefs table: {}", sqlite3_errmsg(m_db));
        *outCorrupt = isCorruptionCode(sqlite3_extended_errcode(m_db));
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
    // file and its log are kept as they are.
    if (m_db && leaveFilesAsTheyAre) sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

SqlitePrefsStore::~SqlitePrefsStore() {
    flush();
    close();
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

bool SqlitePrefsStore::flush() {
    if (m_pending.empty() || !m_db) return true;
    auto failed = [&](std::string_view what) {
        if (!m_reportedFailure) {
            Log::errorf("the preference store could not save {} change(s) ({}: {}); they are kept and retried",
                        m_pending.size(), what, sqlite3_errmsg(m_db));
            m_reportedFailure = true;
        }
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return failed("begin");
    for (const auto& [key, value] : m_pending) {
        sqlite3_reset(m_upsert);
        sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const std::string_view type = prefTypeName(prefTypeOf(value));
        sqlite3_bind_text(m_upsert, 2, type.data(), static_cast<int>(type.size()), SQLITE_STATIC);
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            sqlite3_bind_int(m_upsert, 3, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            // SQLite turns a bound NaN into NULL, which the table refuses: it is kept as text.
            if (std::isnan(*f)) {
                sqlite3_bind_text(m_upsert, 3, "nan", 3, SQLITE_STATIC);
            } else {
                sqlite3_bind_double(m_upsert, 3, static_cast<double>(*f));
            }
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_text(m_upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        if (sqlite3_step(m_upsert) != SQLITE_DONE) return failed("write");
    }
    sqlite3_reset(m_upsert);
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return failed("commit");
    m_pending.clear();
    m_reportedFailure = false;
    return true;
}

}  // namespace engine
