/*
 * Checks the static press registry and driving requests of InputManager through register, look-up,
 * consume and release calls. A look-up with getTouchBool or getTouchData leaves the entry in
 * place, while the getSingle variants and unRegisterTouch take it out. Because this state is
 * static rather than owned by an object, each test creates its TestGame before touching it, and
 * the entry counts rely on the registry being empty at that point.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/driving/InputManager.h"
#include "platform/input/Input.h"
#include "support/GameFixture.h"

using game::InputManager;
using Info = InputManager::ClickInfo;

namespace {

// The name given here becomes the record's gameObjectName, and also its key when the record is
// registered without a separate one.
InputManager::ClickInfoRef press(const std::string& name, int pointerId = 0) {
    auto info = std::make_shared<Info>(name);
    info->pointerId = pointerId;
    return info;
}

}  // namespace

TEST(InputManager, HeldStaysUntilReleasedPressedFiresOnce) {
    testing_support::TestGame g;
    InputManager::registerTouch(press("Horn"));
    InputManager::registerTouch("Pause");

    // No frame is advanced here, so the loop shows that repeated reads leave the press held, not
    // that it survives the passing of time.
    for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(InputManager::getTouchBool("Horn"));
    EXPECT_TRUE(InputManager::unRegisterTouch("Horn"));  // pointer up
    EXPECT_FALSE(InputManager::getTouchBool("Horn"));
    // The first release already removed the entry, so the return value reports whether something
    // was actually taken out.
    EXPECT_FALSE(InputManager::unRegisterTouch("Horn"));

    EXPECT_TRUE(InputManager::getTouchBool("Pause"));  // looking does not consume
    EXPECT_TRUE(InputManager::getSingleTouchBool("Pause"));
    EXPECT_FALSE(InputManager::getSingleTouchBool("Pause"));
    EXPECT_FALSE(InputManager::getTouchBool("Pause"));
    // Consuming a press must not block the name: a new registration makes it readable once more.
    InputManager::registerTouch("Pause");  // the next press
    EXPECT_TRUE(InputManager::getSingleTouchBool("Pause"));

    // Names are exact.
    InputManager::registerTouch("Horn");
    EXPECT_FALSE(InputManager::getTouchBool("horn"));
    // Even the consuming call must miss on a trailing space, and the check after it proves the
    // miss did not remove "Horn".
    EXPECT_FALSE(InputManager::getSingleTouchBool("Horn "));
    EXPECT_TRUE(InputManager::getTouchBool("Horn"));
}

TEST(InputManager, ARecordIsKeptOncePerKeyTheLaterOneWinning) {
    testing_support::TestGame g;
    // The two records share a name but differ in pointer id. They still collide, since the pointer
    // is not part of the key.
    auto first = press("Customize", 1);
    auto second = press("Customize", 2);
    InputManager::registerTouch(first);
    InputManager::registerTouch(second);
    EXPECT_EQ(InputManager::registeredCount(), 1u);
    EXPECT_EQ(InputManager::getTouchData("Customize"), second);
    EXPECT_EQ(InputManager::getTouchData("Customize"), second);  // left in place

    EXPECT_EQ(InputManager::getSingleTouchData("Customize"), second);  // taken out
    EXPECT_EQ(InputManager::getSingleTouchData("Customize"), nullptr);
    EXPECT_EQ(InputManager::getTouchData("Customize"), nullptr);
    EXPECT_EQ(InputManager::registeredCount(), 0u);
}

TEST(InputManager, RegisteringUnderAnotherKey) {
    testing_support::TestGame g;
    auto body = press("CarBody_Raptor", 3);
    // The explicit key takes precedence over the record's own name, so only "Customize" finds it.
    InputManager::registerTouch("Customize", body);
    EXPECT_TRUE(InputManager::getTouchBool("Customize"));
    EXPECT_FALSE(InputManager::getTouchBool("CarBody_Raptor"));
    auto taken = InputManager::getSingleTouchData("Customize");
    ASSERT_EQ(taken, body);
    EXPECT_EQ(taken->gameObjectName, "CarBody_Raptor");
    EXPECT_EQ(taken->pointerId, 3);

    // The same key again replaces the record.
    InputManager::registerTouch("Customize", body);
    InputManager::registerTouch("Customize", press("CarBody_Zonda"));
    EXPECT_EQ(InputManager::registeredCount(), 1u);
    EXPECT_EQ(InputManager::getTouchData("Customize")->gameObjectName, "CarBody_Zonda");
}

TEST(InputManager, EmptyNamesAndAbsentEntriesChangeNothing) {
    testing_support::TestGame g;
    InputManager::registerTouch("");
    // An empty reference has no name to use as a key, so it must be ignored rather than
    // dereferenced.
    InputManager::registerTouch(InputManager::ClickInfoRef{});
    EXPECT_EQ(InputManager::registeredCount(), 0u);
    EXPECT_FALSE(InputManager::getTouchBool(""));
    EXPECT_FALSE(InputManager::getSingleTouchBool(""));

    InputManager::registerTouch("Gas Pedal");
    EXPECT_FALSE(InputManager::unRegisterTouch("Brake"));
    EXPECT_FALSE(InputManager::getSingleTouchBool("Brake"));
    EXPECT_EQ(InputManager::getSingleTouchData("Brake"), nullptr);
    EXPECT_EQ(InputManager::getTouchData("Brake"), nullptr);
    // Neither the failed release nor the failed consuming calls may disturb the entry that is
    // present.
    EXPECT_EQ(InputManager::registeredCount(), 1u);

    // A record made from a bare name carries only the name.
    auto bare = InputManager::getTouchData("Gas Pedal");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->gameObjectName, "Gas Pedal");
    EXPECT_FALSE(bare->gameObject);
    EXPECT_EQ(bare->pointerId, 0);
    EXPECT_EQ(bare->type, game::Enums::Type::SingleClick);
}

TEST(InputManager, TheRegistryAndRequestsStartEmptyInEachProcess) {
    testing_support::TestGame g;
    // Everything is set away from its default first, otherwise the checks after the restart would
    // pass without any reset.
    InputManager::registerTouch("Left");
    InputManager::forward = 1.0f;
    InputManager::handBrake = 1.0f;
    InputManager::frontLights = true;
    g.restartProcess();
    EXPECT_EQ(InputManager::registeredCount(), 0u);
    EXPECT_EQ(InputManager::forward, 0.0f);
    EXPECT_EQ(InputManager::handBrake, 0.0f);
    EXPECT_FALSE(InputManager::frontLights);
}

TEST(InputManager, GyroRollIsFoldedIntoAHalfTurnEachWay) {
    testing_support::TestGame g;
    // Each pair is device roll, then expected result. Past a half turn a full turn is taken off or
    // added: 190 - 360 = -170 and -190 + 360 = 170. Both 180 and -180 stay as they are, so the
    // range includes its two ends.
    const std::pair<float, float> cases[] = {
        {0.0f, 0.0f},       {25.0f, 25.0f},      {-42.0f, -42.0f},  {180.0f, 180.0f}, {-180.0f, -180.0f},
        {190.0f, -170.0f},  {-190.0f, 170.0f},   {359.0f, -1.0f},   {-359.0f, 1.0f},  {270.0f, -90.0f},
    };
    for (const auto& [device, folded] : cases) {
        engine::Input::setRollDegrees(device);
        EXPECT_FLOAT_EQ(InputManager::getGyroRoll(), folded) << device;
    }
}

// Small registries are searched name by name and large ones by hash: every
// entry is found, held and taken out exactly, on both sides of that limit.
TEST(InputManager, LookupsAreExactWhetherFewOrManyNamesAreHeld) {
    for (const int held : {1, 3, 8, 9, 20}) {
        testing_support::TestGame g;
        std::vector<std::string> names;
        // Gives Btn0, Pedalx, Btn2, Pedalxxx and so on. Pedal names have only odd counts of x, so
        // adding or dropping one character never yields another registered name: Pedalx becomes
        // Pedalxx or Pedal. Likewise Btn10 shortens to Btn1, which is absent because 1 is odd. The
        // near-miss checks below depend on this.
        for (int i = 0; i < held; ++i) names.push_back(i % 2 ? "Pedal" + std::string(static_cast<size_t>(i), 'x') : "Btn" + std::to_string(i));
        for (const std::string& n : names) InputManager::registerTouch(press(n));
        ASSERT_EQ(InputManager::registeredCount(), static_cast<size_t>(held));
        for (const std::string& n : names) {
            EXPECT_TRUE(InputManager::getTouchBool(n)) << n << " of " << held;
            EXPECT_FALSE(InputManager::getTouchBool(n + "x")) << n << "x of " << held;
            EXPECT_FALSE(InputManager::getTouchBool(n.substr(0, n.size() - 1))) << n << " shortened, of " << held;
            // Must be an ASSERT, as the next line dereferences the result.
            ASSERT_NE(InputManager::getTouchData(n), nullptr);
            EXPECT_EQ(InputManager::getTouchData(n)->gameObjectName, n);
        }
        // Taken out one at a time, down through the limit: the others stay.
        for (size_t i = 0; i < names.size(); ++i) {
            EXPECT_TRUE(InputManager::getSingleTouchBool(names[i])) << names[i] << " of " << held;
            EXPECT_FALSE(InputManager::getTouchBool(names[i]));
            // Starts at i + 1 because the names up to i have already been consumed.
            for (size_t j = i + 1; j < names.size(); ++j) EXPECT_TRUE(InputManager::getTouchBool(names[j]));
        }
        EXPECT_EQ(InputManager::registeredCount(), 0u);
    }
}
