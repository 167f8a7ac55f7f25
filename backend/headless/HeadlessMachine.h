// The machine of a headless run: a screen of a set size that nobody sees,
// no sound, and links that are recorded in the trace ("url" events) instead
// of being opened.
//
// Implements: screen size, URL opening (traced), platform name "headless".
// Does not implement: reading screen pixels (there are none).
#pragma once

#include "platform/machine/Machine.h"

namespace backend {

class HeadlessMachine : public engine::Machine {
public:
    HeadlessMachine(int width, int height) : m_width(width), m_height(height) {}
    int screenWidth() const override { return m_width; }
    int screenHeight() const override { return m_height; }
    void openUrl(std::string_view url) override;
    std::string platformName() const override { return "headless"; }

private:
    int m_width;
    int m_height;
};

}  // namespace backend
