// The colour pickers of the tuning screen's paint pages.
#include "content/scenes/garage/TuningWidgets.h"

namespace content {

void buildColourPicker(engine::SceneObject&, game::Enums::Colors, GarageSceneParts&) {}

}  // namespace content
