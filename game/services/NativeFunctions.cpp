/*
 * Wraps the device calls for screen copies and store pages. A promotion button's operation passes
 * its id to openGamePage, which reports the click and opens the link that storeLink builds.
 */
#include "game/services/NativeFunctions.h"

#include <fmt/format.h>

#include "game/services/NativeController.h"
#include "platform/machine/Machine.h"
#include "platform/scene/Engine.h"

namespace game {

engine::TextureRef NativeFunctions::getScreenshot() {
    engine::Machine& m = engine::Engine::current().machine();
    // The texture is sized from the machine before the read, which fills it in place.
    auto texture = std::make_shared<engine::Texture>("screenshot", m.screenWidth(), m.screenHeight());
    m.readScreenPixels(*texture);
    return texture;
}

void NativeFunctions::shareImageToFacebook(std::string_view, std::string_view, const engine::TextureRef&) {}

void NativeFunctions::openAllAppsPage() { NativeController::trackEvent("link_clicked_all_apps"); }

std::string NativeFunctions::storeLink(std::string_view androidID) {
    std::string id;
    // The prefix goes through the same filter as the id; its letters and dots pass unchanged.
    for (const char c : std::string(kStoreIdPrefix) + std::string(androidID)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        if (plain) {
            id += c;
        } else {
            // Works byte by byte: a space becomes %20, and a UTF-8 é becomes %C3%A9. The unsigned
            // cast keeps bytes above 127 from being formatted as negative numbers.
            id += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        }
    }
    return "market://details?id=" + id;
}

const std::array<NativeFunctions::Operation, 10>& NativeFunctions::promotedAppOperations() {
    // Static storage keeps the returned reference valid after the call.
    static constexpr std::array<Operation, 10> operations{
        &openPromotedApp1, &openPromotedApp2, &openPromotedApp3, &openPromotedApp4, &openPromotedApp5,
        &openPromotedApp6, &openPromotedApp7, &openPromotedApp8, &openPromotedApp9, &openPromotedApp10};
    return operations;
}

void NativeFunctions::openGamePage(std::string_view androidID) {
    NativeController::trackEvent("link_clicked_" + std::string(androidID));
    engine::Engine::current().machine().openUrl(storeLink(androidID));
}

}  // namespace game
