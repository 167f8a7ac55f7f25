// The disk and tyre lists of the tuning screen.
#include "content/scenes/garage/TuningWidgets.h"

namespace content {

void buildDiskTyreChooser(engine::SceneObject&, GarageSceneParts&) {}

}  // namespace content
