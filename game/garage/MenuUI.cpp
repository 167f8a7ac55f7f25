/*
 * Switches pages by turning scene objects on and off, with no record of which page is open. Calls
 * by name are reduced to an index, and pageObject() turns a bad index or an empty reference into
 * null, which its callers take as nothing to do. The arrows move the shared CarSelect carousel,
 * then pass through afterCarouselMove() to store the car, play the sound and refresh the plate.
 * start() publishes the instance.
 */
#include "game/garage/MenuUI.h"

#include "game/core/Registry.h"
#include "game/garage/CarSelect.h"
#include "game/services/MusicScript.h"
#include "game/services/SoundEffects.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Graphics.h"

namespace game {

namespace {
void show(const engine::Ref<engine::RectTransform>& r, bool shown) {
    if (engine::RectTransform* rt = r.get()) rt->object().setActive(shown);
}
}  // namespace

int MenuUI::getPage(std::string_view name) const {
    // An empty reference is skipped but still takes up a position, and the first of two equal
    // names wins.
    for (size_t i = 0; i < pages.size(); ++i) {
        if (const engine::RectTransform* p = pages[i].get(); p && p->object().name() == name) return static_cast<int>(i);
    }
    return -1;
}

engine::RectTransform* MenuUI::getElement(std::string_view name) const {
    for (const auto& e : elements) {
        if (engine::RectTransform* rt = e.get(); rt && rt->object().name() == name) return rt;
    }
    return nullptr;
}

engine::SceneObject* MenuUI::pageObject(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= pages.size()) return nullptr;
    engine::RectTransform* rt = pages[static_cast<size_t>(index)].get();
    return rt ? &rt->object() : nullptr;
}

void MenuUI::openPage(int index, bool andCloseAnotherOnes) {
    engine::SceneObject* page = pageObject(index);
    if (!page) return;
    if (andCloseAnotherOnes) {
        // Hides the wanted page as well, which is why it is activated only after this loop.
        for (const auto& p : pages) show(p, false);
    }
    page->setActive(true);
    // Follows the index even when other pages stay open: page 2 opened over page 0 hides the title
    // and shows the back button.
    show(title, index == 0);
    show(backButton, index != 0);
}

void MenuUI::closePage(int index) {
    if (engine::SceneObject* page = pageObject(index)) page->setActive(false);
}

void MenuUI::showSelectedName() {
    engine::RectTransform* area = getElement(kNameArea);
    engine::SceneObject* textObject = area ? area->object().find("Text") : nullptr;
    engine::UiText* text = textObject ? textObject->getComponent<engine::UiText>() : nullptr;
    const engine::SceneObject* car = CarSelect::instance ? CarSelect::instance->selectedVehicle() : nullptr;
    if (text && car) text->setText(car->name());
}

// Needs a live CarSelect::instance; nextVehicle() and previousVehicle() test it first.
void MenuUI::afterCarouselMove() {
    if (const engine::SceneObject* car = CarSelect::instance->selectedVehicle()) Registry::setSelectedVehicle(car->name());
    SoundEffects::play(&SoundEffects::carChangeSound);
    showSelectedName();
}

void MenuUI::nextVehicle() {
    if (!CarSelect::instance) return;
    CarSelect::instance->moveNext();
    afterCarouselMove();
}

void MenuUI::previousVehicle() {
    if (!CarSelect::instance) return;
    CarSelect::instance->movePrevious();
    afterCarouselMove();
}

void MenuUI::loadLevel(std::string_view) {
    openPage(kLoadingPage, true);
    engine::scenes().loadSceneAsync("game", engine::LoadMode::Single);
}

void MenuUI::start() {
    instance = this;
    showSelectedName();
    MusicScript::resume();
}

void MenuUI::onDestroy() {
    // A menu that started later has already put itself here and must keep its place.
    if (instance == this) instance = nullptr;
}

}  // namespace game
