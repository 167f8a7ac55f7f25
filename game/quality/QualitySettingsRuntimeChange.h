// The quality panel: four buttons that set the render resolution to a width
// of 800, 1000, 1200 or 1920 pixels (the height follows the screen's shape),
// and three sliders for the camera's view distance and the grass and tree
// distances, each with its value shown beside it. At start the resolution is
// set to the 800-pixel width.
//
// Presses are read from the touch registry each frame: "QualitySettings"
// shows or hides the panel, "quality_800" … "quality_1920" pick a width (read
// in that order, so the last of several presses in one frame wins). The
// component sits outside the panel, so that its start and its reads do not
// wait for the panel to be opened.
#pragma once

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

    engine::Ref<engine::SceneObject> popUp;
    engine::Ref<engine::Camera> camera;  // whose view distance the first slider sets
    engine::Ref<engine::UiSlider> cameraSlider;
    engine::Ref<engine::UiText> cameraValueText;
    engine::Ref<engine::UiSlider> grassSlider;
    engine::Ref<engine::UiText> grassValueText;
    engine::Ref<engine::UiSlider> treeSlider;
    engine::Ref<engine::UiText> treeValueText;
    engine::Ref<engine::UiText> resolutionText;  // shows the resolution asked for ("800 x 450"); optional
    float aspect = 0.0f;  // the main camera's width ÷ height, taken at start

    // The render height for a width on a screen of this shape: ⌊width ÷ aspect⌋ (0 for no shape).
    static int heightFor(int width, float aspect);
    // Sets the render resolution to width × heightFor(width), full screen, 60 Hz.
    void setResolution(int width);

    void changeCameraViewDistance(float value);
    void grassDetailObjectDistance(float value);
    void treeDistance(float value);

    void start() override;
    void update() override;
};

}  // namespace game
