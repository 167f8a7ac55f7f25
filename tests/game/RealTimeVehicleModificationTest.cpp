// The garage's tuning screen on a small garage of its own: a hub, a tuning
// stand, the pop-up, the pages and controls the screen is wired to, and a
// showroom template of the Mustang with four wheels whose factory dampers
// differ, so that every wheel's result can be told apart.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "game/core/GameManager.h"
#include "game/core/PlayerModel.h"
#include "game/driving/InputManager.h"
#include "game/garage/MainMenuManager.h"
#include "game/garage/RealTimeVehicleModification.h"
#include "game/hud/PopUpScript.h"
#include "game/vehicle/CarDataHolder.h"
#include "game/vehicle/VehicleCustomizer.h"
#include "game/vehicle/Wheels.h"
#include "platform/input/Input.h"
#include "platform/log/Trace.h"
#include "platform/physics/WheelCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Templates.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"
#include "support/GameFixture.h"

using engine::SceneObject;
using game::CarDataHolder;
using game::Enums;
using game::InputManager;
using game::MainMenuManager;
using game::RealTimeVehicleModification;

namespace {

constexpr std::array<float, 4> kFactoryDampers{3000.0f, 3100.0f, 3200.0f, 3300.0f};  // (N s/m)
constexpr float kFactorySpring = 35000.0f;                                           // (N/m)

// The showroom copy: body, four wheel roots, each with a wheel parent holding
// a caliper, a disk and a tyre, and a physics wheel per corner.
void registerTestTemplates() {
    // The template registry outlives a single fixture, and this function is called for every test,
    // so the first call registers the templates and later ones return here.
    if (engine::Templates::has("Vehicles/MustangCustomize")) return;
    // The disk carries a renderer because fitting one paints it. The tyre below has none, as no
    // test looks at its colour.
    engine::Templates::add("Wheels/Prefabs/Disk_T",
                           [](SceneObject& root) { root.addComponent<engine::MeshRenderer>(); });
    engine::Templates::add("Wheels/Prefabs/Tyre_T", [](SceneObject&) {});
    // The customizer's arrays are filled by corner index, and that index is what the tests use to
    // match a wheel parent with its collider and its factory damper.
    engine::Templates::add("Vehicles/MustangCustomize", [](SceneObject& root) {
        auto& c = root.addComponent<game::VehicleCustomizer>();
        c.body = &root.createChild("Body");
        for (size_t i = 0; i < 4; ++i) {
            SceneObject& corner = root.createChild("Wheel" + std::to_string(i));
            auto& w = corner.addComponent<engine::WheelCollider>();
            // The target position starts at 0.5 so that the suspension tests can see it being
            // replaced by 0.
            w.suspensionSpring = engine::JointSpring{kFactorySpring, kFactoryDampers[i], 0.5f};
            SceneObject& wheelRoot = corner.createChild("WheelRoot");
            SceneObject& parent = wheelRoot.createChild("Wheel");
            parent.createChild("Caliper");
            // The tests look parts up by these names. A newly fitted part carries its template's
            // name with the same ending, so old and new can be told apart on one wheel.
            parent.createChild("Disk_0(Clone)");
            parent.createChild("Tyre_1(Clone)");
            c.wheelParents[i] = &parent;
            c.wheelColliders[i] = &w;
        }
    });
}

// Builds a whole garage scene per test and wires the screen by hand. Tests then act through
// touches, sliders, buttons and delegates, and read the result from the screen, the hub, the car's
// data and the store.
class TuningScreen : public ::testing::Test {
protected:
    TuningScreen() {
        registerTestTemplates();
        engine::Scene& scene = g.scene();
        hub = &scene.createObject("MainMenuManager").addComponent<MainMenuManager>();
        SceneObject& mainLayer = scene.createObject("GarageMenu");
        SceneObject& layer = scene.createObject("CustomizingLayer");
        hub->joystickCanvas = &mainLayer;
        hub->customizeCarCanvas = &layer;
        hub->failedToBuyPopup = &layer.createChild("FailedToBuyPopup");
        // Starts hidden, so that finding it active later means that a purchase was refused.
        hub->failedToBuyPopup->setActive(false);
        hub->menuName = &scene.createObject("MenuName").addComponent<engine::UiText>();

        SceneObject& popUpObject = scene.createObject("PopUp");
        popUp = &popUpObject.addComponent<game::PopUpScript>();
        popUp->buy = &popUpObject.createChild("Buy").addComponent<engine::UiButton>();
        popUp->technicalTypeText = &popUpObject.createChild("Title").addComponent<engine::UiText>();
        // Hidden after its parts are wired; an open request is what makes it appear.
        popUpObject.setActive(false);

        screen = &scene.createObject("RealTimeVehicleModification").addComponent<RealTimeVehicleModification>();
        RealTimeVehicleModification& s = *screen;
        s.carHolder = &scene.createObject("TuningStand");
        // Gives the stand something to lose, so that opening a car must replace the old one and
        // not just add to it.
        s.carHolder->createChild("OldCar");
        s.backButton = &layer.createChild("Back");
        s.topGarage = &layer.createChild("TopGarage");
        // Only the root page is active at the start. The tests rely on two positions in this list:
        // 5 is the Technical page and 6 the Suspension page.
        for (int i = 0; i < 8; ++i) {
            SceneObject& page = layer.createChild("Page" + std::to_string(i));
            page.setActive(i == 0);
            s.menus.emplace_back(&page);
        }
        // The loop runs over the addresses of the screen's fields, so each one receives a slider
        // of its own. The sliders keep their default range, which the tests treat as 0 to 1.
        for (auto* slider : {&s.wheelSizeSlider, &s.bodyHeightSlider, &s.wheelThicknesSlider, &s.suspensionBalance,
                             &s.suspension, &s.antiRollSlider, &s.tcSlider, &s.brakeAssistSlider,
                             &s.steeringAssistSlider, &s.engineBalanceSlider, &s.brakeBalanceSlider})
            *slider = &layer.createChild("Slider").addComponent<engine::UiSlider>();
        s.engineBalanceEnableButton = &layer.createChild("EngineUnlock").addComponent<engine::UiButton>();
        s.brakeBalanceEnableButton = &layer.createChild("BrakeUnlock").addComponent<engine::UiButton>();
        for (auto* group :
             {&s.enginePowerGameObject, &s.turboGameObject, &s.brakesGameObject, &s.transmissionGameObject}) {
            // Each upgrade group gets the same children. The fixture sets no bar image or buy
            // button on the screen for them, so the screen has to find these inside the group
            // itself.
            SceneObject& o = layer.createChild("Upgrade");
            o.createChild("Icon").addComponent<engine::UiImage>().sprite = engine::makeSprite("Icon");
            o.createChild("BarFrame").createChild("Bar").addComponent<engine::UiImage>();
            o.createChild("Info");
            o.createChild("BuyButton").addComponent<engine::UiButton>();
            *group = &o;
        }
        for (auto* image : {&s.speedImage, &s.handlingImage, &s.offroadImage})
            *image = &layer.createChild("Stat").addComponent<engine::UiImage>();
        for (auto* text : {&s.bestDrift, &s.bestJump, &s.maxSpeed})
            *text = &layer.createChild("Record").addComponent<engine::UiText>();
        s.popUp = popUp;
        g.frames(1);  // start: the hub hides the layer, the screen wires its controls
    }

