// The notice of what the store could not do, over whatever scene is shown:
// a problem said once and then kept as a badge, the end of it said, a busy
// store said only once it lasts, a damaged store said once with where it went;
// nothing of it takes a tap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/prefs/SaveNotice.h"
#include "platform/ui/Graphics.h"
#include "support/EngineFixture.h"

namespace {

using engine::SaveNotice;
using engine::SaveProblem;
using engine::StoreStatus;

class SaveNoticeTest : public ::testing::Test {
protected:
    void SetUp() override { notice = &SaveNotice::install(*te); }

    engine::SceneObject* find(const std::string& path) {
        if (path == "Badge" || path == "Panel") return notice->object().find(path);
        return notice->object().find("Panel/" + path);
    }
    bool panelShown() { return find("Panel")->activeInHierarchy(); }
    bool badgeShown() { return find("Badge")->activeInHierarchy(); }
    std::string text(const std::string& name) { return find(name)->getComponent<engine::UiText>()->text(); }
    // Frames for this many seconds.
    void play(double seconds) { te.frames(static_cast<int>(seconds / 0.02 + 0.5)); }

    static StoreStatus failing(SaveProblem problem, const char* reason) {
        StoreStatus s;
        s.problem = problem;
        s.reason = reason;
        s.location = "/data/drivewright/prefs.db";
        return s;
    }

    testing_support::TestEngine te;
    SaveNotice* notice = nullptr;
};

TEST_F(SaveNoticeTest, SaysOnceThatProgressCannotBeSavedKeepsABadgeAndSaysWhenSavingWorksAgain) {
    play(1.0);
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(badgeShown());

    te.prefs.setStatus(failing(SaveProblem::DiskFull, "the disk is full"));
    play(0.1);
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(text("Title"), "PROGRESS CANNOT BE SAVED");
    EXPECT_EQ(text("Line"), "The disk is full. Free some space: the game keeps trying and saves as soon as it can.");
    EXPECT_EQ(text("Where"), "prefs.db in /data/drivewright");
    // Nothing of the notice takes a tap from what lies under it.
    std::vector<engine::UiGraphic*> graphics;
    notice->object().getComponentsInChildren(graphics, true);
    EXPECT_GT(graphics.size(), 4u);
    for (const engine::UiGraphic* g : graphics) EXPECT_FALSE(g->raycastTarget) << g->object().path();

    // Said for a while, then a badge while saving still fails.
    play(SaveNotice::kTellSeconds + 0.2);
    EXPECT_FALSE(panelShown());
    ASSERT_TRUE(badgeShown());
    EXPECT_EQ(notice->object().find("Badge/Text")->getComponent<engine::UiText>()->text(),
              "NOT SAVED \u00b7 DISK FULL");

    te.prefs.setStatus({});
    play(0.1);
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(text("Title"), "PROGRESS SAVED");
    EXPECT_FALSE(badgeShown());
    play(SaveNotice::kSavedAgainSeconds + 0.2);
    EXPECT_FALSE(panelShown());

    // The same problem again: not said again, the badge shows it.
    te.prefs.setStatus(failing(SaveProblem::DiskFull, "the disk is full"));
    play(0.1);
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(badgeShown());
    // Another one is said.
    te.prefs.setStatus(failing(SaveProblem::ReadOnly, "the save folder is read-only"));
    play(0.1);
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(text("Line").rfind("The save folder is read-only. ", 0), 0u) << text("Line");
}

TEST_F(SaveNoticeTest, AProblemThatEndsWhileItIsSaidMakesWayForTheGoodNews) {
    te.prefs.setStatus(failing(SaveProblem::Removed, "the save folder was removed"));
    play(0.1);
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(text("Where"), "/data/drivewright") << "the folder that went";
    te.prefs.setStatus({});
    play(0.1);
    EXPECT_EQ(text("Title"), "PROGRESS SAVED");
}

TEST_F(SaveNoticeTest, ABusyStoreIsSaidOnlyOnceItLasts) {
    te.prefs.setStatus(failing(SaveProblem::Busy, "another program is using the save file"));
    play(SaveNotice::kBusyGraceSeconds - 0.5);
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(badgeShown());
    te.prefs.setStatus({});  // a moment's hold: never said, nor its end
    play(1.0);
    EXPECT_FALSE(panelShown());

    te.prefs.setStatus(failing(SaveProblem::Busy, "another program is using the save file"));
    play(SaveNotice::kBusyGraceSeconds + 0.2);
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(text("Line"), "Another program is using the save file. Close the program that has it open: the game "
                            "keeps trying.");
}

TEST_F(SaveNoticeTest, ADamagedStoreIsSaidOnceWithWhereTheFileWasPut) {
    StoreStatus s;
    s.location = "/data/drivewright/prefs.db";
    s.movedAside = "/data/drivewright/prefs.db.corrupt-20250101T120000Z";
    te.prefs.setStatus(s);
    play(0.1);
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(text("Title"), "SAVED PROGRESS WAS DAMAGED");
    EXPECT_EQ(text("Where"), "prefs.db.corrupt-20250101T120000Z in /data/drivewright");
    play(SaveNotice::kDamagedSeconds + 0.2);
    EXPECT_FALSE(panelShown());
    play(30.0);
    EXPECT_FALSE(panelShown()) << "said twice";

    // A long folder is shown with its middle left out, both ends kept, and the file's name whole.
    const std::string longPath = "/data/" + std::string(150, 'x') + "/saves/prefs.db.corrupt-20250101T120000Z";
    const std::string shown = SaveNotice::damaged({SaveProblem::None, "", "", longPath}).where;
    EXPECT_EQ(shown.rfind("prefs.db.corrupt-20250101T120000Z in /data/", 0), 0u) << shown;
    EXPECT_TRUE(shown.ends_with("/saves")) << shown;
    EXPECT_NE(shown.find("..."), std::string::npos) << shown;
    EXPECT_LT(shown.size(), 90u) << shown;
}

}  // namespace
