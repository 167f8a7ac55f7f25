// A job position (depot) in a world: where delivery jobs are offered and
// goods delivered. This header holds the job record the game manager and the
// job menus share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace game {

// The goods a job carries; selects the job menu's icon.
enum class ItemType : std::int32_t { Wood, Barrel1, Barrel2, Box1, Box2 };

class JobPositionScript : public engine::Component {
public:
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

    std::vector<Job> jobs;
};

}  // namespace game
