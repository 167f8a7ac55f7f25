#include <gtest/gtest.h>

#include "game/core/Registry.h"
#include "support/GameFixture.h"

using game::Registry;

TEST(Registry, AbsentNamesReadAsZeroAndEmpty) {
    testing_support::TestGame g;
    EXPECT_EQ(Registry::getInt("never"), 0);
    EXPECT_EQ(Registry::getFloat("never"), 0.0f);
    EXPECT_EQ(Registry::getString("never"), "");
}