    // Dereferences the lookup without a check, so the hub must know a car called Mustang before
    // any test calls this.
    CarDataHolder& mustang() { return *hub->findCar("Mustang"); }

    // The "Customize" touch a tap on the Mustang's TUNE sign makes, and the frame that reads it.
    void openMustang() {
        InputManager::registerTouch(RealTimeVehicleModification::kCustomizeTouch,
                                    std::make_shared<InputManager::ClickInfo>("MustangCustomize"));
        g.frames(1);
        // A failed assertion here leaves only this helper, and the test that called it goes on.
        ASSERT_TRUE(screen->car) << "no car on the stand";
    }
    void press(const char* touch) {
        InputManager::registerTouch(touch);
        g.frames(1);
    }
    // The buy button's click, then BUY on the pop-up and the frame its wait ends in.
    void buyAndConfirm(const engine::Ref<engine::UiButton>& button) {
        // The order matters: the click opens the request, Buy answers it, and the frame lets the
        // waiting purchase finish. Buy without an open request charges nothing.
        button->onClick.raise();
        popUp->Buy();
        g.frames(1);
    }
    // Needs a car on the stand, so it is called after openMustang.
    game::VehicleCustomizer* customizerOfCar() { return screen->car->getComponent<game::VehicleCustomizer>(); }

    static bool stored(const std::string& key) { return engine::Prefs::hasKey(key); }

