// The window tests' harness: the real drivewright executable in a window,
// driven with real X input events through xdotool and watched through the
// trace it writes (--trace FILE, read while it runs), as a player at a
// desktop would play it.
//
// Each test gets an X server of its own (Xvfb, 1280 x 720), so that no other
// test's window can lie over the game's and take its clicks or its keyboard;
// where Xvfb is missing, the test's DISPLAY is used. A test skips, saying
// why, when it has neither, or no xdotool, or no ImageMagick `import`.
//
// Adding a window test:
//   1. Put a TEST_F(WindowTest, …) (or a fixture derived from WindowTest) in a
//      .cpp file of tests/window/; CMake picks up every file there.
//   2. Store what the test needs before the start (setPref), then
//      startGame(extra arguments), e.g. startGame(quickStart()) for the
//      driving scene. It returns once the window is shown and has the
//      keyboard, with a fresh data folder (dataDir()).
//   3. Act like a player. click(x, y) is a quick click: press and release
//      sent at once, as a fast mouse or a touchpad tap delivers them.
//      press(x, y, s) holds the button; key("p") taps a key; keyDown("d") /
//      keyUp("d") hold one (xdotool's key names). x and y are pixels of the
//      1280 x 720 window, where the canvas has scale 1: the positions of the
//      scene code (content/scenes/) are the pixels. A headless `dump ui`
//      lists the UI objects' paths.
//   4. Wait on what the game does, never on fixed times: the sanitizer build
//      on a software rasteriser draws 5 to 15 frames a second.
//      waitFor(match, what) returns the first trace event after the last
//      action (or the last event found) for which the match holds, and fails
//      the test, naming `what`, after the time-out. Matches for the usual
//      events are below.
//   5. screenshot("name") returns what the display shows of the window and
//      keeps it as <build>/tests/window/<test>-<name>.png to be looked at. A
//      failed test leaves a screenshot "failure" there too.
// At the end the game is asked to close (closeGame) and must end with status
// 0. Keep a test under about 30 s.
//
// Stored values a test may want before startGame: "player_first_run" 1 keeps
// the first start from storing the default settings over the test's own;
// "_firstRace_" 0 makes the intro open the garage instead of a first drive.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppRun.h"

namespace windowtest {

using Event = nlohmann::json;
using Match = std::function<bool(const Event&)>;
using namespace std::chrono_literals;

// --- matches for trace events ---
// A text shown by an object whose path ends with pathEnd (any object when empty).
Match textIs(const std::string& text, const std::string& pathEnd = "");
// Any text shown by an object whose path ends with pathEnd.
Match textOf(const std::string& pathEnd);
// A scene event: action "load", "unload" or "active".
Match sceneIs(const std::string& action, const std::string& name);
Match phaseIs(const std::string& phase);
Match timeScaleIs(double value);
// A store write of the key (and of the value, when one is given).
Match prefsWritten(const std::string& key, const std::optional<Event>& value = std::nullopt);
Match soundPlayed(const std::string& clip);

// The arguments of a quick start into a world with a car.
std::vector<std::string> quickStart(const std::string& world = "testground", const std::string& car = "MustangDefault");

// A picture of the window, top row first, 3 bytes a pixel.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    bool empty() const { return rgb.empty(); }
    const unsigned char* at(int x, int y) const { return rgb.data() + (static_cast<size_t>(y) * width + x) * 3; }
    // The pixels inside the rectangle (window pixels) for which the test holds.
    int count(int x, int y, int w, int h, const std::function<bool(const unsigned char* rgb)>& test) const;
};
// Whether a pixel is near a colour (each channel within the tolerance).
bool near(const unsigned char* rgb, int r, int g, int b, int tolerance = 40);

class WindowTest : public apptest::AppTest {
protected:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    void SetUp() override;
    void TearDown() override;

    // `prefs set KEY TYPE VALUE` on the data folder, before the start.
    void setPref(const std::string& key, const std::string& type, const std::string& value);
    // Starts the game in a window with its data folder and trace, finds the
    // window and gives it the keyboard. Fails the test when it cannot.
    void startGame(const std::vector<std::string>& extra = {});
    bool started() const { return m_window != 0; }
    // Asks the game to close (SIGTERM, as the desktop does when it logs out),
    // waits for its end and reads the trace to its last event. Returns the
    // exit status (-1 when no game runs). TearDown closes a game left running.
    int closeGame();
    apptest::fs::path dataDir() const { return path("data"); }

    // --- a player's input ---
    void click(int x, int y);
    void press(int x, int y, double seconds);
    void key(const std::string& name);
    void keyDown(const std::string& name);
    void keyUp(const std::string& name);

    // --- what the game does ---
    std::optional<Event> waitFor(const Match& match, const std::string& what,
                                 std::chrono::milliseconds timeout = 15s);
    // Every event read so far.
    const std::vector<Event>& events();
    Screenshot screenshot(const std::string& name);
    // Takes pictures until one passes the test (kept as `name`); fails the
    // test, naming `what`, after the time-out.
    bool waitForPicture(const std::string& name, const std::function<bool(const Screenshot&)>& test,
                        const std::string& what, std::chrono::milliseconds timeout = 10s);

private:
    bool xdotool(const std::vector<std::string>& args, std::string* out = nullptr, double timeoutSeconds = 10.0);
    bool runTool(const std::string& tool, const std::vector<std::string>& args, std::string* out,
                 double timeoutSeconds);
    void beforeAction();  // reads what is there: the next wait looks only at what follows
    void readTrace();
    bool gameRunning();
    std::string gameErrTail() const;
    bool startXServer(std::string* why);
    void stopXServer();

    Child m_game;
    bool m_gameEnded = false;
    int m_gameStatus = 0;
    unsigned long m_window = 0;  // the X window id, 0 before it is found
    int m_xServer = -1;          // our Xvfb's pid, or -1 when the test's DISPLAY is used
    std::string m_display;
    std::vector<Event> m_events;
    size_t m_next = 0;        // the first event the next wait may match
    long long m_readTo = 0;   // (bytes) of the trace read into m_events
    std::string m_partial;    // a line not yet ended
    int m_tools = 0;
    bool m_folders = false;  // the test's folders are made (and must be checked and removed)
};

}  // namespace windowtest
