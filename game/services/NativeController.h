// The analytics hook: every subsystem reports named events through
// trackEvent. Nothing is sent anywhere; each event is recorded in the trace
// as an "analytics" event so that tests and debugging see what the game reported.
#pragma once

#include <string_view>

#include "platform/scene/Component.h"

namespace game {

class NativeController : public engine::Component {
public:
    static inline bool firstObject = true;

    static void trackEvent(std::string_view name);
    static void trackEvent(std::string_view name, std::string_view action);

    void start() override;
};

}  // namespace game
