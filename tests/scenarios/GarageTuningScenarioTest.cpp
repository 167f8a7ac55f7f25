// Scripted runs of the garage's tuning screen: the Mustang opened for tuning
// the first time, ten engine-power purchases, a purchase the player cannot
// afford, and money and upgrade bars an edit or a damaged file left. The garage comes up on a later start; a tap on the
// Mustang's TUNE sign (left of the car in the opening view) opens the screen.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "ScenarioRun.h"
#include "game/garage/RealTimeVehicleModification.h"

namespace scenario {
namespace {

using apptest::eventsOf;
using game::RealTimeVehicleModification;

// Both layerAt(), which cuts this prefix off, and kEngineBuy, built from it, count on the closing
// slash. Objects in one file are initialised from top to bottom, so this has to stay above
// kEngineBuy.
const std::string kLayer = "GarageCanvas/CustomizingLayer/";
// Carries its own newline because it is put in front of script()'s lines. The tap names a point on
// the screen, not an item, so it finds the sign only while the opening view stands as it is.
const std::string kOpenMustang = "at 4.0 tap 392 362\n";  // the Mustang's TUNE sign
// The full path is needed: the other upgrades' rows and the pop-up have a BuyButton too.
const std::string kEngineBuy = "\"" + kLayer + "TechnicalPage/Upgrades/EnginePower/BuyButton\"";
// The pop-up lies outside kLayer, so layerAt() leaves it out, and a test looking for it has to
// walk the raw dump.
const std::string kConfirm = "\"GarageCanvas/PopUp/Card/BuyButton\"";

class GarageTuning : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        setPref("_firstRace_", "int", "0");  // a later start: the intro goes to the garage
    }

    // One `dump ui`'s items by path, for the paths under the customizing layer.
    struct Shown {
        // The tests read the map with operator[], which gives a path that was not shown an empty
        // text and interactable false. A check for "not interactable" therefore also passes for a
        // missing item, unless count() or a text is checked beside it.
        std::string text;
        bool interactable = false;
    };
    // Keys are relative to the layer: "GarageCanvas/CustomizingLayer/Back" becomes "Back". If a
    // path occurs twice in the dump, the later item wins. Callers keep the map non-const, since
    // operator[] may insert.
    static std::map<std::string, Shown> layerAt(const nlohmann::json& dump) {
        std::map<std::string, Shown> out;
        for (const nlohmann::json& item : dump["items"]) {
            const std::string path = item["path"].get<std::string>();
            // Searching backwards from position 0 can match only at the very start, so any result
            // but 0 means the path is not under the layer.
            if (path.rfind(kLayer, 0) != 0) continue;
            out[path.substr(kLayer.size())] = {item["text"].get<std::string>(), item["interactable"].get<bool>()};
        }
        return out;
    }
    // Ends each line with a newline, so an empty string becomes a blank line. GarageUpgradeBars
    // uses that to leave a step out.
    static std::string script(const std::vector<std::string>& lines) {
        std::string s;
        for (const std::string& l : lines) s += l + "\n";
        return s;
    }
};

