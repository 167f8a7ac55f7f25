// The stored preference store under faults: the data folder's lock (one game
// at a time, let go when the process is killed), a store held by another
// program (a flush gives up at once and loses nothing; the last one retries
// for a while), the file or its folder removed while the game plays (told,
// and everything written again when the folder is back), reading that
// changes nothing, the causes of a failed save in a player's words, the paths
// SQLite cannot open, and the data folder without HOME.
#include <gtest/gtest.h>

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "platform/log/Log.h"
#include "platform/prefs/DataFolderLock.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::DataFolderLock;
using engine::SaveProblem;
using engine::SqlitePrefsStore;
using Access = SqlitePrefsStore::Access;
using Clock = std::chrono::steady_clock;

using testsupport::LogCapture;
using testsupport::TempDir;

// Another program's connection to the store: a database browser, or a look at what is on disk.
class OtherProgram {
public:
    explicit OtherProgram(const fs::path& file) {
        // Opened without the create flag, so looking at a store that is not there does not make
        // one. The result is not checked here; a connection that did not open shows in the calls
        // made on it.
        sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~OtherProgram() { sqlite3_close_v2(m_db); }
    // A copy would close the same connection a second time.
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    bool exec(const std::string& sql) {
        return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // The stored value of a key as text, or nothing.
    std::optional<std::string> value(const std::string& key) {
        sqlite3_stmt* st = nullptr;
        // The key is bound as a parameter, so it needs no quoting. SQLite turns a stored number
        // into text when asked for it as text, which is why the tests compare with "200".
        sqlite3_prepare_v2(m_db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::optional<std::string> out;
        // The text belongs to the statement and is gone once that is finalized, so it is copied
        // into the string first.
        if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3* m_db = nullptr;
};

// Measured on the steady clock, so a change of the system time cannot upset the limits the tests
// set.
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

std::unique_ptr<SqlitePrefsStore> openStore(const fs::path& dir, Access access) {
    std::string error;
    auto store = SqlitePrefsStore::open(dir, access, &error);
    // ASSERT returns without a value and cannot be used in a function that returns one. This only
    // records the failure and its reason, so callers check the pointer before using it.
    EXPECT_TRUE(store) << error;
    return store;
}

// Each test gets a folder of its own. The "data" folder inside it is not made here: opening for
// play or edit creates it, and one test checks that reading does not.
class StoreFaults : public ::testing::Test {
protected:
    // A line logged once by an earlier test would otherwise be kept back in this one, and the
    // checks on the log text would miss it.
    void SetUp() override { engine::Log::resetOnce(); }
    // Has to stay above dir, which is built from its path: members are initialized in the order
    // they are declared.
    TempDir tmp;
    fs::path dir = tmp.path() / "data";
    fs::path file() const { return dir / SqlitePrefsStore::kFileName; }
};

// --- the data folder's lock ---

TEST_F(StoreFaults, TheFolderLockLetsOneGameInAndGoesWithAKilledProcess) {
    // The lock is used here without a store, so the folder has to be made by hand.
    fs::create_directories(dir);
    DataFolderLock game;
    ASSERT_EQ(game.take(dir, DataFolderLock::Kind::Exclusive), DataFolderLock::Result::Taken);
    EXPECT_EQ(DataFolderLock::holder(dir), getpid());
    {
        DataFolderLock second, tool;
        // The holder is this same process, so the lock must keep two objects apart and not only
        // two processes.
        EXPECT_EQ(second.take(dir, DataFolderLock::Kind::Exclusive), DataFolderLock::Result::Held);
        const auto before = Clock::now();
        // A shared lock is refused too while the exclusive one is held, but only after the 0.2 s
        // it may wait. The check asks for 0.15 s to leave room for timer inaccuracy.
        EXPECT_EQ(tool.take(dir, DataFolderLock::Kind::Shared, 0.2), DataFolderLock::Result::Held);
        EXPECT_GE(secondsSince(before), 0.15) << "did not wait for the holder";
    }
    game.release();
    {
        DataFolderLock tool1, tool2, game2;
        // Shared locks go together, and any of them keeps an exclusive one out. All are let go at
        // the end of the block, or the child below could not take the folder.
        EXPECT_EQ(tool1.take(dir, DataFolderLock::Kind::Shared), DataFolderLock::Result::Taken);
        EXPECT_EQ(tool2.take(dir, DataFolderLock::Kind::Shared), DataFolderLock::Result::Taken);
        EXPECT_EQ(game2.take(dir, DataFolderLock::Kind::Exclusive), DataFolderLock::Result::Held);
    }

    // A game killed with SIGKILL holds nothing: the next start gets in.
    int ready[2];
    // Made before the fork so that both processes have it. The child sends one byte after its try
    // at the lock, and so the parent does not look too early.
    ASSERT_EQ(pipe(ready), 0);
    // The parent released its own lock further up, so the child does not start with a copy of it.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        DataFolderLock held;
        const char ok = held.take(dir, DataFolderLock::Kind::Exclusive) == DataFolderLock::Result::Taken ? 'y' : 'n';
        // _exit leaves at once, without running the test program's exit handlers a second time in
        // the child.
        if (write(ready[1], &ok, 1) != 1) _exit(3);
        // Waits to be killed, so that no destructor or release ever runs and only the end of the
        // process can free the lock.
        for (;;) pause();
    }
    // With the parent's writing end closed, the read below ends if the child dies early; otherwise
    // it would wait for ever.
    close(ready[1]);
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    close(ready[0]);
    EXPECT_EQ(ok, 'y');
    EXPECT_EQ(DataFolderLock::holder(dir), pid);
    EXPECT_EQ(game.take(dir, DataFolderLock::Kind::Exclusive), DataFolderLock::Result::Held);
    kill(pid, SIGKILL);
    int status = 0;
    // kill only sends the signal. Waiting for the child makes sure it has ended before the lock is
    // tried again.
    waitpid(pid, &status, 0);
    EXPECT_EQ(game.take(dir, DataFolderLock::Kind::Exclusive), DataFolderLock::Result::Taken);
}

TEST_F(StoreFaults, WhileAGamePlaysOnTheFolderASecondGameAndAWriteAreRefusedAndReadingWorks) {
    auto game = openStore(dir, Access::Play);
    ASSERT_TRUE(game);
    game->setInt("money", 500);
    // Saved to disk now, because the reader further down sees only what the file holds.
    ASSERT_TRUE(game->flush());

    const std::string pid = std::to_string(getpid());
    std::string error;
    EXPECT_EQ(SqlitePrefsStore::open(dir, Access::Play, &error), nullptr);
    EXPECT_NE(error.find("another copy of the game is already running on the data folder " + dir.string()),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("(process " + pid + ")"), std::string::npos) << error;
    // Emptied so that the next check cannot be met by words left from the first refusal.
    error.clear();
    EXPECT_EQ(SqlitePrefsStore::open(dir, Access::Edit, &error), nullptr);
    EXPECT_NE(error.find("the game is running on the data folder " + dir.string()), std::string::npos) << error;

    // Reading works beside the running game, where playing and editing are turned away.
    auto reader = openStore(dir, Access::Read);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->getInt("money"), 500);

    // Destroying the store lets the folder go, and the same edit that was refused above now opens.
    game.reset();
    auto edit = openStore(dir, Access::Edit);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->getInt("money"), 500);
}

// --- a store held by another program ---

TEST_F(StoreFaults, ABusyStoreFailsAFlushAtOnceKeepsItsWritesAndSavesThemWhenFree) {
    auto store = openStore(dir, Access::Play);
    ASSERT_TRUE(store);
    store->setInt("money", 100);
    ASSERT_TRUE(store->flush());

    OtherProgram browser(file());
    // Holds the store against every other writer until the COMMIT further down.
    ASSERT_TRUE(browser.exec("BEGIN EXCLUSIVE"));
    store->setInt("money", 200);
    store->setString("car", "Raptor");
    LogCapture log;
    for (int frame = 0; frame < 3; ++frame) {
        const auto before = Clock::now();
        // Each flush fails anew and must leave the writes waiting: after three of them the two
        // keys, money and car, are still pending, neither lost nor counted again.
        EXPECT_FALSE(store->flush());
        // A frame is never held up waiting (the old wait was 2 s).
        EXPECT_LT(secondsSince(before), 0.5) << "frame " << frame;
    }
    EXPECT_EQ(store->status().problem, SaveProblem::Busy);
    EXPECT_EQ(store->status().reason, "another program is using the save file");
    EXPECT_EQ(store->pendingWrites(), 2u);
    // The game sees its own latest value, 200, while the file still holds 100.
    EXPECT_EQ(store->getInt("money"), 200);
    EXPECT_NE(log.text().find("another program is using the save file"), std::string::npos) << log.text();

    ASSERT_TRUE(browser.exec("COMMIT"));
    // Nothing is set again before this flush, so what reaches the file is what the failed ones
    // kept.
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->status().problem, SaveProblem::None);
    EXPECT_EQ(browser.value("money"), "200");
    EXPECT_EQ(browser.value("car"), "Raptor");
}

