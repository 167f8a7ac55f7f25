/*
 * Connects a component's life cycle and the game's transitions to the current ad service. The
 * first enabling runs startUp, which subscribes the advert callbacks before it initialises the
 * service and requests an interstitial. The static calls can come from anywhere, so they make sure
 * of the callbacks themselves. The callback flag is shared by the class, while the started flag
 * and the pause subscription belong to each component.
 */
#include "game/services/AdsManager.h"

#include <algorithm>

#include "game/core/TimerUtil.h"
#include "platform/ads/AdService.h"
#include "platform/ads/PlaceholderAdService.h"
#include "platform/log/Log.h"
#include "platform/machine/AppLifecycle.h"
#include "platform/prefs/Prefs.h"

namespace game {

bool AdsManager::isValidAppKey(std::string_view key) {
    // The length is tested first, then each character: "0a1b2c3d4" passes, "0A1B2C3D4" fails on
    // its capitals.
    return key.size() == 9 &&
           std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void AdsManager::subscribeCallbacks() {
    // Several paths lead here, and a second pair of handlers would pause and release game time
    // twice for one advert.
    if (s_callbacks) return;
    s_callbacks = true;
    engine::AdService& ads = engine::AdService::current();
    ads.onInterstitialOpened.subscribe([] { TimerUtil::pause(TimeHolder::Advert); });
    ads.onInterstitialClosed.subscribe([] { TimerUtil::release(TimeHolder::Advert); });
}

void AdsManager::onEnable() {
    // Zero stands for no subscription, so enabling twice in a row adds no second handler.
    if (!m_pauseSubscription)
        m_pauseSubscription = engine::AppLifecycle::onPause.subscribe([this](bool p) { onApplicationPause(p); });
    // The flag outlives onDisable: enabling again renews the pause subscription but does not
    // initialise the service again.
    if (!m_started) startUp();
}

void AdsManager::onDisable() {
    // The handler captures this, so it must be gone before the component is. Zeroing the id lets
    // onDestroy run after onDisable without unsubscribing twice.
    if (m_pauseSubscription) engine::AppLifecycle::onPause.unsubscribe(m_pauseSubscription);
    m_pauseSubscription = 0;
}

void AdsManager::onDestroy() { onDisable(); }

void AdsManager::startUp() {
    m_started = true;
    engine::AdService& ads = engine::AdService::current();
    subscribeCallbacks();
    engine::Log::once(engine::LogLevel::Info, "ads: validating the integration");
    ads.validateIntegration();
    engine::Log::once(engine::LogLevel::Info, fmt::format("ads: {}", ads.engineVersion()));
    const std::string key = engine::Prefs::getString(kAppKeySetting, "");
    if (isValidAppKey(key)) {
        engine::Log::once(engine::LogLevel::Info, "ads: initialising");
        ads.init(key);
    } else {
        engine::Log::once(engine::LogLevel::Info,
                          fmt::format("ads: the setting \"{}\" holds no application key (nine lowercase hexadecimal "
                                      "digits); initialising without one",
                                      kAppKeySetting));
        ads.init("");
    }
    LoadInterstitial();
}

void AdsManager::LoadInterstitial() {
    engine::Log::verbose("ads: loading an interstitial");
    subscribeCallbacks();
    engine::AdService::current().loadInterstitial();
}

void AdsManager::ShowInterstitial() {
    engine::AdService& ads = engine::AdService::current();
    subscribeCallbacks();
    if (ads.isInterstitialReady()) {
        engine::Log::info("ads: showing the interstitial");
        ads.showInterstitial();
    } else {
        engine::Log::verbose("ads: the interstitial is not ready yet");
        LoadInterstitial();
    }
}

void AdsManager::onApplicationPause(bool paused) {
    engine::Log::verbose(paused ? "True" : "False");
    engine::AdService::current().onApplicationPause(paused);
}

void AdsManager::resetForTests() {
    // The flag and the handlers are cleared together; with the flag alone, the next subscription
    // would add to the old handlers.
    s_callbacks = false;
    engine::PlaceholderAdService& placeholder = engine::PlaceholderAdService::shared();
    placeholder.onInterstitialOpened.clear();
    placeholder.onInterstitialClosed.clear();
    placeholder.onInterstitialLoaded.clear();
    placeholder.onInterstitialLoadFailed.clear();
    placeholder.reset();
}

}  // namespace game
