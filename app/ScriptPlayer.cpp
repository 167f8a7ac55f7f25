/*
 * Steps through a script with one cursor and starts a command when its time has come. A command
 * that lasts is copied into a list of running actions, which later calls move on and end before
 * anything new is started. Commands that search or report write their findings, and failed ones
 * their errors, as trace events, so with tracing off these leave nothing to read.
 */
#include "app/ScriptPlayer.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/core/GameScript.h"
#include "game/core/Registry.h"
#include "game/driving/VehicleScript.h"
#include "game/driving/InputManager.h"
#include "platform/input/Input.h"
#include "platform/log/Trace.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SurfaceGrip.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FindComponent.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/VehicleController.h"

namespace app {

using backend::ScriptCommand;
using Kind = backend::ScriptCommand::Kind;

namespace {
nlohmann::ordered_json position(const engine::Vec3& p) {
    return nlohmann::ordered_json::array({engine::jsonFloat(p.x), engine::jsonFloat(p.y), engine::jsonFloat(p.z)});
}

// The car being driven: the driving scene's, else the first vehicle in the loaded scenes.
engine::VehicleController* drivenVehicle() {
    if (game::GameScript* gs = game::GameScript::instance) {
        if (engine::VehicleController* v = gs->currentVehicleController.get()) return v;
    }
    return engine::findFirstComponent<engine::VehicleController>(engine::Engine::current());
}
}  // namespace

ScriptPlayer::ScriptPlayer(backend::Script script, engine::EventSystem& events)
    : m_script(std::move(script)), m_events(events) {}

void ScriptPlayer::beforeFrame(double now) {
    // Frame times can be sums of small steps and fall just short: ten steps of 0.1 add up to
    // 0.9999999999999999, and a command at 1.0 is still due then, not one frame late.
    constexpr double kEpsilon = 1e-9;
    // Running holds, keys and drags.
    for (Timed& t : m_active) {
        const ScriptCommand& c = t.command;
        const bool over = now + kEpsilon >= t.end;
        if (c.kind == Kind::Drag) {
            const double span = t.end - t.start;
            // The share of the way covered: a drag from 2.0 to 2.5 s stands at 0.2 when now is
            // 2.1. The clamp keeps a late frame from carrying the pointer past its end.
            const float f = span <= 0.0 ? 1.0f : static_cast<float>(std::clamp((now - t.start) / span, 0.0, 1.0));
            engine::Input::pointerMove(0, c.from + (c.to - c.from) * f);
            if (over) engine::Input::pointerUp(0, c.to);
        } else if (over && c.kind == Kind::Hold) {
            game::InputManager::unRegisterTouch(c.name);
        } else if (over && c.kind == Kind::Key) {
            engine::Input::setKey(c.key, false);
        }
        // Only marked here, since erasing would upset the loop over the same list. The mark works
        // as long as times and durations are not negative.
        if (over) t.end = -1.0;  // done
    }
    std::erase_if(m_active, [](const Timed& t) { return t.end < 0.0; });

    // Comes after the ends above: when one hold ends in the frame where another of the same name
    // starts, the release goes first and the new press last. The list is taken in order, so a
    // command not yet due holds back those behind it.
    while (m_next < m_script.commands.size() && m_script.commands[m_next].at <= now + kEpsilon) {
        const ScriptCommand& c = m_script.commands[m_next++];
        run(c, now);
        if (m_quit) return;
    }
}

void ScriptPlayer::run(const ScriptCommand& c, double now) {
    switch (c.kind) {
        case Kind::Press: game::InputManager::registerTouch(c.name); break;
        case Kind::Hold:
            game::InputManager::registerTouch(c.name);
            // The running list was already gone through in this call, so the end comes in the next
            // one at the earliest: a hold of 0 s still lasts for one frame.
            m_active.push_back({c, now, now + c.duration, true});
            break;
        case Kind::Key:
            engine::Input::setKey(c.key, true);
            m_active.push_back({c, now, now + c.duration, true});
            break;
        case Kind::Tap:
            // Down and up before one frame, as a quick click or a tap arrives
            // from the window: the UI holds the release back to the next frame.
            engine::Input::pointerDown(0, c.from);
            engine::Input::pointerUp(0, c.from);
            break;
        case Kind::Drag:
            engine::Input::pointerDown(0, c.from);
            // The floor keeps the span above zero. A drag of 0 s goes down here and, in the next
            // call, moves to its end and is released there.
            m_active.push_back({c, now, now + std::max(c.duration, 1e-6), true});
            break;
        case Kind::Tilt: engine::Input::setRollDegrees(c.degrees, true); break;
        case Kind::Goto: moveVehicle(c); break;
        case Kind::Find: find(c); break;
        case Kind::Click: click(c); break;
        case Kind::DumpUi: dumpUi(); break;
        case Kind::Probe: traceProbe(); break;
        case Kind::Quit: m_quit = true; break;
    }
}

void ScriptPlayer::error(const ScriptCommand& c, const std::string& text) {
    if (!engine::Trace::enabled()) return;
    engine::Trace::Event e = engine::Trace::event("error");
    e["line"] = c.line;
    e["command"] = std::string(backend::commandName(c.kind));
    e["text"] = text;
    engine::Trace::write(std::move(e));
}

// A name such as "layer:Road" asks for the layer "Road"; other names are taken as a tag. An
// unknown layer is an error, but a search that finds nothing still writes a "found" event with an
// empty list.
void ScriptPlayer::find(const ScriptCommand& c) {
    engine::Engine& eng = engine::Engine::current();
    std::vector<engine::SceneObject*> found;
    if (c.name.starts_with("layer:")) {
        const std::string layerName = c.name.substr(6);
        const int layer = engine::Layers::nameToLayer(layerName);
        if (layer < 0) {
            error(c, fmt::format("no layer is named \"{}\"", layerName));
            return;
        }
        found = eng.findObjectsInLayer(layer);
    } else {
        found = eng.findObjectsWithTag(c.name);
    }
    if (!engine::Trace::enabled()) return;
    engine::Trace::Event e = engine::Trace::event("found");
    e["query"] = c.name;
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (engine::SceneObject* o : found) {
        nlohmann::ordered_json item = nlohmann::ordered_json::object();
        item["name"] = o->name();
        item["pos"] = position(o->worldPosition());
        items.push_back(std::move(item));
    }
    e["items"] = std::move(items);
    engine::Trace::write(std::move(e));
}

void ScriptPlayer::dumpUi() {
    if (!engine::Trace::enabled()) return;
    engine::Trace::Event e = engine::Trace::event("ui");
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const engine::UiItem& it : m_events.shownItems()) {
        nlohmann::ordered_json item = nlohmann::ordered_json::object();
        item["path"] = it.path;
        item["text"] = it.text;
        item["interactable"] = it.interactable;
        items.push_back(std::move(item));
    }
    e["items"] = std::move(items);
    engine::Trace::write(std::move(e));
}

