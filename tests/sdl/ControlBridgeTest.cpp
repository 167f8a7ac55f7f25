// The window's named controls in the game's touch registry, side by side
// with on-screen presses of the same names.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/ControlBridge.h"
#include "game/driving/InputManager.h"

namespace {

using game::InputManager;

class ControlBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { InputManager::reset(); }
    void TearDown() override { InputManager::reset(); }
    app::ControlBridge bridge;
};

// What a finger on the on-screen control does: its own record, taken out at the release.
InputManager::ClickInfoRef fingerPress(const char* name) {
    auto info = std::make_shared<InputManager::ClickInfo>(name);
    info->pointerId = 1;
    InputManager::registerTouch(info);
    return info;
}

TEST_F(ControlBridgeTest, KeyReleaseLeavesAFingerHoldingTheSameControl) {
    bridge("Gas Pedal", true);
    const auto finger = fingerPress("Gas Pedal");
    bridge("Gas Pedal", true);  // the next frame: the finger's record stays as it is
    EXPECT_EQ(InputManager::getTouchData("Gas Pedal"), finger);
    bridge("Gas Pedal", false);
    EXPECT_TRUE(InputManager::getTouchBool("Gas Pedal"));
    EXPECT_EQ(InputManager::getTouchData("Gas Pedal"), finger);
}

TEST_F(ControlBridgeTest, FingerReleaseLeavesAKeyHoldingTheSameControl) {
    fingerPress("Left");
    bridge("Left", true);
    InputManager::unRegisterTouch("Left");  // the finger lifts
    bridge("Left", true);                   // the key is still down this frame
    EXPECT_TRUE(InputManager::getTouchBool("Left"));
    bridge("Left", false);
    EXPECT_FALSE(InputManager::getTouchBool("Left"));
}

TEST_F(ControlBridgeTest, HeldControlReadAsPressedComesBackEveryFrame) {
    // The hand brake is read as "pressed": each read takes the entry out.
    for (int frame = 0; frame < 3; ++frame) {
        bridge("Brake", true);
        EXPECT_TRUE(InputManager::getSingleTouchBool("Brake")) << "frame " << frame;
    }
    bridge("Brake", false);
    EXPECT_FALSE(InputManager::getSingleTouchBool("Brake"));
    EXPECT_EQ(InputManager::registeredCount(), 0u);
}

TEST_F(ControlBridgeTest, ReleaseOfANameNeverHeldChangesNothing) {
    const auto finger = fingerPress("Pause");
    bridge("Pause", false);
    EXPECT_EQ(InputManager::getTouchData("Pause"), finger);
}

TEST(DefaultControlMap, NamesAreTheGamesControls) {
    const backend::ControlMap m = app::defaultControlMap();
    const std::set<std::string> known = {"Gas Pedal", "Reverse Pedal", "Left", "Right", "Brake",
                                         "Horn", "Switch Camera", "FrontLights", "Refresh", "Pause"};
    std::set<std::string> used;
    for (const auto& k : m.keys) used.insert(k.name);
    for (const auto& b : m.buttons) used.insert(b.name);
    for (const auto& a : m.axes) used.insert(a.name);
    EXPECT_EQ(used, known);
    // The keys the game's controls name: W gas, S reverse, D "Left", A "Right", Space hand brake.
    auto nameOf = [&](SDL_Scancode sc) {
        for (const auto& k : m.keys)
            if (k.key == sc) return k.name;
        return std::string();
    };
    EXPECT_EQ(nameOf(SDL_SCANCODE_W), "Gas Pedal");
    EXPECT_EQ(nameOf(SDL_SCANCODE_S), "Reverse Pedal");
    EXPECT_EQ(nameOf(SDL_SCANCODE_D), "Left");
    EXPECT_EQ(nameOf(SDL_SCANCODE_A), "Right");
    EXPECT_EQ(nameOf(SDL_SCANCODE_SPACE), "Brake");
}

}  // namespace