TEST_F(StoreFaults, ABusyStoreAtCloseIsRetriedForABoundedTime) {
    auto store = openStore(dir, Access::Play);
    ASSERT_TRUE(store);
    store->setInt("money", 1);
    ASSERT_TRUE(store->flush());

    // Let go of while the last save retries: saved.
    {
        OtherProgram browser(file());
        ASSERT_TRUE(browser.exec("BEGIN EXCLUSIVE"));
        store->setInt("money", 2);
        // The other program lets go after 300 ms, well inside the 2.5 s allowed. A save that took
        // at least 0.25 s must therefore have been retried and not made at once.
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            browser.exec("COMMIT");
        });
        const auto before = Clock::now();
        const bool saved = store->flushBeforeClose(2.5);
        const double took = secondsSince(before);
        // Joined before any check and before browser is used or destroyed, as the thread works on
        // that same connection.
        release.join();
        EXPECT_TRUE(saved);
        EXPECT_GE(took, 0.25);
        EXPECT_EQ(browser.value("money"), "2");
    }
    // Held all along: given up after the time, with a line saying what was not saved and why.
    OtherProgram browser(file());
    ASSERT_TRUE(browser.exec("BEGIN EXCLUSIVE"));
    store->setInt("money", 3);
    LogCapture log;
    const auto before = Clock::now();
    // Held for longer than the 0.4 s allowed, so the save must fail. The lower limit shows that it
    // kept trying, the upper one that it gave up.
    EXPECT_FALSE(store->flushBeforeClose(0.4));
    const double took = secondsSince(before);
    EXPECT_GE(took, 0.35);
    EXPECT_LT(took, 2.0);
    EXPECT_NE(log.text().find("progress could not be saved: another program is using the save file"),
              std::string::npos)
        << log.text();
    // Lets go before the store is destroyed at the end of the test.
    ASSERT_TRUE(browser.exec("COMMIT"));
}

