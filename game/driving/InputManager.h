// The touch registry: every on-screen control reports its presses here under
// the name of the pressed object, and game logic polls by name, either as
// "held" (getTouchBool: the name is registered) or as "pressed"
// (getSingleTouchBool: the entry is taken out, so a press fires once).
// Also the shared driving requests (forward, left, handBrake, frontLights)
// and the steering value roll, −1…1.
//
// As a component of the driving scene it makes the steering value each
// frame. "Left" / "Right" held (the on-screen buttons, the keys, a pad's
// stick: left) steer in every control type. Besides them, the selected type
// adds its own control: with tilt, the device's roll (two slopes with a step
// at 25°) steers while neither is held; with the on-screen steering wheel, a
// finger dragging the wheel wins and writes roll itself, and otherwise the
// wheel is turned to the keys' value (its centre without them).
//
// Keys are compared exactly. Polling an existing or absent name allocates nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "game/core/Enums.h"
#include "platform/input/Input.h"
#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace game {

class SteeringWheel;

class InputManager : public engine::Component {
public:
    // One registered press; shared between the registry and whoever made it.
    class ClickInfo {
    public:
        ClickInfo() = default;
        explicit ClickInfo(std::string name) : gameObjectName(std::move(name)) {}

        engine::Vec2 position{0.0f};  // (px) where the press was; moved along by a touch field's drag
        int pointerId = 0;
        engine::Ref<engine::SceneObject> gameObject;  // empty for a record made from a bare name
        std::string gameObjectName;
        engine::Touch touch;  // the platform's touch data at the press
        Enums::Type type = Enums::Type::SingleClick;
    };
    using ClickInfoRef = std::shared_ptr<ClickInfo>;

    // --- the registry ---
    static void registerTouch(std::string_view name);
    static void registerTouch(const ClickInfoRef& info);
    static void registerTouch(std::string_view startsWith, const ClickInfoRef& info);
    static bool unRegisterTouch(std::string_view gameObjectName);
    static bool getTouchBool(std::string_view name);
    static bool getSingleTouchBool(std::string_view name);
    static ClickInfoRef getTouchData(std::string_view name);
    static ClickInfoRef getSingleTouchData(std::string_view name);
    // The device's roll angle in degrees, folded into −180…180.
    static float getGyroRoll();

    // --- shared driving requests ---
    static inline float forward = 0.0f;     // +1 gas, −1 reverse, 0 none
    static inline float left = 0.0f;        // +1 "Left", −1 "Right", 0 none
    static inline float roll = 0.0f;        // steering value, −1…1
    static inline float handBrake = 0.0f;   // 0 or 1
    static inline bool frontLights = false;
    static inline bool gasPedal = false;
    static inline bool reversePedal = false;

    // Empties the registry and the requests, as a process start does; for tests.
    static void reset();
    static size_t registeredCount();

    // The tilt steering for a device roll g (degrees, −180…180): g ÷ −42 beyond
    // 25° either way, g ÷ −75 within, clamped to −1…1.
    static float tiltSteering(float gyroRoll);

    // --- the component ---
    float mRoll = 0.0f;  // [-1, 1] the steering value made this frame
    engine::Ref<SteeringWheel> steeringWheel;

    void start() override;
    void update() override;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Touches = std::unordered_map<std::string, ClickInfoRef, Hash, std::equal_to<>>;
    static constexpr size_t kScanLimit = 8;  // registries up to this size are searched name by name
    static Touches& touches();
    static Touches::iterator findTouch(std::string_view name);
};

}  // namespace game
