// A minimal on-screen debug log: Log() adds a line to the class-wide text,
// and with guiMode set the text is shown as a label at the top left of the
// screen (10, 10), 100 by 700 pixels.
#pragma once

#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class UiText;
}

namespace game {

class Debuger : public engine::Component {
public:
    bool guiMode = false;
    static inline std::string text;
    engine::Ref<engine::UiText> label;  // where the text is drawn

    static void Log(std::string_view log);

    void lateUpdate() override;
};

}  // namespace game
