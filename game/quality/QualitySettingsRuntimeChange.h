// The quality panel: buttons for the quality mode (AUTO, LOW, NORMAL, HIGH,
// SUPER; see QualityManager), buttons that set the render resolution to the
// window's own size or to a width of 800, 1000, 1200 or 1920 pixels (the
// height follows the screen's shape), and three sliders for the camera's view
// distance and the grass and tree distances, each with its value shown beside
// it. The width picked is stored under "QualitySettingsRuntimeChange_width"
// (0 or absent: the window's size, which the scene is then drawn at, however
// the window is sized); at start the stored width is applied.
//
// Presses are read from the touch registry each frame: "QualitySettings"
// shows or hides the panel, "quality_window", "quality_800" … "quality_1920"
// pick a width (read in that order, so the last of several presses in one
// frame wins), "quality_auto", "quality_low" … "quality_super" pick the mode.
// The component sits outside the panel, so that its start and its reads do
// not wait for the panel to be opened.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace engine {
class Camera;
class UiSlider;
class UiText;
}  // namespace engine

namespace game {

class QualitySettingsRuntimeChange : public engine::Component {
public:
    static constexpr int kWidths[4] = {800, 1000, 1200, 1920};  // (px)
    static constexpr const char* kWidthKey = "QualitySettingsRuntimeChange_width";
    static constexpr const char* kWindowButton = "quality_window";
    // The mode buttons' touch names, with AUTO first and then the modes LOW … SUPER.
    static constexpr const char* kModeButtons[5] = {"quality_auto", "quality_low", "quality_normal", "quality_high",
                                                    "quality_super"};

    engine::Ref<engine::SceneObject> popUp;
    engine::Ref<engine::Camera> camera;  // whose view distance the first slider sets
    engine::Ref<engine::UiSlider> cameraSlider;
    engine::Ref<engine::UiText> cameraValueText;
    engine::Ref<engine::UiSlider> grassSlider;
    engine::Ref<engine::UiText> grassValueText;
    engine::Ref<engine::UiSlider> treeSlider;
    engine::Ref<engine::UiText> treeValueText;
    engine::Ref<engine::UiText> resolutionText;  // shows the resolution asked for ("800 x 450"); optional
    engine::Ref<engine::UiText> modeText;        // shows the mode and who chose it ("AUTO: HIGH"); optional
    float aspect = 0.0f;  // the main camera's width ÷ height, taken at start

    // The render height for a width on a screen of this shape: ⌊width ÷ aspect⌋ (0 for no shape).
    static int heightFor(int width, float aspect);
    // Sets the render resolution to width × heightFor(width), full screen, 60 Hz;
    // 0 is the window's own size.
    void setResolution(int width);
    // The stored width: one of kWidths, or 0 (the window's size) for none or any other number.
    static int storedWidth();
    // The player's pick of a width (0: the window's size): applied and stored.
    void chooseResolution(int width);
    // Applies the stored width on a screen of this shape; for a scene without the panel.
    static void applyStoredResolution(float aspect);
    // The mode line: "AUTO: HIGH" while the frame rate chooses, "LOW" when the player did.
    static std::string modeLine();

    void changeCameraViewDistance(float value);
    void grassDetailObjectDistance(float value);
    void treeDistance(float value);

    void start() override;
    void update() override;

private:
    void showMode();
};

}  // namespace game
