/*
 * Copies a car's stored technical record onto the vehicle physics component of the object it sits
 * on. onCreate first reduces the object's name to the lookup key, then Initialize finds the record
 * and the component and writes the settings. Nothing is written unless both are found, and a call
 * that failed can be repeated because m_applied is still false.
 */
#include "game/vehicle/VehicleTechnicalCustomizer.h"

#include <fmt/format.h>

#include "game/garage/MainMenuManager.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"

namespace game {

void VehicleTechnicalCustomizer::onCreate() {
    thisCarName = object().name();
    // Each pass removes one 7-character marker and searches on from the same spot, so
    // "Audi(Clone)(Clone)" becomes "Audi".
    for (size_t at = thisCarName.find("(Clone)"); at != std::string::npos; at = thisCarName.find("(Clone)", at))
        thisCarName.erase(at, 7);
    Initialize();
}

void VehicleTechnicalCustomizer::Initialize() {
    if (m_applied) return;
    thisCarDataHolder = MainMenuManager::Instance().findCar(thisCarName);
    vehicleController = object().getComponent<engine::VehicleController>();
    if (!thisCarDataHolder || !vehicleController) {
        // When both are missing, the message names the car data only.
        engine::Log::warningf("VehicleTechnicalCustomizer: {} for \"{}\"; the vehicle keeps its template's settings",
                              thisCarDataHolder ? "no vehicle physics component" : "no car data", thisCarName);
        return;
    }
    m_applied = true;
    const CarDataHolder& data = *thisCarDataHolder;
    engine::VehicleSettings& s = vehicleController->settings;
    s.antiRoll = data.getAntiRoll();
    s.tractionControlRatio = data.getTC();
    s.brakeAssistRatio = data.getBrakeAssist();
    s.steeringAssistRatio = data.getSteeringAssist();
    const float engineBalance = data.getEngineBalance();
    engine::Log::info(fmt::format("{} Drive balance", engineBalance));
    s.driveBalance = engineBalance;
    s.brakeBalance = data.getBrakeBalance();
    s.maxDriveForce += data.getEnginePower();
    s.maxDriveSlip = data.getDriftValue();
    s.forceCurveShape = data.getTurboPower();
    s.maxBrakeForce += data.getBrakesPower();
    s.maxSpeedForward += data.getTransmissionPower();
}

}  // namespace game
