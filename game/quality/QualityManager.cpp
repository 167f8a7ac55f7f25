/*
 * Keeps the quality mode in memory and in the preferences, and turns it into render settings. The
 * mode is moved either by the player, through choose, or by followFrameRate, which goes one step
 * at a time from a measured average and stands back while a player's choice is stored. Both paths
 * end in setQualitySettings, which writes the settings and then records the mode. A step down also
 * stores a ceiling that later steps up must stay below.
 */
#include "game/quality/QualityManager.h"

#include <string>

#include "game/quality/PerformanceUtilScript.h"
#include "game/services/NativeController.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/QualitySettings.h"

namespace game {

using engine::QualitySettings;

namespace {

using Mode = QualityManager::QualityMode;

// Takes neighbouring modes to have neighbouring values and checks no range; the callers must not
// apply a step below LOW or above SUPER.
Mode stepped(Mode mode, int by) { return static_cast<Mode>(static_cast<std::int32_t>(mode) + by); }

}  // namespace

QualityManager::QualityMode QualityManager::currentMode() {
    const std::string stored = engine::Prefs::getString(kPrefsKey, enumName(defaultMode));
    // Only setCurrentMode writes the key; anything else found there (an
    // older build, a hand-edited store) is read as the default, and so is
    // NONE, which is no mode to draw in.
    const std::optional<QualityMode> mode = enumFromName<QualityMode>(stored);
    return mode && *mode != QualityMode::NONE ? *mode : defaultMode;
}

void QualityManager::setCurrentMode(QualityMode mode) {
    _currentMode = mode;
    engine::Prefs::setString(kPrefsKey, enumName(mode));
}

void QualityManager::setQualitySettings(QualityMode mode) {
    // Asking for the mode in force writes neither settings nor preferences. A stored mode still
    // gets through at startup, while _currentMode is NONE.
    if (mode == _currentMode) return;
    switch (mode) {
        case QualityMode::LOW:
            QualitySettings::antiAliasing = 0;
            QualitySettings::anisotropicFiltering = QualitySettings::AnisotropicFiltering::Disable;
            QualitySettings::shadows = QualitySettings::ShadowQuality::Disable;
            break;
        case QualityMode::NORMAL:
            QualitySettings::antiAliasing = 0;
            QualitySettings::anisotropicFiltering = QualitySettings::AnisotropicFiltering::Enable;
            QualitySettings::shadows = QualitySettings::ShadowQuality::Disable;
            break;
        case QualityMode::HIGH:
            QualitySettings::antiAliasing = 0;
            QualitySettings::anisotropicFiltering = QualitySettings::AnisotropicFiltering::ForceEnable;
            break;
        case QualityMode::SUPER:
            QualitySettings::antiAliasing = 2;
            QualitySettings::anisotropicFiltering = QualitySettings::AnisotropicFiltering::ForceEnable;
            break;
        case QualityMode::NONE: break;
    }
    setCurrentMode(mode);
}

void QualityManager::setQualitySettings() {
    const QualityMode mode = currentMode();
    NativeController::trackEvent("quality " + std::string(enumName(mode)));
    setQualitySettings(mode);
}

std::optional<QualityManager::QualityMode> QualityManager::playerChoice() {
    const std::optional<QualityMode> mode = enumFromName<QualityMode>(engine::Prefs::getString(kChoiceKey, kAuto));
    // AUTO, NONE and anything unknown leave the choice to the frame rate.
    if (!mode || *mode == QualityMode::NONE) return std::nullopt;
    return mode;
}

void QualityManager::choose(std::optional<QualityMode> mode) {
    if (mode && *mode != QualityMode::NONE) {
        // The choice has its own key, apart from the mode in use, so it can be told from a mode
        // the frame rate arrived at.
        engine::Prefs::setString(kChoiceKey, enumName(*mode));
        setQualitySettings(*mode);
        return;
    }
    // Going back to automatic leaves the present mode in force until a later measure moves it.
    engine::Prefs::setString(kChoiceKey, kAuto);
    engine::Prefs::setString(kCeilingKey, "");
}

QualityManager::QualityMode QualityManager::ceiling() {
    const std::optional<QualityMode> mode = enumFromName<QualityMode>(engine::Prefs::getString(kCeilingKey));
    // LOW cannot be stepped down from, so it is never a ceiling.
    if (!mode || *mode == QualityMode::LOW) return QualityMode::NONE;
    return *mode;
}

bool QualityManager::followFrameRate(float averageFps) {
    // Written as a negated test so that a NaN average is turned away too.
    if (playerChoice() || !(averageFps > 0.0f)) return false;
    // Before a mode has been applied, the stored one is judged instead.
    const QualityMode now = _currentMode == QualityMode::NONE ? currentMode() : _currentMode;
    if (now == QualityMode::NONE) return false;

    if (now != QualityMode::LOW && averageFps < PerformanceUtilScript::lowestFpsOf(now)) {
        const QualityMode held = ceiling();
        // The ceiling is only ever lowered here. If HIGH averages 27, below its 30, the ceiling
        // becomes HIGH and the mode NORMAL. A later 45 in NORMAL points to SUPER, but the next
        // step up is HIGH, which is not below the ceiling, so NORMAL stays.
        if (held == QualityMode::NONE || now < held) engine::Prefs::setString(kCeilingKey, enumName(now));
        engine::Log::infof("quality: {} draws {:.1f} frames a second here, below its {:.0f}; back to {}",
                           enumName(now), averageFps, PerformanceUtilScript::lowestFpsOf(now),
                           enumName(stepped(now, -1)));
        setQualitySettings(stepped(now, -1));
        return true;
    }

    const QualityMode band = PerformanceUtilScript::bandFor(averageFps).mode;
    const QualityMode held = ceiling();
    const QualityMode up = stepped(now, 1);
    // The band gives only the direction: at 45 in LOW it is SUPER, yet NORMAL is tried first and
    // must be measured before the next step. In SUPER no band is higher, so the step past the last
    // mode is never applied.
    if (band > now && (held == QualityMode::NONE || up < held)) {
        engine::Log::infof("quality: {:.1f} frames a second in {}; trying {}", averageFps, enumName(now),
                           enumName(up));
        setQualitySettings(up);
        return true;
    }
    return false;
}

}  // namespace game
