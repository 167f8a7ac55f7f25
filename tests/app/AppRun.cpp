/*
 * Runs the executable as a child process inside a temporary folder made for each test, and
 * collects its exit status and output for the test to check. run() is start() followed by
 * finish(); a test that must act while the child runs calls the two itself. Output goes through
 * files in the test's folder, which finish() reads and deletes. The free functions at the end turn
 * a trace, one JSON object per line, into events that can be filtered and counted.
 */
#include "AppRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#ifndef DW_EXE
#error "DW_EXE must name the drivewright executable"
#endif

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace apptest {

namespace {

constexpr auto kRunTimeout = std::chrono::seconds(60);

// The child's environment: ours, with HOME and XDG_DATA_HOME inside the
// test's folder and the sanitizers' exit status set apart.
std::vector<std::string> childEnvironment(const fs::path& home) {
    std::vector<std::string> env;
    std::string asan = "ASAN_OPTIONS=";
    std::string ubsan = "UBSAN_OPTIONS=";
    for (char** e = environ; *e; ++e) {
        const std::string_view v = *e;
        // Dropped here and added anew below, so that the child sees one value for each.
        if (v.starts_with("HOME=") || v.starts_with("XDG_DATA_HOME=")) continue;
        if (v.starts_with("ASAN_OPTIONS=")) {
            // Options already set are kept, and our exit code goes last so that it wins over an
            // earlier one: "ASAN_OPTIONS=a=1" becomes "ASAN_OPTIONS=a=1:exitcode=" and the number.
            asan = std::string(v) + ":";
        } else if (v.starts_with("UBSAN_OPTIONS=")) {
            ubsan = std::string(v) + ":";
        } else {
            env.emplace_back(v);
        }
    }
    const std::string exitCode = "exitcode=" + std::to_string(kSanitizerExit);
    env.push_back(asan + exitCode);
    env.push_back(ubsan + exitCode);
    env.push_back("HOME=" + home.string());
    env.push_back("XDG_DATA_HOME=" + (home / "share").string());
    return env;
}

// The result points into the given strings, which must stay alive and unchanged until the spawn is
// done. The closing null marks the end, as argv and envp require.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

// Without a newline, find() gives npos and the whole text is returned.
std::string RunResult::firstErrLine() const { return err.substr(0, err.find('\n')); }

std::string RunResult::describe() const {
    return "exit status " + std::to_string(status) + "\n--- stdout ---\n" + out.substr(0, 4000) +
           "\n--- stderr ---\n" + err.substr(0, 4000);
}

void AppTest::SetUp() {
    // mkdtemp writes the chosen name over the X's, so the string must be writable and afterwards
    // holds the real path.
    std::string pattern = (fs::temp_directory_path() / "dw-app-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
    m_root = pattern;
    fs::create_directory(cwd());
    fs::create_directory(home());
}

void AppTest::TearDown() {
    // Whatever the test, the executable never writes into its working folder or
    // into HOME when it is given a data folder.
    EXPECT_EQ(listDir(cwd()), std::vector<std::string>{}) << "files appeared in the working folder";
    // XDG_DATA_HOME lies inside HOME and is not created beforehand, so a run that falls back to it
    // shows up here too.
    EXPECT_EQ(listDir(home()), std::vector<std::string>{}) << "files appeared in HOME";
    std::error_code ec;
    // With the error code, a failed removal does not throw.
    fs::remove_all(m_root, ec);
}

RunResult AppTest::run(const std::vector<std::string>& args) {
    const Child child = start(args);
    // start() has already recorded the failure, and waitpid with a negative pid would wait for
    // other children.
    if (child.pid < 0) return {};
    return finish(child, kRunTimeout);
}

std::vector<std::string> AppTest::environment() const { return childEnvironment(home()); }

AppTest::Child AppTest::start(const std::vector<std::string>& args, const fs::path& stdoutTo) {
    // Numbered files let several children of one test run at once.
    const int n = ++m_runs;
    Child child;
    child.outFile = stdoutTo.empty() ? m_root / ("run" + std::to_string(n) + ".stdout") : stdoutTo;
    child.ownOut = stdoutTo.empty();
    child.errFile = m_root / ("run" + std::to_string(n) + ".stderr");

    std::vector<std::string> argv{DW_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = childEnvironment(home());
    std::vector<char*> argp = pointers(argv);
    std::vector<char*> envp = pointers(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // A target given by the caller must exist already; it is not truncated here, and finish()
    // neither reads nor deletes it.
    posix_spawn_file_actions_addopen(&actions, 1, child.outFile.c_str(),
                                     child.ownOut ? O_WRONLY | O_CREAT | O_TRUNC : O_WRONLY, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, child.errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order added, so the opens above still resolve relative paths against
    // the test's own working folder.
    posix_spawn_file_actions_addchdir_np(&actions, cwd().c_str());

    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number instead of setting errno.
    if (rc != 0) {
        ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(rc);
        return child;
    }
    child.pid = pid;
    return child;
}

RunResult AppTest::finish(const Child& child, std::chrono::seconds timeout) {
    RunResult result;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Returns 0 at once while the child is still running, which leads to the deadline check
        // and a 5 ms sleep.
        const pid_t done = waitpid(child.pid, &status, WNOHANG);
        if (done == child.pid) break;
        if (done < 0 && errno != EINTR) {
            ADD_FAILURE() << "waitpid: " << std::strerror(errno);
            return result;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child.pid, SIGKILL);
            // Reaps the killed child and fills in status, so the output written so far is still
            // collected below.
            waitpid(child.pid, &status, 0);
            ADD_FAILURE() << "the run did not end within " << timeout.count() << " s";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A signal is reported the way shells do it: a run killed at the deadline gives 128 + 9 = 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (child.ownOut) {
        result.out = readFile(child.outFile);
        fs::remove(child.outFile);
    }
    result.err = readFile(child.errFile);
    fs::remove(child.errFile);
    // Other nonzero statuses are left to the test to judge.
    EXPECT_NE(result.status, kSanitizerExit) << "a sanitizer stopped the run\n" << result.describe();
    return result;
}

fs::path AppTest::writeFile(const std::string& name, const std::string& content) const {
    const fs::path file = path(name);
    std::ofstream out(file, std::ios::binary);
    out << content;
    EXPECT_TRUE(out.good()) << "cannot write " << file;
    return file;
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

std::vector<std::string> listDir(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list. Directory order is unspecified, hence
    // the sort.
    for (const auto& entry : fs::directory_iterator(dir, ec)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

nlohmann::json AppTest::dumpPrefs(const fs::path& dataDir) {
    const RunResult r = run({"prefs", "dump", "--data-dir", dataDir.string()});
    EXPECT_EQ(r.status, 0) << r.describe();
    // With exceptions off, bad JSON gives a discarded value, which is not an object and so fails
    // the next check.
    const nlohmann::json dump = nlohmann::json::parse(r.out, nullptr, false);
    EXPECT_TRUE(dump.is_object()) << "prefs dump is not a JSON object:\n" << r.out;
    return dump.is_object() ? dump : nlohmann::json::object();
}

// Events must have a "type", as parseTrace() ensures: operator[] on a const object must not be
// given a missing key. The other fields may be absent and then count as empty.
bool hasSceneLoad(const std::vector<nlohmann::json>& trace, const std::string& name) {
    for (const nlohmann::json& e : trace)
        if (e["type"] == "scene" && e.value("action", "") == "load" && e.value("name", "") == name) return true;
    return false;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final newline adds no empty line, but a blank line in the middle is kept, and parseTrace()
    // reports it.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<nlohmann::json> parseTrace(const std::string& text) {
    std::vector<nlohmann::json> events;
    int n = 0;
    for (const std::string& line : splitLines(text)) {
        ++n;
        nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        if (!e.is_object() || !e.contains("type") || !e.contains("t") || !e.contains("frame")) {
            ADD_FAILURE() << "trace line " << n << " is not an event with t, frame and type: " << line;
            // A bad line fails the test, yet the rest is still read.
            continue;
        }
        events.push_back(std::move(e));
    }
    return events;
}

std::vector<nlohmann::json> readTrace(const fs::path& file) {
    // A missing trace fails the test and then yields no events.
    EXPECT_TRUE(fs::exists(file)) << "no trace at " << file;
    return parseTrace(readFile(file));
}

std::vector<nlohmann::json> eventsOf(const std::vector<nlohmann::json>& trace, const std::string& type) {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& e : trace)
        if (e["type"] == type) out.push_back(e);
    return out;
}

// An event without the field compares as an empty string; one that holds a value other than a
// string there makes value() throw.
int countEvents(const std::vector<nlohmann::json>& trace, const std::string& type, const std::string& field,
                const std::string& value) {
    int n = 0;
    for (const nlohmann::json& e : trace)
        if (e["type"] == type && e.value(field, std::string()) == value) ++n;
    return n;
}

}  // namespace apptest