// Takes the first shown item whose object name or full path matches, so where several share a name
// the path tells them apart.
void ScriptPlayer::click(const ScriptCommand& c) {
    for (const engine::UiItem& it : m_events.shownItems()) {
        if (it.object->name() == c.name || it.path == c.name) {
            m_events.simulateClick(*it.object);
            return;
        }
    }
    error(c, fmt::format("no shown UI object is named \"{}\"", c.name));
}

void ScriptPlayer::moveVehicle(const ScriptCommand& c) {
    engine::SceneObject* target = engine::Engine::current().findObjectByName(c.name);
    if (!target) {
        error(c, fmt::format("no shown object is named \"{}\"", c.name));
        return;
    }
    engine::VehicleController* vehicle = drivenVehicle();
    if (!vehicle) {
        error(c, "there is no vehicle in the game to move");
        return;
    }
    // Its bottom point on the object, upright on the object's heading, stopped.
    engine::SceneObject& car = vehicle->object();
    const engine::SceneObject* bottom = car.findDescendant("bottom");
    // From the bottom point to the car's origin, in world axes as the car is turned now; zero when
    // there is no such child, which puts the origin itself on the object.
    const engine::Vec3 offset = bottom ? car.worldPosition() - bottom->worldPosition() : engine::Vec3(0.0f);
    const engine::Vec3 f = target->forward();
    // Only the turn about the vertical axis is kept: a forward of (0, 0, 1) gives 0 and (1, 0, 0)
    // gives 90 degrees, while the object's pitch and roll are dropped.
    const engine::Quat heading = glm::angleAxis(std::atan2(f.x, f.z), engine::Vec3(0, 1, 0));
    // The offset is first turned back into the car's own axes, then to the new heading; otherwise
    // a car lying on its side would be set down beside the spot. With the origin 0.5 above the
    // bottom and the object at (10, 2, 0), the car goes to (10, 2.5, 0).
    car.setWorldPose(target->worldPosition() + heading * (glm::inverse(car.worldRotation()) * offset), heading);
    if (engine::Rigidbody* body = vehicle->rigidbody()) {
        body->setVelocity(engine::Vec3(0.0f));
        body->setAngularVelocity(engine::Vec3(0.0f));
    }
    // The wheels have a spin of their own, which stopping the body does not clear.
    for (int i = 0; i < engine::VehicleController::kWheelCount; ++i) {
        if (engine::WheelCollider* w = vehicle->wheel(i)) w->setAngularVelocity(0.0f);
    }
}