// One dump for each of four pages: root, wheels, suspension and technical. Back is pressed before
// the next page is opened, because the pages' buttons are on the root page.
TEST_F(GarageTuning, TheMustangOpenedForTheFirstTimeShowsItsFactoryTuning) {
    const Trace trace = play(kOpenMustang + script({
                                                "at 5.0 dump ui",
                                                "at 5.1 press Wheels",
                                                "at 5.3 dump ui",
                                                "at 5.4 press Back",
                                                "at 5.5 press Suspension",
                                                "at 5.7 dump ui",
                                                "at 5.8 press Back",
                                                "at 5.9 press Technical",
                                                "at 6.1 dump ui",
                                                "at 6.2 quit",
                                            }),
                             7);
    const std::vector<nlohmann::json> dumps = eventsOf(trace, "ui");
    // Stops the test here if a dump is missing, since the indexes below would run past the end.
    ASSERT_EQ(dumps.size(), 4u);

    std::map<std::string, Shown> root = layerAt(dumps[0]);
    // If the tap missed the sign, every lookup below would give an empty text; stopping here
    // leaves one clear message in place of a long list.
    ASSERT_TRUE(root.count("RootPage/Panel/Technical")) << "the tuning screen did not open";
    EXPECT_EQ(root["RootPage/Stats/SpeedStat/Value"].text, "110");
    EXPECT_EQ(root["RootPage/Stats/HandlingStat/Value"].text, "10");
    EXPECT_EQ(root["RootPage/Stats/OffroadStat/Value"].text, "40");
    for (const char* record : {"BestDrift", "BestJump"})
        EXPECT_EQ(root[std::string("RootPage/Stats/") + record + "/Value"].text, "0") << record;
    EXPECT_EQ(root["RootPage/Stats/MaxSpeed/Value"].text, "0 K/PH");
    EXPECT_TRUE(root["Back"].interactable);

    std::map<std::string, Shown> wheels = layerAt(dumps[1]);
    EXPECT_FALSE(wheels.count("RootPage/Panel/Technical")) << "one page at a time";
    EXPECT_EQ(wheels["WheelsPage/Panel/WheelSizeRow/Value"].text, "100%");
    EXPECT_EQ(wheels["WheelsPage/Panel/BodyHeightRow/Value"].text, "0%");
    EXPECT_EQ(wheels["WheelsPage/Panel/WheelWidthRow/Value"].text, "0%");

    std::map<std::string, Shown> suspension = layerAt(dumps[2]);
    EXPECT_EQ(suspension["SuspensionPage/Panel/SuspensionRow/Value"].text, "100%");
    EXPECT_EQ(suspension["SuspensionPage/Panel/SuspensionBalanceRow/Value"].text, "50%");
    EXPECT_TRUE(suspension["SuspensionPage/Panel/SuspensionRow/Slider"].interactable);

    std::map<std::string, Shown> technical = layerAt(dumps[3]);
    // A locked row still shows its slider, which takes no input, beside a button that sells the
    // unlocking. The slider's presence is asserted first because a missing one would also read as
    // not interactable and so pass for locked.
    for (const char* row : {"EngineBalanceRow", "BrakeBalanceRow"}) {
        SCOPED_TRACE(row);
        const std::string at = std::string("TechnicalPage/Panel/") + row;
        ASSERT_TRUE(technical.count(at + "/Slider"));
        EXPECT_FALSE(technical[at + "/Slider"].interactable) << "locked";
        EXPECT_TRUE(technical[at + "/UnlockButton"].interactable);
    }
    EXPECT_EQ(technical["TechnicalPage/Panel/EngineBalanceRow/UnlockButton/Unlock/Price"].text, "15000");
    EXPECT_EQ(technical["TechnicalPage/Panel/BrakeBalanceRow/UnlockButton/Unlock/Price"].text, "25000");
    for (const char* upgrade : {"EnginePower", "Turbo", "Brakes", "Transmission"}) {
        SCOPED_TRACE(upgrade);
        const std::string at = std::string("TechnicalPage/Upgrades/") + upgrade;
        EXPECT_EQ(technical[at + "/Info/Steps"].text, "0 / 10");
        EXPECT_TRUE(technical[at + "/BuyButton"].interactable);
    }
}

