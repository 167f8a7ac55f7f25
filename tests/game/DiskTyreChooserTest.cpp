// The disk and tyre lists of the tuning screen, on a small page made in
// code: the list object with its centre mark and information block, the
// purchase pop-up and the garage hub with the Mustang being tuned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/PlayerModel.h"
#include "game/driving/InputManager.h"
#include "game/garage/ChooseDisksAndTyres.h"
#include "game/garage/MainMenuManager.h"
#include "game/garage/RealTimeVehicleModification.h"
#include "game/hud/PopUpScript.h"
#include "game/vehicle/Wheels.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Templates.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"
#include "support/GameFixture.h"

namespace {

using game::ChooseDisksAndTyres;
using game::DiskOrTyre;
using game::InputManager;
using game::PlayerModel;
using testing_support::TestGame;

engine::SceneObject& uiChild(engine::SceneObject& parent, const std::string& name, engine::Vec2 size = {100, 40}) {
    engine::SceneObject& o = parent.createChild(name);
    o.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {0, 0}, size);
    return o;
}

// The tyres the list asks the tuning screen to fit, in order, while it lives.
class FittedTyres {
public:
    FittedTyres()
        : m_id(game::RealTimeVehicleModification::setTyreDelegate.subscribe(
              [this](const game::Tyres& t) { names.push_back(t.Name); })) {}
    ~FittedTyres() { game::RealTimeVehicleModification::setTyreDelegate.unsubscribe(m_id); }
    std::vector<std::string> names;

private:
    int m_id;
};

class ChooserPage {
public:
    explicit ChooserPage(DiskOrTyre which) {
        engine::Templates::add("Test/WheelEntry", [](engine::SceneObject& root) {
            root.addComponent<engine::RectTransform>().sizeDelta = {75, 75};
            root.addComponent<engine::UiImage>();
        });
        engine::SceneObject& root = g.scene().createObject("Canvas");
        root.setActive(false);  // everything comes alive together when shown
        root.addComponent<engine::Canvas>();
        root.addComponent<engine::RectTransform>();
        hub = &root.createChild("Hub").addComponent<game::MainMenuManager>();
        hub->currentCustomizableCarDataHolder = hub->findCar("Mustang");
        failed = &uiChild(root, "FailedToBuy");
        failed->setActive(false);
        hub->failedToBuyPopup = failed;

        engine::SceneObject& pop = uiChild(root, "PopUp");
        popUp = &pop.addComponent<game::PopUpScript>();
        popUp->currencyAmount = 0;  // a pure confirmation: the list charges
        pop.setActive(false);

        engine::SceneObject& window = uiChild(root, "Window", {120, 500});
        mark = &uiChild(window, "CenterMark", {100, 90});
        list = &uiChild(window, "List", {100, 0});
        auto* lr = list->getComponent<engine::RectTransform>();
        lr->anchorMin = lr->anchorMax = {0.5f, 0.0f};
        lr->pivot = {0.5f, 0.0f};

        block = &uiChild(root, "Block", {250, 340});
        uiChild(*block, "Title");
        uiChild(*block, "Slot");
        uiChild(uiChild(*block, "IconHolder"), "Icon").addComponent<engine::UiImage>();
        uiChild(uiChild(*block, "Name"), "Text").addComponent<engine::UiText>();
        uiChild(uiChild(*block, "Price"), "Text").addComponent<engine::UiText>();
        uiChild(*block, "Lock");
        buyButton = &uiChild(*block, "Buy").addComponent<engine::UiButton>();
        engine::SceneObject& rest = uiChild(root, "BlockCenter", {0, 0});

        chooser = &list->addComponent<ChooseDisksAndTyres>();
        chooser->diskOrTyre = which;
        chooser->center = mark;
        chooser->momentum = 5;
        chooser->wheelsExample = "Test/WheelEntry";
        chooser->initializeBlock = block;
        chooser->blockCenter = &rest;
        chooser->popUp = popUp;
        root.setActive(true);
        g.frames(1);
    }

