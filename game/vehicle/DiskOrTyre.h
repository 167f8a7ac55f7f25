// Which of the two wheel catalogues an operation is about: the selector of
// the garage's disk and tyre chooser, also used by the car data and the
// catalogue. Disk 0, Tyre 1; other values select nothing.
#pragma once

#include <cstdint>

namespace game {

enum class DiskOrTyre : std::int32_t { Disk, Tyre };

}  // namespace game
