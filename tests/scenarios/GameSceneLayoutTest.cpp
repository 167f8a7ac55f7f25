// The driving scene's screen on a landscape phone and desktop windows: with
// every control type, and on foot, each shown control and read-out lies on
// the screen and none overlaps another, at 16:9 and 21:9; every pressable
// control of the touch registry carries its registry name.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/Content.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/core/PlayerModel.h"
#include "game/core/Registry.h"
#include "game/driving/ClickableItem.h"
#include "game/driving/InputManager.h"
#include "game/hud/GameMenuManager.h"
#include "game/hud/MinimapScript.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"
#include "support/GameFixture.h"

namespace {

using engine::Rect;
using engine::SceneObject;

struct Screen {
    int width, height;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.width << "x" << s.height; }

// What a player sees and presses: the controls (by their picture) and the
// read-outs that stand on their own.
struct Element {
    std::string path;
    Rect rect;
};

bool inPressable(const SceneObject& o) {
    for (const SceneObject* p = o.parent(); p; p = p->parent()) {
        if (p->getComponent<game::ClickableItem>() || p->getComponent<engine::UiButton>()) return true;
    }
    return false;
}

void collect(SceneObject& o, std::vector<Element>& out) {
    if (!o.activeInHierarchy()) return;
    const auto* rt = o.getComponent<engine::RectTransform>();
    // The minimap is one thing on the screen, its icons inside it.
    if (const auto* minimap = o.getComponent<game::MinimapScript>()) {
        if (minimap->content && minimap->content->activeInHierarchy() && rt) {
            out.push_back({o.path(), rt->screenRect()});
        }
        return;
    }
    if (o.getComponent<game::ClickableItem>()) {
        const SceneObject* picture = o.child(0);
        const auto* prt = picture ? picture->getComponent<engine::RectTransform>() : nullptr;
        out.push_back({o.path(), (prt ? prt : rt)->screenRect()});
        return;
    }
    if (o.getComponent<engine::UiButton>() && rt) {
        out.push_back({o.path(), rt->screenRect()});
        return;
    }
    if (const auto* t = o.getComponent<engine::UiText>(); t && rt && !t->text().empty() && !inPressable(o)) {
        out.push_back({o.path(), rt->screenRect()});
    }
    for (SceneObject* c : o.children()) collect(*c, out);
}

bool overlap(const Rect& a, const Rect& b) {
    constexpr float kSlack = 0.5f;  // (px) edges that touch do not overlap
    return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width && a.y + kSlack < b.y + b.height &&
           b.y + kSlack < a.y + a.height;
}

class GameSceneLayout : public ::testing::TestWithParam<Screen> {
protected:
    // The driving scene on a world (the test ground unless said), counted in, with the control type chosen.
    void start(game::GameSettings::controlType type, const char* world = "testground") {
        g.machine.setScreenSize(GetParam().width, GetParam().height);
        content::registerContent();
        game::PlayerModel::instance().setFirstRace(false);
        game::GameManager::instance().choosedSceneName = world;
        game::GameSettings::setControlType(type);
        g->scenes().loadSceneNow("game");
        ASSERT_TRUE(g.framesUntil([] { return game::GameManager::instance().gamePhase == game::Enums::GamePhase::Playing; },
                                  600));
        g.frames(20);
    }
    std::vector<Element> shown() {
        std::vector<Element> out;
        SceneObject* canvas = g->findObjectByName("GameCanvas");
        EXPECT_NE(canvas, nullptr);
        if (canvas) collect(*canvas, out);
        return out;
    }
    void expectLaidOut(const char* what, size_t atLeast) {
        const std::vector<Element> elements = shown();
        EXPECT_GE(elements.size(), atLeast) << what;
        const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
        for (const Element& e : elements) {
            EXPECT_TRUE(e.rect.x >= -0.5f && e.rect.y >= -0.5f && e.rect.x + e.rect.width <= w + 0.5f &&
                        e.rect.y + e.rect.height <= h + 0.5f)
                << what << ": " << e.path << " leaves the screen";
        }
        for (size_t i = 0; i < elements.size(); ++i)
            for (size_t j = i + 1; j < elements.size(); ++j)
                EXPECT_FALSE(overlap(elements[i].rect, elements[j].rect))
                    << what << ": " << elements[i].path << " overlaps " << elements[j].path;
    }
    testing_support::TestGame g;
};

TEST_P(GameSceneLayout, LeftRightButtons) {
    start(game::GameSettings::controlType::LRButtons);
    expectLaidOut("left/right buttons", 20);
    std::set<std::string> names;
    for (const Element& e : shown()) names.insert(e.path.substr(e.path.rfind('/') + 1));
    for (const char* control : {"Gas Pedal", "Reverse Pedal", "Left", "Right", "Brake", "Horn", "Refresh",
                                "Switch Camera", "FrontLights", "DriftMode", "Grip", "Abs", "Esp", "Pause", "Walk"}) {
        EXPECT_TRUE(names.count(control)) << control << " is not on the screen";
    }
}

TEST_P(GameSceneLayout, SteeringWheel) {
    start(game::GameSettings::controlType::SWheel);
    expectLaidOut("steering wheel", 18);
}

TEST_P(GameSceneLayout, Tilt) {
    start(game::GameSettings::controlType::Gyro);
    expectLaidOut("tilt", 17);
}

TEST_P(GameSceneLayout, OnFoot) {
    start(game::GameSettings::controlType::LRButtons);
    game::InputManager::registerTouch("Walk");
    g.frames(2);
    expectLaidOut("walking", 6);
    std::set<std::string> names;
    for (const Element& e : shown()) names.insert(e.path.substr(e.path.rfind('/') + 1));
    for (const char* control : {"WalkJoystick", "LookField", "Walk", "Pause"}) {
        EXPECT_TRUE(names.count(control)) << control << " is not on the screen";
    }
    EXPECT_FALSE(names.count("Gas Pedal"));
}

TEST_P(GameSceneLayout, TheWalkLabelFadesWithItsPicture) {
    start(game::GameSettings::controlType::LRButtons);
    SceneObject* walk = g->findObjectByName("Walk");
    ASSERT_NE(walk, nullptr);
    const auto* picture = walk->find("Picture")->getComponent<engine::UiImage>();
    const auto* label = walk->find("Label")->getComponent<engine::UiText>();
    ASSERT_TRUE(picture && label);
    const float labelAlpha = label->color.a;
    // The car stands: both at full strength. At speed the picture fades, and the label with it.
    EXPECT_FLOAT_EQ(picture->color.a, 1.0f);
    EXPECT_FLOAT_EQ(label->color.a, labelAlpha);
    for (float speed : {5.0f, 12.0f}) {
        game::Registry::setFloat("show_speed", speed);
        g.frames(1);
        EXPECT_LT(picture->color.a, 1.0f) << speed;
        EXPECT_NEAR(label->color.a, labelAlpha * picture->color.a, 1e-6f) << speed;
    }
}

// On a world with a map: the minimap, the waypointer's goal and the Refresh line take their places too.
TEST_P(GameSceneLayout, TheMinimapAndTheRefreshLine) {
    start(game::GameSettings::controlType::LRButtons, "demo");
    game::InputManager::registerTouch("Refresh");
    g.frames(2);
    SceneObject* notice = g->findObjectByName("RefreshNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeInHierarchy());
    std::set<std::string> names;
    for (const Element& e : shown()) names.insert(e.path.substr(e.path.rfind('/') + 1));
    EXPECT_TRUE(names.count("Minimap")) << "no minimap on the demo island";
    expectLaidOut("minimap and the Refresh line", 22);
    // The steering wheel's place at the bottom left is clear of it too, and on foot the look field.
    game::GameSettings::setControlType(game::GameSettings::controlType::SWheel);
    g.frames(2);
    expectLaidOut("minimap with the steering wheel", 20);
    game::InputManager::registerTouch("Walk");
    g.frames(2);
    expectLaidOut("minimap on foot", 7);
}

TEST_P(GameSceneLayout, TheMenus) {
    start(game::GameSettings::controlType::LRButtons);
    game::InputManager::registerTouch("Pause");
    g.frames(1);
    expectLaidOut("pause menu", 7);
    game::GameMenuManager::instance->pausedPanel->setActive(false);
    game::GameMenuManager::instance->deathPanel->setActive(true);
    g.frames(1);
    expectLaidOut("death panel", 3);
}

INSTANTIATE_TEST_SUITE_P(, GameSceneLayout,
                         ::testing::Values(Screen{1280, 720}, Screen{1920, 1080}, Screen{2520, 1080}, Screen{2400, 1080}),
                         [](const auto& c) {
                             return std::to_string(c.param.width) + "x" + std::to_string(c.param.height);
                         });

}  // namespace
