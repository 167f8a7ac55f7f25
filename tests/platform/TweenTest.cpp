// UI tweens over game time, and a tween asked of a hidden object: it ends at
// once, with its end call, and says nothing (a HUD hint animated each frame
// under a hidden panel must not fill the log).
#include <gtest/gtest.h>

#include "platform/log/Trace.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphics.h"
#include "support/EngineFixture.h"

namespace {

TEST(Tween, FadesAndScalesOverGameTimeAndEndsAtOnceOnAHiddenObject) {
    testing_support::TestEngine eng;
    engine::TraceRecorder rec;
    engine::SceneObject& panel = eng.scene().createObject("Panel");
    engine::SceneObject& hint = panel.createChild("HintText");
    auto& text = hint.addComponent<engine::UiText>();
    text.color.a = 0.0f;

    int ended = 0;
    engine::tween::fade(text, 1.0f, 0.1f, [&] { ++ended; });
    eng.frames(2, 0.02);
    EXPECT_GT(text.color.a, 0.0f);
    EXPECT_LT(text.color.a, 1.0f);
    eng.frames(10, 0.02);
    EXPECT_FLOAT_EQ(text.color.a, 1.0f);
    EXPECT_EQ(ended, 1);

    panel.setActive(false);
    for (int i = 0; i < 50; ++i) {
        engine::tween::scale(text, engine::Vec3(1.5f), 0.1f, [&] { ++ended; });
        eng.frames(1, 0.02);
    }
    EXPECT_FLOAT_EQ(hint.localScale().x, 1.5f);
    EXPECT_EQ(ended, 51);
    EXPECT_TRUE(rec.ofType("log").empty()) << rec.ofType("log").front().dump();
}

}  // namespace