    void press(const char* name) {
        InputManager::registerTouch(name);
        g.frames(1);
    }
    int selected() const { return ChooseDisksAndTyres::siblingIndex(*chooser->currentTransform.get()); }
    std::string shownName() const { return chooser->wheelName->text(); }
    std::string shownPrice() const { return chooser->wheelPrice->text(); }
    bool lockShown() const { return chooser->lockGameobject->activeSelf(); }
    bool iconShown() const { return chooser->wheelIconParent->activeSelf(); }
    bool priceShown() const { return chooser->priceGameobject->activeSelf(); }
    // Hides the list's window and shows it again, as leaving the page and coming back does.
    void reopen() {
        engine::SceneObject* window = list->parent();
        window->setActive(false);
        g.frames(1);
        window->setActive(true);
        g.frames(1);
    }
    // The Mustang's stored tyre number and path.
    int storedTyre() const { return engine::Prefs::getInt("Mustang_tyre_index", -1); }
    std::string storedTyrePath() const { return hub->findCar("Mustang")->getSelectedCarTyrePath(); }
    // Confirms the open pop-up and lets its wait end.
    void confirm() {
        popUp->Buy();
        g.frames(2);
    }

    TestGame g;
    game::MainMenuManager* hub = nullptr;
    game::PopUpScript* popUp = nullptr;
    engine::SceneObject* failed = nullptr;
    engine::SceneObject* mark = nullptr;
    engine::SceneObject* list = nullptr;
    engine::SceneObject* block = nullptr;
    engine::UiButton* buyButton = nullptr;
    ChooseDisksAndTyres* chooser = nullptr;
};

TEST(DiskTyreChooser, BuildsTheCatalogueAndOpensOnTheCarsItem) {
    struct Case {
        DiskOrTyre which;
        size_t entries;
        float height;
        int selected;
        const char* name;
    };
    // A fresh Mustang: disk 0 and tyre 1 ("Winter"), both owned from the first start.
    for (const Case& c : {Case{DiskOrTyre::Disk, 45, 3825.0f, 0, "0"}, Case{DiskOrTyre::Tyre, 9, 765.0f, 1, "Winter"}}) {
        SCOPED_TRACE(c.name);
        ChooserPage page(c.which);
        EXPECT_EQ(page.list->childCount(), c.entries);
        EXPECT_FLOAT_EQ(page.list->getComponent<engine::RectTransform>()->sizeDelta.y, c.height);
        EXPECT_FLOAT_EQ(page.list->getComponent<engine::RectTransform>()->sizeDelta.x, 100.0f);
        ASSERT_TRUE(page.chooser->currentTransform);
        EXPECT_EQ(page.selected(), c.selected);
        EXPECT_EQ(page.shownName(), c.name);
        EXPECT_FALSE(page.lockShown());
        EXPECT_TRUE(page.iconShown());
        EXPECT_FALSE(page.buyButton->interactable);
        // The selected entry stands out, the others are faded and smaller.
        for (size_t k = 0; k < page.list->childCount(); ++k) {
            const engine::SceneObject* entry = page.list->child(k);
            const bool isSelected = static_cast<int>(k) == c.selected;
            EXPECT_EQ(entry->getComponent<engine::UiImage>()->color,
                      isSelected ? ChooseDisksAndTyres::kSelected : ChooseDisksAndTyres::kFaded);
            EXPECT_FLOAT_EQ(entry->localScale().x, isSelected ? 1.0f : 0.7f);
        }
        EXPECT_EQ(page.chooser->wheelIcon->color, ChooseDisksAndTyres::kBlockIconTint);
    }
}

TEST(DiskTyreChooser, SteppingWrapsRoundBothEnds) {
    ChooserPage tyres(DiskOrTyre::Tyre);
    tyres.press("TyreMoveUp");
    EXPECT_EQ(tyres.selected(), 0);
    tyres.press("TyreMoveUp");
    EXPECT_EQ(tyres.selected(), 8);
    EXPECT_EQ(tyres.shownName(), "Spring");
    tyres.press("TyreMoveDown");
    EXPECT_EQ(tyres.selected(), 0);
    // The disk list answers only its own names.
    tyres.press("DiskMoveUp");
    EXPECT_EQ(tyres.selected(), 0);
}

TEST(DiskTyreChooser, DiskListWrapsFromFirstToLast) {
    ChooserPage disks(DiskOrTyre::Disk);
    disks.press("DiskMoveUp");
    EXPECT_EQ(disks.selected(), 44);
    EXPECT_EQ(disks.shownPrice(), "10000");
    disks.press("DiskMoveDown");
    EXPECT_EQ(disks.selected(), 0);
}