// --- the file or its folder removed while the game plays ---

TEST_F(StoreFaults, AFileRemovedWhilePlayingIsMadeAgainWithEveryValue) {
    auto store = openStore(dir, Access::Play);
    ASSERT_TRUE(store);
    store->setInt("money", 700);
    store->setString("car", "Raptor");
    ASSERT_TRUE(store->flush());

    // SQLite may keep recent writes in the -wal file with its index in -shm, so all three go.
    // Removing one that is not there is no error.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file().string() + suffix);
    // Only this value is waiting to be written. Money and car were saved before, so they can be in
    // the new file only if the store writes out everything it holds.
    store->setInt("diamonds", 5);
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->status().problem, SaveProblem::None);
    // Connected after the flush, because this connection does not create a file and needs the new
    // one to be there.
    OtherProgram look(file());
    EXPECT_EQ(look.value("money"), "700");
    EXPECT_EQ(look.value("car"), "Raptor");
    EXPECT_EQ(look.value("diamonds"), "5");
}

TEST_F(StoreFaults, AFolderRemovedWhilePlayingIsToldAndGetsEveryValueWhenItIsBack) {
    auto store = openStore(dir, Access::Play);
    ASSERT_TRUE(store);
    store->setInt("money", 700);
    ASSERT_TRUE(store->flush());

    fs::remove_all(dir);
    store->setInt("diamonds", 5);
    LogCapture log;
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(store->status().problem, SaveProblem::Removed);
    EXPECT_EQ(store->status().reason, "the save folder was removed");
    // Tried a second time to show that repeated saves do not bring the folder back either.
    EXPECT_FALSE(store->flush());
    EXPECT_FALSE(fs::exists(dir)) << "the game does not make the folder again itself";
    EXPECT_EQ(store->getInt("money"), 700);  // the game plays on with what it has

    // The folder comes back empty, so the money saved before the removal has to be written again
    // along with the waiting diamonds.
    fs::create_directory(dir);
    EXPECT_TRUE(store->flushBeforeClose());
    EXPECT_EQ(store->status().problem, SaveProblem::None);
    {
        OtherProgram look(file());
        EXPECT_EQ(look.value("money"), "700");
        EXPECT_EQ(look.value("diamonds"), "5");
    }
    // The folder made again is locked again.
    std::string error;
    // The old lock went with the old folder. The first store is still open, so it must have locked
    // the new folder for this to be refused.
    EXPECT_EQ(SqlitePrefsStore::open(dir, Access::Play, &error), nullptr) << "a second game got in";
    const std::string said = log.text();
    EXPECT_NE(said.find("progress cannot be saved: the save folder was removed"), std::string::npos) << said;
    EXPECT_NE(said.find("progress is saved again"), std::string::npos) << said;
}

