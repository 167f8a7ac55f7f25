/*
 * Turns the preference rows of a game folder, and the values the trace's events carry, into one
 * typed form in which they can be compared. fromJson makes a value from an event and readStore
 * makes one for each row it keeps; equality needs the same type first and then the same content.
 * readStore copies the database into a scratch folder that it empties beforehand, checks the copy,
 * then reads its rows. An early return leaves that scratch folder in place, while a pass through
 * the row loop removes it.
 */
#include "StoreRows.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace killtest {

// --- values ---

bool Value::operator==(const Value& o) const {
    if (type != o.type) return false;
    switch (type) {
        case Type::Int: return i == o.i;
        // Two NaNs count as equal, which a plain float comparison would deny, so a NaN held on
        // both sides is not reported as a difference.
        case Type::Float: return f == o.f || (std::isnan(f) && std::isnan(o.f));
        case Type::String: return s == o.s;
    }
    return false;
}

std::string Value::text() const {
    switch (type) {
        case Type::Int: return std::to_string(i);
        case Type::Float: return fmt::format("{}", f);
        case Type::String: return "\"" + s + "\"";
    }
    return {};
}

std::optional<Value> Value::fromJson(const nlohmann::json& v) {
    Value out;
    // The way the number is written decides the type: 3 gives an Int and 3.0 a Float, and those
    // two do not compare equal.
    if (v.is_number_integer()) {
        out.type = Type::Int;
        out.i = v.get<std::int64_t>();
    } else if (v.is_number_float()) {
        out.type = Type::Float;
        // Narrowed just as readStore narrows a REAL column: 0.1 parsed as a double becomes 0.1f on
        // both sides, where the unnarrowed double would differ.
        out.f = static_cast<float>(v.get<double>());
    } else if (v.is_string()) {
        out.type = Type::String;
        out.s = v.get<std::string>();
    } else {
        return std::nullopt;
    }
    return out;
}


// --- the store ---

StoreRead readStore(const fs::path& dataDir, const fs::path& scratchDir) {
    StoreRead out;
    std::error_code ec;
    fs::remove_all(scratchDir, ec);
    fs::create_directories(scratchDir, ec);
    const fs::path db = dataDir / "prefs.db";
    if (!fs::exists(db)) {
        out.error = "there is no prefs.db";
        return out;
    }
    // After a kill, committed rows may exist only in the -wal file, so a copy of prefs.db alone
    // could lack them. A companion file that is absent is skipped.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path from = dataDir / (std::string("prefs.db") + suffix);
        if (fs::exists(from))
            fs::copy_file(from, scratchDir / from.filename(), fs::copy_options::overwrite_existing, ec);
        if (ec) {
            out.error = fmt::format("cannot copy {}: {}", from.string(), ec.message());
            return out;
        }
    }
    sqlite3* handle = nullptr;
    const fs::path copy = scratchDir / "prefs.db";
    // Without SQLITE_OPEN_CREATE a missing copy is an error instead of a new empty database; write
    // access lets SQLite recover the log.
    if (sqlite3_open_v2(copy.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        out.error = fmt::format("cannot open the store: {}", handle ? sqlite3_errmsg(handle) : "out of memory");
        // SQLite can hand out a handle even when opening fails, and it still has to be closed;
        // closing null does nothing.
        sqlite3_close(handle);
        return out;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(handle, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
        // A sound database gives the single row "ok"; otherwise each problem comes as its own row,
        // joined here with "; ".
        while (sqlite3_step(st) == SQLITE_ROW) {
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            out.integrity += (out.integrity.empty() ? "" : "; ") + std::string(t ? t : "");
        }
    } else {
        out.integrity = sqlite3_errmsg(handle);
    }
    sqlite3_finalize(st);
    if (sqlite3_prepare_v2(handle, "SELECT key, type, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
        out.error = fmt::format("cannot read the prefs table: {}", sqlite3_errmsg(handle));
        sqlite3_close(handle);
        return out;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const char* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        if (!key || !type) continue;
        Value v;
        const std::string_view t = type;
        if (t == "int") {
            v.type = Value::Type::Int;
            v.i = sqlite3_column_int64(st, 2);
        } else if (t == "float") {
            v.type = Value::Type::Float;
            // SQLite keeps no NaN as a REAL, so text in a float row is taken as NaN;
            // sqlite3_column_double would make 0 of a word.
            v.f = sqlite3_column_type(st, 2) == SQLITE_TEXT ? std::numeric_limits<float>::quiet_NaN()
                                                            : static_cast<float>(sqlite3_column_double(st, 2));
        } else {
            v.type = Value::Type::String;
            const char* s = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            // The byte count keeps any zero bytes inside the string, and is asked for after the
            // text so that it measures that form.
            v.s = s ? std::string(s, static_cast<size_t>(sqlite3_column_bytes(st, 2))) : std::string();
        }
        out.rows[key] = v;
    }
    // Any end but SQLITE_DONE means the rows gathered so far may be incomplete.
    if (rc != SQLITE_DONE) out.error = fmt::format("cannot read the prefs table: {}", sqlite3_errmsg(handle));
    sqlite3_finalize(st);
    sqlite3_close(handle);
    fs::remove_all(scratchDir, ec);
    // Says only that the rows were read: integrity can still hold something other than "ok", so a
    // caller has to look at both.
    out.read = out.error.empty();
    return out;
}

}  // namespace killtest
