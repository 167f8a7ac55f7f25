// The rendering quality mode (LOW, NORMAL, HIGH, SUPER), kept in the store
// under "QualityManager_qualitymode" as its identifier text, and what each
// mode asks of the renderer: anti-aliasing samples, anisotropic filtering and
// shadows. HIGH and SUPER leave shadows as they are, so they come back only
// with a new process (the renderer's default is on).
//
// All static. The mode applied in this process starts at NONE, so the first
// real mode asked for is always applied, even when it is the stored one.
#pragma once

#include <cstdint>

#include "game/core/EnumText.h"

namespace game {

class QualityManager {
public:
    enum class QualityMode : std::int32_t { NONE, LOW, NORMAL, HIGH, SUPER };

    static constexpr const char* kPrefsKey = "QualityManager_qualitymode";
    static constexpr QualityMode defaultMode = QualityMode::HIGH;
    static inline QualityMode _currentMode = QualityMode::NONE;

    // The stored mode; the default mode when none (or a text that is no mode's) is stored.
    static QualityMode currentMode();
    // Remembers the mode as applied and stores it.
    static void setCurrentMode(QualityMode mode);

    // Applies the mode to the renderer's switches and stores it; the mode
    // already applied in this process changes nothing. NONE touches no switch.
    static void setQualitySettings(QualityMode mode);
    // Reports "quality <stored mode>" and applies the stored mode.
    static void setQualitySettings();

    // Back to a fresh process (nothing applied yet); for tests.
    static void reset() { _currentMode = QualityMode::NONE; }
};

template <>
struct EnumNames<QualityManager::QualityMode> {
    static constexpr std::array<std::string_view, 5> names{"NONE", "LOW", "NORMAL", "HIGH", "SUPER"};
};

}  // namespace game
