// The car's figures on the carousel's card, above the name plate: four rows
// in two columns (ENGINE, SPEED / BRAKES, CONTROLS), each a label, a bar of
// ten segments lit in the accent colour and the figure in percent.
//
//   MainPage / CarFigures / Engine | Speed | Brakes | Controls
//                             Label, Bar / ProgressIcon × 10, Number
#include <string>

#include "content/scenes/garage/GarageBuild.h"
#include "content/ui/UiBuilder.h"
#include "game/garage/CarFigures.h"
#include "game/garage/ObjectParameterManager.h"
#include "game/widgets/ProgressBarScript.h"
#include "platform/render/Material.h"
#include "platform/ui/Graphics.h"

namespace content::garagescene {

namespace {

using engine::SceneObject;

constexpr int kSegments = 10;
constexpr float kSegmentWidth = 13.0f;  // (canvas units)
constexpr float kSegmentGap = 3.0f;     // (canvas units)
constexpr float kRowHeight = 26.0f;     // (canvas units)
constexpr float kColumnWidth = 290.0f;  // (canvas units)

game::ProgressBarScript& makeFigure(SceneObject& card, const std::string& name, const char* label, int index,
                                    game::CarFigures& figures) {
    const float x = (index % 2 == 0 ? -0.5f : 0.5f) * kColumnWidth;
    const float y = (index < 2 ? -0.5f : 0.5f) * kRowHeight;
    SceneObject& row = makePanel(card, name, anchor::Center, {x, y}, {kColumnWidth - 10, kRowHeight});
    engine::UiText& text = makeText(row, "Label", label, anchor::Left, {50, 0}, {100, kRowHeight}, 16, kMuted);
    text.alignment = engine::UiText::Align::Left;
    text.bold = true;

    SceneObject& bar = makePanel(row, "Bar", anchor::Left, {106 + (kSegments * (kSegmentWidth + kSegmentGap)) / 2, 0},
                                 {kSegments * (kSegmentWidth + kSegmentGap), 14});
    for (int i = 0; i < kSegments; ++i)
        makeImage(bar, "ProgressIcon", anchor::Left, {kSegmentWidth / 2 + i * (kSegmentWidth + kSegmentGap), 0},
                  {kSegmentWidth, 14}, kPanelLight)
            .raycastTarget = false;
    auto& script = bar.addComponent<game::ProgressBarScript>();
    script.activeMaterial = engine::makeMaterial("FigureOn", kAccent);
    script.inactiveMaterial = engine::makeMaterial("FigureOff", kPanelLight);

    engine::UiText& number = makeText(row, "Number", "", anchor::Right, {-18, 0}, {36, kRowHeight}, 16, kText);
    number.alignment = engine::UiText::Align::Right;
    figures.numbers[static_cast<size_t>(index)] = &number;
    return script;
}

}  // namespace

void buildCarFigures(SceneObject& mainPage) {
    SceneObject& card =
        makePanel(mainPage, "CarFigures", anchor::Bottom, {0, -146}, {600, 2 * kRowHeight + 12}, &kPanel);
    auto& figures = card.addComponent<game::CarFigures>();
    auto& bars = card.addComponent<game::ObjectParameterManager>();
    bars.engineProgress = &makeFigure(card, "Engine", "ENGINE", 0, figures);
    bars.speedProgress = &makeFigure(card, "Speed", "SPEED", 1, figures);
    bars.brakesProgress = &makeFigure(card, "Brakes", "BRAKES", 2, figures);
    bars.controlsProgress = &makeFigure(card, "Controls", "CONTROLS", 3, figures);
}

}  // namespace content::garagescene