// --- reading ---

TEST_F(StoreFaults, ReadingCreatesMovesAndChangesNothing) {
    // No store: an empty one, and no folder made.
    auto none = openStore(dir, Access::Read);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->entries().empty());
    EXPECT_TRUE(none->flush());
    // Closed before looking for the folder, so that closing is shown to create nothing as well.
    none.reset();
    EXPECT_FALSE(fs::exists(dir));

    // Values still in the log of a program that has the store open are read.
    {
        auto edit = openStore(dir, Access::Edit);
        // There is no flush here: destroying the store at the end of the block saves the value,
        // and the UPDATE below needs that row.
        edit->setInt("money", 42);
    }
    OtherProgram writer(file());
    // Keeps SQLite from copying its log into the main file. With the writer still open, the 43
    // stays in the log, and a reader of the main file alone would see 42.
    ASSERT_TRUE(writer.exec("PRAGMA wal_autocheckpoint=0"));
    ASSERT_TRUE(writer.exec("UPDATE prefs SET value = 43 WHERE key = 'money'"));
    auto reader = openStore(dir, Access::Read);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->getInt("money"), 43);
    reader.reset();

    // A damaged store is named and left where it is, byte for byte.
    TempDir other;
    const fs::path damagedDir = other.path() / "data";
    fs::create_directories(damagedDir);
    const std::string garbage(4096, 'x');
    // The stream is a temporary, so it is closed and its bytes written by the end of this
    // statement, before the store is opened.
    std::ofstream(damagedDir / SqlitePrefsStore::kFileName, std::ios::binary) << garbage;
    std::string error;
    EXPECT_EQ(SqlitePrefsStore::open(damagedDir, Access::Read, &error), nullptr);
    EXPECT_NE(error.find((damagedDir / SqlitePrefsStore::kFileName).string()), std::string::npos) << error;
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    std::vector<std::string> names;
    // The folder must hold this one name and nothing more: no copy set aside, no lock and no log
    // file from the attempt.
    for (const auto& e : fs::directory_iterator(damagedDir)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{SqlitePrefsStore::kFileName});
}

