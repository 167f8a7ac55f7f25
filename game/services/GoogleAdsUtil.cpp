/*
 * Turns advert callbacks into analytics events and holds on game time, with one class-wide flag
 * deciding whether a finished load is followed by a showing.
 */
#include "game/services/GoogleAdsUtil.h"

#include "game/core/TimerUtil.h"
#include "game/services/NativeController.h"

namespace game {

void GoogleAdsUtil::init() {
    if (!instance) instance = std::make_unique<GoogleAdsUtil>();
}

bool GoogleAdsUtil::showInterstitial() {
    NativeController::trackEvent("google_ad_shown");
    NativeController::trackEvent("google_ad_cant_show");
    return true;
}

void GoogleAdsUtil::loadInterstitial() { showAfterLoading = true; }

void GoogleAdsUtil::loadAndShowInterstitial() {
    // Cleared because the showing happens right here; a load that finishes later must not cause
    // another.
    showAfterLoading = false;
    showInterstitial();
}

void GoogleAdsUtil::OnInterstisialsLoaded() {
    NativeController::trackEvent("google_ad_loaded");
    if (showAfterLoading) {
        showInterstitial();
        showAfterLoading = false;
    }
}

void GoogleAdsUtil::OnInterstitialFailedLoading(int) { NativeController::trackEvent("google_ad_failed"); }

// Takes the Advert hold on game time, which OnInterstisialsClosed has to release.
void GoogleAdsUtil::OnInterstisialsOpen() { TimerUtil::pause(TimeHolder::Advert); }

void GoogleAdsUtil::OnInterstisialsClosed() { TimerUtil::release(TimeHolder::Advert); }

}  // namespace game
