// The settings pages and the quality panel.
#include "content/scenes/garage/GarageSceneParts.h"

namespace content {

void buildSettingsPages(engine::Scene&, GarageSceneParts&) {}
void buildQualityPanel(engine::Scene&, GarageSceneParts&) {}

}  // namespace content
