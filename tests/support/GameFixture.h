// A running engine with the game's process-wide state reset before and after.
#pragma once

#include "game/core/ProcessState.h"
#include "support/EngineFixture.h"

namespace testing_support {

class TestGame : public TestEngine {
public:
    TestGame() { game::resetProcessState(); }
    ~TestGame() { game::resetProcessState(); }
    // A process restart: the store stays, everything in memory is new.
    void restartProcess() {
        restart();
        game::resetProcessState();
    }
};

}  // namespace testing_support