TEST(DiskTyreChooser, OnlyOwnedItemsAreStoredWhenStepping) {
    ChooserPage page(DiskOrTyre::Tyre);
    FittedTyres fitted;
    page.press("TyreMoveDown");  // onto "Race", not owned: tried on the car all the same
    EXPECT_EQ(fitted.names, std::vector<std::string>{"Race"});
    EXPECT_EQ(page.selected(), 2);
    EXPECT_EQ(page.shownName(), "Race");
    EXPECT_EQ(page.shownPrice(), "1000");
    EXPECT_TRUE(page.lockShown());
    EXPECT_FALSE(page.iconShown());
    EXPECT_TRUE(page.buyButton->interactable);
    EXPECT_EQ(page.storedTyre(), -1);
    EXPECT_EQ(page.storedTyrePath(), "Wheels/Prefabs/Tyre_1");

    page.press("TyreMoveUp");
    page.press("TyreMoveUp");  // onto "Summer", owned: its number is kept for the car
    EXPECT_EQ(page.selected(), 0);
    EXPECT_EQ(page.storedTyre(), 0);
}

TEST(DiskTyreChooser, BuyingChargesOnceAndStoresTheItem) {
    ChooserPage page(DiskOrTyre::Tyre);
    PlayerModel::instance().setMoney(5000);
    page.press("TyreMoveDown");  // "Race", 1000
    FittedTyres fitted;
    // Pressed twice before the pop-up is confirmed.
    page.buyButton->onClick.raise();
    page.buyButton->onClick.raise();
    EXPECT_EQ(PlayerModel::instance().money(), 5000) << "nothing is charged before the confirmation";
    page.confirm();
    EXPECT_EQ(PlayerModel::instance().money(), 4000);
    EXPECT_EQ(fitted.names, std::vector<std::string>{"Race"}) << "fitted again, now owned";
    EXPECT_TRUE(game::Wheels::Instance().tyres.find("Race")->get()->IsBuyed());
    EXPECT_EQ(engine::Prefs::getInt("Racebuyed"), 1);
    EXPECT_EQ(page.storedTyre(), 2);
    EXPECT_EQ(page.storedTyrePath(), "Wheels/Prefabs/Tyre_2");
    EXPECT_FALSE(page.lockShown());
    EXPECT_TRUE(page.iconShown());
    EXPECT_FALSE(page.buyButton->interactable);
    EXPECT_FALSE(page.failed->activeSelf());

    // A late second confirmation of the same item takes nothing more.
    page.chooser->buyDiskOrTyre(game::Enums::Currency::Money, 1000);
    EXPECT_EQ(PlayerModel::instance().money(), 4000);
}

TEST(DiskTyreChooser, RefusedPurchaseShowsTheMessageAndChangesNothing) {
    ChooserPage page(DiskOrTyre::Disk);
    PlayerModel::instance().setMoney(700);
    page.press("DiskMoveDown");
    page.press("DiskMoveDown");  // disk "2", 800
    page.buyButton->onClick.raise();
    page.confirm();
    EXPECT_TRUE(page.failed->activeSelf());
    EXPECT_EQ(PlayerModel::instance().money(), 700);
    EXPECT_FALSE(game::Wheels::Instance().disks.find("2")->get()->IsBuyed());
    EXPECT_TRUE(page.lockShown());
    EXPECT_TRUE(page.buyButton->interactable);
    EXPECT_EQ(page.hub->findCar("Mustang")->getSelectedCarDiskPath(), "Wheels/Prefabs/Disk_0");
    EXPECT_EQ(engine::Prefs::getInt("Mustang_disk_index", -1), 1) << "the last owned disk stepped over";
}

TEST(DiskTyreChooser, TheBlockShowsEitherThePriceOrOwned) {
    ChooserPage page(DiskOrTyre::Tyre);
    struct Case {
        const char* step;  // the touch that brings the item on, or "" for the opening item
        const char* name;
        bool owned;
    };
    // From "Winter" (owned): on to "Race" (not owned), back to "Winter", on to "Summer" (owned).
    for (const Case& c : {Case{"", "Winter", true}, Case{"TyreMoveDown", "Race", false},
                          Case{"TyreMoveUp", "Winter", true}, Case{"TyreMoveUp", "Summer", true}}) {
        SCOPED_TRACE(c.name);
        if (*c.step) page.press(c.step);
        EXPECT_EQ(page.shownName(), c.name);
        EXPECT_EQ(page.priceShown(), !c.owned);
        EXPECT_EQ(page.lockShown(), !c.owned);
        EXPECT_EQ(page.iconShown(), c.owned);
        EXPECT_EQ(page.buyButton->interactable, !c.owned);
    }
    // Bought: the price goes with the lock.
    PlayerModel::instance().setMoney(5000);
    page.press("TyreMoveDown");
    page.press("TyreMoveDown");  // "Race"
    ASSERT_TRUE(page.priceShown());
    page.buyButton->onClick.raise();
    page.confirm();
    EXPECT_FALSE(page.priceShown());
    EXPECT_FALSE(page.buyButton->interactable);
}

