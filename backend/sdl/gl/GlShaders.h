// The renderer's GLSL programs: their sources, compiling and linking with
// the driver's info log on failure, and uniform locations looked up once.
//
// Programs are compiled at their first use (ShaderProgram::ensure), not all
// at start-up: the first picture waits only for the UI's program, and a
// quality mode compiles only the variants it draws with (a software
// rasteriser keeps megabytes for each program it has linked).
//
// Sources are "#version 330 core" and use only what GLSL ES 3.00 also has
// (explicit attribute and output locations, no uniform bindings in the
// source, no geometry stages), so a phone build only changes the first line.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "backend/sdl/gl/GlCommon.h"

namespace backend::gl {

// Every uniform any program uses; a program that lacks one ignores it.
enum class U : int {
    ViewProj, Model, NormalMatrix, LightViewProj, ShadowNormalOffset,
    Color, Metallic, Smoothness, HasTexture, FogOn, ReceiveShadows,
    CameraPos, SunDir, SunColor, Ambient, FogColor, FogDensity, SkyTop, SkyHorizon, HorizonFog,
    SnowAmount, Season, HasSnowTex, Time, WaveScale, WaveSpeed,
    PointCount, PointPos, PointColor, PointDir,
    ShadowStrength, ShadowTexel,
    InvViewRotProj, CameraRight, CameraUp, Screen,
    Albedo, ShadowMap, Detail, DetailCoarse, SnowTex, Font,
    Count
};

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure *outError names the program and holds the driver's log.
    bool build(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource,
               std::string* outError);
    // Says how to build the program when it is first needed.
    void define(std::string name, std::function<std::string()> vertexSource, std::function<std::string()> fragmentSource);
    // Builds the defined program unless that was done (or tried) before. On
    // failure the driver's log goes to *outError, or to the log once when
    // outError is null, and the program stays unusable.
    bool ensure(std::string* outError = nullptr);
    bool built() const { return m_id != 0; }
    const std::string& name() const { return m_name; }
    GLuint id() const { return m_id; }
    GLint location(U u) const { return m_locations[static_cast<int>(u)]; }
    bool has(U u) const { return location(u) >= 0; }
    void use() const { glUseProgram(m_id); }

private:
    GLuint m_id = 0;
    std::array<GLint, static_cast<size_t>(U::Count)> m_locations{};
    std::string m_name;
    std::function<std::string()> m_vertexSource, m_fragmentSource;
    bool m_failed = false;
};

// Programs built since the start (tests: what a frame compiled).
int programsBuilt();
// Logs each program's build time (the window's start-up timing).
void setLogProgramBuilds(bool on);

// The surface shadings the scene pass draws with.
enum class SurfaceKind : int { Lit, Terrain, Water, Unlit, Count };

// Maximum point and spot lights a surface takes (the nearest ones are chosen).
inline constexpr int kMaxPointLights = 4;

// What a surface program computes beyond its shading. A feature a frame does
// not use is left out of the program rather than skipped at run time: a
// software rasteriser runs both sides of a branch and every turn of a loop
// for each pixel, so with no light in view the point-light loop alone cost
// about a quarter of the processor time of a test-ground frame, and the snow
// and texture lookups took a good part of the rest.
struct SurfaceFeatures {
    bool shadows = false;      // the sun's shadow map is looked up
    bool pointLights = false;  // point and spot lights are added (the frame has some)
    bool snow = false;         // snow settles (the surface's snow amount is above 0)
    bool texture = false;      // the material has a texture (without one, the colour is used as it is)

    static constexpr int kCount = 16;
    int index() const { return (shadows ? 1 : 0) | (pointLights ? 2 : 0) | (snow ? 4 : 0) | (texture ? 8 : 0); }
    static SurfaceFeatures fromIndex(int i) { return {(i & 1) != 0, (i & 2) != 0, (i & 4) != 0, (i & 8) != 0}; }
};

// Sources, assembled for a variant.
std::string surfaceVertexSource(SurfaceKind kind, SurfaceFeatures features);
std::string surfaceFragmentSource(SurfaceKind kind, SurfaceFeatures features);
std::string depthVertexSource();
std::string depthFragmentSource();
std::string skyVertexSource();
std::string skyFragmentSource();
std::string particleVertexSource();
std::string particleFragmentSource();
std::string worldTextVertexSource();
std::string worldTextFragmentSource();
std::string uiVertexSource();
std::string uiFragmentSource();

}  // namespace backend::gl