// Ten purchases at 1230 take 12300 of the 20000. The 7700 left would pay for another, so it is the
// full bar that stops the eleventh, not a lack of money.
TEST_F(GarageTuning, TenEnginePowerPurchasesFillTheBarAndAnEleventhIsNotOffered) {
    setPref("money", "int", "20000");
    std::vector<std::string> lines{"at 4.6 press Technical"};
    double t = 5.0;
    // Each purchase takes 0.3 s: the first is clicked at 5.0 and confirmed at 5.1, the tenth at
    // 7.7 and 7.8. That leaves t at 8.0 for the eleventh click, with the dump at 8.2 and the quit
    // at 8.3, inside the run's 10.
    for (int i = 0; i < 10; ++i, t += 0.3) {
        lines.push_back("at " + std::to_string(t) + " click " + kEngineBuy);
        lines.push_back("at " + std::to_string(t + 0.1) + " click " + kConfirm);
    }
    // No confirming click follows, so a pop-up opened by mistake would still be standing in the
    // dump.
    lines.push_back("at " + std::to_string(t) + " click " + kEngineBuy);  // the eleventh
    lines.push_back("at " + std::to_string(t + 0.2) + " dump ui");
    lines.push_back("at " + std::to_string(t + 0.3) + " quit");
    const Trace trace = play(kOpenMustang + script(lines), 10);

    const nlohmann::json last = eventsOf(trace, "ui").back();
    for (const nlohmann::json& item : last["items"])
        EXPECT_NE(item["path"].get<std::string>().rfind("GarageCanvas/PopUp", 0), 0u) << "a pop-up for the eleventh";
    std::map<std::string, Shown> technical = layerAt(last);
    EXPECT_EQ(technical["TechnicalPage/Upgrades/EnginePower/Info/Steps"].text, "10 / 10");
    EXPECT_FALSE(technical["TechnicalPage/Upgrades/EnginePower/BuyButton"].interactable);
    EXPECT_EQ(technical["TechnicalPage/Upgrades/EnginePower/BuyButton/Label"].text, "FULL");
    // Only the engine's bar is full; another upgrade must stay on sale.
    EXPECT_TRUE(technical["TechnicalPage/Upgrades/Turbo/BuyButton"].interactable);
    EXPECT_EQ(technical["TechnicalPage/Upgrades/Turbo/BuyButton/Label"].text, "BUY");

    const nlohmann::json prefs = dumpPrefs(path("data"));
    EXPECT_EQ(prefs["money"]["value"], 20000 - 10 * 1230) << "ten purchases, the eleventh not charged";
    // One upgrade is kept under two keys: the power, which gains 2 with each purchase, and the
    // bar, which runs from 0 to 1 in tenths.
    EXPECT_EQ(prefs["Mustangengine_power"]["value"], 20.0);
    // The comparison is exact. Ten additions of 0.1 in doubles end at 0.9999999999999999, and a
    // bar stored like that would fail here.
    EXPECT_EQ(prefs["Mustang_enginePower"]["value"], 1.0);
}

// 1000 is 230 short of the price. Unlike a full bar, too little money leaves the row's buy button
// working, before and after the refusal; the player gets a message instead.
TEST_F(GarageTuning, APurchaseWithTooLittleMoneyShowsTheMessageAndChangesNothing) {
    setPref("money", "int", "1000");
    const Trace trace = play(kOpenMustang + script({
                                                "at 4.6 press Technical",
                                                "at 5.0 click " + kEngineBuy,
                                                "at 5.2 click " + kConfirm,
                                                "at 5.5 dump ui",
                                                "at 5.6 quit",
                                            }),
                             7);
    std::map<std::string, Shown> shown = layerAt(eventsOf(trace, "ui").back());
    ASSERT_TRUE(shown.count("FailedToBuyPopup/Card/Title")) << "no failed-purchase message";
    EXPECT_EQ(shown["FailedToBuyPopup/Card/Title"].text, "NOT ENOUGH FUNDS");
    EXPECT_TRUE(shown["FailedToBuyPopup/Card/OkButton"].interactable);
    EXPECT_EQ(shown["TechnicalPage/Upgrades/EnginePower/Info/Steps"].text, "0 / 10");
    EXPECT_TRUE(shown["TechnicalPage/Upgrades/EnginePower/BuyButton"].interactable);

    const nlohmann::json prefs = dumpPrefs(path("data"));
    EXPECT_EQ(prefs["money"]["value"], 1000);
    // A refused purchase must not even write a zero, so the keys have to be absent. contains() is
    // used because operator[] on a const json must not be given a missing key.
    EXPECT_FALSE(prefs.contains("Mustangengine_power"));
    EXPECT_FALSE(prefs.contains("Mustang_enginePower"));
}

// Money and diamonds as an edit or a damaged file can leave them: a whole
// number past 32 bits stops at the end it passed, anything of another type is
// the starting amount. The title bar shows what the game takes, and an engine
// purchase (money) and a turbo purchase (diamonds) are charged from it.
struct StoredAmount {
    const char* name;
    const char* sqlType;
    // Text carries its own SQL quotes, as in 'lots'.
    const char* sql;      // as typed in an SQLite shell
    // A negative number marks a stored value of no use, for which the starting amounts below
    // apply. A real result of nothing is written as 0.
    std::int64_t amount;  // what the game takes, for money and diamonds alike
    // Last and with defaults, so the rows of kAmounts can leave them out.
    std::int64_t startingMoney = 20000, startingDiamonds = 50;  // when the amount is of no use
};

