#include "game/garage/MainMenuManager.h"

#include "game/core/GameManager.h"
#include "game/vehicle/DefaultCarTable.h"

namespace game {

MainMenuManager::MainMenuManager() {
    for (CarDataHolder& record : defaultCarTable()) {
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

CarDataHolder* MainMenuManager::findCar(std::string_view name) {
    auto it = wheelAttributes.find(name);
    return it == wheelAttributes.end() ? nullptr : &it->second;
}

void MainMenuManager::onCreate() {
    if (std::unique_ptr<MainMenuManager>& d = detached()) {
        d->releaseRecords();
        d.reset();
    }
    s_registered = this;
}

void MainMenuManager::onDestroy() {
    releaseRecords();
    if (s_registered == this) s_registered = nullptr;
}

void MainMenuManager::releaseRecords() {
    GameManager& gm = GameManager::instance();
    if (!gm.carDataHolder) return;
    for (auto& [name, record] : wheelAttributes) {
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
