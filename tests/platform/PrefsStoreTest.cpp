// The preference stores: the typed contract both keep (the stored one also
// across a reopen), and the stored one's durability, crash safety and handling
// of damaged files and unusable data folders.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "platform/log/Log.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::PrefsStore;
using engine::SqlitePrefsStore;

using testsupport::LogCapture;
using testsupport::TempDir;

// A file that is missing or can't be opened reads as an empty string, the same as an empty file,
// so the damage test checks fs::exists apart from the bytes.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream closes on return, so the bytes are in place before a caller
// opens the store on them.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Equal contents, described by size and first difference (the files are large).
::testing::AssertionResult sameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    // Ends at the first differing byte, or at the shorter length when one string is a prefix of
    // the other: "abc" against "abXc" gives 2, "ab" against "abc" also gives 2.
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return ::testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                         << " were expected, first difference at byte " << at;
}

// The C++ standard fixes the output of mt19937 for a given seed, so each seed yields the same
// "damage" on every run and a failure can be repeated.
std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(rng() & 0xff);
    return out;
}

// EXPECT only records a failed open and the null pointer is still returned, so a caller has to
// ASSERT the result before it uses it.
std::unique_ptr<SqlitePrefsStore> openStore(const fs::path& dir) {
    std::string error;
    auto store = SqlitePrefsStore::open(dir, &error);
    EXPECT_TRUE(store) << error;
    return store;
}

// A plain connection to a database file, to look at what is on disk.
class RawDb {
public:
    explicit RawDb(const fs::path& file) {
        // SQLITE_OPEN_CREATE matters to the damage makers that build a foreign database at a path
        // where no file exists yet.
        sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // Waits up to two seconds for a lock held by another connection, since several tests keep
        // a store open on the same file while they look at it.
        sqlite3_busy_timeout(m_db, 2000);
    }
    ~RawDb() { sqlite3_close_v2(m_db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    ::testing::AssertionResult exec(const std::string& sql) {
        // SQLite allocates the message itself, so it has to go back through sqlite3_free, and only
        // after its text has been copied into the failure.
        char* message = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) {
            return ::testing::AssertionSuccess();
        }
        auto failure = ::testing::AssertionFailure() << sql << ": " << (message ? message : "?");
        sqlite3_free(message);
        return failure;
    }
    // Every row of the query, its columns joined by '|' (NULL as "NULL").
    std::vector<std::string> rows(const std::string& sql) {
        std::vector<std::string> out;
        // A lambda without captures converts to the plain C callback sqlite3_exec wants; the
        // result vector therefore travels through the void pointer. Returning 0 asks for the next
        // row, any other number would stop the query.
        sqlite3_exec(
            m_db, sql.c_str(),
            [](void* p, int n, char** values, char**) {
                std::string row;
                for (int i = 0; i < n; ++i) {
                    if (i) row += '|';
                    // sqlite3_exec hands over every column as text, so expected rows are compared
                    // as strings: a stored real 30 reads "30.0" and an integer 3 reads "3".
                    row += values[i] ? values[i] : "NULL";
                }
                static_cast<std::vector<std::string>*>(p)->push_back(row);
                return 0;
            },
            &out, nullptr);
        return out;
    }
    std::string integrity() {
        const auto r = rows("PRAGMA integrity_check");
        return r.empty() ? "no answer" : r.front();
    }

private:
    sqlite3* m_db = nullptr;
};

// ---------------------------------------------------------------------------
// The contract of both stores. reload() is a process restart for the stored
// one (flush, close, open again) and nothing for the one in memory, so every
// check below also holds after a restart.

struct MemoryKind {
    static constexpr const char* kName = "Memory";
    std::unique_ptr<PrefsStore> store = std::make_unique<engine::MemoryPrefsStore>();
    void reload() {}
};

struct SqliteKind {
    static constexpr const char* kName = "Sqlite";
    // Must stay declared before the store: the store's initializer needs the folder's path, and
    // members are destroyed in reverse order, so the store closes before its folder object goes.
    TempDir dir;
    std::unique_ptr<PrefsStore> store = openStore(dir.path());
    void reload() {
        // An explicit flush makes a failed write show up here as a test failure instead of later
        // as a missing value.
        ASSERT_TRUE(store->flush());
        // The old store has to be closed before the new one opens; assigning directly would open
        // the second while the first still held the file.
        store.reset();
        store = openStore(dir.path());
        ASSERT_TRUE(store);
    }
};

template <typename Kind>
class PrefsStoreContract : public ::testing::Test {
protected:
    // For the stored kind, reload() replaces the object behind this reference. A reference taken
    // earlier dangles afterwards, so tests must call store() again after a reload.
    PrefsStore& store() { return *m_kind.store; }
    void reload() { m_kind.reload(); }

