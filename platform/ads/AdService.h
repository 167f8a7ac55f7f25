// The advertising service the game talks to, shaped like an ad-mediation
// SDK: validate the integration, initialise with the application key, load
// one interstitial, ask whether it is ready, show it, and forward the
// application's pause state. The SDK's answers come back through the
// callbacks, raised on the main thread between or during frames.
//
// current() is the installed service; with none installed it is the local
// placeholder (PlaceholderAdService.h), which is what the desktop and
// headless machines show. NullAdService is the do-nothing form: never ready,
// never shows.
#pragma once

#include <string>
#include <string_view>

#include "platform/scene/Event.h"

namespace engine {

class AdService {
public:
    virtual ~AdService() = default;

    virtual void validateIntegration() = 0;
    // The SDK's text naming the engine integration, for the log.
    virtual std::string engineVersion() const = 0;
    virtual void init(std::string_view appKey) = 0;
    virtual void loadInterstitial() = 0;
    virtual bool isInterstitialReady() const = 0;
    virtual void showInterstitial() = 0;
    virtual void onApplicationPause(bool paused) = 0;

    Event<> onInterstitialLoaded;
    Event<> onInterstitialLoadFailed;
    Event<> onInterstitialOpened;  // the advert covers the game
    Event<> onInterstitialClosed;  // the game is back

    static AdService& current();
    // Installs a service (not owned; nullptr puts the placeholder back).
    static void install(AdService* service);
};

class NullAdService : public AdService {
public:
    void validateIntegration() override {}
    std::string engineVersion() const override { return "none"; }
    void init(std::string_view) override {}
    void loadInterstitial() override {}
    bool isInterstitialReady() const override { return false; }
    void showInterstitial() override {}
    void onApplicationPause(bool) override {}
};

}  // namespace engine
