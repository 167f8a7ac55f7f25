// Scripted runs of the tuning screen's disk and tyre lists and colour
// wheels in the garage: a tyre that is only stepped onto is tried on the car
// but not kept, one that is bought is kept with its wheel size; the disk
// list reopens on what the car wears and shows a price or OWNED; a pick on
// the body wheel's red rim with the brightness at the middle is stored as
// dark red when the page closes, and nothing of it before; the paint page
// opens on the car's own brightness and a plain tap picks.
//
// Every run starts past the first race, so the intro goes to the garage
// (at 2 s); the camera rests on the Mustang by 3 s and its TUNE sign is under
// (395, 360). At 1280 x 720 the paint page's wheel has its centre at
// (226, 331) and a reach of 163 px; its slider runs from x 76 to 376 at y 516.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScenarioRun.h"

namespace scenario {
namespace {

using apptest::eventsOf;

constexpr const char* kTyreBuy = "GarageCanvas/CustomizingLayer/TyreAndDiskPage/Panel/ChooserArea/Tyres/BlockHolder/InfoBlock/BuyButton";
constexpr const char* kPopUpBuy = "GarageCanvas/PopUp/Card/BuyButton";

class GarageWidgetsScenario : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        setPref("_firstRace_", "int", "0");
    }
    // The values written to a key with the times they were written at.
    static std::vector<std::pair<double, nlohmann::json>> writesOf(const Trace& trace, const std::string& key) {
        std::vector<std::pair<double, nlohmann::json>> out;
        for (const nlohmann::json& e : eventsOf(trace, "prefs"))
            if (e["key"] == key) out.emplace_back(e["t"].get<double>(), e["value"]);
        return out;
    }
};

TEST_F(GarageWidgetsScenario, ABoughtTyreIsKeptWithItsWheelSizeAndAnUnboughtOneIsOnlyTriedOn) {
    setPref("money", "int", "5000");
    const Trace trace = play(
        "at 3.0 tap 395 360\n"           // tune the Mustang (tyre 1, "Winter")
        "at 4.0 press \"TyreAndDisk\"\n"
        "at 4.5 press \"TyreMoveDown\"\n"  // "Race": not owned, 1000
        "at 5.0 dump ui\n"
        "at 5.5 click \"" + std::string(kTyreBuy) + "\"\n"
        "at 6.0 click \"" + kPopUpBuy + "\"\n"
        "at 6.5 dump ui\n",
        7.0);

    // Stepping onto it showed it with its price and lock, and stored nothing of it.
    EXPECT_EQ(textsOf(trace, "Tyres/BlockHolder/InfoBlock/Name/Text").back(), "Race");
    const std::vector<std::string> prices = textsOf(trace, "Tyres/BlockHolder/InfoBlock/Price/Text");
    ASSERT_FALSE(prices.empty());
    EXPECT_EQ(prices.back(), "1000");
    const std::vector<nlohmann::json> dumps = eventsOf(trace, "ui");
    ASSERT_EQ(dumps.size(), 2u);
    auto lockShown = [](const nlohmann::json& dump) {
        for (const nlohmann::json& item : dump["items"])
            if (item["path"].get<std::string>().ends_with("Tyres/BlockHolder/InfoBlock/Lock/Picture")) return true;
        return false;
    };
    EXPECT_TRUE(lockShown(dumps[0]));
    EXPECT_FALSE(lockShown(dumps[1]));
    for (const char* key : {"Mustang_tyre_", "Mustang_tyre_index", "Mustangwheel_radius", "Mustangwheel_root_scale",
                            "Mustangwheel_parent_scale"}) {
        for (const auto& [t, value] : writesOf(trace, key)) EXPECT_GE(t, 5.9) << key << " written before the purchase";
    }

    // Bought: charged once, owned for every car, kept for the Mustang with the tyre's wheel size.
    // (The pop-up's own confirmation charges nothing and writes the balance as it was.)
    std::vector<nlohmann::json> balances;
    for (const auto& [t, value] : writesOf(trace, "money"))
        if (value != 5000) balances.push_back(value);
    EXPECT_EQ(balances, std::vector<nlohmann::json>{4000});
    ASSERT_FALSE(writesOf(trace, "Racebuyed").empty());
    EXPECT_EQ(writesOf(trace, "Racebuyed").back().second, 1);
    ASSERT_FALSE(writesOf(trace, "Mustang_tyre_").empty());
    EXPECT_EQ(writesOf(trace, "Mustang_tyre_").back().second, "Wheels/Prefabs/Tyre_2");
    ASSERT_FALSE(writesOf(trace, "Mustang_tyre_index").empty());
    EXPECT_EQ(writesOf(trace, "Mustang_tyre_index").back().second, 2);
    // The wheel-size slider at 1: the largest wheel, with "Race"'s radius and parent scale.
    ASSERT_FALSE(writesOf(trace, "Mustangwheel_root_scale").empty());
    EXPECT_NEAR(writesOf(trace, "Mustangwheel_root_scale").back().second.get<double>(), 1.28, 1e-5);
    ASSERT_FALSE(writesOf(trace, "Mustangwheel_radius").empty());
    EXPECT_NEAR(writesOf(trace, "Mustangwheel_radius").back().second.get<double>(), 0.45, 1e-5);
    ASSERT_FALSE(writesOf(trace, "Mustangwheel_parent_scale").empty());
    EXPECT_NEAR(writesOf(trace, "Mustangwheel_parent_scale").back().second.get<double>(), 1.2, 1e-5);
    EXPECT_EQ(textsOf(trace, "Tyres/BlockHolder/InfoBlock/BuyButton/Label").back(), "OWNED");
}

