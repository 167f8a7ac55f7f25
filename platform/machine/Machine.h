// What the engine asks of the machine it runs on, beyond input and drawing:
// the screen's size, opening a link, the platform's name. A back end
// implements it; NullMachine is the do-nothing form for tests.
#pragma once

#include <string>
#include <string_view>

#include "platform/render/Texture.h"

namespace engine {

class Machine {
public:
    virtual ~Machine() = default;
    virtual int screenWidth() const = 0;   // (px)
    virtual int screenHeight() const = 0;  // (px)
    // Opens a link with the system's handler; never through a shell.
    virtual void openUrl(std::string_view url) = 0;
    virtual std::string platformName() const = 0;
    // Copies what the screen shows into the texture (sized to the screen);
    // false where the machine has no pixels to read.
    virtual bool readScreenPixels(Texture& /*out*/) { return false; }
};

class NullMachine : public Machine {
public:
    NullMachine(int width = 1280, int height = 720) : m_width(width), m_height(height) {}
    int screenWidth() const override { return m_width; }
    int screenHeight() const override { return m_height; }
    void openUrl(std::string_view url) override { lastUrl = url; }
    std::string platformName() const override { return "null"; }
    void setScreenSize(int w, int h) {
        m_width = w;
        m_height = h;
    }
    std::string lastUrl;

private:
    int m_width;
    int m_height;
};

}  // namespace engine
