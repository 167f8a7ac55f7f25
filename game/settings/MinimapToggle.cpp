/*
 * Flips the stored minimap choice on a click and repaints the button only when that choice differs
 * from what m_shown says is painted, so the check in each update stays cheap.
 */
#include "game/settings/MinimapToggle.h"

#include "game/services/SoundEffects.h"
#include "game/settings/MinimapSetting.h"
#include "platform/ui/Graphics.h"

namespace game {

void MinimapToggle::toggle() {
    MinimapSetting::setEnabled(!MinimapSetting::enabled());
    SoundEffects::play(&SoundEffects::buttonClick2);
    show();
}

void MinimapToggle::onEnable() {
    // -1 matches neither state, so enabling repaints.
    m_shown = -1;
    show();
}

void MinimapToggle::update() { show(); }

void MinimapToggle::show() {
    const bool on = MinimapSetting::enabled();
    if (m_shown == (on ? 1 : 0)) return;
    m_shown = on ? 1 : 0;
    if (engine::UiImage* p = picture.get()) p->color = on ? onColor : offColor;
    if (engine::UiText* t = label.get()) {
        t->setText(on ? onText : offText);
        t->color = on ? onTextColor : offTextColor;
    }
}

}  // namespace game