TEST_F(GarageWidgetsScenario, TheBodyPaintIsStoredWhenItsPageCloses) {
    const Trace trace = play(
        "at 3.0 tap 395 360\n"
        "at 4.0 press \"CarAndGlass\"\n"
        "at 4.5 click OpenBodyColourPage\n"
        "at 5.0 drag 226 331 20 331 0.3\n"  // out past the left rim: pulled onto the red at its middle
        "at 6.0 tap 226 538\n"              // the brightness at the middle
        "at 7.0 press \"Back\"\n",
        7.5);
    const auto r = writesOf(trace, "Mustang_bodyColor_R");
    ASSERT_EQ(r.size(), 1u) << "stored once, when the page closes";
    EXPECT_GE(r[0].first, 7.0);
    // The slider's range starts at 0.0001, so its middle is 0.50005.
    EXPECT_NEAR(r[0].second.get<double>(), 0.5, 1e-3);
    for (const char* key : {"Mustang_bodyColor_G", "Mustang_bodyColor_B"}) {
        ASSERT_EQ(writesOf(trace, key).size(), 1u) << key;
        EXPECT_EQ(writesOf(trace, key)[0].second.get<double>(), 0.0) << key;
    }
    ASSERT_EQ(writesOf(trace, "Mustang_bodyColor_A").size(), 1u);
    EXPECT_EQ(writesOf(trace, "Mustang_bodyColor_A")[0].second.get<double>(), 1.0);
    ASSERT_EQ(writesOf(trace, "MustangbodyColorslider").size(), 1u);
    EXPECT_NEAR(writesOf(trace, "MustangbodyColorslider")[0].second.get<double>(), 0.5, 1e-3);
    // The pointer on the rim, straight left of the centre.
    ASSERT_EQ(writesOf(trace, "MustangbodyColorpicker_X_").size(), 1u);
    EXPECT_NEAR(writesOf(trace, "MustangbodyColorpicker_X_")[0].second.get<double>(), -163.0, 0.01);
    EXPECT_NEAR(writesOf(trace, "MustangbodyColorpicker_Y_")[0].second.get<double>(), 0.0, 0.01);
}