    // Runs the checks now and again after a reload.
    template <typename F>
    void checkNowAndAfterReload(F&& check) {
        {
            SCOPED_TRACE("before the reload");
            check(store());
        }
        // An ASSERT inside reload() only leaves reload() itself. Without this wrapper a failed
        // reopen would go on to the second check and dereference a null store.
        ASSERT_NO_FATAL_FAILURE(reload());
        SCOPED_TRACE("after the reload");
        check(store());
    }

private:
    Kind m_kind;
};

// GoogleTest calls GetName for each type in the list, so the suites appear under Memory and Sqlite
// rather than under a bare index.
struct KindName {
    template <typename T>
    static std::string GetName(int) {
        return T::kName;
    }
};

using StoreKinds = ::testing::Types<MemoryKind, SqliteKind>;
TYPED_TEST_SUITE(PrefsStoreContract, StoreKinds, KindName);

TYPED_TEST(PrefsStoreContract, AbsentKeysAnswerTheDefault) {
    // The explicit this-> is required: the fixture is a base that depends on the type parameter,
    // so its members aren't found by plain name lookup.
    this->store().setInt("present", 1);
    this->checkNowAndAfterReload([](PrefsStore& s) {
        EXPECT_FALSE(s.hasKey("absent"));
        EXPECT_FALSE(s.hasKey("Present"));  // keys are exact
        EXPECT_EQ(s.getInt("absent"), 0);
        EXPECT_EQ(s.getInt("absent", -7), -7);
        EXPECT_EQ(s.getFloat("absent"), 0.0f);
        EXPECT_EQ(s.getFloat("absent", 2.5f), 2.5f);
        EXPECT_EQ(s.getString("absent"), "");
        EXPECT_EQ(s.getString("absent", "fallback"), "fallback");
        EXPECT_TRUE(s.hasKey("present"));
    });
}

// A read with the wrong type must answer the caller's default, never a conversion: the int 42 read
// as a float gives -1.0f and read as a string gives "d". The defaults differ from the stored
// values so that the two outcomes can't be confused.
TYPED_TEST(PrefsStoreContract, ValuesKeepTheTypeTheyWereWrittenWith) {
    PrefsStore& s = this->store();
    s.setString("s", "text");
    s.setInt("i", 42);
    s.setFloat("f", 0.25f);
    this->checkNowAndAfterReload([](PrefsStore& st) {
        EXPECT_EQ(st.getInt("i", -1), 42);
        EXPECT_EQ(st.getFloat("i", -1.0f), -1.0f);
        EXPECT_EQ(st.getString("i", "d"), "d");

        EXPECT_EQ(st.getFloat("f", -1.0f), 0.25f);
        EXPECT_EQ(st.getInt("f", -1), -1);
        EXPECT_EQ(st.getString("f", "d"), "d");

        EXPECT_EQ(st.getString("s", "d"), "text");
        EXPECT_EQ(st.getInt("s", -1), -1);
        EXPECT_EQ(st.getFloat("s", -1.0f), -1.0f);

        const auto entries = st.entries();  // sorted by key
        // ASSERT rather than EXPECT, because the lines after it index the first three entries.
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[0].key, "f");
        EXPECT_EQ(entries[0].value, engine::PrefValue(0.25f));
        EXPECT_EQ(entries[1].key, "i");
        EXPECT_EQ(entries[1].value, engine::PrefValue(std::int32_t{42}));
        EXPECT_EQ(entries[2].key, "s");
        EXPECT_EQ(entries[2].value, engine::PrefValue(std::string("text")));
    });
}

TYPED_TEST(PrefsStoreContract, OverwritingWithAnotherTypeReplacesTheType) {
    PrefsStore& s = this->store();
    s.setInt("k", 5);
    s.setString("k", "five");
    EXPECT_EQ(s.getInt("k", -1), -1);
    EXPECT_EQ(s.getString("k"), "five");
    ASSERT_NO_FATAL_FAILURE(this->reload());

    // Asks for the store afresh, because the reload above may have destroyed the object that s
    // refers to.
    this->store().setFloat("k", 1.5f);
    this->checkNowAndAfterReload([](PrefsStore& st) {
        EXPECT_EQ(st.getFloat("k"), 1.5f);
        EXPECT_EQ(st.getString("k", "d"), "d");
        EXPECT_EQ(st.getInt("k", -1), -1);
        // One entry shows that the int, the string and the float took each other's place under the
        // key, instead of being kept side by side by type.
        EXPECT_EQ(st.entries().size(), 1u);
    });
}

