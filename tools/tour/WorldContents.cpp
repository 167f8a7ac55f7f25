// The contents of the built worlds (WorldContents.h): each world built alone
// on a headless engine with the game's content, its objects walked.
#include "WorldContents.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>

#include "content/Content.h"
#include "content/worlds/WorldCatalogue.h"
#include "game/core/JobPositionScript.h"
#include "game/core/PlayerModel.h"
#include "game/core/ProcessState.h"
#include "game/scenes/AdditiveSceneLoader.h"
#include "platform/machine/Machine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"

namespace tour {

// Loads the built worlds of the catalogue one after another into a single engine, walks the
// objects of each and gathers gates, depots, repair points and job offers by component or by name
// prefix.
std::string worldContentsJson() {
    // The clock and the process state live outside the engine made below, so they are reset here
    // and again at the end, leaving nothing of this walk to a later user in the process.
    engine::Time::reset();
    game::resetProcessState();
    engine::MemoryPrefsStore prefs;
    engine::NullMachine machine;
    // The engine is given pointers to prefs and machine, which therefore have to outlive it.
    auto eng = std::make_unique<engine::Engine>(engine::EngineServices{&prefs, &machine, nullptr});
    nlohmann::ordered_json out;
    out["worlds"] = nlohmann::ordered_json::array();
    {
        // Both are built on the engine, so this inner block ends their lives before eng.reset()
        // destroys it.
        engine::EventSystem events(*eng);
        engine::PhysicsWorld physics(*eng);
        content::registerContent();
        for (const content::worlds::WorldEntry& w : content::worlds::worldCatalogue()) {
            if (!w.built()) continue;
            // A world that fails to load gets no entry in the array.
            if (!eng->scenes().loadSceneNow(w.scene)) continue;
            const engine::Scene* scene = eng->scenes().getSceneByName(w.scene);
            nlohmann::ordered_json world;
            world["scene"] = w.scene;
            // Gates and the keys of jobs stay in the order of the walk, as ordered_json keeps
            // insertion order; only depots and repairs are sorted.
            nlohmann::ordered_json gates = nlohmann::ordered_json::array(), jobs = nlohmann::ordered_json::object();
            std::vector<std::string> depots, repairs;
            scene->forEachObject([&](engine::SceneObject& o) {
                // Each gate becomes a two-element array, its object's name and then the scene it
                // loads. The tests in this walk are independent, so one object can land in several
                // lists.
                if (const auto* gate = o.getComponent<game::AdditiveSceneLoader>())
                    gates.push_back({o.name(), gate->sceneToLoad});
                if (o.name().starts_with("RepairPoint_")) repairs.push_back(o.name());
                if (const auto* depot = o.getComponent<game::JobPositionScript>()) {
                    depots.push_back(o.name());
                    nlohmann::ordered_json offered = nlohmann::ordered_json::array();
                    for (size_t i = 0; i < depot->jobs.size(); ++i) {
                        const game::JobPositionScript::Job& job = depot->jobs[i];
                        // The index comes first, so an offer reads like [0, destination, cost,
                        // reward] and can be traced back to its place in the depot's list.
                        offered.push_back({i, job.destinationName, job.cost, job.reward});
                    }
                    // A depot without jobs still gets an empty array. Keys are object names: of
                    // two depots with the same name the later one's offers stay, while depots
                    // lists the name twice.
                    jobs[o.name()] = offered;
                }
            });
            std::sort(depots.begin(), depots.end());
            std::sort(repairs.begin(), repairs.end());
            world["gates"] = gates;
            world["depots"] = depots;
            world["repairs"] = repairs;
            world["jobs"] = jobs;
            out["worlds"].push_back(world);
            // Unloaded before the next load so that worlds do not mix; scene is not used past this
            // point.
            eng->scenes().unloadAll();
        }
    }
    eng.reset();
    game::resetProcessState();
    engine::Time::reset();
    return out.dump(1);
}

}  // namespace tour
