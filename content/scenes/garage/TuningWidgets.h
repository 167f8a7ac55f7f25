// The tuning screen's two kinds of widget that its pages are built around,
// each built by its own file and placed on a page by CustomizingPages.cpp:
//   DiskTyreChooser.cpp  the disk and tyre lists with their information block
//   ColourPickers.cpp    a colour wheel with its pointer and slider
#pragma once

#include "content/scenes/garage/GarageSceneParts.h"
#include "game/core/Enums.h"

namespace content {

// The "TyreAndDisk" page's content: the disk list and the tyre list side by
// side, each with its up and down controls and its information block.
// `area` is an empty rectangle of the page (the page's builder chooses where).
void buildDiskTyreChooser(engine::SceneObject& area, GarageSceneParts& parts);

// One colour picker painting `part` of the car being tuned: the colour wheel,
// its pointer and its slider, filling the empty rectangle `area`.
void buildColourPicker(engine::SceneObject& area, game::Enums::Colors part, GarageSceneParts& parts);

}  // namespace content