// Both branches fill the same keys, so a reader of the trace finds the same fields with or without
// a vehicle. Without one, position, speed and engine figures come from the registry and the rest
// are zero or empty.
void traceProbe() {
    if (!engine::Trace::enabled()) return;
    engine::Trace::Event e = engine::Trace::event("probe");
    if (const engine::VehicleController* vehicle = drivenVehicle()) {
        const float speed = vehicle->speed();
        const engine::VehicleAudio* audio = vehicle->object().getComponent<engine::VehicleAudio>();
        e["pos"] = position(vehicle->object().worldPosition());
        e["speed"] = engine::jsonFloat(speed);
        e["kmh"] = engine::jsonFloat(speed * 3.6f);
        e["rpm"] = engine::jsonFloat(audio ? audio->engineRpm() : 0.0f);
        e["grounded"] = vehicle->groundedWheelCount();
        e["slip"] = engine::jsonFloat(vehicle->slipAngleDegrees());
        const game::VehicleScript* tricks = vehicle->object().getComponent<game::VehicleScript>();
        e["drift"] = tricks ? tricks->driftCounter : 0;
        e["jump"] = tricks ? tricks->jumpCounter : 0;
        // What each wheel stands on (front left, front right, rear left, rear right); "" in the air.
        nlohmann::json surfaces = nlohmann::json::array();
        for (int i = 0; i < engine::VehicleController::kWheelCount; ++i) {
            engine::WheelHit hit;
            const engine::WheelCollider* w = vehicle->wheel(i);
            // Adds one entry for each wheel index, also for a missing wheel, so places in the
            // array keep their meaning. The hit is filled by the call before its surface is read.
            surfaces.push_back(w && w->getGroundHit(hit) ? engine::surfaceName(hit.surface) : "");
        }
        e["surfaces"] = std::move(surfaces);
    } else {
        const float speed = game::Registry::getFloat("show_speed");
        e["pos"] = position(game::Registry::vehicleCurrentPosition);
        e["speed"] = engine::jsonFloat(speed);
        e["kmh"] = engine::jsonFloat(speed * 3.6f);
        e["rpm"] = engine::jsonFloat(game::Registry::getFloat("show_motor_rpm"));
        e["grounded"] = 0;
        e["slip"] = 0.0;
        e["drift"] = 0;
        e["jump"] = 0;
        e["surfaces"] = nlohmann::json::array();
    }
    engine::Trace::write(std::move(e));
}

}  // namespace app
