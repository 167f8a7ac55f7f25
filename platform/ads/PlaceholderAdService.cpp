/*
 * Plays out an interstitial's life on timers: a load waits and then marks an advert ready, and a
 * show spends that readiness, puts up a card and waits before taking it down. The waits are
 * coroutines on a component of one host object, which call back into the service when they finish.
 * Each show uses up one load, so a caller has to load again before the next.
 */
#include "platform/ads/PlaceholderAdService.h"

#include <string>

#include "platform/log/Trace.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

constexpr int kCardSortOrder = 10000;  // above every canvas of the game

void traceAd(std::string_view action) {
    if (!Trace::enabled()) return;
    Trace::Event e = Trace::event("ad");
    e["action"] = std::string(action);
    Trace::write(std::move(e));
}

SceneObject& rectChild(SceneObject& parent, std::string name, int layer) {
    SceneObject& o = parent.createChild(std::move(name));
    if (layer >= 0) o.setLayer(layer);
    o.addComponent<RectTransform>();
    return o;
}

}  // namespace

// Runs the placeholder's waits on the engine's clock.
class PlaceholderAdHost : public Component {
public:
    PlaceholderAdService* service = nullptr;

    Routine load() {
        co_await WaitRealSeconds{PlaceholderAdService::kLoadSeconds};
        if (service) service->loaded();
    }
    // The card is handed to destroy before closed() runs, so handlers of onInterstitialClosed are
    // told only after its removal has been asked for.
    Routine show(SceneObject* card) {
        co_await WaitRealSeconds{PlaceholderAdService::kShowSeconds};
        Engine::current().destroy(card);
        if (service) service->closed();
    }
};

SceneObject* PlaceholderAdService::host() {
    if (SceneObject* h = m_host.get()) return h;
    Engine* eng = Engine::currentOrNull();
    // Without an engine there is no clock to wait on; load and show then return before changing
    // their flags.
    if (!eng) return nullptr;
    // A new engine: whatever the old one was doing has gone with it.
    m_loading = m_showing = false;
    SceneObject& h = eng->persistentScene().createObject("AdPlaceholder");
    h.addComponent<PlaceholderAdHost>().service = this;
    m_host = &h;
    return &h;
}

void PlaceholderAdService::validateIntegration() { traceAd("validate"); }

void PlaceholderAdService::init(std::string_view) { traceAd("init"); }

void PlaceholderAdService::loadInterstitial() {
    traceAd("load");
    // A request made while one is waiting or an advert is ready is traced but dropped, so one load
    // never announces two adverts.
    if (m_ready || m_loading) return;
    SceneObject* h = host();
    if (!h) return;
    m_loading = true;
    h->getComponent<PlaceholderAdHost>()->startRoutine(h->getComponent<PlaceholderAdHost>()->load());
}

void PlaceholderAdService::loaded() {
    m_loading = false;
    // Set before the event is raised, so a handler may call showInterstitial() straight from the
    // callback.
    m_ready = true;
    traceAd("loaded");
    onInterstitialLoaded.raise();
}

void PlaceholderAdService::showInterstitial() {
    traceAd("show");
    if (!m_ready || m_showing) return;
    SceneObject* h = host();
    if (!h) return;
    // Readiness is spent as the card goes up, which lets the next advert be loaded while this one
    // is still showing.
    m_ready = false;
    m_showing = true;

    const int ui = Layers::nameToLayer("UI");
    SceneObject& card = h->createChild("AdCard");
    // A negative index means the layer was not found; the card and its children then keep the
    // layer they were created with.
    if (ui >= 0) card.setLayer(ui);
    card.addComponent<RectTransform>().stretch();
    card.addComponent<Canvas>().sortOrder = kCardSortOrder;
    SceneObject& back = rectChild(card, "Background", ui);
    back.getComponent<RectTransform>()->stretch();
    back.addComponent<UiImage>().color = Color::rgba8(24, 26, 34);  // takes every tap
    SceneObject& title = rectChild(card, "Title", ui);
    title.getComponent<RectTransform>()->place({0.5f, 0.5f}, {0, -30}, {900, 90});
    auto& t = title.addComponent<UiText>("ADVERTISEMENT", 64.0f);
    t.color = Color::rgba8(245, 196, 64);
    t.bold = true;
    SceneObject& line = rectChild(card, "Line", ui);
    line.getComponent<RectTransform>()->place({0.5f, 0.5f}, {0, 50}, {900, 40});
    line.addComponent<UiText>("a placeholder: the game continues in a moment", 26.0f).color =
        Color::rgba8(200, 210, 225);

    traceAd("open");
    // Handlers run with the card already built, and the display time starts counting only after
    // they return.
    onInterstitialOpened.raise();
    auto* runner = h->getComponent<PlaceholderAdHost>();
    runner->startRoutine(runner->show(&card));
}

void PlaceholderAdService::closed() {
    // Cleared before the event, so a handler can show another advert at once if one is ready.
    m_showing = false;
    traceAd("close");
    onInterstitialClosed.raise();
}

void PlaceholderAdService::onApplicationPause(bool paused) {
    if (!Trace::enabled()) return;
    Trace::Event e = Trace::event("ad");
    e["action"] = "pause";
    e["paused"] = paused;
    Trace::write(std::move(e));
}

void PlaceholderAdService::reset() {
    // Dropping the reference makes the next load or show create a fresh host.
    m_host.reset();
    m_loading = m_ready = m_showing = false;
}

}  // namespace engine