TYPED_TEST(PrefsStoreContract, NumbersRoundTripBitForBit) {
    const std::vector<std::int32_t> ints = {0, 1, -1, std::numeric_limits<std::int32_t>::max(),
                                            std::numeric_limits<std::int32_t>::min()};
    // Values that a detour through decimal text or a careless conversion would change: the
    // smallest denormal, both infinities, negative zero, the extremes. 16777217 is 2^24 + 1, which
    // a float can't hold, so the literal itself is already rounded to 16777216.
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       3.14159274f,
                                       1.0f / 3.0f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       16777217.0f};
    PrefsStore& s = this->store();
    for (size_t i = 0; i < ints.size(); ++i) s.setInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) s.setFloat("f" + std::to_string(i), floats[i]);
    // Kept out of the list above because its exact bits are not compared; it only has to come back
    // as some NaN.
    s.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    this->checkNowAndAfterReload([&](PrefsStore& st) {
        for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(st.getInt("i" + std::to_string(i), 7), ints[i]);
        for (size_t i = 0; i < floats.size(); ++i) {
            const float got = st.getFloat("f" + std::to_string(i), 7.0f);
            // Compares bit patterns because == calls -0.0f and 0.0f equal and would miss a lost
            // sign.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(floats[i]))
                << "wrote " << floats[i] << ", read " << got;
        }
        EXPECT_TRUE(std::isnan(st.getFloat("nan", 7.0f)));
    });
}

// The texts cover quoting, SQL in the data, multi-byte UTF-8, control characters and size. The one
// with a NUL needs its explicit length of 10 (3 + 1 + 6), as a plain literal would end at "nul".
// The accented literal is split because a hex escape swallows following hex digits: "\xAF"
// directly followed by c would be read as one escape.
TYPED_TEST(PrefsStoreContract, StringsRoundTripByteForByte) {
    // Each text is written under itself as the key too.
    const std::vector<std::string> texts = {
        "",
        "it's",
        "\"double\" and 'single'",
        "Robert'); DROP TABLE prefs;--",
        "\xC3\x9Cn\xC3\xAF" "c\xC3\xB8" "d\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x9A\x97",  // Ünïcødé 日本 🚗
        "line\nbreak\ttab\\backslash%s",
        std::string("nul\0inside", 10),
        std::string(20000, 'x'),
    };
    PrefsStore& s = this->store();
    for (const auto& t : texts) s.setString(t, t);
    this->checkNowAndAfterReload([&](PrefsStore& st) {
        for (const auto& t : texts) {
            // Failure messages show only the first 40 bytes, since one text is 20000 long.
            EXPECT_TRUE(st.hasKey(t)) << t.substr(0, 40);
            EXPECT_EQ(st.getString(t, "absent"), t) << t.substr(0, 40);
        }
        // An equal count shows that no two keys were merged, for example by cutting the one with
        // the NUL short, and that nothing extra was added.
        EXPECT_EQ(st.entries().size(), texts.size());
    });
}

// ---------------------------------------------------------------------------
// The stored one.

class SqlitePrefsStoreTest : public ::testing::Test {
protected:
    fs::path file() const { return dir.path() / SqlitePrefsStore::kFileName; }
    TempDir dir;
};

