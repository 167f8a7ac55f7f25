// The data folder's store under faults, with the real executable: a second
// game on the folder and `prefs set` while a game plays, another program
// holding the store, a full disk (a small tmpfs), a read-only folder, the
// folder removed while the game plays, paths SQLite cannot open, and the
// trace's `saved` events. The game keeps running, says on screen why progress
// cannot be saved, keeps trying, reports a last save that failed with exit
// status 1, and loses nothing it had saved.
//
// The full disk and the read-only bind mount need root (CI runs as root);
// without it those tests are skipped with a message.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <fstream>
#include <optional>
#include <set>
#include <thread>

#include <sqlite3.h>

#include "AppRun.h"

namespace apptest {
namespace {

using namespace std::chrono_literals;

const std::string kBuy = "at 4.0 tap 392 362\n"  // the Mustang's TUNE sign
                         "at 4.6 press Technical\n"
                         "at 5.0 click \"GarageCanvas/CustomizingLayer/TechnicalPage/Upgrades/EnginePower/BuyButton\"\n"
                         "at 5.1 click \"GarageCanvas/PopUp/Card/BuyButton\"\n";
constexpr int kMoney = 20000;
constexpr int kEnginePrice = 1230;

// Writes all along: the garage's settings page switches the speed unit every half second until `until`.
std::string switchingUnits(double until) {
    std::string s = "at 3.0 click SettingsButton\n";
    int i = 0;
    for (double t = 4.0; t < until; t += 0.5, ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "at %.1f click %s\n", t, i % 2 ? "KmhOption" : "MphOption");
        s += line;
    }
    return s;
}

// Waits until the condition holds; false after the time-out.
template <typename F>
bool waitFor(F&& condition, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

bool folderLocked(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // lets go of it, if it was taken here
    return locked;
}

// A file system mounted for a test, unmounted at the end.
class Mounted {
public:
    // A tmpfs of the size ("256k"), or nothing (with the reason) when this process may not mount.
    static std::unique_ptr<Mounted> tmpfs(const fs::path& dir, const std::string& size, std::string* why) {
        fs::create_directories(dir);
        const std::string options = "size=" + size + ",mode=0755";
        if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            *why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
            return nullptr;
        }
        return std::unique_ptr<Mounted>(new Mounted(dir));
    }
    // src seen read-only at dir (root ignores permission bits; a read-only mount stops it).
    static std::unique_ptr<Mounted> readOnly(const fs::path& src, const fs::path& dir, std::string* why) {
        fs::create_directories(dir);
        if (::mount(src.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            *why = std::string("cannot bind-mount: ") + std::strerror(errno);
            return nullptr;
        }
        auto m = std::unique_ptr<Mounted>(new Mounted(dir));
        if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            *why = std::string("cannot make the mount read-only: ") + std::strerror(errno);
            return nullptr;
        }
        return m;
    }
    ~Mounted() { ::umount2(m_dir.c_str(), MNT_DETACH); }

private:
    explicit Mounted(fs::path dir) : m_dir(std::move(dir)) {}
    fs::path m_dir;
};

// Fills a file system: a file that takes every block left.
void fill(const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    const std::string block(4096, 'f');
    for (int i = 0; i < 100000 && out.write(block.data(), block.size()); ++i) out.flush();
}

class AppStoreFaults : public AppTest {
protected:
    std::vector<std::string> headless(const fs::path& data, const std::vector<std::string>& more) {
        std::vector<std::string> args{"--headless", "--data-dir", data.string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    void setPref(const fs::path& data, const std::string& key, const std::string& type, const std::string& value) {
        const RunResult r = run({"prefs", "set", key, type, value, "--data-dir", data.string()});
        ASSERT_EQ(r.status, 0) << r.describe();
    }
    std::string get(const fs::path& data, const std::string& key) {
        return run({"prefs", "get", key, "--data-dir", data.string()}).out;
    }
    void endWithKill(const Child& child) {
        kill(child.pid, SIGKILL);
        finish(child, 30s);
    }
    // The texts the notice showed, in order, for one of its lines.
    static std::vector<std::string> notice(const std::vector<nlohmann::json>& trace, const std::string& line) {
        std::vector<std::string> out;
        for (const nlohmann::json& e : eventsOf(trace, "text"))
            if (e["path"] == "SaveNotice/Panel/" + line) out.push_back(e["text"]);
        return out;
    }
    static bool hasText(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
};

TEST_F(AppStoreFaults, ASecondGameOnTheFolderAndASetWhileItPlaysAreRefusedAndAKilledGameLetsGo) {
    const fs::path data = path("data");
    setPref(data, "money", "int", "777");
    const Child game = start(headless(data, {"--seconds", "100000"}));
    ASSERT_GT(game.pid, 0);
    ASSERT_TRUE(waitFor([&] { return folderLocked(data); }, 30s)) << "the game never took the folder";
    const std::string pid = "(process " + std::to_string(game.pid) + ")";

    const RunResult second = run(headless(data, {"--seconds", "1"}));
    EXPECT_EQ(second.status, 1) << second.describe();
    EXPECT_EQ(splitLines(second.err).size(), 1u) << second.err;
    EXPECT_TRUE(hasText(second.err, "another copy of the game is already running on the data folder " + data.string()))
        << second.err;
    EXPECT_TRUE(hasText(second.err, pid)) << second.err;

    const RunResult set = run({"prefs", "set", "money", "int", "5", "--data-dir", data.string()});
    EXPECT_EQ(set.status, 1) << set.describe();
    EXPECT_TRUE(hasText(set.err, "prefs set: the game is running on the data folder " + data.string())) << set.err;
    EXPECT_TRUE(hasText(set.err, pid)) << set.err;
    EXPECT_TRUE(hasText(set.err, "quit it first")) << set.err;

    // Reading while it plays is fine.
    const RunResult read = run({"prefs", "get", "money", "--data-dir", data.string()});
    EXPECT_EQ(read.status, 0) << read.describe();
    EXPECT_EQ(read.out, "777\n");

    // Killed with SIGKILL, it holds nothing: the next start plays.
    endWithKill(game);
    const RunResult after = run(headless(data, {"--seconds", "1"}));
    EXPECT_EQ(after.status, 0) << after.describe();
    EXPECT_EQ(get(data, "money"), "777\n");
}

// Another program holding the store's write lock (a database browser with a transaction open).
class Browser {
public:
    explicit Browser(const fs::path& file) {
        sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        m_held = sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~Browser() {
        letGo();
        sqlite3_close_v2(m_db);
    }
    bool held() const { return m_held; }
    void letGo() {
        if (m_held) sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        m_held = false;
    }

private:
    sqlite3* m_db = nullptr;
    bool m_held = false;
};

TEST_F(AppStoreFaults, AStoreHeldAllAlongHoldsUpNoFrameAndTheLastSaveIsReported) {
    const fs::path data = path("data");
    setPref(data, "_firstRace_", "int", "0");
    setPref(data, "money", "int", "777");
    const fs::path script = writeFile("units.txt", switchingUnits(60.0));
    Browser browser(data / "prefs.db");
    ASSERT_TRUE(browser.held());

    // 60 s of play with a write every half second: a save that waited 2 s a frame would take minutes.
    const RunResult r =
        run(headless(data, {"--script", script.string(), "--seconds", "60", "--trace", path("t.jsonl").string()}));
    EXPECT_EQ(r.status, 1) << r.describe();
    EXPECT_TRUE(hasText(r.err, "progress cannot be saved: another program is using the save file")) << r.err;
    EXPECT_TRUE(hasText(r.err, "progress could not be saved: another program is using the save file")) << r.err;
    const std::vector<nlohmann::json> trace = readTrace(path("t.jsonl"));
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back()["frames"], 3000);
    EXPECT_LT(trace.back()["wall"].get<double>(), 40.0) << "frames waited for the store";
    EXPECT_TRUE(eventsOf(trace, "saved").empty());
    // Said on screen once it lasted.
    EXPECT_EQ(notice(trace, "Line"), std::vector<std::string>{"Another program is using the save file. Close the "
                                                              "program that has it open: the game keeps trying."});

    browser.letGo();
    EXPECT_EQ(get(data, "money"), "777\n") << "what was saved before is kept";
}

TEST_F(AppStoreFaults, AStoreHeldForAWhileIsSavedOnceItIsLetGo) {
    const fs::path data = path("data");
    setPref(data, "_firstRace_", "int", "0");
    const fs::path script = writeFile("units.txt", switchingUnits(300.0));
    Browser browser(data / "prefs.db");
    ASSERT_TRUE(browser.held());
    const Child game =
        start(headless(data, {"--script", script.string(), "--seconds", "302", "--trace", path("t.jsonl").string()}));
    ASSERT_GT(game.pid, 0);
    ASSERT_TRUE(
        waitFor([&] { return hasText(readFile(game.errFile), "another program is using the save file"); }, 60s));
    browser.letGo();
    const RunResult r = finish(game, 120s);
    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_TRUE(hasText(r.err, "progress is saved again")) << r.err;

    // The last unit the game set is the stored one.
    const std::vector<nlohmann::json> trace = readTrace(path("t.jsonl"));
    std::string lastUnits;
    for (const nlohmann::json& e : eventsOf(trace, "prefs"))
        if (e["key"] == "SpeedUnits") lastUnits = e["value"];
    ASSERT_FALSE(lastUnits.empty());
    EXPECT_EQ(get(data, "SpeedUnits"), lastUnits + "\n");
    EXPECT_FALSE(eventsOf(trace, "saved").empty());
}

TEST_F(AppStoreFaults, OnAFullDiskTheGameSaysWhyKeepsTryingAndSavesWhenSpaceComesBack) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    std::string why;
    const auto disk = Mounted::tmpfs(path("disk"), "256k", &why);
    if (!disk) GTEST_SKIP() << why;
    const fs::path data = path("disk") / "data";
    setPref(data, "_firstRace_", "int", "0");
    setPref(data, "money", "int", std::to_string(kMoney));
    fill(path("disk") / "filler");

    // Full from the start to the end: the game plays, says so on screen, and the last save fails.
    const fs::path once = writeFile("buy.txt", kBuy + "at 6.0 quit\n");
    const RunResult full = run(headless(data, {"--script", once.string(), "--trace", path("full.jsonl").string()}));
    EXPECT_EQ(full.status, 1) << full.describe();
    EXPECT_TRUE(hasText(full.err, "progress cannot be saved: the disk is full")) << full.err;
    EXPECT_TRUE(hasText(full.err, "progress could not be saved: the disk is full")) << full.err;
    EXPECT_FALSE(hasText(full.err, "disk I/O error")) << full.err;
    const std::vector<nlohmann::json> trace = readTrace(path("full.jsonl"));
    EXPECT_EQ(notice(trace, "Title"), std::vector<std::string>{"PROGRESS CANNOT BE SAVED"});
    ASSERT_EQ(notice(trace, "Line").size(), 1u);
    EXPECT_EQ(notice(trace, "Line")[0].rfind("The disk is full. ", 0), 0u) << notice(trace, "Line")[0];
    EXPECT_TRUE(eventsOf(trace, "saved").empty());
    EXPECT_EQ(get(data, "money"), std::to_string(kMoney) + "\n") << "what was saved before is kept";

    // Space comes back while the game plays: the purchase it kept is saved.
    const fs::path buy = writeFile("buy-and-stay.txt", kBuy);
    const Child game = start(headless(data, {"--script", buy.string(), "--seconds", "100000"}));
    ASSERT_GT(game.pid, 0);
    ASSERT_TRUE(waitFor([&] { return hasText(readFile(game.errFile), "the disk is full"); }, 60s));
    std::this_thread::sleep_for(300ms);  // the purchase, at 5 s of play, waits in memory
    EXPECT_EQ(get(data, "money"), std::to_string(kMoney) + "\n");
    fs::remove(path("disk") / "filler");
    EXPECT_TRUE(waitFor([&] { return get(data, "money") == std::to_string(kMoney - kEnginePrice) + "\n"; }, 60s))
        << "the purchase was not saved when space came back";
    EXPECT_EQ(get(data, "Mustang_enginePower"), "0.1\n");
    EXPECT_TRUE(waitFor([&] { return hasText(readFile(game.errFile), "progress is saved again"); }, 10s));
    endWithKill(game);
}

TEST_F(AppStoreFaults, InAReadOnlyFolderTheGamePlaysAndTellsAndTheToolReadsChangingNothing) {
    const fs::path src = path("src");
    setPref(src, "_firstRace_", "int", "0");
    setPref(src, "money", "int", std::to_string(kMoney));
    fs::path data = src;
    std::unique_ptr<Mounted> mount;
    if (geteuid() == 0) {
        std::string why;
        mount = Mounted::readOnly(src, path("ro"), &why);
        if (!mount) GTEST_SKIP() << why;
        data = path("ro");
    } else {
        fs::permissions(src, fs::perms::owner_read | fs::perms::owner_exec);
    }
    const std::vector<std::string> before = listDir(src);
    const std::string expected = geteuid() == 0 ? "the save folder is read-only"
                                                : "there is no permission to write to the save folder";

    const RunResult dump = run({"prefs", "dump", "--data-dir", data.string()});
    EXPECT_EQ(dump.status, 0) << dump.describe();
    EXPECT_TRUE(hasText(dump.out, "\"money\"")) << dump.out;
    EXPECT_EQ(get(data, "money"), std::to_string(kMoney) + "\n");
    const RunResult set = run({"prefs", "set", "money", "int", "1", "--data-dir", data.string()});
    EXPECT_EQ(set.status, 1) << set.describe();
    EXPECT_TRUE(hasText(set.err, (data / "prefs.db").string())) << set.err;
    EXPECT_TRUE(hasText(set.err, expected)) << set.err;

    const fs::path script = writeFile("buy.txt", kBuy + "at 6.0 quit\n");
    const RunResult game = run(headless(data, {"--script", script.string(), "--trace", path("t.jsonl").string()}));
    EXPECT_EQ(game.status, 1) << game.describe();
    EXPECT_TRUE(hasText(game.err, "progress cannot be saved: " + expected)) << game.err;
    const std::vector<nlohmann::json> trace = readTrace(path("t.jsonl"));
    EXPECT_EQ(notice(trace, "Title"), std::vector<std::string>{"PROGRESS CANNOT BE SAVED"});
    EXPECT_GE(countEvents(trace, "prefs", "key", "money"), 1) << "the purchase was not made";

    EXPECT_EQ(listDir(src), before) << "something was made, moved or left in the read-only folder";
    EXPECT_EQ(get(data, "money"), std::to_string(kMoney) + "\n");
    if (geteuid() != 0) fs::permissions(src, fs::perms::owner_all);
}

TEST_F(AppStoreFaults, TheFolderRemovedWhilePlayingIsToldAndGetsEverythingWhenItIsBack) {
    const fs::path data = path("data");
    setPref(data, "_firstRace_", "int", "0");
    setPref(data, "money", "int", "777");
    setPref(data, "notes", "string", "kept");
    const fs::path script = writeFile("units.txt", switchingUnits(2000.0));
    const Child game = start(headless(data, {"--script", script.string(), "--seconds", "100000"}));
    ASSERT_GT(game.pid, 0);
    ASSERT_TRUE(waitFor([&] { return !get(data, "SpeedUnits").empty(); }, 60s)) << "the game saved nothing";

    // The game may be writing its log meanwhile: removed until it is gone.
    ASSERT_TRUE(waitFor([&] {
        std::error_code ec;
        fs::remove_all(data, ec);
        return !fs::exists(data);
    }, 10s));
    ASSERT_TRUE(waitFor(
        [&] { return hasText(readFile(game.errFile), "progress cannot be saved: the save folder was removed"); }, 60s));
    fs::create_directory(data);
    EXPECT_TRUE(waitFor([&] { return get(data, "money") == "777\n"; }, 60s))
        << "the game did not write its values back";
    EXPECT_EQ(get(data, "notes"), "kept\n");
    EXPECT_EQ(get(data, "_firstRace_"), "0\n");
    EXPECT_TRUE(waitFor([&] { return hasText(readFile(game.errFile), "progress is saved again"); }, 10s));
    EXPECT_TRUE(folderLocked(data)) << "the folder made again is not the game's";
    endWithKill(game);
}

TEST_F(AppStoreFaults, PathsSQLiteCannotOpenAreNamedWithTheCauseAndLeftAsTheyAre) {
    struct Case {
        const char* name;
        fs::path data;
        const char* cause;
    };
    const fs::path longData = path(std::string(200, 'a')) / std::string(200, 'b') / std::string(120, 'c');
    fs::create_directories(path("folder") / "prefs.db");
    fs::create_directories(path("dangling"));
    fs::create_symlink(path("dangling") / "elsewhere.db", path("dangling") / "prefs.db");
    fs::create_directories(longData);
    const Case cases[] = {
        {"a folder where the file should be", path("folder"), "is a folder, where the save file should be"},
        {"a dangling link", path("dangling"), "which does not exist"},
        {"a path longer than SQLite takes", longData, "characters long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> before = listDir(c.data);
        const std::vector<std::vector<std::string>> runs = {
            {"prefs", "dump", "--data-dir", c.data.string()},
            {"prefs", "get", "money", "--data-dir", c.data.string()},
            {"prefs", "set", "money", "int", "1", "--data-dir", c.data.string()},
            headless(c.data, {"--seconds", "1"}),
        };
        for (const std::vector<std::string>& args : runs) {
            SCOPED_TRACE(args[0] + " " + args[1]);
            const RunResult r = run(args);
            EXPECT_EQ(r.status, 1) << r.describe();
            EXPECT_EQ(splitLines(r.err).size(), 1u) << r.err;
            EXPECT_TRUE(hasText(r.err, c.data.string())) << r.err;
            EXPECT_TRUE(hasText(r.err, c.cause)) << r.err;
        }
        EXPECT_EQ(listDir(c.data), before);
    }
    EXPECT_FALSE(fs::exists(path("dangling") / "elsewhere.db")) << "the link's target was made";
}

// `prefs` is a write the game made (in memory); `saved` lists the keys a frame's commit made durable.
TEST_F(AppStoreFaults, EveryWriteIsSavedInItsOwnFrameAfterItIsTraced) {
    const fs::path data = path("data");
    const fs::path script = writeFile("units.txt", switchingUnits(6.0));
    setPref(data, "_firstRace_", "int", "0");
    const RunResult r =
        run(headless(data, {"--script", script.string(), "--seconds", "6", "--trace", path("t.jsonl").string()}));
    ASSERT_EQ(r.status, 0) << r.describe();
    const std::vector<nlohmann::json> trace = readTrace(path("t.jsonl"));
    std::map<std::string, int> unsaved;  // key -> frame of its latest write not yet saved
    int savedEvents = 0;
    for (const nlohmann::json& e : trace) {
        if (e["type"] == "prefs") unsaved[e["key"]] = e["frame"];
        if (e["type"] != "saved") continue;
        ++savedEvents;
        std::vector<std::string> keys = e["keys"];
        EXPECT_FALSE(keys.empty());
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
        for (const std::string& k : keys) {
            ASSERT_TRUE(unsaved.count(k)) << k << " saved but never written, frame " << e["frame"];
            EXPECT_EQ(unsaved[k], e["frame"]) << k << " saved in another frame than its write";
            unsaved.erase(k);
        }
    }
    EXPECT_TRUE(unsaved.empty()) << "written and never saved: " << ::testing::PrintToString(unsaved);
    EXPECT_GE(savedEvents, 5);
}

}  // namespace
}  // namespace apptest
