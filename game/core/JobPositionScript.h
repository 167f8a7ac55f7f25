// A job position (depot) in a world: where delivery jobs are offered and
// goods delivered. The truck's cargo area (a trigger on the "Truck" layer)
// driving in tells the game manager, which offers the jobs or recognises a
// delivery; driving out closes the job panel. While a job runs, every depot
// but its destination switches its radar tag between active
// ("JobRadarMarker") and inactive ("InactiveJobRadarMarker") once a second,
// and notices the truck only while active. The object's name identifies the
// depot as a destination. This header also holds the job record the game
// manager and the job menus share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace game {

// The goods a job carries; selects the job menu's icon.
enum class ItemType : std::int32_t { Wood, Barrel1, Barrel2, Box1, Box2 };

class JobPositionScript : public engine::Component {
public:
    static constexpr const char* kActiveTag = "JobRadarMarker";
    static constexpr const char* kInactiveTag = "InactiveJobRadarMarker";

    // One delivery job; its values come from the world scene.
    struct Job {
        std::string title;
        std::int32_t cost = 0;    // money paid when the job is taken
        std::int32_t reward = 0;  // money earned on delivery
        std::int32_t itemId = 0;
        engine::Ref<engine::SceneObject> destination;  // the job position to deliver to, matched by name
        // The destination's name, kept when the job is taken, so that a job
        // whose destination world was unloaded and streamed in again still
        // matches the new depot of that name.
        std::string destinationName;
        ItemType item = ItemType::Wood;
        std::string hintMessage;

        // Share of the truck's mass the goods add.
        float getItemMassPercentage() const;
    };

    std::vector<Job> jobs;               // offered here, in menu order
    engine::Vec3 spawnPoint{0.0f};       // a setting nothing reads

    // Once a second: the radar tag's blink while a job to elsewhere is set.
    void refresh();

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    bool noticesTruck(const engine::Collider& other) const;
};

}  // namespace game
