// The renderer's GLSL programs: their sources, compiling and linking with
// the driver's info log on failure, and uniform locations looked up once.
//
// Sources are "#version 330 core" and use only what GLSL ES 3.00 also has
// (explicit attribute and output locations, no uniform bindings in the
// source, no geometry stages), so a phone build only changes the first line.
#pragma once

#include <array>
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
    GLuint id() const { return m_id; }
    GLint location(U u) const { return m_locations[static_cast<int>(u)]; }
    bool has(U u) const { return location(u) >= 0; }
    void use() const { glUseProgram(m_id); }

private:
    GLuint m_id = 0;
    std::array<GLint, static_cast<size_t>(U::Count)> m_locations{};
};

// The surface shadings the scene pass draws with.
enum class SurfaceKind : int { Lit, Terrain, Water, Unlit, Count };

// Maximum point and spot lights a surface takes (the nearest ones are chosen).
inline constexpr int kMaxPointLights = 4;

// Sources, assembled for a variant.
std::string surfaceVertexSource(SurfaceKind kind, bool shadows);
std::string surfaceFragmentSource(SurfaceKind kind, bool shadows);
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
