// The log of a long headless run through the garage, drives, the pause menu
// and back: at its default level no line comes back again and again (lines
// said every frame, every second or on every scene are said once or kept for
// the verbose level), and `--verbose` brings the chatty lines back.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ScenarioRun.h"

namespace scenario {
namespace {

// Five rounds of a minute each: a garage page, a car chosen, a drive with
// steering, a crash into whatever lies ahead, the pause menu, back to the garage.
std::string fiveRounds() {
    std::string script;
    const char* pages[] = {"SettingsButton", "QualityButton", "SettingsButton", "QualityButton", "SettingsButton"};
    for (int i = 0; i < 5; ++i) {
        const double b = 3.0 + 58.0 * i;
        auto at = [&](double t, const std::string& command) { script += fmt::format("at {:.1f} {}\n", b + t, command); };
        at(0.0, std::string("click ") + pages[i]);
        at(1.0, "click BackButton");
        at(1.5, "click NextCar");
        at(3.5, "tap 660 400");
        at(4.0, "press StartGame");
        at(10.0, "hold \"Gas Pedal\" 14");
        at(12.0, "hold Left 2");
        at(16.0, "hold Right 2");
        at(20.0, "hold Brake 1");
        at(26.0, "press Refresh");
        at(30.0, "press Pause");
        at(33.0, "press ContinueButton");
        at(35.0, "hold \"Gas Pedal\" 10");
        at(48.0, "press Pause");
        at(49.0, "press BackToGarage");
    }
    return script;
}

class LogScenario : public ScenarioTest {
protected:
    // How often each line of standard error was written.
    std::map<std::string, int> countLines(const std::vector<std::string>& extra) {
        const apptest::fs::path script = writeFile("rounds.txt", fiveRounds());
        std::vector<std::string> args{"--headless", "--seconds", "300", "--script", script.string(), "--data-dir",
                                      path("data").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const apptest::RunResult r = run(args);
        EXPECT_EQ(r.status, 0) << r.describe();
        std::map<std::string, int> counts;
        for (const std::string& line : apptest::splitLines(r.err))
            if (!line.empty()) ++counts[line];
        return counts;
    }
};

TEST_F(LogScenario, FiveMinutesOfPlaySayNoLineOverAndOverUnlessVerbose) {
    setPref("_firstRace_", "int", "0");
    const std::map<std::string, int> quiet = countLines({});
    // Once a drive at most: five drives, five garage visits.
    for (const auto& [line, n] : quiet) EXPECT_LE(n, 5) << "said " << n << " times: " << line;
    for (const char* once : {"Util is active", "ads: validating the integration"}) {
        EXPECT_EQ(quiet.count(once) ? quiet.at(once) : 0, 1) << once;
    }

    const std::map<std::string, int> verbose = countLines({"--verbose"});
    for (const char* chatty : {"()()(()()() MUST BE ENABLED", "RESUME LOG", "PAUSE MUSIC", "Util is active",
                               "ads: loading an interstitial"}) {
        EXPECT_GT(verbose.count(chatty) ? verbose.at(chatty) : 0, 3) << chatty;
        EXPECT_LE(quiet.count(chatty) ? quiet.at(chatty) : 0, 1) << chatty;
    }
}

}  // namespace
}  // namespace scenario
