// Hand edits of a data folder's store for the tests (AppTest::editStore): rows
// written with SQLite directly, as a player with an SQLite shell could. Kept
// apart from AppRun.cpp so that only the tests that edit a store link SQLite.
#include <sqlite3.h>

#include "AppRun.h"

namespace apptest {

void AppTest::editStore(const fs::path& dataDir, const std::vector<RawRow>& rows) {
    if (!fs::exists(dataDir / "prefs.db") && !rows.empty()) {
        // The first row's key, which the edit then overwrites, so that the store holds nothing else.
        const RawRow& r = rows.front();
        const std::string placeholder = r.type == "string" ? "" : "0";
        const RunResult made = run({"prefs", "set", r.key, r.type, placeholder, "--data-dir", dataDir.string()});
        ASSERT_EQ(made.status, 0) << made.describe();
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir / "prefs.db").c_str(), &db), SQLITE_OK);
    std::string sql = "BEGIN;";
    for (const RawRow& r : rows) {
        char* key = sqlite3_mprintf("%Q", r.key.c_str());
        char* type = sqlite3_mprintf("%Q", r.type.c_str());
        sql += std::string("INSERT INTO prefs (key, type, value) VALUES (") + key + ", " + type + ", " + r.sqlValue +
               ") ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value;";
        sqlite3_free(key);
        sqlite3_free(type);
    }
    sql += "COMMIT;";
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << "\n" << sql;
    sqlite3_free(error);
    sqlite3_close(db);
}

}  // namespace apptest
