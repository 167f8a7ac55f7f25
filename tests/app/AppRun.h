// Runs the real drivewright executable for the app tests: each test gets a
// fresh folder of its own (made with mkdtemp), the child runs in a working
// folder inside it with HOME and XDG_DATA_HOME pointing inside it too, and its
// exit status, standard output and standard error come back as strings.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace apptest {

namespace fs = std::filesystem;

struct RunResult {
    int status = -1;  // the exit status; 128 + N when killed by signal N
    std::string out;
    std::string err;

    // The first line of standard error.
    std::string firstErrLine() const;
    // For failure messages: the status and both outputs.
    std::string describe() const;
};

// The sanitizers exit with this status, so that a leak or an error in the
// executable is never mistaken for one of its own exit statuses.
constexpr int kSanitizerExit = 99;

class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the executable with these arguments (no shell in between).
    RunResult run(const std::vector<std::string>& args);

    // The same in two halves, for a test that acts while the executable runs:
    // start returns at once (pid < 0 when it could not start, with a failure
    // added), finish waits for the end, killing the child after the time-out.
    struct Child {
        int pid = -1;
        fs::path outFile, errFile;
        bool ownOut = true;  // false: standard output went to a file of the caller's, left as it is
    };
    // stdoutTo: a file of the caller's for standard output (such as /dev/full); empty, one of the test's.
    Child start(const std::vector<std::string>& args, const fs::path& stdoutTo = {});
    RunResult finish(const Child& child, std::chrono::seconds timeout);

    // The environment the executable runs in (see AppRun.cpp), for tests that start it by other means.
    std::vector<std::string> environment() const;

    // A path inside the test's folder; nothing is created.
    fs::path path(const std::string& name) const { return m_root / name; }
    fs::path writeFile(const std::string& name, const std::string& content) const;

    // `prefs dump` of a data folder, parsed; fails the test when it does not run.
    nlohmann::json dumpPrefs(const fs::path& dataDir);

    // A row of the store as a hand edit with an SQLite shell leaves it: the
    // value is SQL as typed there ('nan', 9e999, -5, 'abc').
    struct RawRow {
        std::string key;
        std::string type;  // int, float or string
        std::string sqlValue;
    };
    // Writes the rows into a data folder's store, replacing rows of the same
    // keys; a folder without a store gets one from `prefs set` of the first row first.
    // (StoreEdit.cpp, which links SQLite.)
    void editStore(const fs::path& dataDir, const std::vector<RawRow>& rows);

    // The folder the child runs in, and its HOME: both stay empty unless the
    // executable writes where it was not told to.
    fs::path cwd() const { return m_root / "cwd"; }
    fs::path home() const { return m_root / "home"; }

private:
    fs::path m_root;
    int m_runs = 0;
};

// The bytes of a file ("" when there is none), and the sorted names in a folder.
std::string readFile(const fs::path& file);
std::vector<std::string> listDir(const fs::path& dir);

// Reads a trace (JSON Lines); fails the test on a line that is not a JSON object.
std::vector<nlohmann::json> readTrace(const fs::path& file);
std::vector<nlohmann::json> parseTrace(const std::string& text);

// The events of one type, and of a type with a field of a given value.
std::vector<nlohmann::json> eventsOf(const std::vector<nlohmann::json>& trace, const std::string& type);
int countEvents(const std::vector<nlohmann::json>& trace, const std::string& type, const std::string& field,
                const std::string& value);
// Whether a scene of that name was loaded during the run.
bool hasSceneLoad(const std::vector<nlohmann::json>& trace, const std::string& name);

std::vector<std::string> splitLines(const std::string& text);

}  // namespace apptest
