#include "content/Content.h"

#include "content/Layers.h"
#include "content/scenes/Scenes.h"
#include "game/core/EnumText.h"
#include "game/core/Enums.h"
#include "platform/scene/SceneManager.h"

namespace content {

void registerContent() {
    defineLayers();
    engine::SceneRegistry::add("intro", buildIntroScene);
    engine::SceneRegistry::add("garage", buildGarageScene);
    engine::SceneRegistry::add("game", buildGameScene);
}

std::vector<std::string> worldNames() {
    std::vector<std::string> out;
    for (std::string_view n : game::EnumNames<game::Enums::Scenes>::names) out.emplace_back(n);
    return out;
}

std::vector<std::string> carNames() {
    std::vector<std::string> out;
    for (std::string_view n : game::EnumNames<game::Enums::Cars>::names) out.emplace_back(n);
    return out;
}

}  // namespace content