TEST_F(SqlitePrefsStoreTest, WritesReachTheDiskAtFlushAllPendingOnes) {
    auto store = openStore(dir.path());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->path(), file());
    EXPECT_TRUE(store->movedAside().empty());
    EXPECT_EQ(store->pendingWrites(), 0u);

    store->setInt("a", 1);
    store->setString("b", "two");
    store->setInt("a", 3);  // the same key again: still one pending write
    EXPECT_EQ(store->pendingWrites(), 2u);
    EXPECT_EQ(store->getInt("a"), 3);  // visible at once

    RawDb raw(file());
    // A second connection sees only committed rows, so an empty answer shows that the three writes
    // above exist in the store's memory alone.
    EXPECT_TRUE(raw.rows("SELECT key FROM prefs").empty());

    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->pendingWrites(), 0u);
    // The overwritten key appears once, with its last value 3, and each row names its type in a
    // column beside the value.
    EXPECT_EQ(raw.rows("SELECT key, type, value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"a|int|3", "b|string|two"}));
    // WAL mode is recorded in the database file, which is why a separate connection can report
    // what the store chose.
    EXPECT_EQ(raw.rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_TRUE(store->flush());  // nothing pending

    // Closing flushes what is left; a reopen finds everything.
    store->setFloat("c", 0.5f);
    store.reset();
    store = openStore(dir.path());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("a"), 3);
    EXPECT_EQ(store->getString("b"), "two");
    EXPECT_EQ(store->getFloat("c"), 0.5f);
    EXPECT_EQ(store->pendingWrites(), 0u);
}

// What a hand edit with an SQLite shell (or an older or damaged file) can
// leave in a float row, and the number the store holds for it. The store
// keeps it as it is, so that the prefs tool shows it; the game's reads decide
// what is usable (Prefs).
TEST_F(SqlitePrefsStoreTest, FloatRowsHoldTheNumberTheirValueNamesAndNaNForAnyOtherValue) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        const char* sql;  // the value as typed in the shell
        float held;
    };
    // The key of each row is "f" plus its index here, which the checks on f2 ('nan') and f12
    // ('lots') at the end rely on; append new rows rather than inserting them. 1e300 fits a double
    // but passes the largest float, about 3.4e38, so it is held as infinity.
    const Row rows[] = {
        {"0.25", 0.25f},       {"3", 3.0f},             {"'nan'", kNaN},        {"'-nan'", kNaN},
        {"9e999", kInf},       {"-9e999", -kInf},       {"'inf'", kInf},        {"'-Infinity'", -kInf},
        {"1e300", kInf},       {"-1e300", -kInf},       {"' 0.5 '", 0.5f},      {"'+2'", 2.0f},
        {"'lots'", kNaN},      {"''", kNaN},            {"'1.5x'", kNaN},       {"x'00ff'", kNaN},
        {"'+-1'", kNaN},
    };
    {
        // Opened and closed once just to create the prefs table that the raw inserts below write
        // into.
        auto store = openStore(dir.path());
        ASSERT_TRUE(store);
    }
    {
        RawDb raw(file());
        for (size_t i = 0; i < std::size(rows); ++i) {
            // The value is pasted in as SQL, so text cases carry their own quotes and x'00ff'
            // arrives as a blob.
            ASSERT_TRUE(raw.exec("INSERT INTO prefs VALUES ('f" + std::to_string(i) + "', 'float', " + rows[i].sql +
                                 ")"));
        }
        ASSERT_TRUE(raw.exec("INSERT INTO prefs VALUES ('wide', 'int', 99999999999), ('low', 'int', -99999999999)"));
    }
    auto store = openStore(dir.path());
    ASSERT_TRUE(store);
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].sql);
        // The default 7 belongs to no row, so an entry that was dropped on loading can't be
        // mistaken for one held as NaN.
        const float got = store->getFloat("f" + std::to_string(i), 7.0f);
        // NaN compares unequal even to itself, so these rows need isnan in place of EXPECT_EQ.
        if (std::isnan(rows[i].held)) {
            EXPECT_TRUE(std::isnan(got)) << got;
        } else {
            EXPECT_EQ(got, rows[i].held);
        }
    }
    // A whole number past 32 bits stops at the end it passed.
    EXPECT_EQ(store->getInt("wide"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store->getInt("low"), std::numeric_limits<std::int32_t>::min());
    // Reading changed nothing on disk.
    store.reset();
    RawDb raw(file());
    EXPECT_EQ(raw.rows("SELECT value FROM prefs WHERE key = 'f2'"), std::vector<std::string>{"nan"});
    EXPECT_EQ(raw.rows("SELECT value FROM prefs WHERE key = 'f12'"), std::vector<std::string>{"lots"});
}

