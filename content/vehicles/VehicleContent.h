// The vehicle and wheel templates and icons, registered at start-up:
//   "Vehicles/<car>"           game vehicles: physics rig, audio, damage,
//                              lights, customizers, "bottom" and "top";
//                              the body on the "Player" layer with a cargo
//                              trigger child on "Truck";
//   "Vehicles/<car>Customize"  the garage's showroom copies: the visual car
//                              with its customizer, no physics;
//   "Wheels/Prefabs/Disk_<n>", "Wheels/Prefabs/Tyre_<n>"  fitted wheel parts;
//   "Wheels/Sprites/Disk<n>", "Wheels/Sprites/Tyre<n>"    their icons (Sprites.h).
//
// A game vehicle's object tree (names as in the scene):
//   <car>                 Rigidbody, BoxCollider (Player), VehicleController,
//                         VehicleAudio, VehicleDamage, VehicleLights,
//                         VehicleCustomizer (or DefaultVehicleCustomizer),
//                         VehicleTechnicalCustomizer
//     Body                the tuned body height; its child Shell holds the
//       Shell               painted shell, Glass, Details, lamps and the light sets
//     WheelFL ... WheelRR WheelCollider (scaled so the wheel meshes match the physics radius)
//       WheelRoot           posed by the vehicle each frame; the customizer's wheel root
//         Wheel               the customizer's wheel parent: Caliper (child 0), Disk_n, Tyre_n
//     CargoArea           trigger box on "Truck"
//     bottom, top         points under the wheels and on the roof
//     TyreEffects0 ... 3  the tyres' particle emitters (smoke, dust, powder, spray),
//                         moved to each wheel's contact by the root's TyreEffects
//     TyreSqueal          AudioSource, TyreSqueal: the squeal loop
// Showroom copies have the same Body and wheel objects, without the physics.
#pragma once

#include <string>
#include <vector>

namespace content {

void registerVehicleContent();

// Names with a game vehicle template ("Vehicles/" + name), in table order then "MustangDefault".
std::vector<std::string> vehicleTemplateNames();

}  // namespace content
