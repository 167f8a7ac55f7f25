#include "game/quality/QualityManager.h"

#include <string>

#include "game/services/NativeController.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/QualitySettings.h"

namespace game {

using engine::QualitySettings;

QualityManager::QualityMode QualityManager::currentMode() {
    const std::string stored = engine::Prefs::getString(kPrefsKey, enumName(defaultMode));
    // Only setCurrentMode writes the key; anything else found there (an
    // older build, a hand-edited store) is read as the default.
    return enumFromName<QualityMode>(stored).value_or(defaultMode);
}

void QualityManager::setCurrentMode(QualityMode mode) {
    _currentMode = mode;
    engine::Prefs::setString(kPrefsKey, enumName(mode));
}

void QualityManager::setQualitySettings(QualityMode mode) {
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

}  // namespace game
