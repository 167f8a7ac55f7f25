// Interstitial adverts at scene transitions, through the machine's ad
// service (platform/ads): each one, when first enabled, validates the integration,
// initialises the service with the application key and preloads one
// interstitial; ShowInterstitial shows it when it is ready and otherwise only
// starts a load. Whether a transition is eligible is the caller's business
// (GameManager::showAd, every second one).
//
// While an advert covers the game, game time stands still: the service's
// open and close callbacks pause and release it. The application's pause
// state is forwarded to the service.
//
// The application key is a setting: the stored string "ads_app_key", nine
// lowercase hexadecimal digits. Anything else is not passed on (a log line
// says so, without the value).
#pragma once

#include <string>
#include <string_view>

#include "platform/scene/Component.h"

namespace game {

class AdsManager : public engine::Component {
public:
    static constexpr const char* kAppKeySetting = "ads_app_key";

    static void LoadInterstitial();
    static void ShowInterstitial();
    // Nine lowercase hexadecimal digits.
    static bool isValidAppKey(std::string_view key);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Back to a process that has not started the service; for tests.
    static void resetForTests();

private:
    void startUp();
    void onApplicationPause(bool paused);
    static void subscribeCallbacks();

    static inline bool s_callbacks = false;
    bool m_started = false;
    int m_pauseSubscription = 0;
};

}  // namespace game
