/*
 * Keeps the stored mute state, the global sound pause and the two buttons in step. Each change
 * goes through setMute, which stores and applies it, and then setupMuteButtons, which reads the
 * stored value back.
 */
#include "game/services/MuteUnmuteWidget.h"

#include "game/driving/InputManager.h"
#include "game/services/SoundEffects.h"
#include "platform/prefs/Prefs.h"

namespace game {

// Any value other than 1, an absent one included, counts as sound on.
bool MuteUnmuteWidget::mute() { return engine::Prefs::getInt("sound_effects_is_muted", 0) == 1; }

void MuteUnmuteWidget::setMute(bool value) {
    engine::Prefs::setInt("sound_effects_is_muted", value ? 1 : 0);
    SoundEffects::MuteSound(value);
}

void MuteUnmuteWidget::setupMuteButtons() {
    const bool muted = mute();
    if (engine::SceneObject* b = muteButton.get()) b->setActive(!muted);
    if (engine::SceneObject* b = unmuteButton.get()) b->setActive(muted);
}

void MuteUnmuteWidget::onCreate() {
    // The stored state is applied again, which also sets the global pause.
    setMute(mute());
    setupMuteButtons();
}

void MuteUnmuteWidget::update() {
    if (InputManager::getSingleTouchBool(kMuteButton)) {
        setMute(true);
        setupMuteButtons();
    }
    if (InputManager::getSingleTouchBool(kUnmuteButton)) {
        setMute(false);
        setupMuteButtons();
        // Comes after setMute(false), since the click would otherwise fall into the global pause.
        SoundEffects::play(&SoundEffects::buttonClick2);
    }
}

}  // namespace game
