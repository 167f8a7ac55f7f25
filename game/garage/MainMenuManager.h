// The garage's hub: it owns the default car table (wheelAttributes, the
// fifteen car records by name) and the car being tuned. Built here with what
// the vehicle customizers and the car table need; the garage's menu logic
// (read-outs, layers, menu title) joins it when the garage scene is built.
//
// The garage scene's manager registers itself class-wide when it is created
// and is gone with its scene. Instance() answers it, or, when no garage is
// loaded (the driving scene), a detached manager: no scene object, not alive,
// carrying only a fresh default car table. It is kept until a garage manager
// registers or the process state is reset, so the records it hands out stay
// valid while a driving scene uses them.
//
// When a manager goes, GameManager::carDataHolder is cleared if it pointed at
// one of its records.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "game/vehicle/CarDataHolder.h"
#include "platform/scene/Component.h"

namespace game {

class MainMenuManager : public engine::Component {
public:
    MainMenuManager();
    ~MainMenuManager() override;

    // The registered garage manager, or the detached one (built on first need).
    static MainMenuManager& Instance();

    CarDataHolder* currentCustomizableCarDataHolder = nullptr;  // the car being tuned
    float suspensionPercent = 40.0f;  // (%) reach of the suspension balance
    // The default car table by car name; records keep their addresses for the manager's life.
    std::map<std::string, CarDataHolder, std::less<>> wheelAttributes;

    // wheelAttributes[name], or nullptr when the table has no such car.
    CarDataHolder* findCar(std::string_view name);

    void onCreate() override;
    void onDestroy() override;

    // Drops the detached manager and the registration, as a process end does; for tests.
    static void resetForTests();

private:
    // Clears GameManager::carDataHolder when it points into this manager's table.
    void releaseRecords();
    static std::unique_ptr<MainMenuManager>& detached();
    static inline MainMenuManager* s_registered = nullptr;
};

}  // namespace game