    // Declared first, so it is destroyed last. The plain pointers below refer to objects in its
    // scene and must not be used beyond it.
    testing_support::TestGame g;
    MainMenuManager* hub = nullptr;
    game::PopUpScript* popUp = nullptr;
    RealTimeVehicleModification* screen = nullptr;
};

TEST_F(TuningScreen, OpeningACarPutsItAloneOnTheStandAndShowsTheLayer) {
    openMustang();
    g.frames(1);  // the stand's old child goes at the end of the frame
    ASSERT_EQ(screen->carHolder->childCount(), 1u);
    EXPECT_EQ(screen->carHolder->child(0), screen->car.get());
    EXPECT_EQ(screen->car->localPosition(), engine::Vec3(0.0f));
    // The touch named the template MustangCustomize; the hub keeps the bare car name, which is
    // also the prefix of the car's keys in the store.
    EXPECT_EQ(hub->currentCustomizableVehicleName, "Mustang");
    EXPECT_EQ(hub->currentCustomizableCarDataHolder, &mustang());
    EXPECT_EQ(hub->currentCustomizableVehicle.get(), customizerOfCar());
    EXPECT_TRUE(hub->customizeCarCanvas->activeSelf());
    EXPECT_FALSE(hub->joystickCanvas->activeSelf());
    EXPECT_TRUE(screen->backButton->activeSelf());
    EXPECT_TRUE(screen->topGarage->activeSelf());
}

// Two kinds of bad touch: a name without a template, and a touch that carries no name at all.
// Neither may clear the stand or swap the layers.
TEST_F(TuningScreen, ACustomizeTouchForNoTemplateOrWithoutANameChangesNothing) {
    InputManager::registerTouch(RealTimeVehicleModification::kCustomizeTouch,
                                std::make_shared<InputManager::ClickInfo>("NoSuchCarCustomize"));
    g.frames(1);
    InputManager::registerTouch(RealTimeVehicleModification::kCustomizeTouch,
                                std::make_shared<InputManager::ClickInfo>());
    g.frames(1);
    EXPECT_FALSE(screen->car);
    EXPECT_FALSE(hub->customizeCarCanvas->activeSelf());
    EXPECT_TRUE(hub->joystickCanvas->activeSelf());
    // The one child is still the old car, so the stand was not emptied before the template was
    // looked up.
    EXPECT_EQ(screen->carHolder->childCount(), 1u);
}

// Opening the screen sets every slider from the store, and a slider clamps what it is given. The
// clamped value must not be written back, or merely looking at a car would change its tuning.
TEST_F(TuningScreen, AStoredValueOutsideItsSliderIsShownClampedAndKeptInTheStore) {
    mustang().setCarSettingsSliderValue(1.6f, Enums::Sliders::BodyHeight);
    mustang().setCarSettingsSliderValue(-0.5f, Enums::Sliders::AntiRoll);
    mustang().setCarSettingsSliderValue(1.5f, Enums::Sliders::EnginePower);
    openMustang();
    EXPECT_EQ(screen->bodyHeightSlider->value(), 1.0f);
    EXPECT_EQ(screen->antiRollSlider->value(), 0.0f);
    EXPECT_FLOAT_EQ(mustang().getCarSettingsSliderValue(Enums::Sliders::BodyHeight), 1.6f);
    EXPECT_FLOAT_EQ(mustang().getCarSettingsSliderValue(Enums::Sliders::AntiRoll), -0.5f);
    // A bar stored beyond full sells nothing: a step would only lower it.
    EXPECT_FALSE(screen->enginePowerButton->interactable);
}

// Suspension balance: (40 + 40) × balance − 40 decides which pair is softened
// and by how much, with the default suspension 5000.
struct BalanceCase {
    float balance;
    // At 0.25 the sum gives -20 and takes 1000 off wheels 0 and 1; at 0.75 it gives 20 and takes
    // 1000 off wheels 2 and 3. In the middle it gives 0, yet 50 still comes off wheels 2 and 3.
    std::array<float, 4> softenedBy;  // (N s/m) per wheel
};

class SuspensionBalance : public TuningScreen, public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(SuspensionBalance, SoftensOnePairOfTheFactoryDampers) {
    openMustang();
    screen->suspensionBalance->setValue(0.4f);  // away first, so that the value below is a change
    // The handler runs inside setValue, so no frame is needed before the wheels are read.
    screen->suspensionBalance->setValue(GetParam().balance);
    EXPECT_FLOAT_EQ(mustang().getSuspensionBalance(), GetParam().balance);
    game::VehicleCustomizer& c = *customizerOfCar();
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const engine::JointSpring& s = c.wheelColliders[i]->suspensionSpring;
        // Every result is counted from the factory damper, not from the last one. The 0.4 set
        // first softens wheels 0 and 1, and at 0.75 those two must be back at 3000 and 3100.
        EXPECT_FLOAT_EQ(s.damper, kFactoryDampers[i] - GetParam().softenedBy[i]);
        EXPECT_EQ(s.spring, kFactorySpring);
        // The template's 0.5 is replaced by 0 on every wheel, including those whose damper is not
        // softened.
        EXPECT_EQ(s.targetPosition, 0.0f);
    }
}

// The balance is turned into a whole number for the name, such as Balance25, because a test name
// may not contain a decimal point.
INSTANTIATE_TEST_SUITE_P(, SuspensionBalance,
                         ::testing::Values(BalanceCase{0.25f, {1000, 1000, 0, 0}}, BalanceCase{0.5f, {0, 0, 50, 50}},
                                           BalanceCase{0.75f, {0, 0, 1000, 1000}}),
                         [](const auto& c) { return "Balance" + std::to_string(int(c.param.balance * 100)); });

