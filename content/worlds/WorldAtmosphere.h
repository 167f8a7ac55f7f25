// The look of a world's sky and air: ambient light, fog and the sky's
// colours. The settings are process-wide, so each world carries one of these
// and puts its own look in place when it starts; a world streamed in through
// a gate thus brings its air with it. When the world whose look is in place
// goes (the driving scene ends), the look from before the first world is put
// back, so that the garage does not keep the desert's haze.
#pragma once

#include "platform/math/Types.h"
#include "platform/scene/Component.h"

namespace content::worlds {

class WorldAtmosphere : public engine::Component {
public:
    engine::Color ambient = engine::Color::rgba8(90, 100, 115);
    engine::Color fogColor = engine::Color::rgba8(175, 195, 215);
    float fogDensity = 0.0025f;  // (1/m) exponential fog; 0 for none
    engine::Color skyTop = engine::Color::rgba8(70, 130, 200);
    engine::Color skyHorizon = engine::Color::rgba8(185, 210, 230);

    // Puts this look in place.
    void apply();

    void start() override { apply(); }
    void onDestroy() override;

private:
    struct Look {
        engine::Color ambient, fogColor, skyTop, skyHorizon;
        bool fog;
        float fogDensity;
    };
    static Look current();
    static void put(const Look& look);
    static inline const WorldAtmosphere* s_inPlace = nullptr;  // whose look is in place
    static inline Look s_before{};                             // the look before any world's
};

}  // namespace content::worlds
