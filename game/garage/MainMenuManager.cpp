/*
 * Owns the car records and decides which manager callers get: the one onCreate registered, or a
 * detached one made on demand. onDestroy and the destructor each withdraw the registration, but
 * only if it still names this object, so a newer manager is left in place. Records live inside the
 * map, so pointers to them end with their manager.
 */
#include "game/garage/MainMenuManager.h"

#include <string>

#include "game/core/GameManager.h"
#include "game/core/PlayerModel.h"
#include "game/vehicle/DefaultCarTable.h"
#include "game/vehicle/VehicleCustomizer.h"
#include "platform/ui/Graphics.h"

namespace game {

MainMenuManager::MainMenuManager() {
    for (CarDataHolder& record : defaultCarTable()) {
        // Copied first, because the record is moved into the map together with its carName. If two
        // records share a name, emplace keeps the first.
        std::string name = record.carName;
        wheelAttributes.emplace(std::move(name), std::move(record));
    }
}

MainMenuManager::~MainMenuManager() {
    if (s_registered == this) s_registered = nullptr;
}

std::unique_ptr<MainMenuManager>& MainMenuManager::detached() {
    static std::unique_ptr<MainMenuManager> m;
    return m;
}

MainMenuManager& MainMenuManager::Instance() {
    if (s_registered) return *s_registered;
    std::unique_ptr<MainMenuManager>& d = detached();
    if (!d) d = std::make_unique<MainMenuManager>();
    return *d;
}

MainMenuManager* MainMenuManager::alive() { return s_registered; }

CarDataHolder* MainMenuManager::findCar(std::string_view name) {
    auto it = wheelAttributes.find(name);
    return it == wheelAttributes.end() ? nullptr : &it->second;
}

void MainMenuManager::onCreate() {
    if (std::unique_ptr<MainMenuManager>& d = detached()) {
        // Has to come before the reset, or GameManager could keep pointing at a record that was
        // just destroyed.
        d->releaseRecords();
        d.reset();
    }
    s_registered = this;
}

void MainMenuManager::start() {
    if (engine::SceneObject* layer = customizeCarCanvas.get()) layer->setActive(false);
    suspensionPercent = 40.0f;
    maxSpeed = 180.0f;
    maxHandling = 110.0f;
    maxOffroad = 120.0f;
    PlayerModel& player = PlayerModel::instance();
    if (engine::UiText* t = moneyText.get()) t->setText(std::to_string(player.money()));
    if (engine::UiText* t = diamondText.get()) t->setText(std::to_string(player.diamond()));
    GameManager::instance().gamePhase = Enums::GamePhase::NotStarted;
}

void MainMenuManager::onDestroy() {
    releaseRecords();
    if (s_registered == this) s_registered = nullptr;
}

void MainMenuManager::releaseRecords() {
    GameManager& gm = GameManager::instance();
    if (!gm.carDataHolder) return;
    for (auto& [name, record] : wheelAttributes) {
        // Compares addresses, not names, so a record of another manager's table with the same name
        // is left alone.
        if (gm.carDataHolder == &record) {
            gm.carDataHolder = nullptr;
            return;
        }
    }
}

void MainMenuManager::resetForTests() {
    detached().reset();
    s_registered = nullptr;
}

}  // namespace game
