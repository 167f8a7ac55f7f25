// The garage's page switcher, with the actions the garage's buttons are
// bound to: open and close pages by index or name (page 0 is the main page:
// it shows the title, the others the back button), turn the carousel (the
// selected car is stored at once, before the camera arrives) and load the
// driving scene behind the loading cover.
//
// Names compare exactly. A name that is no page is index -1, and opening or
// closing page -1 changes nothing.
//
// At start the car name plate (the element "NameArea", its child "Text")
// shows the carousel's car and the menu music resumes. The plate follows
// the carousel from then on.
#pragma once

#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {
class UiText;
}

namespace game {

class MenuUI : public engine::Component {
public:
    static constexpr const char* kLoadingPage = "LoadingPage";
    static constexpr const char* kNameArea = "NameArea";
    static inline MenuUI* instance = nullptr;

    std::vector<engine::Ref<engine::RectTransform>> panels;    // not read by code
    std::vector<engine::Ref<engine::RectTransform>> pages;     // page 0 is the main page
    std::vector<engine::Ref<engine::RectTransform>> elements;  // addressable by name
    std::vector<engine::Ref<engine::UiText>> moneyTexts;       // not read by code
    std::vector<engine::Ref<engine::UiText>> experienceTexts;  // not read by code
    engine::Ref<engine::RectTransform> title;
    engine::Ref<engine::RectTransform> backButton;

    int getPage(std::string_view name) const;
    engine::RectTransform* getElement(std::string_view name) const;
    // The component T on the element, or nullptr when the element or the component is missing.
    template <typename T>
    T* getElement(std::string_view name) const {
        engine::RectTransform* e = getElement(name);
        return e ? e->object().getComponent<T>() : nullptr;
    }

    void openPage(int index, bool andCloseAnotherOnes);
    void openPage(std::string_view name, bool andCloseAnotherOnes) { openPage(getPage(name), andCloseAnotherOnes); }
    void openPage(int index) { openPage(index, true); }
    void openPage(std::string_view name) { openPage(getPage(name), true); }
    void openPageAndKeepAnotherOnes(int index) { openPage(index, false); }
    void openPageAndKeepAnotherOnes(std::string_view name) { openPage(getPage(name), false); }
    void closePage(int index);
    void closePage(std::string_view name) { closePage(getPage(name)); }

    void nextVehicle();
    void previousVehicle();
    // Covers the garage with the loading page and loads "game" in the
    // background; the name is not used (the world comes from the chooser).
    void loadLevel(std::string_view name);
    void testDrive(std::string_view levelName) { loadLevel(levelName); }
    void startGame(std::string_view levelName) { loadLevel(levelName); }
    void buyVehicle() {}
    void refreshVehicleProperties() {}
    void setState() {}

    void start() override;
    void onDestroy() override;

private:
    engine::SceneObject* pageObject(int index) const;
    void afterCarouselMove();
    void showSelectedName();
};

}  // namespace game
