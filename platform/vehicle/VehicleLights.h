// The car's lights: front lights switched by the game, brake lights that
// follow the brake (or the game, with automaticBrakeLights off). Each set is
// an object that is shown while the lights are on, with Light components
// that are enabled with it.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace engine {

class VehicleController;

class VehicleLights : public Component {
public:
    Ref<SceneObject> frontLights;
    Ref<SceneObject> brakeLights;
    // Brake lights on while the brake (or the hand brake) is applied.
    bool automaticBrakeLights = true;

    bool frontLightsOn() const { return m_front; }
    void setFrontLights(bool on);
    void toggleFrontLights() { setFrontLights(!m_front); }
    bool brakeLightsOn() const { return m_brake; }
    void setBrakeLights(bool on);

    void onCreate() override;
    void update() override;

private:
    static void show(SceneObject* lights, bool on);
    VehicleController* m_controller = nullptr;
    bool m_front = false;
    bool m_brake = false;
};

}  // namespace engine
