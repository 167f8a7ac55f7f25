/*
 * Turns presses and slider moves on the quality panel into renderer settings and shows the result
 * as text. start() hooks up the sliders, takes the main camera's aspect and applies the stored
 * width; from then on update() polls the touch registry each frame and hands presses to
 * chooseResolution() or QualityManager. A positive width gets its height from heightFor(), so the
 * aspect has to be known before a resolution is set. A picked width is kept in the preferences,
 * while slider values go straight to the camera or the renderer and are not stored here.
 */
#include "game/quality/QualitySettingsRuntimeChange.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "game/driving/InputManager.h"
#include "game/quality/QualityManager.h"
#include "game/services/SoundEffects.h"
#include "platform/log/Log.h"
#include "platform/machine/Machine.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"

namespace game {

namespace {

void show(const engine::Ref<engine::UiText>& text, float value) {
    if (engine::UiText* t = text.get()) t->setText(fmt::format("{}", value));
}

}  // namespace

// The negated test also turns away a NaN aspect, which a plain "aspect <= 0" would let through.
// Fractions are dropped: 1000 on a 16:9 screen is 562.5 and gives 562.
int QualitySettingsRuntimeChange::heightFor(int width, float aspect) {
    // Divided in single precision, so that 1200 on a 16:9 screen gives 675
    // and not the 674.99… of an exact quotient.
    if (!(aspect > 0.0f)) return 0;
    const float height = static_cast<float>(width) / aspect;
    return static_cast<int>(std::floor(height));
}

// Applies a width without storing it, so start() can use it for the width already stored. While
// aspect is still 0, a positive width changes neither the renderer nor the text.
void QualitySettingsRuntimeChange::setResolution(int width) {
    if (width <= 0) {
        // The window's own size, whatever it is now or later.
        engine::QualitySettings::setResolution(0, 0, true, 60);
        if (engine::UiText* t = resolutionText.get()) {
            // The size is read at this call, so the line keeps these numbers if the window is
            // resized afterwards.
            const engine::Machine& m = engine::Engine::current().machine();
            t->setText(fmt::format("WINDOW {} x {}", m.screenWidth(), m.screenHeight()));
        }
        return;
    }
    const int height = heightFor(width, aspect);
    // A screen of no shape gives no height: the resolution stays as it is.
    if (height <= 0) return;
    engine::QualitySettings::setResolution(width, height, true, 60);
    if (engine::UiText* t = resolutionText.get()) t->setText(fmt::format("{} x {}", width, height));
}

int QualitySettingsRuntimeChange::storedWidth() {
    const int stored = engine::Prefs::getInt(kWidthKey, 0);
    // Matching against the offered widths keeps a stale or damaged entry from reaching the
    // renderer: a stored 1300 reads as 0, the window's size. The entry itself is not corrected.
    for (const int width : kWidths) {
        if (stored == width) return width;
    }
    return 0;
}

void QualitySettingsRuntimeChange::chooseResolution(int width) {
    // Stored first and without a check of the aspect, so the pick is kept even when
    // setResolution() cannot work out a height for it now.
    engine::Prefs::setInt(kWidthKey, width);
    setResolution(width);
}

// Unlike setResolution(), a screen of no shape falls back to the window's size here instead of
// leaving the resolution alone. A stored width of 0 gives height 0 and takes the same branch.
void QualitySettingsRuntimeChange::applyStoredResolution(float screenAspect) {
    const int width = storedWidth();
    const int height = heightFor(width, screenAspect);
    if (width > 0 && height > 0)
        engine::QualitySettings::setResolution(width, height, true, 60);
    else
        engine::QualitySettings::setResolution(0, 0, true, 60);
}

std::string QualitySettingsRuntimeChange::modeLine() {
    using Mode = QualityManager::QualityMode;
    // Until a mode has been applied in this process _currentMode is NONE, so the stored mode is
    // shown in its place.
    const Mode applied =
        QualityManager::_currentMode == Mode::NONE ? QualityManager::currentMode() : QualityManager::_currentMode;
    if (QualityManager::playerChoice()) return std::string(enumName(applied));
    return fmt::format("AUTO: {}", enumName(applied));
}

void QualitySettingsRuntimeChange::showMode() {
    engine::UiText* t = modeText.get();
    if (!t) return;
    // Called every frame from update(), so the text is set only when the line differs from the one
    // on display.
    if (std::string line = modeLine(); t->text() != line) t->setText(line);
}

// Also the camera slider's handler. The value text follows the slider even when no camera is set.
void QualitySettingsRuntimeChange::changeCameraViewDistance(float value) {
    if (engine::Camera* c = camera.get()) c->farClip = value;
    show(cameraValueText, value);
}

void QualitySettingsRuntimeChange::grassDetailObjectDistance(float value) {
    engine::QualitySettings::detailObjectDistance = value;
    show(grassValueText, value);
}

void QualitySettingsRuntimeChange::treeDistance(float value) {
    engine::QualitySettings::treeDistance = value;
    show(treeValueText, value);
}

void QualitySettingsRuntimeChange::start() {
    // The sliders may outlive the panel's component: each handler checks it is still there.
    const engine::Ref<QualitySettingsRuntimeChange> self(this);
    if (engine::UiSlider* s = cameraSlider.get())
        s->onValueChanged.subscribe([self](float v) {
            if (auto* me = self.get()) me->changeCameraViewDistance(v);
        });
    if (engine::UiSlider* s = grassSlider.get())
        s->onValueChanged.subscribe([self](float v) {
            if (auto* me = self.get()) me->grassDetailObjectDistance(v);
        });
    if (engine::UiSlider* s = treeSlider.get())
        s->onValueChanged.subscribe([self](float v) {
            if (auto* me = self.get()) me->treeDistance(v);
        });

    if (engine::Camera* c = camera.get()) {
        show(cameraValueText, c->farClip);
        // Set without notifying, because the handlers are already subscribed and would otherwise
        // write the value straight back.
        if (engine::UiSlider* s = cameraSlider.get()) s->setValueWithoutNotify(c->farClip);
    }
    // Has to come before setResolution(): with aspect at 0 a stored width of 1200 would get no
    // height and be ignored. The main camera is asked here, which need not be the one the slider
    // drives.
    if (engine::Camera* main = engine::Camera::main()) aspect = main->aspect();
    setResolution(storedWidth());
    showMode();
    // The terrain's distances are the renderer's, shared by every terrain.
    show(grassValueText, engine::QualitySettings::detailObjectDistance);
    show(treeValueText, engine::QualitySettings::treeDistance);
    if (engine::UiSlider* s = grassSlider.get())
        s->setValueWithoutNotify(engine::QualitySettings::detailObjectDistance);
    if (engine::UiSlider* s = treeSlider.get()) s->setValueWithoutNotify(engine::QualitySettings::treeDistance);
}

void QualitySettingsRuntimeChange::update() {
    if (InputManager::getSingleTouchBool("QualitySettings")) {
        SoundEffects::play(&SoundEffects::buttonClick2);
        if (engine::SceneObject* p = popUp.get()) p->setActive(!p->activeSelf());
    }
    if (InputManager::getSingleTouchBool(kWindowButton)) {
        SoundEffects::play(&SoundEffects::buttonClick2);
        chooseResolution(0);
    }
    for (const int width : kWidths) {
        if (InputManager::getSingleTouchBool("quality_" + std::to_string(width))) {
            SoundEffects::play(&SoundEffects::buttonClick2);
            chooseResolution(width);
        }
    }
    // The index doubles as the mode's enum value: 1 is LOW and 4 is SUPER, while 0, which would be
    // NONE, stands for AUTO. The order of kModeButtons and of QualityMode must therefore stay in
    // step.
    for (int i = 0; i < 5; ++i) {
        if (!InputManager::getSingleTouchBool(kModeButtons[i])) continue;
        SoundEffects::play(&SoundEffects::buttonClick2);
        if (i == 0)
            QualityManager::choose(std::nullopt);
        else
            QualityManager::choose(static_cast<QualityManager::QualityMode>(i));
    }
    // The automatic choice may change the mode while the panel is open.
    showMode();
}

}  // namespace game
