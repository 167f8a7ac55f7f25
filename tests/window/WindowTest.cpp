/*
 * Runs the game as a child process on an X display and lets a test act on it and watch it. SetUp
 * settles the display and the environment first, because the processes started later inherit both.
 * Input goes out through xdotool, one short-lived process per action, and each action first marks
 * the end of the events read so far. What the game does comes back through its trace file, which
 * is read piece by piece into one growing list; the waits search that list from the mark on.
 * Ending runs in the opposite order: the game, then the X server, then the test's folders.
 */
#include "WindowTest.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stb_image.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#ifndef DW_WINDOW_OUT
#error "DW_WINDOW_OUT must name the folder the screenshots go to"
#endif

// POSIX leaves it to the program to declare this. Passing it to the spawn calls hands the children
// the variables SetUp has set, DISPLAY among them.
extern char** environ;

namespace windowtest {

namespace fs = apptest::fs;

namespace {

constexpr auto kStartTimeout = 60s;   // the sanitizer build may take long to show its window
constexpr auto kCloseTimeout = 30s;   // to end cleanly once asked to
// The pause between two looks at a process or the trace; the waits here poll and do not block, so
// that they can keep a deadline.
constexpr auto kPoll = 20ms;

// The size check comes first because the subtraction is unsigned and would wrap for a shorter s.
// An empty end matches every string, which is how textIs takes any path by default.
bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Gives "" for a field that is missing or not a string, where a plain get would throw. The matches
// can therefore be tried on events of every kind.
std::string stringField(const Event& e, const char* key) {
    const auto it = e.find(key);
    return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The program's full path when it is on PATH, else "".
std::string onPath(const std::string& program) {
    const char* p = std::getenv("PATH");
    std::istringstream dirs(p ? p : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // An empty entry in PATH stands for the current folder: "/usr/bin::/bin" is searched as
        // /usr/bin, then ".", then /bin.
        const std::string file = (dir.empty() ? "." : dir) + "/" + program;
        if (access(file.c_str(), X_OK) == 0) return file;
    }
    return {};
}

// The result points into the strings themselves, so they must outlive it and stay unchanged until
// the spawn call has returned. The null at the end is how the spawn call finds the end of the
// arguments.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// The name of the running test, fit for a file name.
std::string testFileName() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "window";
    // Parameterised tests have a '/' in their names, which would be taken for a folder in the
    // screenshot's path.
    for (char& c : name) {
        if (c == '/' || c == ' ') c = '_';
    }
    return name;
}

// Cut to 300 bytes so that a failure message listing a dozen events stays readable.
std::string describe(const Event& e) { return e.dump().substr(0, 300); }

}  // namespace

// --- matches ---

Match textIs(const std::string& text, const std::string& pathEnd) {
    // The match copies text and pathEnd, as the ones below copy their arguments, so it may outlive
    // the call that made it.
    return [=](const Event& e) {
        return stringField(e, "type") == "text" && stringField(e, "text") == text &&
               endsWith(stringField(e, "path"), pathEnd);
    };
}

Match textOf(const std::string& pathEnd) {
    return [=](const Event& e) {
        return stringField(e, "type") == "text" && endsWith(stringField(e, "path"), pathEnd);
    };
}

Match sceneIs(const std::string& action, const std::string& name) {
    return [=](const Event& e) {
        return stringField(e, "type") == "scene" && stringField(e, "action") == action &&
               stringField(e, "name") == name;
    };
}

Match phaseIs(const std::string& phase) {
    return [=](const Event& e) { return stringField(e, "type") == "phase" && stringField(e, "phase") == phase; };
}

Match timeScaleIs(double value) {
    return [=](const Event& e) {
        return stringField(e, "type") == "timescale" && e.contains("value") && e["value"].is_number() &&
               std::fabs(e["value"].get<double>() - value) < 1e-6;
    };
}

// Without a value, any write of the key matches. With one, the comparison is JSON's: 1 equals 1.0,
// but the number 1 does not equal the string "1".
Match prefsWritten(const std::string& key, const std::optional<Event>& value) {
    return [=](const Event& e) {
        return stringField(e, "type") == "prefs" && stringField(e, "key") == key &&
               (!value || (e.contains("value") && e["value"] == *value));
    };
}

Match soundPlayed(const std::string& clip) {
    return [=](const Event& e) { return stringField(e, "type") == "sound" && stringField(e, "clip") == clip; };
}

std::vector<std::string> quickStart(const std::string& world, const std::string& car) {
    return {"--world", world, "--car", car};
}

// --- pictures ---

int Screenshot::count(int x, int y, int w, int h, const std::function<bool(const unsigned char*)>& test) const {
    int n = 0;
    // The rectangle is clipped to the picture because at() checks no bounds. With x = -5 and w =
    // 10, columns 0 to 4 are looked at; a rectangle wholly outside counts 0.
    for (int py = std::max(0, y); py < std::min(height, y + h); ++py) {
        for (int px = std::max(0, x); px < std::min(width, x + w); ++px) {
            if (test(at(px, py))) ++n;
        }
    }
    return n;
}

// The limits are inclusive and each channel is judged by itself: with a tolerance of 40, a wanted
// 255 accepts 215 to 255.
bool near(const unsigned char* rgb, int r, int g, int b, int tolerance) {
    return std::abs(rgb[0] - r) <= tolerance && std::abs(rgb[1] - g) <= tolerance && std::abs(rgb[2] - b) <= tolerance;
}

// --- the fixture ---

void WindowTest::SetUp() {
    // GTEST_SKIP returns from SetUp, yet TearDown still runs, so TearDown has to cope with every
    // stage at which SetUp may stop.
    for (const char* tool : {"xdotool", "import"}) {
        if (onPath(tool).empty()) {
            GTEST_SKIP() << "the window tests need " << tool
                         << " (Debian packages xdotool and imagemagick); it is not on PATH";
        }
    }
    std::string why;
    if (!startXServer(&why)) {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no X display for the window tests: " << why << ", and no DISPLAY";
        m_display = display;
    }
    setenv("DISPLAY", m_display.c_str(), 1);
    // No sound card is needed, and OpenAL Soft's PulseAudio output would leave
    // its runtime file in the test's home folder.
    setenv("ALSOFT_DRIVERS", "null", 1);
    // These tests look at play; the executable's leak checks are the app
    // tests' (under X11 the leak checker's own thread now and then crashes at
    // the executable's exit, which would hide what these tests show).
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    // Comes before the first xdotool call, since runTool puts the tool's output in a file among
    // the test's folders.
    apptest::AppTest::SetUp();
    m_folders = true;
    if (!xdotool({"getdisplaygeometry"})) GTEST_SKIP() << "xdotool cannot reach the display " << m_display;
}

void WindowTest::TearDown() {
    // The picture has to be taken while the game still runs and has its window, hence before
    // closeGame, which also sets m_window back to 0.
    if (HasFailure() && started() && gameRunning()) {
        const Screenshot shot = screenshot("failure");
        if (!shot.empty()) std::fprintf(stderr, "the window at the failure: %s/%s-failure.png\n", DW_WINDOW_OUT,
                                        testFileName().c_str());
    }
    closeGame();
    // The server goes after the game, which would otherwise lose its display while closing. The
    // folders go last, because closeGame still reads the trace from them.
    stopXServer();
    if (m_folders) apptest::AppTest::TearDown();
}

// Starts Xvfb and sets m_display from the number it reports. On failure it returns false with the
// reason in why and no server left running, and SetUp then turns to the DISPLAY variable.
bool WindowTest::startXServer(std::string* why) {
    const std::string xvfb = onPath("Xvfb");
    if (xvfb.empty()) {
        *why = "Xvfb is not on PATH (Debian package xvfb)";
        return false;
    }
    // Xvfb picks a free display number itself and writes it to the pipe once it takes clients.
    int fds[2];
    if (pipe(fds) != 0) {
        *why = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    std::vector<std::string> argv{xvfb, "-displayfd", "3", "-screen", "0", "1280x720x24", "-nolisten", "tcp"};
    std::vector<char*> argp = pointers(argv);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, xvfb.c_str(), &actions, nullptr, argp.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up its copy of the write end; while that stayed open, read could not report
    // the end of the pipe if Xvfb ended early.
    close(fds[1]);
    // posix_spawn returns the error number itself and need not set errno, so rc is what strerror
    // gets.
    if (rc != 0) {
        close(fds[0]);
        *why = std::string("cannot start Xvfb: ") + std::strerror(rc);
        return false;
    }
    // Stored before the wait for the number, so that stopXServer can end the process if that wait
    // fails.
    m_xServer = pid;
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The number may arrive in pieces, and the newline shows that it is whole: "9" and then "99\n"
    // would give the display ":999". Each poll lasts at most 100 ms, so the 10 s deadline is
    // looked at regularly.
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[32];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;  // Xvfb ended
        number.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        *why = "Xvfb did not start";
        stopXServer();
        return false;
    }
    m_display = ":" + number.substr(0, number.find('\n'));
    return true;
}

// Asks the server to end, and kills it after 5 s. Either way waitpid collects it, so no zombie
// stays behind, and m_xServer returns to -1, which makes a second call do nothing.
void WindowTest::stopXServer() {
    if (m_xServer < 0) return;
    kill(m_xServer, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (waitpid(m_xServer, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(m_xServer, SIGKILL);
            waitpid(m_xServer, &status, 0);
            break;
        }
        std::this_thread::sleep_for(kPoll);
    }
    m_xServer = -1;
}

// Runs the program once in its `prefs set` mode and waits for it. It uses the same data folder
// that startGame passes on, so the game finds the value there.
void WindowTest::setPref(const std::string& key, const std::string& type, const std::string& value) {
    const apptest::RunResult r = run({"prefs", "set", key, type, value, "--data-dir", dataDir().string()});
    ASSERT_EQ(r.status, 0) << r.describe();
}

// A failed ASSERT leaves only this function and not the test that called it, so a test checks
// started() before it goes on.
void WindowTest::startGame(const std::vector<std::string>& extra) {
    std::vector<std::string> args{"--data-dir", dataDir().string(), "--trace", path("trace.jsonl").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    m_game = start(args);
    // gameRunning relies on these two: a status left from an earlier end would make the new
    // process look ended.
    m_gameEnded = false;
    m_gameStatus = 0;
    ASSERT_GE(m_game.pid, 0);

    // The game's own window, once it is shown (polled rather than xdotool's
    // --sync, so that a game that ends at once is seen at once).
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    std::string found;
    // The search exits with an error while there is no visible window, which xdotool() returns as
    // false without failing the test. Each round then makes sure that the game still lives and
    // that the deadline has not passed.
    while (!xdotool({"search", "--onlyvisible", "--pid", std::to_string(m_game.pid)}, &found, 5.0)) {
        ASSERT_TRUE(gameRunning()) << "the game ended (status " << m_gameStatus << ") before its window showed\n"
                                   << gameErrTail();
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no window of the game within "
                                                              << kStartTimeout.count() << " s\n" << gameErrTail();
        std::this_thread::sleep_for(100ms);
    }
    // The search prints one id a line, and strtoul stops at the first newline, so the first window
    // found is taken. Without digits it gives 0, the value that means no window.
    m_window = std::strtoul(found.c_str(), nullptr, 10);
    ASSERT_NE(m_window, 0u) << "xdotool found no window id in \"" << found << "\"";
    // The key functions name no window: xdotool sends their keys to whichever window has the
    // focus, so the game's must have it before a test goes on.
    ASSERT_TRUE(xdotool({"windowfocus", "--sync", std::to_string(m_window)})) << "the window did not take the keyboard";
    readTrace();
}

int WindowTest::closeGame() {
    if (m_game.pid < 0) return -1;
    int status = m_gameStatus;
    std::string err;
    // A game that still runs is asked to end and collected by finish. One that gameRunning has
    // already collected cannot be waited for again, so its error output is read and its output
    // files are removed here.
    if (!m_gameEnded) {
        kill(m_game.pid, SIGTERM);
        const apptest::RunResult r = finish(m_game, kCloseTimeout);
        status = r.status;
        err = r.err;
    } else {
        err = apptest::readFile(m_game.errFile);
        fs::remove(m_game.outFile);
        fs::remove(m_game.errFile);
        EXPECT_NE(status, apptest::kSanitizerExit) << "a sanitizer stopped the game\n" << err;
    }
    // Read once the process is gone, so that the events written while closing are in the list too.
    readTrace();
    // Clears the game so that TearDown's call after a test's own closeGame returns at its first
    // check. This relies on a default-made Child having a negative pid.
    m_game = {};
    m_window = 0;
    m_gameEnded = true;
    m_gameStatus = status;
    if (status != 0) {
        ADD_FAILURE() << "the game ended with status " << status << "\n"
                      << err.substr(err.size() > 4000 ? err.size() - 4000 : 0);
    }
    return status;
}

// Not a plain query: the call that sees the end also collects the process, and its status can be
// had just once, so it is kept in m_gameStatus for closeGame and the messages.
bool WindowTest::gameRunning() {
    if (m_game.pid < 0 || m_gameEnded) return false;
    int status = 0;
    if (waitpid(m_game.pid, &status, WNOHANG) != m_game.pid) return true;
    m_gameEnded = true;
    // A death by signal becomes 128 plus its number, as in a shell: a segmentation fault, signal
    // 11, gives 139.
    m_gameStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
}

std::string WindowTest::gameErrTail() const {
    const std::string err = apptest::readFile(m_game.errFile);
    return "--- the game's standard error (end) ---\n" + err.substr(err.size() > 3000 ? err.size() - 3000 : 0);
}

// --- tools ---

bool WindowTest::runTool(const std::string& tool, const std::vector<std::string>& args, std::string* out,
                         double timeoutSeconds) {
    // The counter gives each call its own file name within the test.
    const fs::path outFile = path("tool" + std::to_string(++m_tools) + ".out");
    std::vector<std::string> argv{tool};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argp = pointers(argv);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Output goes to a file because nothing reads it until the tool has ended; a full pipe would
    // block the tool until the time-out.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, tool.c_str(), &actions, nullptr, argp.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // Failing to start the tool fails the test here. A non-zero exit or a time-out is only
        // returned as false, since to startGame's search it merely means "not yet".
        ADD_FAILURE() << "cannot run " << tool << ": " << std::strerror(rc);
        return false;
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    bool timedOut = false;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            timedOut = true;
            break;
        }
        std::this_thread::sleep_for(5ms);
    }
    // Filled in whatever the outcome, so a caller may find partial output after a false return.
    if (out) *out = apptest::readFile(outFile);
    fs::remove(outFile);
    return !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool WindowTest::xdotool(const std::vector<std::string>& args, std::string* out, double timeoutSeconds) {
    return runTool("xdotool", args, out, timeoutSeconds);
}

// Has to run before the input is sent: the game may answer while xdotool is still running, and a
// mark set afterwards would skip that answer. With 40 events read, the next wait starts at index
// 40.
void WindowTest::beforeAction() {
    readTrace();
    m_next = m_events.size();
}

// The pointer's move and the button's events reach the X server in order; no
// --sync, which waits for ever when the pointer is already in place.
void WindowTest::click(int x, int y) {
    // With --window the position counts from the window's top left corner, wherever the window
    // lies on the display.
    beforeAction();
    EXPECT_TRUE(xdotool({"mousemove", "--window", std::to_string(m_window), std::to_string(x),
                         std::to_string(y), "click", "1"}))
        << "xdotool could not click at " << x << ", " << y;
}

void WindowTest::press(int x, int y, double seconds) {
    beforeAction();
    // The hold is a sleep inside the one xdotool command, so the call blocks for its length. The
    // time-out grows with it: a 12 s hold gets 22 s, while the default 10 s would kill xdotool
    // before the mouseup and leave the button down.
    EXPECT_TRUE(xdotool({"mousemove", "--window", std::to_string(m_window), std::to_string(x),
                         std::to_string(y), "mousedown", "1", "sleep", std::to_string(seconds), "mouseup", "1"},
                        nullptr, seconds + 10.0))
        << "xdotool could not press at " << x << ", " << y;
}

void WindowTest::key(const std::string& name) {
    beforeAction();
    EXPECT_TRUE(xdotool({"key", name})) << "xdotool could not press " << name;
}

// The key stays down after xdotool has exited, until keyUp sends the release.
void WindowTest::keyDown(const std::string& name) {
    beforeAction();
    EXPECT_TRUE(xdotool({"keydown", name})) << "xdotool could not hold " << name;
}

void WindowTest::keyUp(const std::string& name) {
    // Letting go is an action too: events from the hold that no wait has taken yet are passed over
    // by the next waitFor, though events() still lists them.
    beforeAction();
    EXPECT_TRUE(xdotool({"keyup", name})) << "xdotool could not let go of " << name;
}

// --- the trace ---

void WindowTest::readTrace() {
    std::ifstream in(path("trace.jsonl"), std::ios::binary);
    if (!in) return;
    in.seekg(m_readTo);
    std::ostringstream chunk;
    chunk << in.rdbuf();
    const std::string text = chunk.str();
    m_readTo += static_cast<long long>(text.size());
    // The game may be in the middle of a line. Reading {"type":"a"}, a newline and {"ty stores one
    // event and keeps {"ty here, to be completed by the next read.
    m_partial += text;
    size_t start = 0;
    for (size_t end = m_partial.find('\n'); end != std::string::npos; end = m_partial.find('\n', start)) {
        const std::string line = m_partial.substr(start, end - start);
        // Moved on before the line is judged, because the continue below goes straight to the next
        // search and would otherwise find the same line for ever.
        start = end + 1;
        // With exceptions turned off, a line that is not JSON gives a discarded value; that is no
        // object, so the check below reports it.
        Event e = Event::parse(line, nullptr, false);
        if (!e.is_object() || !e.contains("type")) {
            ADD_FAILURE() << "a trace line is not an event: " << line;
            continue;
        }
        m_events.push_back(std::move(e));
    }
    m_partial.erase(0, start);
}

// The list keeps growing: a later read may move its elements, so references to single events do
// not last beyond the next call that reads the trace.
const std::vector<Event>& WindowTest::events() {
    readTrace();
    return m_events;
}

// Every round tries all events from m_next again, so a match that records something sees the same
// event several times and must bear it. The event found is used up, as m_next moves past it; after
// a failure m_next stays, and another wait searches the same events.
std::optional<Event> WindowTest::waitFor(const Match& match, const std::string& what,
                                         std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const bool running = gameRunning();  // before reading, so that nothing written before an end is missed
        readTrace();
        for (size_t i = m_next; i < m_events.size(); ++i) {
            if (match(m_events[i])) {
                m_next = i + 1;
                return m_events[i];
            }
        }
        std::string recent;
        if (!running || std::chrono::steady_clock::now() > deadline) {
            // The last 12 events at most: of 30, those from index 18 on.
            for (size_t i = m_events.size() > 12 ? m_events.size() - 12 : 0; i < m_events.size(); ++i)
                recent += "  " + describe(m_events[i]) + "\n";
        }
        if (!running) {
            ADD_FAILURE() << "the game ended (status " << m_gameStatus << ") while waiting for " << what
                          << "\nthe last events:\n" << recent << gameErrTail();
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "no " << what << " within " << timeout.count() / 1000.0 << " s\nthe last events:\n"
                          << recent;
            return std::nullopt;
        }
        std::this_thread::sleep_for(kPoll);
    }
}

// Failures give an empty picture, so callers check empty(). Before the game has started that
// happens silently; a failed capture or load also fails the test. The same name within a test
// overwrites the earlier file.
Screenshot WindowTest::screenshot(const std::string& name) {
    Screenshot shot;
    if (!started()) return shot;
    std::error_code ec;
    fs::create_directories(DW_WINDOW_OUT, ec);
    const fs::path file = fs::path(DW_WINDOW_OUT) / (testFileName() + "-" + name + ".png");
    if (!runTool("import", {"-window", std::to_string(m_window), "png:" + file.string()}, nullptr, 20.0)) {
        ADD_FAILURE() << "ImageMagick's import could not take a picture of the window";
        return shot;
    }
    int channels = 0;
    // The last argument asks for 3 channels whatever the file holds, which at() and the size below
    // count on: 1280 x 720 makes 2,764,800 bytes.
    unsigned char* pixels = stbi_load(file.c_str(), &shot.width, &shot.height, &channels, 3);
    if (!pixels) {
        ADD_FAILURE() << "cannot read " << file;
        return shot;
    }
    shot.rgb.assign(pixels, pixels + static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height) * 3);
    stbi_image_free(pixels);
    return shot;
}

bool WindowTest::waitForPicture(const std::string& name, const std::function<bool(const Screenshot&)>& test,
                                const std::string& what, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const Screenshot shot = screenshot(name);
        // An empty picture ends the wait at once, as screenshot has already reported a failed
        // capture and further tries would repeat the message.
        if (shot.empty()) return false;
        if (test(shot)) return true;
        if (!gameRunning()) {
            ADD_FAILURE() << "the game ended (status " << m_gameStatus << ") while waiting for " << what << "\n"
                          << gameErrTail();
            return false;
        }
        // Looked at only after a full attempt, so at least one picture is tested, and a slow
        // capture can make the wait longer than the time-out.
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the window did not show " << what << " within " << timeout.count() / 1000.0
                          << " s; the last picture is " << DW_WINDOW_OUT << "/" << testFileName() << "-" << name
                          << ".png";
            return false;
        }
        std::this_thread::sleep_for(100ms);
    }
}

}  // namespace windowtest