TEST_F(TuningScreen, WheelWidthScalesAndMovesEveryDiskAndTyreOutwards) {
    openMustang();
    screen->wheelThicknesSlider->setValue(0.8f);
    // The stored thickness is one plus the slider's position, so 0.8 becomes 1.8 and a slider at
    // zero means the normal width.
    EXPECT_FLOAT_EQ(engine::Prefs::getFloat("Mustangwheel_thickness", 0.0f), 1.8f);
    game::VehicleCustomizer& c = *customizerOfCar();
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The part moves by its scale divided by 18, here 1.8 / 18 = 0.1. Wheels 2 and 3 move the
        // other way, so that all four grow outwards.
        const float side = i >= 2 ? -0.1f : 0.1f;
        for (const char* part : {"Disk_0(Clone)", "Tyre_1(Clone)"}) {
            SceneObject* p = c.wheelParents[i]->find(part);
            ASSERT_NE(p, nullptr) << part;
            EXPECT_FLOAT_EQ(p->localScale().x, 1.8f);
            EXPECT_EQ(p->localScale().y, 1.0f);
            EXPECT_FLOAT_EQ(p->localPosition().x, side);
        }
        // The caliper shares the parent with the disk and the tyre but must keep its size. This is
        // why the parts are scaled one by one and not through their parent.
        EXPECT_EQ(c.wheelParents[i]->find("Caliper")->localScale(), engine::Vec3(1.0f));
    }
}

// Keeps the preview apart from what is committed: a slider moves the copy on the stand and stores
// its own position, while the root scale in the store is written only when an owned tyre is
// fitted.
TEST_F(TuningScreen, BodyHeightAndWheelSizeShowOnTheCopyButOnlyTheSliderPositionIsKept) {
    openMustang();
    game::VehicleCustomizer& c = *customizerOfCar();
    const engine::Vec3 before = c.body->localPosition();
    screen->bodyHeightSlider->setValue(1.0f);
    // The slider's two ends map to the car's own range: 1 gives the maximum height here, and 0
    // gives the minimum wheel size below.
    EXPECT_FLOAT_EQ(c.body->localPosition().y, mustang().bodyHeightMinMax.max);
    EXPECT_EQ(c.body->localPosition().x, before.x);

    // Read before the slider moves, so that the last check can show that the car still reports the
    // size it had.
    const float committedRoot = mustang().getWheelRootSize();
    screen->wheelSizeSlider->setValue(0.0f);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(c.wheelParents[i]->parent()->localScale().x, mustang().wheelSizeMinMax.min);
    EXPECT_EQ(mustang().getCarSettingsSliderValue(Enums::Sliders::WheelSize), 0.0f);
    EXPECT_FALSE(stored("Mustangwheel_root_scale"));
    EXPECT_EQ(mustang().getWheelRootSize(), committedRoot);
}

// Ten steps of a tenth must end at exactly full, cost ten times the price and then close the sale.
TEST_F(TuningScreen, TenEnginePowerPurchasesFillTheBarAndStoreTheTopOfTheRange) {
    game::PlayerModel::instance().setMoney(20000);
    openMustang();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(screen->enginePowerButton->interactable);
        buyAndConfirm(screen->enginePowerButton);
    }
    EXPECT_EQ(game::PlayerModel::instance().money(), 20000 - 10 * 1230);
    // Compared exactly on purpose: adding 0.1f ten times in float arithmetic gives 1.0000001, so
    // the last step has to land on full and not near it.
    EXPECT_EQ(screen->enginePowerBarImage->fillAmount, 1.0f);
    EXPECT_FALSE(screen->enginePowerButton->interactable);
    // The physics value runs along with the bar, and for engine power a full bar stands for 20.
    EXPECT_FLOAT_EQ(engine::Prefs::getFloat("Mustangengine_power", 0.0f), 20.0f);
    EXPECT_EQ(mustang().getCarSettingsSliderValue(Enums::Sliders::EnginePower), 1.0f);
    // The other bars are untouched.
    EXPECT_EQ(screen->turboBarImage->fillAmount, 0.0f);
    EXPECT_TRUE(screen->turboButton->interactable);
}

// What an edit or a damaged file can leave in an upgrade's bar and its physics
// value: the bar shows what the car owns, a purchase adds a tenth to that, and
// a tenth the car owns is never charged again.
struct StoredUpgrade {
    // One row is one state of the store before the screen opens, with the fill to expect before
    // and after a single purchase.
    const char* name;
    Enums::Sliders upgrade;
    // The variant lets a row store a float, a whole number or a text under the same key. An empty
    // optional leaves the key out altogether.
    std::optional<engine::PrefValue> bar;  // "Mustang_enginePower" and its like
    std::optional<float> physics;          // "Mustangengine_power" and its like
    float shown;                           // the bar's fill when the screen opens
    // When this equals the fill shown at the start, the row expects no charge.
    float afterPurchase;                   // after one purchase confirmed; shown again when nothing was charged
};

// Lets a failure message print the row's name instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const StoredUpgrade& c) { return os << c.name; }