// A store the user may not read: the reason says so (root reads everything, so a child drops to nobody).
TEST_F(StoreFaults, AStoreTheUserMayNotReadIsNamedWithTheCause) {
    {
        auto edit = openStore(dir, Access::Edit);
        edit->setInt("money", 42);
    }
    // Other users may enter both folders but not read the file, so the refusal comes from the file
    // itself and not from the way to it.
    fs::permissions(tmp.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    // The change of user happens in a child, since a process that has given up root cannot take it
    // back for the tests that follow.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(out[0]);
        if (getuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            // The group has to change first: once the user is nobody, the right to change the
            // group is gone.
            if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(3);
        } else if (fs::exists(file()) && access(file().c_str(), R_OK) == 0) {
            _exit(4);  // the file's owner, not root: it may read its own file
        }
        std::string error;
        auto store = SqlitePrefsStore::open(dir, Access::Read, &error);
        if (store) _exit(5);
        if (write(out[1], error.data(), error.size()) < 0) _exit(6);
        _exit(0);
    }
    // The loop below reads until the pipe ends, which happens only when every writing end is
    // closed, this one included.
    close(out[1]);
    std::string error;
    char buf[512];
    // The message may arrive in pieces, so they are joined until read returns 0 at the end or a
    // negative number on an error.
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) error.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && (WEXITSTATUS(status) == 3 || WEXITSTATUS(status) == 4))
        GTEST_SKIP() << "no other user to read the file as";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE(error.find(file().string()), std::string::npos) << error;
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
}

// --- words and paths ---

TEST(SaveProblems, TheCausesOfAFailedSaveInAPlayersWords) {
    struct Case {
        int code;
        int systemErrno;
        SaveProblem problem;
    };
    // For disk errors and files that cannot be opened, the system's errno decides between the
    // causes: the same write error means a full disk with ENOSPC and a missing permission with
    // EPERM. Without an errno the SQLite code alone decides. Busy and locked, with their extended
    // codes, all come down to Busy.
    const Case cases[] = {
        {SQLITE_FULL, ENOSPC, SaveProblem::DiskFull},
        {SQLITE_IOERR_WRITE, ENOSPC, SaveProblem::DiskFull},  // SQLite's "disk I/O error" of a full disk
        {SQLITE_IOERR_SHMSIZE, ENOSPC, SaveProblem::DiskFull},
        {SQLITE_IOERR_FSYNC, EDQUOT, SaveProblem::DiskFull},
        {SQLITE_READONLY, EROFS, SaveProblem::ReadOnly},
        {SQLITE_READONLY, 0, SaveProblem::ReadOnly},
        {SQLITE_CANTOPEN, EACCES, SaveProblem::NoPermission},
        {SQLITE_IOERR_WRITE, EPERM, SaveProblem::NoPermission},
        {SQLITE_CANTOPEN, ENOENT, SaveProblem::Removed},
        {SQLITE_READONLY_DBMOVED, 0, SaveProblem::Removed},
        {SQLITE_IOERR_READ, EIO, SaveProblem::DiskError},
        {SQLITE_IOERR, 0, SaveProblem::DiskError},
        {SQLITE_BUSY, 0, SaveProblem::Busy},
        {SQLITE_BUSY_SNAPSHOT, 0, SaveProblem::Busy},
        {SQLITE_LOCKED, 0, SaveProblem::Busy},
        {SQLITE_CONSTRAINT_TRIGGER, ENOSPC, SaveProblem::Other},  // an errno left from before is not the cause
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(sqlite3_errstr(c.code)) + ", errno " + std::to_string(c.systemErrno));
        EXPECT_EQ(engine::saveProblemOf(c.code, c.systemErrno), c.problem);
    }
    EXPECT_EQ(engine::saveProblemText(SaveProblem::DiskFull), "the disk is full");
    EXPECT_EQ(engine::saveProblemText(SaveProblem::None), "");
}

