// A delivery job the last session ended under (the store still holds it as
// running): the next start pays its cost back before anything is shown, the
// garage's money reads the sum paid back and a card says so once, closed by
// OK; the start after that says nothing and pays nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScenarioRun.h"

namespace scenario {
namespace {

TEST_F(ScenarioTest, AJobTheGameEndedUnderIsPaidBackAtTheNextStartAndTheGarageSaysSoOnce) {
    setPref("_firstRace_", "int", "0");
    setPref("money", "int", "900");
    setPref("running_job_cost", "int", "400");
    setPref("running_job_title", "string", "Timber for the harbour");
    setPref("running_job", "int", "1");

    Trace trace = play("at 3.0 dump ui\nat 3.2 click OkButton\nat 3.5 dump ui\n", 4);
    const std::vector<nlohmann::json> card = shownAtLastDump(trace, "RefundNotice/Cover/Card/Text");
    EXPECT_TRUE(card.empty()) << "OK closes the card";
    const std::vector<nlohmann::json> dumps = apptest::eventsOf(trace, "ui");
    ASSERT_EQ(dumps.size(), 2u);
    std::string said, title;
    for (const nlohmann::json& item : dumps[0]["items"]) {
        const std::string path = item["path"];
        if (path.ends_with("RefundNotice/Cover/Card/Text")) said = item["text"];
        if (path.ends_with("RefundNotice/Cover/Card/Title")) title = item["text"];
    }
    EXPECT_EQ(title, "JOB REFUNDED");
    EXPECT_EQ(said,
              "The game ended while the job \"Timber for the harbour\" was under way.\n"
              "Its 400$ are back in your money.");
    EXPECT_EQ(textsOf(trace, "Wallet/MoneyText").back(), "1300");
    nlohmann::json prefs = dumpPrefs(path("data"));
    EXPECT_EQ(prefs["money"]["value"], 1300);
    EXPECT_EQ(prefs["running_job"]["value"], 0);

    trace = play("at 3.0 dump ui\n", 3.5);
    EXPECT_TRUE(shownAtLastDump(trace, "RefundNotice/Cover").empty()) << "told at the start after too";
    EXPECT_EQ(dumpPrefs(path("data"))["money"]["value"], 1300);
}

}  // namespace
}  // namespace scenario
