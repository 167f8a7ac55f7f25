// The garage camera: the rig the carousel moves (starting at the opening
// pose), the main camera at home under it 0.8 m up with the controller that
// glides it to the tuning views and orbits the podium, and the pivot the
// view area turns round the car in view.
#include "content/scenes/garage/GarageBuild.h"
#include "game/garage/CameraController.h"
#include "platform/render/Camera.h"

namespace content::garagescene {

GarageCamera buildGarageCamera(engine::Scene& scene, const Showroom& showroom) {
    GarageCamera out;
    engine::SceneObject& rig = scene.createObject("CameraRig");
    if (showroom.opening) rig.setWorldPose(showroom.opening->worldPosition(), showroom.opening->worldRotation());
    out.rig = &rig;

    engine::SceneObject& cam = rig.createChild("GarageCamera");
    cam.setTag("MainCamera");
    cam.setLocalPosition({0.0f, 0.8f, 0.0f});
    auto& camera = cam.addComponent<engine::Camera>();
    camera.fieldOfView = 55.0f;
    camera.farClip = 120.0f;
    camera.clearColor = engine::Color::rgba8(22, 24, 30);
    auto& controller = cam.addComponent<game::CameraController>();
    controller.orriginalParent = &rig;
    controller.cameraHolder = showroom.tuningView;
    controller.cameraWheelHolder = showroom.wheelView;
    controller.transitionSpeed = 3.0f;
    controller.distance = 6.5f;  // the podium's car fills the view from here (Showroom.cpp's tuning view)
    out.camera = &cam;
    out.controller = &controller;

    out.pivot = &scene.createObject("CarViewPivot");
    return out;
}

}  // namespace content::garagescene
