// A second advert helper with the same vocabulary as AdsManager, for a
// platform side that this game does not have: nothing calls it, and its
// operations only report analytics events and switch game time.
#pragma once

#include <memory>

namespace game {

class GoogleAdsUtil {
public:
    static inline std::unique_ptr<GoogleAdsUtil> instance;
    static inline bool showAfterLoading = false;

    static void init();
    static bool showInterstitial();
    static void loadInterstitial();
    static void loadAndShowInterstitial();
    static void OnInterstisialsLoaded();
    static void OnInterstitialFailedLoading(int code);
    static void OnInterstisialsOpen();
    static void OnInterstisialsClosed();
};

}  // namespace game
