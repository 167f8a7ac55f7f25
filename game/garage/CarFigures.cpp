/*
 * Computes four figures from a car's record and writes them as whole percents to bars and numbers.
 * Each update finds the car by name, computes all its figures afresh and touches the widgets only
 * where the percent or the car has changed, so nobody has to announce a purchase or a new choice.
 */
#include "game/garage/CarFigures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/core/Registry.h"
#include "game/garage/CarSelect.h"
#include "game/garage/MainMenuManager.h"
#include "game/garage/ObjectParameterManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphics.h"

namespace game {

namespace {

// A full scale of zero or less gives 0 instead of a division by it.
float share(float value, float fullScale) {
    return fullScale > 0.0f ? std::clamp(value / fullScale, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

// Every input is brought to a common scale before mixing. For brakes, a handling share of 0.8 and
// brake assist of 0.4 make a factory part of 0.6; with a brake upgrade level of 0.5 the figure is
// 0.6 × 0.6 + 0.4 × 0.5 = 0.56.
std::array<float, 4> CarFigures::figuresOf(const CarDataHolder& car, const MainMenuManager& hub) {
    using S = Enums::Sliders;
    const float handling = share(car.handling, hub.maxHandling);
    const std::array<float, 4> factory{share(car.offroad, hub.maxOffroad), share(car.speed, hub.maxSpeed),
                                       (handling + std::clamp(car.brakeAssistDefault, 0.0f, 1.0f)) / 2.0f, handling};
    const std::array<float, 4> upgrades{
        (car.upgradeLevel(S::EnginePower) + car.upgradeLevel(S::Turbo)) / 2.0f, car.upgradeLevel(S::Transmission),
        car.upgradeLevel(S::Brakes),
        (std::clamp(car.tcDefault, 0.0f, 1.0f) + std::clamp(car.steeringAssistDefault, 0.0f, 1.0f)) / 2.0f};
    std::array<float, 4> out{};
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = std::clamp(kFactoryShare * factory[i] + (1.0f - kFactoryShare) * upgrades[i], 0.0f, 1.0f);
    return out;
}

void CarFigures::update() {
    MainMenuManager* hub = MainMenuManager::alive();
    const ObjectParameterManager* bars = object().getComponent<ObjectParameterManager>();
    if (!hub || !bars) return;
    const engine::SceneObject* inView = CarSelect::instance ? CarSelect::instance->selectedVehicle() : nullptr;
    // Without a car on the carousel the registry's selected name is used.
    const std::string name = inView ? inView->name() : Registry::getSelectedVehicle();
    const CarDataHolder* car = hub->findCar(name);
    if (!car) return;

    const std::array<float, 4> figures = figuresOf(*car, *hub);
    // The order must match figuresOf and numbers, since one index serves all three.
    const engine::Ref<ProgressBarScript>* barOf[] = {&bars->engineProgress, &bars->speedProgress,
                                                     &bars->brakesProgress, &bars->controlsProgress};
    for (size_t i = 0; i < figures.size(); ++i) {
        const int percent = static_cast<int>(std::lround(figures[i] * 100.0f));
        // Percents start at -1, which no figure can reach, so the first pass writes every bar.
        if (percent == m_percent[i] && name == m_shown) continue;
        m_percent[i] = percent;
        if (ProgressBarScript* bar = barOf[i]->get()) bar->setProgressStatus(static_cast<float>(percent));
        if (engine::UiText* number = numbers[i].get()) number->setText(std::to_string(percent));
    }
    // Stored after the loop, so that all four bars see the change of car.
    m_shown = name;
}

}  // namespace game
