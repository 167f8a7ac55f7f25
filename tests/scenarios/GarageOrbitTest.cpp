// The garage's two orbits on the real showroom: a drag over the view area
// turns the camera round the car in view, a slide over the tuning screen's
// orbit area turns it round the car on the podium. However far the player
// drags, either way and for any car of the ring, the camera stays out of
// every other car (its body and its TUNE sign) and sees the car it turns
// round past them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/Layers.h"
#include "game/core/PlayerModel.h"
#include "game/driving/InputManager.h"
#include "game/garage/CameraController.h"
#include "game/garage/CarSelect.h"
#include "game/garage/CarView.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/EventSystem.h"
#include "support/GameFixture.h"

namespace {

using engine::Input;
using engine::SceneObject;
using engine::Vec3;

// A box collider of a showroom car, as the world holds it.
struct Box {
    const SceneObject* car;
    engine::Mat4 toLocal;
    Vec3 centre, half;
    Vec3 local(const Vec3& world) const { return Vec3(toLocal * engine::Vec4(world, 1.0f)) - centre; }
    // (m) how far a point is outside the box (negative inside).
    float outside(const Vec3& world) const {
        const Vec3 d = glm::abs(local(world)) - half;
        return std::max({d.x, d.y, d.z});
    }
    bool crossedBy(const Vec3& a, const Vec3& b) const {
        constexpr int kSamples = 64;
        for (int k = 0; k <= kSamples; ++k) {
            if (outside(a + (b - a) * (static_cast<float>(k) / kSamples)) < 0.0f) return true;
        }
        return false;
    }
};

class GarageOrbit : public ::testing::Test {
protected:
    void SetUp() override {
        content::registerContent();
        game::PlayerModel::instance().setFirstRace(false);
        g->scenes().loadSceneNow("garage");
        ASSERT_TRUE(atRest()) << "the carousel came to rest at the first car";
        camera = g->findObjectByName("GarageCamera");
        ASSERT_NE(camera, nullptr);
        engine::Scene* garage = g->scenes().getSceneByName("garage");
        std::vector<engine::BoxCollider*> colliders;
        for (size_t i = 0; i < garage->rootCount(); ++i) garage->root(i)->getComponentsInChildren(colliders, true);
        for (const engine::BoxCollider* c : colliders) {
            const SceneObject* car = &c->object();
            while (car && car->name() != "TapAreas") car = car->parent();
            if (!car) continue;  // not a showroom car's
            boxes.push_back({car->parent(), glm::inverse(c->object().localToWorld()), c->center, c->size * 0.5f});
        }
        ASSERT_GE(boxes.size(), 20u) << "the cars' bodies and TUNE signs";
    }

    bool atRest() {
        const auto resting = [] {
            const game::CarView* view = game::CarView::instance;
            const game::CarSelect* carousel = game::CarSelect::instance;
            return view && view->dragEnabled() && carousel && carousel->path.empty();
        };
        return g.framesUntil(resting, 600);
    }

    // The camera is out of every car but `own` (by more than the near plane
    // reaches), and sees `look` past them.
    void expectClear(const SceneObject* own, const Vec3& look, const std::string& what) {
        if (HasFailure()) return;  // one report, not hundreds
        const Vec3 c = camera->worldPosition();
        for (const Box& b : boxes) {
            if (b.car == own) continue;
            EXPECT_GT(b.outside(c), 0.3f) << what << ": the camera in " << b.car->name() << " at " << c.x << ", " << c.y
                                          << ", " << c.z;
            EXPECT_FALSE(b.crossedBy(c, look)) << what << ": " << b.car->name() << " hides the car";
        }
    }