const float kNaN = std::numeric_limits<float>::quiet_NaN();
// The level shown is the higher of what the two values say, each brought into its range: physics
// 20 of 20 makes a bar of -3 read as full, 10 makes an unreadable bar read as half, and a bar of
// 0.3 wins over physics of 0. With both below their ranges the level is 0, and one purchase makes
// it 0.1.
const StoredUpgrade kStoredUpgrades[] = {
    {"NegativeBarOfAFullUpgrade", Enums::Sliders::EnginePower, -3.0f, 20.0f, 1.0f, 1.0f},
    {"NegativeWholeNumberBarOfAFullUpgrade", Enums::Sliders::EnginePower, std::int32_t{-3}, 20.0f, 1.0f, 1.0f},
    {"NegativeBarAlone", Enums::Sliders::EnginePower, std::int32_t{-3}, std::nullopt, 0.0f, 0.1f},
    {"NaNBarOfHalfAnUpgrade", Enums::Sliders::EnginePower, kNaN, 10.0f, 0.5f, 0.6f},
    {"TextBarOfAFullUpgrade", Enums::Sliders::EnginePower, std::string("lots"), 20.0f, 1.0f, 1.0f},
    {"HugeBarAlone", Enums::Sliders::EnginePower, 1e30f, std::nullopt, 1.0f, 1.0f},
    {"BarAbovePhysics", Enums::Sliders::EnginePower, 0.3f, 0.0f, 0.3f, 0.4f},
    {"BothBelowTheirRanges", Enums::Sliders::EnginePower, -2.8f, -56.0f, 0.0f, 0.1f},
    {"NegativeTurboBarOfAFullUpgrade", Enums::Sliders::Turbo, -3.0f, 1.0f, 1.0f, 1.0f},
    {"NegativeBrakesBarOfAFullUpgrade", Enums::Sliders::Brakes, -0.5f, 20.0f, 1.0f, 1.0f},
    {"NegativeGearboxBarOfAFullUpgrade", Enums::Sliders::Transmission, -0.5f, 1e30f, 1.0f, 1.0f},
};

class StoredUpgradeLevel : public TuningScreen, public ::testing::WithParamInterface<StoredUpgrade> {};

TEST_P(StoredUpgradeLevel, ShowsWhatTheCarOwnsAndNeverSellsItAgain) {
    const StoredUpgrade& c = GetParam();
    // Pointers to members let one test body serve all four upgrades; they are applied to the
    // screen once it has found its buttons and bars.
    struct Parts {
        const char* bar;
        const char* physics;
        engine::Ref<engine::UiButton> RealTimeVehicleModification::*button;
        engine::Ref<engine::UiImage> RealTimeVehicleModification::*image;
        std::int32_t price;  // in money or diamonds
    };
    const Parts parts = [&]() -> Parts {
        switch (c.upgrade) {
            case Enums::Sliders::Turbo:
                return {"Mustang_turboPower", "Mustangturbo_power", &RealTimeVehicleModification::turboButton,
                        &RealTimeVehicleModification::turboBarImage, RealTimeVehicleModification::kTurboPrice};
            case Enums::Sliders::Brakes:
                return {"Mustang_brakesPower", "Mustangbrakes_power", &RealTimeVehicleModification::brakesButton,
                        &RealTimeVehicleModification::brakesBarImage, RealTimeVehicleModification::kBrakesPrice};
            case Enums::Sliders::Transmission:
                return {"Mustang_transmissionPower", "Mustangtransmission_power",
                        &RealTimeVehicleModification::transmissionButton,
                        &RealTimeVehicleModification::transmissionBarImage,
                        RealTimeVehicleModification::kTransmissionPrice};
            default:
                return {"Mustang_enginePower", "Mustangengine_power", &RealTimeVehicleModification::enginePowerButton,
                        &RealTimeVehicleModification::enginePowerBarImage,
                        RealTimeVehicleModification::kEnginePowerPrice};
        }
    }();
    // Exactly one of the three matches, so the value is stored under its own type and the screen
    // must cope with a bar that is no float. This happens before openMustang, because the levels
    // are read on opening.
    if (c.bar) {
        if (const float* f = std::get_if<float>(&*c.bar)) g.prefs.setFloat(parts.bar, *f);
        if (const std::int32_t* i = std::get_if<std::int32_t>(&*c.bar)) g.prefs.setInt(parts.bar, *i);
        if (const std::string* t = std::get_if<std::string>(&*c.bar)) g.prefs.setString(parts.bar, *t);
    }
    if (c.physics) g.prefs.setFloat(parts.physics, *c.physics);
    // Enough of both currencies for any of the prices, so a purchase that does not happen was held
    // back by the level and not by a lack of funds.
    game::PlayerModel::instance().setMoney(20000);
    game::PlayerModel::instance().setDiamond(50);
    openMustang();
    engine::UiImage& bar = *(screen->*parts.image);
    engine::UiButton& button = *(screen->*parts.button);
    EXPECT_FLOAT_EQ(bar.fillAmount, c.shown);
    EXPECT_EQ(button.interactable, c.shown < 1.0f);
    // The car's own answer must agree with the bar, since both the display and the sale depend on
    // the same level.
    EXPECT_FLOAT_EQ(mustang().upgradeLevel(c.upgrade), c.shown);

    buyAndConfirm(screen->*parts.button);  // raised whether the button takes clicks or not
    const bool charged = c.afterPurchase > c.shown;
    // Adding both balances lets one check cover upgrades paid in either currency. An engine step
    // leaves 20050 - 1230 = 18820. It does not tell which currency paid; a test further down does.
    EXPECT_EQ(game::PlayerModel::instance().money() + game::PlayerModel::instance().diamond(),
              20000 + 50 - (charged ? parts.price : 0));
    EXPECT_FLOAT_EQ(bar.fillAmount, c.afterPurchase);
    EXPECT_FLOAT_EQ(mustang().upgradeLevel(c.upgrade), c.afterPurchase);
    if (charged) {
        // A purchase replaces the damaged entry with the new level as a proper float. The default
        // of -1 makes a missing key fail the check.
        EXPECT_FLOAT_EQ(engine::Prefs::getFloat(parts.bar, -1.0f), c.afterPurchase);
    }
}

