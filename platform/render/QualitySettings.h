// The renderer's quality switches, set by the game's quality modes and read
// by the window back end each frame: multisample anti-aliasing, anisotropic
// texture filtering, shadows, the render resolution (drawn at that size and
// scaled up to the window), a frame-rate cap, and the terrain's detail
// distances. Headless runs keep them as plain values.
#pragma once

namespace engine {

class QualitySettings {
public:
    enum class AnisotropicFiltering { Disable, Enable, ForceEnable };
    enum class ShadowQuality { Disable, All };

    static inline int antiAliasing = 0;  // samples: 0 (off), 2, 4 or 8
    static inline AnisotropicFiltering anisotropicFiltering = AnisotropicFiltering::Enable;
    static inline ShadowQuality shadows = ShadowQuality::All;
    // (px) size the 3D scene is drawn at; 0 = the window's size. The UI is always drawn at the window's size.
    static inline int renderWidth = 0;
    static inline int renderHeight = 0;
    static inline bool fullScreen = false;
    static inline int refreshRate = 60;  // (Hz) asked with a resolution; informational
    // Frames per second the window loop is capped at: 30, 60, 120, or 0 for no cap (vsync still applies).
    static inline int frameRateCap = 60;
    static inline float detailObjectDistance = 80.0f;  // (m) grass and small props
    static inline float treeDistance = 500.0f;          // (m)
    // Whether the back end drew the last frame: a window leaves out frames
    // whose picture would not change, and their time says nothing of what
    // drawing costs. Headless runs leave it on.
    static inline bool lastFrameDrawn = true;

    // The render resolution as the quality panel asks for it.
    static void setResolution(int width, int height, bool full, int hz) {
        renderWidth = width;
        renderHeight = height;
        fullScreen = full;
        refreshRate = hz;
    }
    static void reset() {
        antiAliasing = 0;
        anisotropicFiltering = AnisotropicFiltering::Enable;
        shadows = ShadowQuality::All;
        renderWidth = renderHeight = 0;
        fullScreen = false;
        refreshRate = 60;
        frameRateCap = 60;
        detailObjectDistance = 80.0f;
        treeDistance = 500.0f;
        lastFrameDrawn = true;
    }
};

}  // namespace engine
