/*
 * Shows one state object and hides the others. The name overload only looks up a position and
 * hands it to the index overload, which does all the switching, so both share its range check.
 */
#include "game/garage/StateSwitcher.h"

#include <algorithm>
#include <cctype>

#include "platform/log/Log.h"

namespace game {

namespace {
bool sameUpperCased(std::string_view a, std::string_view b) {
    // Equal sizes are checked first because std::equal reads as many characters from b as a has.
    // The unsigned char cast matters since std::toupper is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}
}  // namespace

void StateSwitcher::SwitchState(int index) {
    engine::Log::verbose(object().name());
    if (index < 0 || static_cast<size_t>(index) >= states.size()) {
        engine::Log::warningf("StateSwitcher \"{}\": no state {} of {}; nothing switched", object().name(), index,
                              states.size());
        return;
    }
    // Hiding finishes before showing, so an object listed twice still ends up shown; an empty
    // reference at index leaves every state hidden.
    for (const auto& state : states) {
        if (engine::SceneObject* o = state.get()) o->setActive(false);
    }
    if (engine::SceneObject* shown = states[static_cast<size_t>(index)].get()) shown->setActive(true);
}

void StateSwitcher::SwitchState(std::string_view name) {
    for (size_t i = 0; i < states.size(); ++i) {
        const engine::SceneObject* o = states[i].get();
        if (o && sameUpperCased(o->name(), name)) {
            SwitchState(static_cast<int>(i));
            return;
        }
    }
}

}  // namespace game