INSTANTIATE_TEST_SUITE_P(, StoredUpgradeLevel, ::testing::ValuesIn(kStoredUpgrades),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(TuningScreen, DiamondUpgradesAreChargedInDiamonds) {
    // With no money at all, a price taken in the wrong currency would be refused. The 12 diamonds
    // are exactly the price of both upgrades together, so a balance equal to the price must be
    // accepted.
    game::PlayerModel::instance().setMoney(0);
    game::PlayerModel::instance().setDiamond(12);
    openMustang();
    buyAndConfirm(screen->turboButton);
    buyAndConfirm(screen->transmissionButton);
    EXPECT_EQ(game::PlayerModel::instance().diamond(), 0);
    EXPECT_FLOAT_EQ(screen->turboBarImage->fillAmount, 0.1f);
    EXPECT_FLOAT_EQ(screen->transmissionBarImage->fillAmount, 0.1f);
    EXPECT_FALSE(hub->failedToBuyPopup->activeSelf());
}

// While the pop-up waits, further presses are not requests: the confirmation
// buys what the pop-up shows, once.
TEST_F(TuningScreen, PurchasesPressedBeforeTheConfirmationAreIgnored) {
    game::PlayerModel::instance().setMoney(5000);
    openMustang();
    // The second click repeats the open request and the third asks for something else. Neither may
    // queue up, replace the first request or raise its price.
    screen->enginePowerButton->onClick.raise();
    screen->enginePowerButton->onClick.raise();
    screen->brakesButton->onClick.raise();
    // The title still names the first request, so the player confirms what is being shown.
    EXPECT_EQ(popUp->technicalTypeText->text(), "EnginePower");
    popUp->Buy();
    // The second frame would let through any purchase that had been queued behind the first.
    g.frames(2);
    EXPECT_EQ(game::PlayerModel::instance().money(), 5000 - 1230);
    EXPECT_FLOAT_EQ(screen->enginePowerBarImage->fillAmount, 0.1f);
    EXPECT_EQ(screen->brakesBarImage->fillAmount, 0.0f);
    EXPECT_FALSE(popUp->object().activeSelf());
}

TEST_F(TuningScreen, ClosingThePopUpChargesNothing) {
    game::PlayerModel::instance().setMoney(5000);
    openMustang();
    screen->brakesButton->onClick.raise();
    popUp->close();
    // Gives the waiting request time to notice the close and end, so that the late confirmation
    // finds nothing to answer.
    g.frames(2);
    popUp->Buy();  // a confirm after the close belongs to no request
    g.frames(1);
    EXPECT_EQ(game::PlayerModel::instance().money(), 5000);
    EXPECT_EQ(screen->brakesBarImage->fillAmount, 0.0f);
}

// A row names one button to press. Two belong to upgrades and two to the unlocks of a balance
// slider, which must all be refused in the same way.
struct Refusal {
    const char* name;
    engine::Ref<engine::UiButton> RealTimeVehicleModification::*button;
};

class RefusedPurchase : public TuningScreen, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedPurchase, ShowsTheMessageAndChangesNothing) {
    // Too little for any row: an engine step costs 1230 in money, and a single diamond does not
    // pay for turbo.
    game::PlayerModel::instance().setMoney(1000);
    game::PlayerModel::instance().setDiamond(1);
    openMustang();
    // Started after the car is open, so that only what the refused purchase stores is looked at.
    engine::TraceRecorder rec;
    buyAndConfirm(screen->*GetParam().button);
    EXPECT_TRUE(hub->failedToBuyPopup->activeSelf());
    EXPECT_EQ(game::PlayerModel::instance().money(), 1000);
    EXPECT_EQ(game::PlayerModel::instance().diamond(), 1);
    // All the car's keys begin with its name, so no entry may start with Mustang. The search from
    // position 0 matches only at the start of the key.
    for (const auto& e : rec.ofType("prefs"))
        EXPECT_EQ(e["key"].get<std::string>().rfind("Mustang", 0), std::string::npos) << "stored " << e.dump();
    for (auto* bar :
         {&screen->enginePowerBarImage, &screen->turboBarImage, &screen->brakesBarImage, &screen->transmissionBarImage})
        EXPECT_EQ((*bar)->fillAmount, 0.0f);
    EXPECT_TRUE((screen->*GetParam().button)->object().activeSelf());
    // The button must stay usable, so that the player can try again once there is enough money.
    EXPECT_TRUE((screen->*GetParam().button)->interactable);
    EXPECT_FALSE(screen->engineBalanceSlider->interactable);
    EXPECT_FALSE(screen->brakeBalanceSlider->interactable);
}