TEST_F(StoreFaults, PathsSQLiteCannotOpenAreNamedWithTheCause) {
    struct Case {
        const char* name;
        fs::path dataDir;
        // Sets up the broken path of the case. It is a plain function pointer, so the lambdas
        // below cannot capture anything and get the folder as their argument.
        void (*make)(const fs::path& dataDir);
        const char* cause;
    };
    // Each name of 200 characters is within the usual limit of 255 for one name, so the folders
    // can be made, while the whole path passes 600.
    const fs::path longDir = tmp.path() / std::string(200, 'a') / std::string(200, 'b') / std::string(200, 'c');
    const Case cases[] = {
        {"a folder where the file should be", tmp.path() / "folder",
         [](const fs::path& d) { fs::create_directories(d / SqlitePrefsStore::kFileName); },
         "is a folder, where the save file should be"},
        {"a dangling link for the file", tmp.path() / "dangling",
         [](const fs::path& d) {
             fs::create_directories(d);
             fs::create_symlink(d / "gone.db", d / SqlitePrefsStore::kFileName);
         },
         "is a link to"},
        {"a dangling link for the folder", tmp.path() / "folder-link",
         [](const fs::path& d) { fs::create_symlink(d.parent_path() / "no-such-folder", d); }, "is a link to"},
        {"a path longer than SQLite takes", longDir, [](const fs::path& d) { fs::create_directories(d); },
         "characters long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(c.dataDir);
        // Every kind of access must refuse the path, with a message that gives the cause and the
        // folder on a single line.
        for (const Access access : {Access::Read, Access::Edit, Access::Play}) {
            std::string error;
            EXPECT_EQ(SqlitePrefsStore::open(c.dataDir, access, &error), nullptr);
            EXPECT_NE(error.find(c.cause), std::string::npos) << error;
            EXPECT_NE(error.find(c.dataDir.string()), std::string::npos) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        }
    }
    // Opening a dangling link in a mode that creates files makes the file it points to, so this
    // looks at the target as well as at the refusal.
    EXPECT_FALSE(fs::exists(tmp.path() / "dangling" / "gone.db")) << "a link's target was made";
    EXPECT_FALSE(fs::exists(longDir / SqlitePrefsStore::kFileName));
}

// HOME and XDG_DATA_HOME as they were, put back at the end.
class Environment {
public:
    Environment() : m_home(get("HOME")), m_xdg(get("XDG_DATA_HOME")) {}
    // Done in the destructor so that the variables come back even when an ASSERT leaves the test
    // early.
    ~Environment() {
        put("HOME", m_home);
        put("XDG_DATA_HOME", m_xdg);
    }
    static void put(const char* name, const std::optional<std::string>& value) {
        // No value means that the variable is removed, which is not the same as setting it to an
        // empty text; the test below uses both.
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    static std::optional<std::string> get(const char* name) {
        const char* v = std::getenv(name);
        // Copied into a string, because the memory getenv points to may change with the next
        // setenv.
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    std::optional<std::string> m_home, m_xdg;
};

TEST(DataFolder, WithoutHomeTheUsersHomeFromThePasswordDatabaseAndXdgStillWins) {
    // Has to come before the first change, as it remembers the values found when it is made.
    Environment keep;
    const passwd* me = getpwuid(getuid());
    ASSERT_NE(me, nullptr);
    // The password entry lives in static memory that a later lookup may overwrite, so the path is
    // copied out before defaultDataDir is called.
    const fs::path fromPasswd = fs::path(me->pw_dir) / ".local" / "share" / "drivewright";

    Environment::put("XDG_DATA_HOME", std::nullopt);
    Environment::put("HOME", std::nullopt);
    EXPECT_EQ(engine::defaultDataDir(), fromPasswd);
    // An empty HOME counts as none, and the password database is asked again.
    Environment::put("HOME", "");
    EXPECT_EQ(engine::defaultDataDir(), fromPasswd);
    Environment::put("HOME", "/home/someone");
    EXPECT_EQ(engine::defaultDataDir(), fs::path("/home/someone/.local/share/drivewright"));
    Environment::put("HOME", std::nullopt);
    // HOME is unset again, so this shows that XDG_DATA_HOME is enough by itself. The "drivewright"
    // folder comes directly below it, without .local/share.
    Environment::put("XDG_DATA_HOME", "/data/xdg");
    EXPECT_EQ(engine::defaultDataDir(), fs::path("/data/xdg/drivewright"));
    // With the relative path passed over and HOME still unset, the search ends at the password
    // database.
    Environment::put("XDG_DATA_HOME", "relative/xdg");  // not absolute: not used
    EXPECT_EQ(engine::defaultDataDir(), fromPasswd);
}

}  // namespace