TEST_F(GarageWidgetsScenario, TheDiskListReopensOnWhatTheCarWearsWithEitherAPriceOrOwned) {
    const std::string disks = "Disks/BlockHolder/InfoBlock/";
    const Trace trace = play(
        "at 3.0 tap 395 360\n"
        "at 4.0 press \"TyreAndDisk\"\n"
        "at 4.5 dump ui\n"
        "at 4.6 press \"DiskMoveUp\"\n"  // 44
        "at 4.8 press \"DiskMoveUp\"\n"  // 43: not owned, 9600
        "at 5.0 dump ui\n"
        "at 5.2 press \"Back\"\n"
        "at 5.6 press \"TyreAndDisk\"\n"
        "at 6.0 dump ui\n",
        6.5);
    struct Shown {
        std::string name, price, buy;
    };
    auto shown = [&](const nlohmann::json& dump) {
        Shown s{"-", "-", "-"};
        for (const nlohmann::json& item : dump["items"]) {
            const std::string path = item["path"];
            if (path.ends_with(disks + "Name/Text")) s.name = item["text"];
            if (path.ends_with(disks + "Price/Text")) s.price = item["text"];
            if (path.ends_with(disks + "BuyButton/Label")) s.buy = item["text"];
        }
        return s;
    };
    const std::vector<nlohmann::json> dumps = eventsOf(trace, "ui");
    ASSERT_EQ(dumps.size(), 3u);
    // Opened on the Mustang's disk 0 (owned, no price), then 43 to buy, then reopened on disk 0 again.
    const Shown expected[] = {{"0", "-", "OWNED"}, {"43", "9600", "BUY"}, {"0", "-", "OWNED"}};
    for (size_t i = 0; i < dumps.size(); ++i) {
        SCOPED_TRACE(i);
        const Shown s = shown(dumps[i]);
        EXPECT_EQ(s.name, expected[i].name);
        EXPECT_EQ(s.price, expected[i].price);
        EXPECT_EQ(s.buy, expected[i].buy);
    }
    // Looking stored nothing; at the reopening the copy was given back its own disk.
    for (const auto& [t, value] : writesOf(trace, "Mustang_disk_")) EXPECT_EQ(value, "Wheels/Prefabs/Disk_0") << t;
}

TEST_F(GarageWidgetsScenario, ThePaintPageOpensOnTheCarsOwnBrightnessAndATapPicks) {
    // The Acura comes green with its brightness slider at 0; the Mustang white with it at 1.
    struct Case {
        const char* car;
        double brightness;
    };
    for (const Case& c : {Case{"Acura", 215.0 / 255.0}, Case{"Mustang", 1.0}}) {
        SCOPED_TRACE(c.car);
        const std::string data = std::string("data-") + c.car;
        setPref("_firstRace_", "int", "0", data);
        setPref("Memory_SelectedVehicleName", "string", c.car, data);
        const Trace trace = play(
            "at 6.0 tap 395 360\n"  // the garage rests on the stored car by 6 s
            "at 7.0 press \"CarAndGlass\"\n"
            "at 7.5 click OpenBodyColourPage\n"
            "at 8.0 tap 65 331\n"  // a plain tap just inside the left rim: red
            "at 8.5 press \"Back\"\n",
            9.0, {}, data);
        const std::string key = std::string(c.car) + "_bodyColor_";
        ASSERT_EQ(writesOf(trace, key + "R").size(), 1u) << "nothing picked";
        EXPECT_NEAR(writesOf(trace, key + "R")[0].second.get<double>(), c.brightness, 2e-3);
        EXPECT_NEAR(writesOf(trace, key + "G")[0].second.get<double>(), 0.0, 2e-3);
        EXPECT_NEAR(writesOf(trace, key + "B")[0].second.get<double>(), 0.0, 2e-3);
        const std::string slider = std::string(c.car) + "bodyColorslider";
        EXPECT_NEAR(writesOf(trace, slider)[0].second.get<double>(), c.brightness, 2e-3);
        EXPECT_NEAR(writesOf(trace, std::string(c.car) + "bodyColorpicker_X_")[0].second.get<double>(), -161.0, 0.5);
    }
}

}  // namespace
}  // namespace scenario
