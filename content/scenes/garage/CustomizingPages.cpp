// The tuning screen's pages in the garage.
#include "content/scenes/garage/GarageSceneParts.h"

namespace content {

void buildCustomizingPages(engine::Scene&, GarageSceneParts&) {}

}  // namespace content