TEST_F(SqlitePrefsStoreTest, AFrameIsOneTransactionAndAFailedFlushKeepsItsWrites) {
    std::string error;
    auto store = SqlitePrefsStore::open(dir.path(), SqlitePrefsStore::Access::Play, &error);
    ASSERT_TRUE(store);
    // Committed before the trouble starts, so the failed flush has an old value on disk that it
    // must leave alone, not just new keys to hold back.
    store->setInt("kept", 1);
    ASSERT_TRUE(store->flush());

    // The storage refuses one write of the frame: none of the others may reach the disk.
    RawDb raw(file());
    // RAISE(ABORT) makes the insert of key c fail with an error while other keys are still
    // accepted, which gives a frame that fails on one write only.
    ASSERT_TRUE(raw.exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'c'"
                         " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    store->setInt("a", 10);
    store->setString("b", "20");
    store->setFloat("c", 30.0f);
    store->setInt("kept", 2);

    LogCapture log;
    EXPECT_FALSE(store->flush());
    // The four are a, b, c and the new value of kept: a failed flush drops none of its writes, not
    // even those the storage would have taken.
    EXPECT_EQ(store->pendingWrites(), 4u);
    // Neither a nor b is there and kept still has its old 1, so the accepted writes were rolled
    // back together with the refused one.
    EXPECT_EQ(raw.rows("SELECT key, value FROM prefs ORDER BY key"), std::vector<std::string>{"kept|1"});
    EXPECT_EQ(store->getString("b"), "20");  // still readable

    // Retried each frame, reported once; new writes join the pending ones.
    store->setInt("d", 40);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(store->pendingWrites(), 5u);
    // Two flushes have failed by now, yet the capture holds one line; a lasting fault must not
    // fill the log at frame rate.
    EXPECT_EQ(log.lines().size(), 1u);

    ASSERT_TRUE(raw.exec("DROP TRIGGER refuse"));
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->pendingWrites(), 0u);
    EXPECT_EQ(raw.rows("SELECT key, value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"a|10", "b|20", "c|30.0", "d|40", "kept|2"}));
}

// Crashes: a child process writes two values a frame and flushes, reporting
// each flush that returned over a pipe; it ends cleanly (with a last write it
// never flushes), kills itself between a frame's writes and its flush, or is
// killed from outside while it writes.
enum class Ending { ExitWithUnflushedWrite, KilledBeforeFlush, KilledFromOutside };

// Builds keys such as "r0/3/text". The round is part of the key, so all rounds can share one
// folder and earlier ones can still be looked up.
std::string frameKey(int round, int frame, const char* what) {
    return "r" + std::to_string(round) + "/" + std::to_string(frame) + "/" + what;
}
// Computed from round and frame alone, so the parent can work out the expected text without
// receiving it from the child. Lengths run from 100 to 3099: frame 8 gives 3176 % 3000 = 176, so
// 276 characters. Round 1, frame 27 uses 28 % 26 = 2, the letter c.
std::string payload(int round, int frame) {
    return std::string(100 + (frame * 397) % 3000, static_cast<char>('a' + (round + frame) % 26));
}

struct WriterRun {
    std::vector<int> flushed;  // frames whose flush returned true, in order
    // The raw waitpid status, to be read with the WIFEXITED and WIFSIGNALED families of macros.
    int status = 0;
};

WriterRun runWriter(const fs::path& dir, int round, Ending ending, int frames) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    // The pipe is created before the fork so that both processes hold its ends; no store is opened
    // here in the parent, so no SQLite connection is carried across.
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        close(fds[0]);
        engine::Log::setQuiet(true);
        std::string error;
        auto store = SqlitePrefsStore::open(dir, &error);
        // The child leaves by _exit with its own code for each failure (3 open, 4 flush, 5 pipe),
        // which the parent's status check then prints. It must not return into the copied test
        // runner.
        if (!store) _exit(3);
        for (int i = 0; i < frames; ++i) {
            store->setString(frameKey(round, i, "text"), payload(round, i));
            store->setInt(frameKey(round, i, "index"), i);
            // Strikes after both writes of the frame but before its flush. With 20 frames this is
            // frame 10, so frames 0 to 9 are reported and frame 10 must leave no trace.
            if (ending == Ending::KilledBeforeFlush && i == frames / 2) raise(SIGKILL);
            if (!store->flush()) _exit(4);
            // Reported only after flush() returned true, so every number the parent reads stands
            // for a frame that has to survive.
            if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(5);
        }
        store->setInt("unflushed", round);
        _exit(0);  // no destructors: the last write is lost as in a crash
    }
    // The parent must drop its own copy of the write end, or the read loop would never see the end
    // of the pipe and would hang once the child is gone.
    close(fds[1]);
    WriterRun run;
    int frame = 0;
    while (read(fds[0], &frame, sizeof frame) == static_cast<ssize_t>(sizeof frame)) {
        run.flushed.push_back(frame);
        // The count passes 15 once, so the signal is sent once. The loop then keeps reading,
        // because reports written before the child died may still be waiting in the pipe.
        if (ending == Ending::KilledFromOutside && run.flushed.size() == 15) kill(pid, SIGKILL);
    }
    close(fds[0]);
    // Collects the child, so no zombie remains and no writer is still alive when the file is
    // inspected.
    waitpid(pid, &run.status, 0);
    return run;
}

