// Fuzz target: the preference store's file, prefs.db, as the game finds it in its data
// folder. The first byte chooses what the rest is:
//   even  the file's bytes as they are (a damaged file, another program's file, nonsense);
//   odd   rows of the store's table, or of a table of another shape, with values of every
//         SQLite type (whole numbers past 32 bits, floats, text, blobs, NULL), written into
//         a sound database as a hand edit with an SQLite shell would leave them.
// The store must then open as the game opens it (reading the file, or moving it aside and
// starting afresh), take a write, save it, and on the next open hold everything it held
// before and the write.
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/FuzzCheck.h"
#include "platform/log/Log.h"
#include "platform/prefs/SqlitePrefsStore.h"

namespace fs = std::filesystem;

namespace {

// A data folder of this process on a memory file system when there is one (the store
// syncs every save), emptied before each input.
const fs::path& dataDir() {
    static const fs::path dir = [] {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        return base / ("drivewright-fuzz-store-" + std::to_string(getpid()));
    }();
    return dir;
}

void emptyDataDir() {
    std::error_code ec;
    fs::remove_all(dataDir(), ec);
    fs::create_directories(dataDir(), ec);
}

// Table shapes: the store's own, then shapes a store must not take for its own.
const char* const kTables[] = {
    ("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type = 'int' OR type = 'float' OR"
     " type = 'string'), value NOT NULL) WITHOUT ROWID"),
    "CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT, value)",
    "CREATE TABLE prefs (key, type, value)",
    "CREATE TABLE prefs (key TEXT PRIMARY KEY, value)",
    "CREATE TABLE other (key TEXT PRIMARY KEY, type TEXT, value)",
    "CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT, value); CREATE VIEW v AS SELECT * FROM prefs",
};

// Keys the game reads, and a few that it never does.
const char* const kKeys[] = {"money", "diamond", "Level", "game_sound", "Mustangwheel_radius", "Mustang_disk_",
                             "ControlType", "QualityManager_qualitymode", "demopos_x", "", "k\0ey"};

void bindValue(sqlite3_stmt* st, int column, FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0: sqlite3_bind_int64(st, column, in.ConsumeIntegral<std::int64_t>()); break;
        case 1: sqlite3_bind_double(st, column, in.ConsumeFloatingPoint<double>()); break;
        case 2: {
            const std::string text = in.ConsumeRandomLengthString(64);
            sqlite3_bind_text(st, column, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
        case 3: {
            const std::vector<std::uint8_t> blob = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange(0, 32));
            sqlite3_bind_blob(st, column, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
            break;
        }
        case 4: sqlite3_bind_null(st, column); break;
        default: {
            static const char* const kTexts[] = {"nan", "inf", "-inf", "-Infinity", " 0.5 ", "+-1", "1e999", "0x10",
                                                 "99999999999", "-0", "", "1,5"};
            const char* t = kTexts[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kTexts) - 1)];
            sqlite3_bind_text(st, column, t, -1, SQLITE_STATIC);
        }
    }
}

void writeRows(const fs::path& file, FuzzedDataProvider& in) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    const char* table = kTables[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kTables) - 1)];
    sqlite3_exec(db, table, nullptr, nullptr, nullptr);
    const bool twoColumns = std::strstr(table, "(key TEXT PRIMARY KEY, value)") != nullptr;
    const bool other = std::strstr(table, "TABLE other") != nullptr;
    std::string insert = std::string("INSERT INTO ") + (other ? "other" : "prefs") +
                         (twoColumns ? " VALUES (?1, ?3)" : " VALUES (?1, ?2, ?3)");
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, insert.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        for (int row = 0; row < 64 && in.remaining_bytes() > 0; ++row) {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            if (in.ConsumeBool()) {
                const std::size_t k = in.ConsumeIntegralInRange<std::size_t>(0, std::size(kKeys) - 1);
                const std::size_t length = k + 1 == std::size(kKeys) ? 4 : std::strlen(kKeys[k]);
                sqlite3_bind_text(st, 1, kKeys[k], static_cast<int>(length), SQLITE_STATIC);
            } else {
                bindValue(st, 1, in);
            }
            if (!twoColumns) {
                if (in.ConsumeIntegralInRange(0, 3) > 0) {
                    static const char* const kTypes[] = {"int", "float", "string"};
                    sqlite3_bind_text(st, 2, kTypes[in.ConsumeIntegralInRange(0, 2)], -1, SQLITE_STATIC);
                } else {
                    bindValue(st, 2, in);
                }
            }
            bindValue(st, 3, in);
            sqlite3_step(st);  // a row the table refuses is left out, as the shell would
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

bool sameValue(const engine::PrefValue& a, const engine::PrefValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) {
        const float g = std::get<float>(b);
        return (std::isnan(*f) && std::isnan(g)) || std::memcmp(f, &g, sizeof g) == 0;
    }
    return a == b;
}

std::unique_ptr<engine::SqlitePrefsStore> openStore(const char* when) {
    std::string error;
    std::unique_ptr<engine::SqlitePrefsStore> store =
        engine::SqlitePrefsStore::open(dataDir(), engine::SqlitePrefsStore::Access::Play, &error);
    FUZZ_CHECK(store != nullptr, "the store did not open %s: %s", when, error.c_str());
    return store;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    emptyDataDir();
    const fs::path file = dataDir() / engine::SqlitePrefsStore::kFileName;
    if ((data[0] & 1) == 0) {
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data + 1),
                                                    static_cast<std::streamsize>(size - 1));
    } else {
        FuzzedDataProvider in(data + 1, size - 1);
        writeRows(file, in);
    }

    std::vector<engine::PrefEntry> before;
    {
        std::unique_ptr<engine::SqlitePrefsStore> store = openStore("at first");
        before = store->entries();
        for (const engine::PrefEntry& e : before) {
            FUZZ_CHECK(store->hasKey(e.key), "an entry that is not there");
            (void)store->getInt(e.key, 1);
            (void)store->getFloat(e.key, 1.0f);
            (void)store->getString(e.key, "x");
        }
        store->setInt("fuzz_written", 7);
        FUZZ_CHECK(store->flush(), "a write to the store that opened was not saved");
        engine::Log::resetOnce();
    }
    std::unique_ptr<engine::SqlitePrefsStore> again = openStore("again");
    FUZZ_CHECK(again->movedAside().empty(), "the store the game had saved to was moved aside");
    FUZZ_CHECK(again->getInt("fuzz_written", 0) == 7, "the saved write is lost");
    const std::vector<engine::PrefEntry> after = again->entries();
    std::size_t j = 0;
    for (const engine::PrefEntry& e : before) {
        if (e.key == "fuzz_written") continue;
        while (j < after.size() && after[j].key < e.key) ++j;
        FUZZ_CHECK(j < after.size() && after[j].key == e.key, "the key \"%s\" is lost", e.key.c_str());
        FUZZ_CHECK(sameValue(after[j].value, e.value), "the value of \"%s\" changed", e.key.c_str());
    }
    engine::Log::resetOnce();
    return 0;
}
