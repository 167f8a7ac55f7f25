// The car's engine sound model: engine revolutions that follow the driven
// wheels through a gearbox (with a free rev while the clutch slips at low
// speed), the gear, the throttle and the horn. The sound output follows
// these values (the window back end's engine loop reads them); the horn is
// reported as a "sound" event when it starts.
//
// The game calls horn() every frame while the horn button is held.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace engine {

class VehicleController;

class VehicleAudio : public Component {
public:
    float idleRpm = 800.0f;      // (rpm)
    float maxRpm = 7000.0f;      // (rpm) at the top of each gear
    float gearUpRpm = 6000.0f;   // (rpm) shifts up above this
    float gearDownRpm = 3000.0f; // (rpm) shifts down below this
    int gears = 5;               // forward gears, >= 1
    float rpmResponse = 8.0f;    // (1/s) how fast the revolutions follow their target
    std::string hornClip = "horn";

    // (rpm) the engine's revolutions now.
    float engineRpm() const { return m_rpm; }
    // 1…gears forwards, −1 reverse.
    int gear() const { return m_gear; }
    // [0, 1] the throttle the engine is under.
    float throttle() const { return m_throttle; }
    bool hornOn() const { return m_hornOn; }

    // Sounds the horn for this frame.
    void horn() { m_hornRequested = true; }

    void onCreate() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    void onDisable() override;

private:
    VehicleController* m_controller = nullptr;
    float m_rpm = 0.0f;
    float m_throttle = 0.0f;
    int m_gear = 1;
    bool m_hornRequested = false;
    bool m_hornOn = false;
};

}  // namespace engine