TEST_F(SqlitePrefsStoreTest, ACrashLosesAtMostTheFrameInFlight) {
    struct Round {
        Ending ending;
        int frames;
    };
    const Round rounds[] = {
        {Ending::ExitWithUnflushedWrite, 20},
        {Ending::KilledBeforeFlush, 20},
        {Ending::KilledFromOutside, 100000},  // killed long before its end
        {Ending::KilledFromOutside, 100000},
    };
    // All rounds use the same folder, so each one starts from the files the crash before it left
    // behind.
    for (int r = 0; r < static_cast<int>(std::size(rounds)); ++r) {
        SCOPED_TRACE("round " + std::to_string(r));
        const Round& round = rounds[r];
        const WriterRun run = runWriter(dir.path(), r, round.ending, round.frames);

        int lastFlushed = -1;
        // Reports must be 0, 1, 2 and so on without a gap, which lets lastFlushed alone stand for
        // the whole list below.
        for (size_t i = 0; i < run.flushed.size(); ++i) ASSERT_EQ(run.flushed[i], static_cast<int>(i));
        if (!run.flushed.empty()) lastFlushed = run.flushed.back();
        switch (round.ending) {
            case Ending::ExitWithUnflushedWrite:
                ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
                ASSERT_EQ(lastFlushed, round.frames - 1);
                break;
            case Ending::KilledBeforeFlush:
                ASSERT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL) << run.status;
                // With 20 frames the child dies in frame 10, so the last one reported is 20 / 2 -
                // 1 = 9.
                ASSERT_EQ(lastFlushed, round.frames / 2 - 1);
                break;
            case Ending::KilledFromOutside:
                ASSERT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL) << run.status;
                // The kill goes out at the fifteenth report, which is frame 14; the child may get
                // further before the signal lands, hence at least.
                ASSERT_GE(lastFlushed, 14);
                break;
        }

        {
            // Runs before the store opens, so the store can't have repaired or replaced the file
            // first, and the braces close this connection again.
            RawDb raw(file());
            EXPECT_EQ(raw.integrity(), "ok");
        }
        auto store = openStore(dir.path());
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->movedAside().empty());
        EXPECT_FALSE(store->hasKey("unflushed"));

        // Every frame of this round on disk is whole, and they are the ones
        // whose flush returned, plus at most the one in flight.
        int stored = 0;
        // Either key is enough to enter the loop, so a frame with only one of its two values on
        // disk fails the checks inside instead of quietly ending the count.
        while (store->hasKey(frameKey(r, stored, "index")) || store->hasKey(frameKey(r, stored, "text"))) {
            EXPECT_EQ(store->getInt(frameKey(r, stored, "index"), -1), stored);
            EXPECT_EQ(store->getString(frameKey(r, stored, "text")), payload(r, stored));
            ++stored;
        }
        // The loop ended at the first missing frame; this looks one further, to catch a frame that
        // was stored after a lost one.
        EXPECT_FALSE(store->hasKey(frameKey(r, stored + 1, "index")));
        // stored is a count and lastFlushed an index, so reported frames 0 to 14 demand at least
        // 15 stored.
        EXPECT_GE(stored, lastFlushed + 1);
        if (round.ending == Ending::KilledFromOutside) {
            // The kill can land after a commit but before its report. With frame 14 reported last,
            // 15 or 16 stored frames are both right; 17 would mean a flush returned without being
            // reported.
            EXPECT_LE(stored, lastFlushed + 2);
        } else {
            EXPECT_EQ(stored, lastFlushed + 1);
        }
        // The rounds before are all still there.
        for (int before = 0; before < r; ++before) {
            EXPECT_TRUE(store->hasKey(frameKey(before, 0, "text"))) << before;
        }
    }
}

// Damaged files.

struct Damage {
    const char* name;
    // Puts the damage at the given path and leaves nothing open on it. Makers use ASSERT, which
    // only leaves the maker, so callers wrap the call in ASSERT_NO_FATAL_FAILURE.
    void (*make)(const fs::path& file);
};

