/*
 * Opens links and reads back the screen for a window run: openUrl traces each request, checks it
 * with isOpenableUrl and only then hands it to SDL, while readScreenPixels passes the stored size
 * to the renderer.
 */
#include "backend/sdl/SdlMachine.h"

#include <SDL.h>

#include <string>

#include "backend/sdl/gl/GlRenderer.h"
#include "platform/log/Log.h"
#include "platform/log/Trace.h"

namespace backend {

bool SdlMachine::isOpenableUrl(std::string_view url) {
    constexpr std::string_view kSchemes[] = {"https://", "http://", "market://"};
    bool known = false;
    for (std::string_view s : kSchemes) known = known || (url.size() > s.size() && url.substr(0, s.size()) == s);
    if (!known) return false;
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // As unsigned, bytes from 0x80 up are not mistaken for control characters.
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

void SdlMachine::openUrl(std::string_view url) {
    engine::Trace::emit("url", "url", url);
    if (!isOpenableUrl(url)) {
        engine::Log::warningf("not opening \"{}\": not a web or store link", url);
        return;
    }
    const std::string link(url);
    engine::Log::infof("opening {}", link);
    // SDL starts the desktop's handler with the link as its only argument; its
    // result does not tell whether a page opened.
    if (SDL_OpenURL(link.c_str()) != 0) engine::Log::warningf("could not open {}: {}", link, SDL_GetError());
}

bool SdlMachine::readScreenPixels(engine::Texture& out) { return m_renderer.readPixels(out, m_width, m_height); }

}  // namespace backend