std::ostream& operator<<(std::ostream& os, const StoredAmount& c) { return os << c.name; }

constexpr std::int64_t kInt32Max = 2147483647;
// The large values tell stopping at the limit from cutting to 32 bits: cut, 2^62 would become 0
// and 2^31 would become -2147483648. At the lower end the amount stops at 0, not at the smallest
// 32-bit number. AFloat holds a whole amount, yet its type alone sends it back to the start.
const StoredAmount kAmounts[] = {
    {"TwoToThe62", "int", "4611686018427387904", kInt32Max},
    {"TwoToThe31", "int", "2147483648", kInt32Max},
    {"MinusTwoToThe62", "int", "-4611686018427387904", 0},
    {"AText", "string", "'lots'", -1},
    {"AFloat", "float", "50000.0", -1},
};

class GarageAmounts : public GarageTuning, public ::testing::WithParamInterface<StoredAmount> {};

// Both currencies get the same stored value, then one purchase is made in each. TwoToThe31 shows
// 2147483647 for both and ends with 2147482417 money and 2147483637 diamonds; AText starts from
// 20000 and 50 and ends with 18770 and 40. With 0 of each, nothing is bought.
TEST_P(GarageAmounts, AreShownAndChargedAsTheGameTakesThem) {
    const StoredAmount& c = GetParam();
    editStore(path("data"), {{"money", c.sqlType, c.sql}, {"diamond", c.sqlType, c.sql}});
    const std::string turboBuy = "\"" + kLayer + "TechnicalPage/Upgrades/Turbo/BuyButton\"";
    const Trace trace = play(kOpenMustang + script({
                                                "at 4.6 press Technical",
                                                "at 4.9 dump ui",
                                                "at 5.0 click " + kEngineBuy,
                                                "at 5.2 click " + kConfirm,
                                                "at 5.4 click " + turboBuy,
                                                "at 5.6 click " + kConfirm,
                                                "at 5.8 dump ui",
                                                "at 5.9 quit",
                                            }),
                             7);
    const std::vector<nlohmann::json> dumps = eventsOf(trace, "ui");
    ASSERT_EQ(dumps.size(), 2u);
    // The title bar is outside the customizing layer, so its texts come from the raw dump. The
    // fallback text makes a missing item fail as a readable mismatch.
    const auto wallet = [](const nlohmann::json& dump, const std::string& what) {
        for (const nlohmann::json& item : dump["items"])
            if (item["path"] == "GarageCanvas/TitleBar/Wallet/" + what) return item["text"].get<std::string>();
        return std::string("(not shown)");
    };
    const std::int64_t money = c.amount >= 0 ? c.amount : c.startingMoney;
    const std::int64_t diamonds = c.amount >= 0 ? c.amount : c.startingDiamonds;
    EXPECT_EQ(wallet(dumps[0], "MoneyText"), std::to_string(money));
    EXPECT_EQ(wallet(dumps[0], "DiamondText"), std::to_string(diamonds));
    const bool affords = money >= RealTimeVehicleModification::kEnginePowerPrice;
    const std::int64_t moneyAfter = affords ? money - RealTimeVehicleModification::kEnginePowerPrice : money;
    // 10 diamonds is the price of one turbo step.
    const std::int64_t diamondsAfter = diamonds >= 10 ? diamonds - 10 : diamonds;
    EXPECT_EQ(wallet(dumps[1], "MoneyText"), std::to_string(moneyAfter));
    EXPECT_EQ(wallet(dumps[1], "DiamondText"), std::to_string(diamondsAfter));
    const nlohmann::json prefs = dumpPrefs(path("data"));
    if (affords) {
        // The whole entry is compared, type included: after a purchase the amount must be stored
        // as an int, even where the edit had left a text or a float.
        EXPECT_EQ(prefs["money"], (nlohmann::json{{"type", "int"}, {"value", moneyAfter}}));
        EXPECT_EQ(prefs["Mustangengine_power"]["value"], 2.0) << "a tenth of the engine bought";
    } else {
        EXPECT_FALSE(prefs.contains("Mustangengine_power")) << "nothing bought without money";
    }
    if (diamonds >= 10) {
        EXPECT_EQ(prefs["diamond"], (nlohmann::json{{"type", "int"}, {"value", diamondsAfter}}));
    }
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(, GarageAmounts, ::testing::ValuesIn(kAmounts),
                         [](const auto& p) { return std::string(p.param.name); });

// An upgrade bar an edit or a damaged file left outside [0, 1], as `prefs set`
// can leave it: the Technical page shows what the car owns, and a tenth it owns
// is not sold again.
struct StoredBar {
    const char* name;
    std::vector<std::array<const char*, 3>> prefs;  // key, type, value
    const char* steps;       // the engine bar's steps shown
    // Also decides whether the script confirms a purchase, which label and price are expected, and
    // whether money is charged.
    bool offered;            // its buy button takes clicks
    const char* stepsAfter;  // after a purchase clicked and confirmed
};

std::ostream& operator<<(std::ostream& os, const StoredBar& c) { return os << c.name; }

// In the first case the power of 20 stands for ten purchases of 2, so the bar shows full in spite
// of its -3. Without a stored power, the same -3 counts as an empty bar and the first tenth is
// sold. A bar of 7 counts as full.
const StoredBar kBars[] = {
    {"NegativeBarOfAFullEngine", {{"Mustang_enginePower", "int", "-3"}, {"Mustangengine_power", "float", "20"}},
     "10 / 10", false, "10 / 10"},
    {"NegativeBarAlone", {{"Mustang_enginePower", "float", "-3"}}, "0 / 10", true, "1 / 10"},
    {"BeyondFull", {{"Mustang_enginePower", "float", "7"}}, "10 / 10", false, "10 / 10"},
};

class GarageUpgradeBars : public GarageTuning, public ::testing::WithParamInterface<StoredBar> {};

// The buy button is clicked in every case, offered or not, so a full bar is shown to stay at 10 /
// 10 and to cost nothing.
TEST_P(GarageUpgradeBars, ShowWhatTheCarOwnsAndNeverSellItAgain) {
    const StoredBar& c = GetParam();
    setPref("money", "int", "20000");
    for (const auto& [key, type, value] : c.prefs) setPref(key, type, value);
    // A button that takes no clicks opens no pop-up to confirm.
    const Trace trace = play(kOpenMustang + script({
                                                "at 4.6 press Technical",
                                                "at 4.9 dump ui",
                                                "at 5.0 click " + kEngineBuy,
                                                c.offered ? "at 5.2 click " + kConfirm : "",
                                                "at 5.4 dump ui",
                                                "at 5.5 quit",
                                            }),
                             7);
    const std::vector<nlohmann::json> dumps = eventsOf(trace, "ui");
    ASSERT_EQ(dumps.size(), 2u);
    std::map<std::string, Shown> before = layerAt(dumps[0]);
    EXPECT_EQ(before["TechnicalPage/Upgrades/EnginePower/Info/Steps"].text, c.steps);
    EXPECT_EQ(before["TechnicalPage/Upgrades/EnginePower/BuyButton"].interactable, c.offered);
    // A full upgrade's button says so and shows no price.
    EXPECT_EQ(before["TechnicalPage/Upgrades/EnginePower/BuyButton/Label"].text, c.offered ? "BUY" : "FULL");
    // Uses count() because the price item must be absent, not merely empty.
    EXPECT_EQ(before.count("TechnicalPage/Upgrades/EnginePower/BuyButton/Price"), c.offered ? 1u : 0u);
    std::map<std::string, Shown> after = layerAt(dumps[1]);
    EXPECT_EQ(after["TechnicalPage/Upgrades/EnginePower/Info/Steps"].text, c.stepsAfter);
    const nlohmann::json prefs = dumpPrefs(path("data"));
    // 20000 becomes 18770 where the tenth was on offer; otherwise the click must leave the money
    // untouched.
    EXPECT_EQ(prefs["money"]["value"], c.offered ? 20000 - RealTimeVehicleModification::kEnginePowerPrice : 20000);
}

INSTANTIATE_TEST_SUITE_P(, GarageUpgradeBars, ::testing::ValuesIn(kBars),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace scenario