// Each entry becomes one test named after its first field, so names must be unique and made of
// letters and digits.
const Damage kDamages[] = {
    {"RandomBytes", [](const fs::path& file) { writeBytes(file, randomBytes(8192, 1)); }},
    {"RandomBytesWithCompanions",
     [](const fs::path& file) {
         writeBytes(file, randomBytes(8192, 2));
         // SQLite looks for its log and shared-memory index under the database's name plus these
         // suffixes, so left-overs here would be taken as belonging to the file.
         writeBytes(fs::path(file.string() + "-wal"), "left-over log");
         writeBytes(fs::path(file.string() + "-shm"), "left-over index");
     }},
    {"TruncatedStore",
     [](const fs::path& file) {
         {
             std::string error;
             auto store = SqlitePrefsStore::open(file.parent_path(), &error);
             ASSERT_TRUE(store) << error;
             // 200 values of 200 bytes make 40000 bytes of text, well past the 8192 checked below,
             // so cutting the file in half removes pages that hold data.
             for (int i = 0; i < 200; ++i) store->setString("key" + std::to_string(i), std::string(200, 'v'));
             ASSERT_TRUE(store->flush());
         }
         // The last connection to close copies the log into the main file and deletes it. Were a
         // log left, the cut could be partly made good from it and this would be a different case.
         ASSERT_FALSE(fs::exists(file.string() + "-wal"));  // all in the main file
         const auto size = fs::file_size(file);
         ASSERT_GT(size, 8192u);
         fs::resize_file(file, size / 2);
     }},
    {"TruncatedStoreWithItsLog",
     [](const fs::path& file) {
         // Older values in the file, the latest still in its log, as a crash leaves them.
         {
             std::string error;
             auto store = SqlitePrefsStore::open(file.parent_path(), &error);
             ASSERT_TRUE(store) << error;
             for (int i = 0; i < 200; ++i) store->setString("key" + std::to_string(i), std::string(200, 'v'));
         }
         // The write happens in a child because leaving by _exit skips the store's destructor;
         // closing normally in this process would fold the log back into the main file.
         const pid_t pid = fork();
         if (pid == 0) {
             engine::Log::setQuiet(true);
             auto store = SqlitePrefsStore::open(file.parent_path(), nullptr);
             if (!store) _exit(3);
             store->setString("latest", "only in the log");
             _exit(store->flush() ? 0 : 4);
         }
         int status = 0;
         waitpid(pid, &status, 0);
         ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
         // Proves that the set-up worked: without a log that holds something, this case would be
         // no different from TruncatedStore.
         ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
         fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"OtherProgramsDatabase",
     [](const fs::path& file) {
         RawDb raw(file);
         ASSERT_TRUE(raw.exec("CREATE TABLE scores (name TEXT, points INTEGER);"
                              "INSERT INTO scores VALUES ('ann', 10), ('bob', 7)"));
     }},
    {"UnknownFileFormat",
     [](const fs::path& file) {
         // A sound store whose header names a schema format SQLite does not know (found by fuzzing).
         {
             std::string error;
             auto store = SqlitePrefsStore::open(file.parent_path(), &error);
             ASSERT_TRUE(store) << error;
             store->setInt("money", 100);
         }
         std::string bytes = readBytes(file);
         // Bytes 44 to 47 are about to be replaced, so the file has to reach past them.
         ASSERT_GT(bytes.size(), 48u);
         // The length 4 is given because the literal begins with NUL bytes and would otherwise
         // make an empty string. SQLite defines schema formats 1 to 4 only.
         bytes.replace(44, 4, std::string("\0\0\0\xfa", 4));  // (big-endian) schema format number 250
         writeBytes(file, bytes);
     }},
    {"PrefsTableOfAnotherShape",
     [](const fs::path& file) {
         // The table has the expected name but other columns, so finding a table called prefs is
         // not enough to accept a file.
         RawDb raw(file);
         ASSERT_TRUE(raw.exec("CREATE TABLE prefs (id INTEGER PRIMARY KEY, data BLOB);"
                              "INSERT INTO prefs VALUES (1, x'00ff')"));
     }},
};

// GoogleTest finds this by argument lookup and prints the case's name; otherwise it would dump the
// struct's raw bytes, which are just pointers.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedStoreTest : public SqlitePrefsStoreTest, public ::testing::WithParamInterface<Damage> {};

std::vector<std::string> fileNames(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    // directory_iterator promises no order, so sorting keeps the result the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

TEST_P(DamagedStoreTest, IsMovedAsideUntouchedAndAFreshStoreStarts) {
    ASSERT_NO_FATAL_FAILURE(GetParam().make(file()));
    std::map<std::string, std::string> before;  // every file and its bytes
    // Taken before the store opens, as the open is what moves the files; this copy is the only
    // record of how they were.
    for (const auto& name : fileNames(dir.path())) before[name] = readBytes(dir.path() / name);

    LogCapture log;
    const std::time_t openedAt = std::time(nullptr);
    auto store = openStore(dir.path());
    ASSERT_TRUE(store);

    // prefs.db.corrupt-<UTC time>, holding the original bytes; companions moved along.
    const fs::path aside = store->movedAside();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(aside.parent_path(), dir.path());
    const std::string asideName = aside.filename().string();
    std::smatch m;
    // The time is captured without its Z. The optional number after it allows for a name that was
    // already taken in the same second.
    ASSERT_TRUE(std::regex_match(asideName, m, std::regex(R"(prefs\.db\.corrupt-(\d{8}T\d{6})Z(-\d+)?)")))
        << asideName;
    std::tm tm{};
    ASSERT_TRUE(strptime(m[1].str().c_str(), "%Y%m%dT%H%M%S", &tm));
    // timegm reads the fields as UTC, so a name made from local time would be off by the zone's
    // offset, far beyond the five seconds allowed for a slow run.
    EXPECT_LE(std::abs(static_cast<long>(timegm(&tm) - openedAt)), 5L) << "not the UTC time of the move";

    for (const auto& [name, bytes] : before) {
        // Carries over whatever follows "prefs.db": the main file has nothing left and maps to the
        // aside name itself, while "prefs.db-wal" maps to the aside name plus "-wal". Keeping the
        // suffix lets SQLite still pair the moved log with its database.
        const std::string moved = asideName + name.substr(std::string("prefs.db").size());
        EXPECT_TRUE(fs::exists(dir.path() / moved)) << moved;
        // The shared-memory index is rebuilt by whoever reads the log; the file and the log are kept as they were.
        if (!moved.ends_with("-shm")) {
            EXPECT_TRUE(sameBytes(readBytes(dir.path() / moved), bytes)) << moved;
        }
    }

    const auto lines = log.lines();
    // One line for the whole move, companions included, and it has to name the new path so that
    // the user can find the old data.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(aside.string()), std::string::npos) << lines[0];

    // The new store is empty and works across a reopen.
    EXPECT_TRUE(store->entries().empty());
    store->setInt("fresh", 1);
    ASSERT_TRUE(store->flush());
    store.reset();
    store = openStore(dir.path());
    ASSERT_TRUE(store);
    // The replacement must be accepted as sound on the next start; otherwise every start would set
    // the preferences aside again.
    EXPECT_TRUE(store->movedAside().empty());
    EXPECT_EQ(store->getInt("fresh"), 1);
    EXPECT_EQ(store->entries().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStoreTest, ::testing::ValuesIn(kDamages),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SqlitePrefsStoreTest, AnEmptyFileIsAnEmptyStoreNotADamagedOne) {
    // SQLite takes a file of zero length for a new, empty database, so there is nothing here worth
    // setting aside.
    writeBytes(file(), "");  // a crash right after the file was made
    auto store = openStore(dir.path());
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->movedAside().empty());
    store->setInt("x", 1);
    EXPECT_TRUE(store->flush());
}

TEST_F(SqlitePrefsStoreTest, DamagedFilesMovedAsideInTheSameSecondKeepTheirOwnNames) {
    // Files already under the names of this second and the next two, as left
    // by earlier moves.
    const auto stampAt = [](std::time_t t) {
        std::tm tm{};
        gmtime_r(&t, &tm);
        char buf[32];
        std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
        return std::string(buf);
    };
    std::map<fs::path, std::string> expected;
    const std::time_t now = std::time(nullptr);
    // Three seconds are occupied, not one, so that the first move still meets a taken name if the
    // clock ticks between here and the open.
    for (int s = 0; s < 3; ++s) {
        const fs::path earlier = dir.path() / ("prefs.db.corrupt-" + stampAt(now + s));
        writeBytes(earlier, "earlier " + std::to_string(s));
        expected[earlier] = "earlier " + std::to_string(s);
    }

    LogCapture log;
    for (unsigned n = 0; n < 2; ++n) {
        const std::string bytes = randomBytes(4096, 10 + n);
        writeBytes(file(), bytes);
        auto store = openStore(dir.path());
        ASSERT_TRUE(store);
        ASSERT_FALSE(store->movedAside().empty());
        // The map holds the earlier files and, in the second pass, the file moved in the first, so
        // a reused name of either sort is caught.
        EXPECT_EQ(expected.count(store->movedAside()), 0u) << store->movedAside();
        expected[store->movedAside()] = bytes;
        store.reset();
        // Clears away the fresh store so that the next pass starts from a lone damaged file.
        // fs::remove just returns false for a companion that isn't there.
        fs::remove(file());
        fs::remove(file().string() + "-wal");
        fs::remove(file().string() + "-shm");
    }
    // Three earlier files plus two moved ones; the loop after it then proves that none of the five
    // was overwritten.
    EXPECT_EQ(expected.size(), 5u);
    for (const auto& [path, bytes] : expected) EXPECT_TRUE(sameBytes(readBytes(path), bytes)) << path;
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(SqlitePrefsStoreTest, AnUnusableDataFolderGivesNoStoreAndAOneLineReason) {
    writeBytes(dir.path() / "blocker", "a regular file");
    // Permission bits do not stop root: a regular file where a folder should be does.
    const fs::path cases[] = {dir.path() / "blocker", dir.path() / "blocker" / "data",
                              dir.path() / "blocker" / "deeper" / "data"};
    for (const fs::path& dataDir : cases) {
        SCOPED_TRACE(dataDir.string());
        std::string error;
        EXPECT_EQ(SqlitePrefsStore::open(dataDir, &error), nullptr);
        // The reason must name the folder that was asked for, so that the user knows which path to
        // put right.
        EXPECT_NE(error.find(dataDir.string()), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(SqlitePrefsStore::open(dataDir, nullptr), nullptr);  // no place for the reason: still no store
    }
    // The failed opens must not have deleted or replaced the file that stood in the way.
    EXPECT_EQ(readBytes(dir.path() / "blocker"), "a regular file");
}

}  // namespace