INSTANTIATE_TEST_SUITE_P(
    , RefusedPurchase,
    ::testing::Values(Refusal{"EnginePower", &RealTimeVehicleModification::enginePowerButton},
                      Refusal{"Turbo", &RealTimeVehicleModification::turboButton},
                      Refusal{"EngineBalanceUnlock", &RealTimeVehicleModification::engineBalanceEnableButton},
                      Refusal{"BrakeBalanceUnlock", &RealTimeVehicleModification::brakeBalanceEnableButton}),
    [](const auto& c) { return std::string(c.param.name); });

// The unlock costs 25000 of the 30000. It opens the slider, hides its button and is remembered in
// the car's data, while the engine balance stays locked.
TEST_F(TuningScreen, UnlockingABalanceOpensItsSliderForGood) {
    game::PlayerModel::instance().setMoney(30000);
    openMustang();
    EXPECT_FALSE(screen->brakeBalanceSlider->interactable);
    EXPECT_TRUE(screen->brakeBalanceEnableButton->object().activeSelf());
    buyAndConfirm(screen->brakeBalanceEnableButton);
    EXPECT_EQ(game::PlayerModel::instance().money(), 5000);
    EXPECT_TRUE(screen->brakeBalanceSlider->interactable);
    EXPECT_FALSE(screen->brakeBalanceEnableButton->object().activeSelf());
    EXPECT_TRUE(mustang().getBrakeBalanceEnabled());
    EXPECT_FALSE(mustang().getEngineBalanceEnabled());
    EXPECT_FALSE(screen->engineBalanceSlider->interactable);
}

TEST_F(TuningScreen, BackPopsOnePageAtATimeAndOnTheRootPageClosesTheScreen) {
    openMustang();
    press("Technical");
    // The same page is pushed again instead of being ignored, so the chain holds the root and
    // Technical twice.
    press("Technical");
    SceneObject& technical = *screen->menus[5];
    EXPECT_TRUE(technical.activeSelf());
    EXPECT_FALSE(screen->menus[0]->activeSelf());
    ASSERT_EQ(screen->chain.size(), 3u);

    // The top entry goes, but the one below is the same page. The page being left must therefore
    // not end up hidden after the page being shown has been activated.
    press("Back");
    EXPECT_TRUE(technical.activeSelf()) << "the page was pushed twice";
    EXPECT_FALSE(screen->menus[0]->activeSelf());
    press("Back");
    EXPECT_TRUE(screen->menus[0]->activeSelf());
    EXPECT_FALSE(technical.activeSelf());
    EXPECT_TRUE(hub->customizeCarCanvas->activeSelf()) << "still tuning";

    // Only the root is left in the chain now, so this press closes the screen instead of popping a
    // page.
    press("Back");
    // The copy is removed at the end of a frame, so one more frame is needed before the reference
    // to it reads as empty.
    g.frames(1);
    EXPECT_FALSE(screen->car) << "the copy left the stand";
    EXPECT_FALSE(hub->customizeCarCanvas->activeSelf());
    EXPECT_TRUE(hub->joystickCanvas->activeSelf());
    EXPECT_FALSE(screen->backButton->activeSelf());
    EXPECT_FALSE(screen->topGarage->activeSelf());
    EXPECT_EQ(hub->menuName->text(), "GARAGE");
    // The root entry stays in the chain, so the next car opens on a page and Back has something to
    // return to.
    ASSERT_EQ(screen->chain.size(), 1u);
}

// Escape is not the same as Back on the root page: only the two layers change places, and the
// copy, the open page and the back button remain as they were.
TEST_F(TuningScreen, EscapeSwapsTheLayersButKeepsTheCarAndThePageStack) {
    openMustang();
    press("Suspension");
    engine::Input::setKey(engine::Key::Escape, true);
    g.frames(1);
    // Released after a single frame, so that a held key cannot count as a second press.
    engine::Input::setKey(engine::Key::Escape, false);
    g.frames(1);
    EXPECT_FALSE(hub->customizeCarCanvas->activeSelf());
    EXPECT_TRUE(hub->joystickCanvas->activeSelf());
    EXPECT_TRUE(screen->car);
    EXPECT_TRUE(screen->menus[6]->activeSelf());
    EXPECT_TRUE(screen->backButton->activeSelf());
}

// A tyre fitted from the chooser: an owned one commits the wheel values and
// its path, an unowned one is only shown.
class FittingATyre : public TuningScreen, public ::testing::WithParamInterface<bool> {};