    // Where a stroke of 500 px along `way` may start near `start`: a point
    // where the camera sees no car (a press on a car chooses it).
    engine::Vec2 pressPoint(engine::Vec2 start, engine::Vec2 way) {
        const engine::Camera* view = engine::Camera::main();
        for (float dy = 0.0f; dy < 400.0f; dy += 20.0f) {
            for (float dx = 0.0f; dx < 300.0f; dx += 30.0f) {
                const engine::Vec2 p = start + engine::Vec2(way.x > 0.0f ? -dx : dx, dy);
                const engine::Ray ray = view->screenPointToRay(p);
                engine::RaycastHit hit;
                if (!physics.raycast(ray.origin, ray.direction, hit, 100.0f, 1u << content::kLayerShowroom)) return p;
            }
        }
        ADD_FAILURE() << "the screen is full of cars";
        return start;
    }

    // Drags over the screen by `pixels` in all, `way` (unit) at a time, 20 px a
    // frame and 500 px a stroke, checking each frame.
    void drag(engine::Vec2 start, engine::Vec2 way, float pixels, const SceneObject* own, const Vec3& look,
              const std::string& what) {
        for (float done = 0.0f; done < pixels; done += 500.0f) {
            engine::Vec2 p = pressPoint(start, way);
            Input::pointerDown(0, p);
            g.frames(1);
            for (int i = 0; i < 25; ++i) {
                p += way * 20.0f;
                Input::pointerMove(0, p);
                g.frames(1);
                expectClear(own, look, what);
            }
            Input::pointerUp(0, p);
            g.frames(1);
        }
    }

    testing_support::TestGame g;
    engine::EventSystem events{*g};
    engine::PhysicsWorld physics{*g};
    SceneObject* camera = nullptr;
    std::vector<Box> boxes;
};

TEST_F(GarageOrbit, TheViewAreaOrbitStopsBeforeANeighbouringCar) {
    for (int car = 0; car < 3; ++car) {
        SceneObject* inView = game::CarSelect::instance->selectedVehicle();
        ASSERT_NE(inView, nullptr);
        const Vec3 middle = inView->worldPosition() + Vec3(0.0f, 0.9f, 0.0f);
        const std::string name = inView->name();
        const float limit = game::CarView::instance->maxOrbitAngle;
        EXPECT_GT(limit, 25.0f) << "(degrees) the view area still turns the camera a good way round";
        drag({700, 120}, {1, 0}, 3000.0f, inView, middle, name + ", dragged right");
        EXPECT_NEAR(game::CarView::instance->orbitAngle(), limit, 0.5f) << name << ": as far round as it may go";
        drag({580, 120}, {-1, 0}, 6000.0f, inView, middle, name + ", dragged left");
        EXPECT_NEAR(game::CarView::instance->orbitAngle(), -limit, 0.5f) << name;
        game::CarSelect::instance->moveNext();
        ASSERT_TRUE(atRest());
    }
}

TEST_F(GarageOrbit, TheTuningOrbitStaysRoundThePodium) {
    game::CameraController* controller = game::CameraController::Instance();
    ASSERT_NE(controller, nullptr);
    SceneObject* stand = g->findObjectByName("TuningStand");
    SceneObject* view = g->findObjectByName("TuningView");
    ASSERT_TRUE(stand && view);
    // As opening a car for tuning does: the camera glides to the tuning view and orbits the stand.
    controller->callChangeCameraPositionCorutine(view);
    controller->target = stand;
    g.frames(60);
    const Vec3 look = stand->worldPosition() + Vec3(0.0f, 0.7f, 0.0f);
    game::InputManager::registerTouch(game::CameraController::kOrbitArea);
    drag({200, 300}, {1, 0}, 4000.0f, nullptr, look, "tuning orbit, dragged right");
    drag({640, 150}, {0, 1}, 1000.0f, nullptr, look, "tuning orbit, dragged down");
    drag({1080, 500}, {-0.96f, -0.28f}, 4000.0f, nullptr, look, "tuning orbit, dragged up and left");
    game::InputManager::unRegisterTouch(game::CameraController::kOrbitArea);
}

}  // namespace
