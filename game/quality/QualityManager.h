// The rendering quality mode (LOW, NORMAL, HIGH, SUPER), kept in the store
// under "QualityManager_qualitymode" as its identifier text, and what each
// mode asks of the renderer: anti-aliasing samples, anisotropic filtering and
// shadows. HIGH and SUPER leave shadows as they are, so they come back only
// with a new process (the renderer's default is on).
//
// The mode is either the player's (picked in the quality panel, kept under
// "QualityManager_choice" until the player picks again) or automatic
// ("AUTO", the default): the automatic choice moves one mode at a time after
// each frame-rate measure (followFrameRate) and remembers under
// "QualityManager_ceiling" the lowest mode this machine could not hold, so
// that later runs on the same store do not try it again. Picking AUTO again
// forgets that mode and lets the machine be tried afresh.
//
// All static. The mode applied in this process starts at NONE, so the first
// real mode asked for is always applied, even when it is the stored one.
#pragma once

#include <cstdint>
#include <optional>

#include "game/core/EnumText.h"

namespace game {

class QualityManager {
public:
    enum class QualityMode : std::int32_t { NONE, LOW, NORMAL, HIGH, SUPER };

    static constexpr const char* kPrefsKey = "QualityManager_qualitymode";
    static constexpr const char* kChoiceKey = "QualityManager_choice";    // "AUTO" or the player's mode
    static constexpr const char* kCeilingKey = "QualityManager_ceiling";  // a mode not held here; "" = none
    static constexpr const char* kAuto = "AUTO";
    static constexpr QualityMode defaultMode = QualityMode::HIGH;
    static inline QualityMode _currentMode = QualityMode::NONE;

    // The stored mode; the default mode when none, NONE or a text that is no mode's is stored.
    static QualityMode currentMode();
    // Remembers the mode as applied and stores it.
    static void setCurrentMode(QualityMode mode);

    // Applies the mode to the renderer's switches and stores it; the mode
    // already applied in this process changes nothing. NONE touches no switch.
    static void setQualitySettings(QualityMode mode);
    // Reports "quality <stored mode>" and applies the stored mode.
    static void setQualitySettings();

    // The mode the player picked, or none while the choice is automatic.
    static std::optional<QualityMode> playerChoice();
    // The player's pick: a mode is applied and kept; none (AUTO) hands the
    // mode back to the frame rate and forgets the mode this machine could not hold.
    static void choose(std::optional<QualityMode> mode);

    // The lowest mode this machine could not hold (NONE when there is none):
    // the automatic choice stays below it.
    static QualityMode ceiling();

    // The automatic choice's step after a measure of the frame rate in the
    // mode applied now: below that mode's band, one mode down (and that mode
    // is remembered as not held); fast enough for a higher band, one mode up
    // unless that mode was not held before; else no change. Nothing changes
    // while the player's pick holds. Answers whether the mode changed.
    static bool followFrameRate(float averageFps);

    // Back to a fresh process (nothing applied yet); for tests.
    static void reset() { _currentMode = QualityMode::NONE; }
};

template <>
struct EnumNames<QualityManager::QualityMode> {
    static constexpr std::array<std::string_view, 5> names{"NONE", "LOW", "NORMAL", "HIGH", "SUPER"};
};

}  // namespace game