TEST_P(FittingATyre, ShowsItOnTheCopyAndStoresItOnlyWhenOwned) {
    const bool owned = GetParam();
    openMustang();
    g.frames(1);
    game::Tyres tyre;
    tyre.Name = "TestTyre";
    tyre.wheelObjectPath = "Wheels/Prefabs/Tyre_T";
    tyre.wheelIndex = 3;
    // Ownership is the one thing that differs between the two runs; the tyre looks the same on the
    // copy in both.
    tyre.setIsBuyed(owned);
    // Puts the wheel size halfway before fitting, because the commit uses the slider's present
    // position. The slider alone does not store it.
    screen->wheelSizeSlider->setValue(0.5f);
    engine::TraceRecorder rec;
    // The delegate is static and the screen listens to it, so raising it stands for the player's
    // choice without building the chooser.
    RealTimeVehicleModification::setTyreDelegate.raise(tyre);
    // The old tyre goes at the end of the frame, so looking for it sooner would still find it.
    g.frames(1);

    CarDataHolder& m = mustang();
    EXPECT_EQ(m.whichColliderIndex, 3);
    const float root = m.wheelSizeMinMax.lerp(0.5f);
    // The collider's radius shrinks with the wheel root: at the largest root size it equals the
    // table's entry for this wheel index, and at a smaller size it is reduced in the same
    // proportion.
    const float radius = root * m.wheelColliderSize[3] / m.wheelSizeMinMax.max;
    game::VehicleCustomizer& c = *customizerOfCar();
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        SceneObject& parent = *c.wheelParents[i];
        EXPECT_NE(parent.find("Tyre_T(Clone)"), nullptr);
        EXPECT_EQ(parent.find("Tyre_1(Clone)"), nullptr) << "the old tyre is gone";
        EXPECT_NE(parent.find("Disk_0(Clone)"), nullptr) << "the disk stays";
        // The table holds percentages, so an entry of 100 would leave the wheel parent at its
        // normal size.
        EXPECT_FLOAT_EQ(parent.localScale().x, m.wheelSizeInPercents[3] / 100.0f);
        EXPECT_FLOAT_EQ(c.wheelColliders[i]->radius, radius);
    }
    // Comparing with the flag checks both directions: the owned tyre must write the three keys,
    // and the unowned one must leave them absent although the copy already shows its sizes.
    EXPECT_EQ(stored("Mustangwheel_root_scale"), owned);
    EXPECT_EQ(stored("Mustangwheel_radius"), owned);
    EXPECT_EQ(stored("Mustangwheel_parent_scale"), owned);
    EXPECT_EQ(m.getSelectedCarTyrePath() == "Wheels/Prefabs/Tyre_T", owned);
    if (owned) {
        EXPECT_FLOAT_EQ(m.getWheelRadius(), radius);
    }
}

INSTANTIATE_TEST_SUITE_P(, FittingATyre, ::testing::Bool(),
                         [](const auto& c) { return c.param ? "Owned" : "NotOwned"; });

TEST_F(TuningScreen, FittingADiskPaintsItAndStoresItOnlyWhenOwned) {
    openMustang();
    g.frames(1);
    // Colour and width are set on the car before the fitting, since a new disk starts without them
    // and has to take them over from the car's data.
    mustang().setCarSpecificColor(Enums::Colors::Disk, {0.2f, 0.4f, 0.6f, 1.0f});
    mustang().wheelThickness(0.35f);
    game::Disks disk;
    disk.Name = "TestDisk";
    disk.wheelObjectPath = "Wheels/Prefabs/Disk_T";
    const std::string before = mustang().getSelectedCarDiskPath();
    RealTimeVehicleModification::setDiskDelegate.raise(disk);
    // Checked before the next frame, so the path is compared right after the fitting. A disk that
    // was not marked as bought must leave the stored choice alone.
    EXPECT_EQ(mustang().getSelectedCarDiskPath(), before) << "not owned: shown only";
    g.frames(1);
    game::VehicleCustomizer& c = *customizerOfCar();
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        SceneObject* d = c.wheelParents[i]->find("Disk_T(Clone)");
        ASSERT_NE(d, nullptr);
        // The customizer has to point at the new disk. A reference left on the old one would make
        // later painting miss the wheel.
        EXPECT_EQ(c.currentDisks[i].get(), d);
        EXPECT_EQ(c.wheelParents[i]->find("Disk_0(Clone)"), nullptr);
        EXPECT_FLOAT_EQ(d->localScale().x, 1.35f);
        // The same shift as for the width slider: 0.35 gives a scale of 1.35, and 1.35 / 18 is
        // 0.075, with the sign turned for wheels 2 and 3.
        EXPECT_FLOAT_EQ(d->localPosition().x, (i >= 2 ? -1.35f : 1.35f) / 18.0f);
        EXPECT_EQ(d->getComponent<engine::MeshRenderer>()->drawnMaterial()->color,
                  (engine::Color{0.2f, 0.4f, 0.6f, 1.0f}));
    }
    disk.setIsBuyed(true);
    // The same disk again, now owned. Fitting what is already on the wheels must still store the
    // path, since the first time it was only shown.
    RealTimeVehicleModification::setDiskDelegate.raise(disk);
    EXPECT_EQ(mustang().getSelectedCarDiskPath(), "Wheels/Prefabs/Disk_T");
}

}  // namespace
