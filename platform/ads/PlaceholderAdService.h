// The interstitial of the desktop and headless machines: nothing is fetched
// from anywhere. A load is ready half a second (real time) after it is asked
// for; showing covers the screen with a plain card for a few seconds of real
// time, on top of every canvas and taking every tap, then takes it away.
// Opening and closing are announced through the service's callbacks, as an
// SDK would. Each step is an "ad" event in the trace (action: validate, init,
// load, loaded, show, open, close, pause).
//
// The card lives in the engine's persistent scene, so it stays up while the
// scene behind it changes (a return to the garage loads under it).
#pragma once

#include "platform/ads/AdService.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace engine {

class PlaceholderAdService : public AdService {
public:
    static constexpr float kLoadSeconds = 0.5f;  // (s, real time) from a load to ready
    static constexpr float kShowSeconds = 3.0f;  // (s, real time) the card stays up

    void validateIntegration() override;
    std::string engineVersion() const override { return "placeholder"; }
    void init(std::string_view appKey) override;
    void loadInterstitial() override;
    bool isInterstitialReady() const override { return m_ready; }
    void showInterstitial() override;
    void onApplicationPause(bool paused) override;

    bool showing() const { return m_showing; }
    // Forgets a load or a card of an engine that has ended; for tests.
    void reset();

    // The one AdService::current() answers when no service is installed.
    static PlaceholderAdService& shared();

private:
    friend class PlaceholderAdHost;
    SceneObject* host();
    void loaded();
    void closed();

    Ref<SceneObject> m_host;
    bool m_loading = false;
    bool m_ready = false;
    bool m_showing = false;
};

}  // namespace engine
