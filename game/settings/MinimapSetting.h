// The player's choice to show the minimap on the driving screen, stored
// under "minimap" as an int: 0 off, anything else on. Absent, or stored as
// something that is not an int, it reads as on.
#pragma once

namespace game {

class MinimapSetting {
public:
    static constexpr const char* kKey = "minimap";

    static bool enabled();
    // Stores 1 or 0 and reports "Set Minimap On" or "Set Minimap Off".
    static void setEnabled(bool on);
};

}  // namespace game