TEST(DiskTyreChooser, ReopenedItStandsOnWhatTheCarWears) {
    ChooserPage page(DiskOrTyre::Disk);
    auto offset = [&] {
        const engine::Rect entry = page.chooser->currentTransform->getComponent<engine::RectTransform>()->screenRect();
        const engine::Rect mark = page.mark->getComponent<engine::RectTransform>()->screenRect();
        return entry.center().y - mark.center().y;
    };
    // Looked at disk 43 (not owned) and left the page.
    page.press("DiskMoveUp");
    page.press("DiskMoveUp");
    ASSERT_EQ(page.selected(), 43);
    ASSERT_EQ(page.shownName(), "43");
    std::vector<std::string> fitted;
    const int id = game::RealTimeVehicleModification::setDiskDelegate.subscribe(
        [&fitted](const game::Disks& d) { fitted.push_back(d.Name); });
    page.reopen();
    EXPECT_EQ(page.selected(), 0) << "the Mustang wears disk 0";
    EXPECT_EQ(page.shownName(), "0");
    EXPECT_FALSE(page.priceShown());
    EXPECT_FALSE(page.buyButton->interactable);
    EXPECT_NEAR(offset(), 0.0f, 0.5f) << "standing on the mark at once";
    EXPECT_EQ(fitted, std::vector<std::string>{"0"}) << "the disk only tried on comes off the showroom copy";
    EXPECT_EQ(page.list->child(0)->getComponent<engine::UiImage>()->color, ChooseDisksAndTyres::kSelected);
    EXPECT_EQ(page.list->child(43)->getComponent<engine::UiImage>()->color, ChooseDisksAndTyres::kFaded);

    // The stored template decides over a stale number; reopened on an owned item, nothing is fitted again.
    game::Wheels::Instance().disks.find("44")->get()->setIsBuyed(true);
    page.hub->findCar("Mustang")->setSelectedCarDiskPath("Wheels/Prefabs/Disk_44");
    engine::Prefs::setInt("Mustang_disk_index", 7);
    page.reopen();
    EXPECT_EQ(page.selected(), 44);
    EXPECT_EQ(page.shownName(), "44");
    EXPECT_EQ(fitted.size(), 1u);

    // Another car tuned since: its own disk (Zonda: disk 1), and nothing fitted on its copy.
    page.hub->currentCustomizableCarDataHolder = page.hub->findCar("Zonda");
    page.reopen();
    EXPECT_EQ(page.selected(), 1);
    EXPECT_EQ(fitted.size(), 1u);
    game::RealTimeVehicleModification::setDiskDelegate.unsubscribe(id);
}

TEST(DiskTyreChooser, GlideRestsWithinThreeUnitsOfTheMark) {
    ChooserPage page(DiskOrTyre::Tyre);
    auto* listRect = page.list->getComponent<engine::RectTransform>();
    auto offset = [&] {
        const engine::Rect entry = page.chooser->currentTransform->getComponent<engine::RectTransform>()->screenRect();
        const engine::Rect mark = page.mark->getComponent<engine::RectTransform>()->screenRect();
        return entry.center().y - mark.center().y;
    };
    // Offsets of the selected entry from the mark (px, down) and the list's move in one
    // 0.02 s frame at momentum 5 (t = 0.1).
    struct Case {
        float a;
        float moved;
    };
    for (const Case& c : {Case{2.9f, 0.0f}, Case{-2.9f, 0.0f}, Case{0.0f, 0.0f}, Case{3.0f, -0.3f}, Case{-40.0f, 4.0f}}) {
        SCOPED_TRACE(c.a);
        listRect->anchoredPosition.y += c.a - offset();
        ASSERT_NEAR(offset(), c.a, 1e-3f);
        const float before = listRect->anchoredPosition.y;
        page.g.frames(1);
        EXPECT_NEAR(listRect->anchoredPosition.y - before, c.moved, 1e-3f);
    }
}

}  // namespace
