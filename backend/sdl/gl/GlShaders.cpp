/*
 * Holds the renderer's GLSL and turns it into linked programs. The source functions join a version
 * header, feature defines and shader bodies into strings; ShaderProgram::define stores such
 * functions, and ensure() calls them on first use and passes the text to build(). build()
 * compiles, links, looks up the uniform locations by the U enum and points the samplers at their
 * fixed texture units. A failure is remembered, so a broken program costs one attempt and is then
 * skipped by its users.
 */
#include "backend/sdl/gl/GlShaders.h"

#include <chrono>
#include <vector>

#include "platform/log/Log.h"

namespace backend::gl {

namespace {

// Indexed by U, so the order here has to follow the enum exactly. A new uniform needs an entry in
// both at the same position.
constexpr const char* kUniformNames[] = {
    "u_viewProj", "u_model", "u_normalMatrix", "u_lightViewProj", "u_shadowNormalOffset",
    "u_color", "u_metallic", "u_smoothness", "u_hasTexture", "u_fogOn", "u_receiveShadows",
    "u_cameraPos", "u_sunDir", "u_sunColor", "u_ambient", "u_fogColor", "u_fogDensity", "u_skyTop", "u_skyHorizon",
    "u_horizonFog",
    "u_snowAmount", "u_season", "u_hasSnowTex", "u_time", "u_waveScale", "u_waveSpeed",
    "u_pointCount", "u_pointPos", "u_pointColor", "u_pointDir",
    "u_shadowStrength", "u_shadowTexel",
    "u_invViewRotProj", "u_cameraRight", "u_cameraUp", "u_screen",
    "u_albedo", "u_shadowMap", "u_detail", "u_detailCoarse", "u_snowTex", "u_font",
};
// Catches a missing or surplus name but not a swapped pair, which would compile and send values to
// the wrong uniforms.
static_assert(std::size(kUniformNames) == static_cast<size_t>(U::Count));

// Shared by all ShaderProgram objects and raised for each successful link, so building one program
// again counts again.
int g_programsBuilt = 0;
bool g_logBuilds = false;

// GLSL wants the version line ahead of other code, so this has to open the string, before the
// defines.
constexpr const char* kHeader = "#version 330 core\nprecision highp float;\n";

// Returns 0 on failure, with the shader object already deleted and the driver's message in
// outError if one was given. On success the caller owns the shader and has to delete it.
GLuint compile(GLenum stage, const std::string& source, const std::string& name, std::string* outError) {
    const GLuint s = glCreateShader(stage);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    GLint length = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed char, so that log.data() is a valid empty string when the driver reports
    // a length of 0.
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetShaderInfoLog(s, length, nullptr, log.data());
    if (outError) {
        *outError = "the " + std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader of \"" + name +
                    "\" did not compile:\n" + log.data();
    }
    glDeleteShader(s);
    return 0;
}

// Shared GLSL: the sky gradient (also what shiny surfaces reflect) and fog.
constexpr const char* kSkyFunctions = R"(
uniform vec3 u_skyTop;
uniform vec3 u_skyHorizon;
uniform vec3 u_fogColor;
uniform float u_fogDensity;
uniform float u_horizonFog;
vec3 skyColor(vec3 dir) {
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 sky = mix(u_skyHorizon, u_skyTop, sqrt(up));
    // Near the horizon the sky takes the colour of the fog far away, so the
    // world's far edge melts into it.
    sky = mix(sky, u_fogColor, u_horizonFog * (1.0 - smoothstep(0.0, 0.18, up)));
    // Below the horizon (past the view distance): the haze of the fog, a little darker.
    float down = clamp(-dir.y * 4.0, 0.0, 1.0);
    return mix(sky, mix(u_fogColor, u_skyHorizon, 0.3) * 0.85, down);
}
// What a surface of this smoothness reflects: the sky sharp on a mirror,
// blurred to its average colour on a rough surface (no hard horizon line).
vec3 reflectedSky(vec3 dir, float smoothness) {
    vec3 average = mix(u_skyHorizon, u_skyTop, 0.35);
    return mix(average, skyColor(dir), smoothness * smoothness);
}
)";

// One vertex shader for the surface kinds; SHADOWS adds the shadow lookup position. The fragment
// shader takes that position as 0 to 1 texture coordinates without rescaling, so the matrix
// supplied as u_lightViewProj must already include that mapping. The attribute locations have to
// match the meshes' vertex arrays.
constexpr const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_viewProj;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
out vec3 v_worldPos;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
#ifdef SHADOWS
uniform mat4 u_lightViewProj;
uniform float u_shadowNormalOffset;
uniform vec3 u_sunDir;
out vec4 v_shadowPos;
#endif
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = normalize(u_normalMatrix * a_normal);
    v_color = a_color;
    v_uv = a_uv;
#ifdef SHADOWS
    // Looked up a little off the surface, on its side that faces the sun (either side of a double-sided one).
    float towardsSun = dot(v_normal, u_sunDir) >= 0.0 ? 1.0 : -1.0;
    v_shadowPos = u_lightViewProj * vec4(world.xyz + v_normal * (u_shadowNormalOffset * towardsSun), 1.0);
#endif
    gl_Position = u_viewProj * world;
}
)";

// The defines pick one of three bodies: UNLIT, WATER, or the shared one for lit surfaces and
// terrain. The array size 4 and the loop bound in pointLights have to agree with kMaxPointLights,
// which sizes the upload. The exponent of the highlight is exp2(10 * smoothness + 1): 2 at
// smoothness 0, 64 at 0.5 and 2048 at 1, and the factor (power + 8) / 25 brightens the highlight
// as it narrows. A base alpha of 0.999 or more leaves the lit body fully opaque, whatever the
// highlights added.
constexpr const char* kSurfaceFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
out vec4 o_color;

uniform vec4 u_color;
uniform float u_metallic;
uniform float u_smoothness;
uniform float u_hasTexture;
uniform float u_fogOn;
uniform sampler2D u_albedo;
uniform vec3 u_cameraPos;
uniform vec3 u_sunDir;     // towards the sun
uniform vec3 u_sunColor;   // colour times intensity
uniform vec3 u_ambient;
uniform float u_snowAmount;
uniform float u_season;
uniform float u_hasSnowTex;
uniform sampler2D u_snowTex;
uniform sampler2D u_detail;        // generated noise: the fine grain
uniform sampler2D u_detailCoarse;  // the same texture, for broad patches
uniform float u_time;
uniform float u_waveScale;
uniform float u_waveSpeed;
uniform int u_pointCount;
uniform vec4 u_pointPos[4];    // xyz, range
uniform vec4 u_pointColor[4];  // rgb times intensity, cosine of the spot's half angle (-2: a point light)
uniform vec4 u_pointDir[4];    // the spot's direction
uniform float u_receiveShadows;

#ifdef SHADOWS
in vec4 v_shadowPos;
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowStrength;
uniform vec2 u_shadowTexel;
float sunShadow() {
    vec3 p = v_shadowPos.xyz / v_shadowPos.w;
    if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Four filtered taps (each one a 2 x 2 comparison): soft edges, no acne.
    float s = texture(u_shadowMap, vec3(p.xy + vec2(-0.5, -0.5) * u_shadowTexel, p.z));
    s += texture(u_shadowMap, vec3(p.xy + vec2(0.5, -0.5) * u_shadowTexel, p.z));
    s += texture(u_shadowMap, vec3(p.xy + vec2(-0.5, 0.5) * u_shadowTexel, p.z));
    s += texture(u_shadowMap, vec3(p.xy + vec2(0.5, 0.5) * u_shadowTexel, p.z));
    s *= 0.25;
    // Fade out towards the edge of the shadowed region.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float fade = smoothstep(0.0, 0.08, min(edge.x, edge.y));
    return mix(1.0, s, u_shadowStrength * fade * u_receiveShadows);
}
#else
float sunShadow() { return 1.0; }
#endif

vec3 applyFog(vec3 color) {
    if (u_fogOn < 0.5) return color;
    float f = exp(-u_fogDensity * length(u_cameraPos - v_worldPos));
    return mix(u_fogColor, color, f);
}

vec3 pointLights(vec3 n, vec3 v, vec3 diffuse, float power, vec3 f0) {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        if (i >= u_pointCount) break;
        vec3 toLight = u_pointPos[i].xyz - v_worldPos;
        float d = length(toLight);
        vec3 l = toLight / max(d, 1e-4);
        float range = u_pointPos[i].w;
        float fall = clamp(1.0 - d / range, 0.0, 1.0);
        fall *= fall;
        if (u_pointColor[i].w > -1.5) {
            float cosAngle = dot(-l, u_pointDir[i].xyz);
            fall *= smoothstep(u_pointColor[i].w, mix(u_pointColor[i].w, 1.0, 0.3), cosAngle);
        }
        float ndl = max(dot(n, l), 0.0);
        vec3 h = normalize(l + v);
        float spec = pow(max(dot(n, h), 0.0), power) * (power + 8.0) / 25.0;
        sum += u_pointColor[i].rgb * fall * ndl * (diffuse + f0 * spec);
    }
    return sum;
}

void main() {
    vec4 base = u_color * v_color;
#ifdef TEXTURED
    if (u_hasTexture > 0.5) base *= texture(u_albedo, v_uv);
#endif
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(u_cameraPos - v_worldPos);
    float ndv = max(dot(n, v), 0.0);

#if defined(UNLIT)
    o_color = vec4(applyFog(base.rgb), base.a);

#elif defined(WATER)
    // Small waves: the sum of a few travelling sines moves the normal.
    vec2 p = v_worldPos.xz * u_waveScale;
    float t = u_time * u_waveSpeed;
    vec2 g = vec2(0.0);
    g += vec2(0.80, 0.60) * cos(dot(vec2(0.80, 0.60), p) * 0.55 + t * 1.10) * 0.10;
    g += vec2(-0.50, 0.87) * cos(dot(vec2(-0.50, 0.87), p) * 1.30 + t * 1.70) * 0.06;
    g += vec2(0.20, -0.98) * cos(dot(vec2(0.20, -0.98), p) * 2.90 + t * 2.60) * 0.035;
    g += vec2(-0.93, -0.37) * cos(dot(vec2(-0.93, -0.37), p) * 5.70 + t * 3.90) * 0.02;
    vec3 wn = normalize(vec3(-g.x, 1.0, -g.y));
    if (!gl_FrontFacing) wn.y = -wn.y;
    float wdv = max(dot(wn, v), 0.0);
    float fresnel = 0.02 + 0.98 * pow(1.0 - wdv, 5.0);
    vec3 reflected = skyColor(reflect(-v, wn));
    float ndl = max(dot(wn, u_sunDir), 0.0);
    float shadow = sunShadow();
    // The body of the water: its colour lit by the sky and the sun, a little
    // lighter on the wave crests that face the viewer.
    vec3 body = base.rgb * (u_ambient * 1.1 + u_sunColor * (0.35 + 0.4 * ndl) * shadow);
    body *= 0.9 + 0.25 * clamp(g.x + g.y + 0.5, 0.0, 1.0);
    vec3 h = normalize(u_sunDir + v);
    vec3 glint = u_sunColor * pow(max(dot(wn, h), 0.0), 280.0) * 3.0 * shadow;
    vec3 color = mix(body, reflected, fresnel) + glint;
    float alpha = (base.a >= 0.999 ? 0.78 : base.a);
    alpha = clamp(mix(alpha, 1.0, fresnel) + dot(glint, vec3(0.33)), 0.0, 1.0);
    o_color = vec4(applyFog(color), alpha);

#else
#ifdef TERRAIN
    // Two scales of a generated detail texture break up the flat vertex colours.
    // The fine grain fades out far away, where it would average to grey anyway
    // (and beyond that it costs nothing).
    float distance = length(u_cameraPos - v_worldPos);
    float fine = 0.5;
    if (distance < 140.0) fine = mix(texture(u_detail, v_worldPos.xz * 0.11).r, 0.5, smoothstep(60.0, 140.0, distance));
    float d = fine * 0.6 + texture(u_detailCoarse, v_worldPos.xz * 0.013).r * 0.4;
    base.rgb *= 0.72 + 0.56 * d;
#endif
    // The season turns greens towards autumn browns and oranges ("_Season", 0 to 1).
    float season = clamp(u_season, 0.0, 1.0);
    float green = clamp((base.g - max(base.r, base.b)) * 5.0, 0.0, 1.0);
    vec3 autumn = vec3(base.g * 0.95, base.g * 0.68, base.b * 0.55);
    base.rgb = mix(base.rgb, autumn, season * green);
    // Snow settles on surfaces that face up ("_Snow_Amount", 0 to 1).
#ifdef SNOW
    float snow = clamp(u_snowAmount, 0.0, 1.0) * smoothstep(0.35, 0.8, n.y);
    if (snow > 0.0) {
        vec3 snowColor = vec3(0.82, 0.85, 0.9);
        if (u_hasSnowTex > 0.5) snowColor = texture(u_snowTex, v_worldPos.xz * 0.25).rgb;
        base.rgb = mix(base.rgb, snowColor, snow);
        base.a = mix(base.a, 1.0, snow);  // snow on glass is not see-through
    }
#else
    const float snow = 0.0;
#endif
    float smoothness = mix(clamp(u_smoothness, 0.0, 1.0), 0.15, snow);
    float metallic = clamp(u_metallic, 0.0, 1.0) * (1.0 - snow);

    float power = exp2(10.0 * smoothness + 1.0);
    vec3 f0 = mix(vec3(0.04), base.rgb, metallic);
    vec3 diffuse = base.rgb * (1.0 - 0.85 * metallic);
    float ndl = max(dot(n, u_sunDir), 0.0);
    float shadow = sunShadow();
    vec3 hemisphere = u_ambient * (0.8 + 0.2 * n.y);
    vec3 color = diffuse * (hemisphere + u_sunColor * ndl * shadow);
    float alpha = base.a;
#ifndef TERRAIN
    // Highlights of the sun, and what smooth surfaces reflect: the sky,
    // stronger at grazing angles (paint, glass). The ground is matte.
    vec3 h = normalize(u_sunDir + v);
    float spec = pow(max(dot(n, h), 0.0), power) * (power + 8.0) / 25.0;
    vec3 fSun = f0 + (1.0 - f0) * pow(1.0 - max(dot(h, v), 0.0), 5.0);
    color += fSun * spec * u_sunColor * ndl * shadow;
    vec3 fView = f0 + (1.0 - f0) * pow(1.0 - ndv, 5.0) * smoothness;
    color += reflectedSky(reflect(-v, n), smoothness) * fView * smoothness * smoothness * mix(0.6, 1.0, shadow);
    // Glass keeps its highlights even where it is nearly clear.
    alpha = clamp(max(alpha, dot(fView * smoothness, vec3(0.33)) + spec * ndl * shadow * 0.3), 0.0, 1.0);
#endif
#ifdef POINT_LIGHTS
    color += pointLights(n, v, diffuse, power, f0);
#endif
    if (base.a >= 0.999) alpha = 1.0;
    o_color = vec4(applyFog(color), alpha);
#endif
}
)";

// Both stages of a program have to get the same defines: SHADOWS declares v_shadowPos as an output
// in one and an input in the other, and a mismatch would fail to link.
std::string defines(SurfaceKind kind, SurfaceFeatures features) {
    std::string d;
    switch (kind) {
        case SurfaceKind::Lit: d += "#define LIT\n"; break;
        // Terrain multiplies its colour by 0.72 + 0.56 * d with noise d from 0 to 1, so the factor
        // runs from 0.72 to 1.28 and a middle grey of 0.5 leaves the colour unchanged. It also
        // drops the sun highlight and the sky reflection.
        case SurfaceKind::Terrain: d += "#define TERRAIN\n"; break;
        // Water treats an opaque base colour as alpha 0.78. Seen straight on, the Fresnel term is
        // 0.02 and alpha about 0.78 before the sun's glint; at a grazing angle the term reaches 1
        // and the surface turns into an opaque mirror of the sky.
        case SurfaceKind::Water: d += "#define WATER\n"; break;
        // Unlit applies colour, texture and fog and ignores the lights, so the shadow define does
        // not change its colour.
        case SurfaceKind::Unlit: d += "#define UNLIT\n"; break;
        case SurfaceKind::Count: break;
    }
    // Without this define sunShadow() returns 1.0 and no shadow map is sampled, so the variant
    // also works with no map bound.
    if (features.shadows) d += "#define SHADOWS\n";
    // A light falls off as the square of 1 - d / range: at half its range a quarter remains, and
    // beyond it nothing. A spot with cosine 0.8 starts at its edge and reaches full strength at
    // 0.86, 30 percent of the way to 1.
    if (features.pointLights) d += "#define POINT_LIGHTS\n";
    // Cover depends on the normal: none up to n.y 0.35, such as on walls, and the full amount from
    // 0.8. Full snow also brings smoothness to 0.15 and metallic to 0, so snowy metal stops
    // shining.
    if (features.snow) d += "#define SNOW\n";
    // Compiles the albedo lookup in. u_hasTexture still switches it at run time, so both must be
    // on for a texture to show.
    if (features.texture) d += "#define TEXTURED\n";
    return d;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    // A program that was not built makes no GL call here; a built one needs its GL context to be
    // current still.
    if (m_id) glDeleteProgram(m_id);
}

int programsBuilt() { return g_programsBuilt; }
void setLogProgramBuilds(bool on) { g_logBuilds = on; }

// Stores the functions without running them, so it needs no GL context. It resets neither m_id nor
// m_failed: once ensure() has built or given up, a new definition is not picked up.
void ShaderProgram::define(std::string name, std::function<std::string()> vertexSource,
                           std::function<std::string()> fragmentSource) {
    m_name = std::move(name);
    m_vertexSource = std::move(vertexSource);
    m_fragmentSource = std::move(fragmentSource);
}

// Cheap to call for each draw: after the first attempt it merely reports the outcome. The reason
// for a failure goes to outError if given, else to the log, and on that first attempt alone; later
// calls return false and leave outError as it was.
bool ShaderProgram::ensure(std::string* outError) {
    if (m_id) return true;
    // A program not yet defined returns false without being marked as failed, so it can still be
    // defined and built afterwards.
    if (m_failed || !m_vertexSource || !m_fragmentSource) return false;
    const auto start = std::chrono::steady_clock::now();
    std::string problem;
    if (!build(m_name, m_vertexSource(), m_fragmentSource(), &problem)) {
        // Without this mark a broken shader would be compiled and reported again for each item
        // that asks for it.
        m_failed = true;
        if (outError) {
            *outError = problem;
        } else {
            engine::Log::errorf("renderer: {}; what it draws is left out", problem);
        }
        return false;
    }
    if (g_logBuilds) {
        engine::Log::infof("renderer: program \"{}\" built in {:.1f} ms", m_name,
                           std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return true;
}

// Replaces the current program only after the new one has linked; on failure m_id and the
// locations stay as they were. Needs a current GL context.
bool ShaderProgram::build(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource,
                          std::string* outError) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, name, outError);
    if (!vs) return false;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, name, outError);
    if (!fs) {
        // The vertex shader compiled but nothing else refers to it yet, so it has to be freed
        // here.
        glDeleteShader(vs);
        return false;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // The program keeps attached shaders alive, so deleting them now just marks them to go with
    // it, on the failure path as well.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetProgramInfoLog(p, length, nullptr, log.data());
        if (outError) *outError = "the shader program \"" + name + "\" did not link:\n" + log.data();
        glDeleteProgram(p);
        return false;
    }
    if (m_id) glDeleteProgram(m_id);
    m_id = p;
    ++g_programsBuilt;
    // Locations hold for one link of one program, so they are read again after each build. Names
    // that the variant lacks or the compiler dropped give -1, which is why users ask has() first.
    for (size_t i = 0; i < m_locations.size(); ++i) m_locations[i] = glGetUniformLocation(p, kUniformNames[i]);
    // Samplers sit on fixed units for the renderer's whole life.
    glUseProgram(p);
    // Samplers start on unit 0. A shadow sampler and an ordinary one sharing a unit would make the
    // draw call invalid, so they have to be separated before the first draw.
    const std::pair<U, int> samplers[] = {{U::Albedo, kUnitAlbedo},   {U::ShadowMap, kUnitShadow},
                                          {U::Detail, kUnitDetail},   {U::DetailCoarse, kUnitDetailCoarse},
                                          {U::SnowTex, kUnitSnow},    {U::Font, kUnitFont}};
    for (const auto& [u, unit] : samplers) {
        if (has(u)) glUniform1i(location(u), unit);
    }
    // Leaves no program in use, so a caller that had one active must call use() again after a
    // build.
    glUseProgram(0);
    return true;
}

// Needs no sky functions, since reflections and fog are worked out per fragment.
std::string surfaceVertexSource(SurfaceKind kind, SurfaceFeatures features) {
    return std::string(kHeader) + defines(kind, features) + kSurfaceVertex;
}

// The sky functions go first because GLSL needs declarations before use; they also declare the fog
// uniforms that applyFog reads, so the surface body must not declare them a second time.
std::string surfaceFragmentSource(SurfaceKind kind, SurfaceFeatures features) {
    return std::string(kHeader) + defines(kind, features) + kSkyFunctions + kSurfaceFragment;
}

// Reads the position alone, at location 0 as in the surface shader, so the same vertex arrays can
// serve both. The result goes straight to gl_Position, so here u_lightViewProj must yield clip
// space, not the 0 to 1 range of the surface lookup.
std::string depthVertexSource() {
    return std::string(kHeader) + R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_lightViewProj;
uniform mat4 u_model;
void main() { gl_Position = u_lightViewProj * (u_model * vec4(a_position, 1.0)); }
)";
}

// Writes no colour; the rasteriser stores the depth by itself, but the stage still needs a main.
std::string depthFragmentSource() {
    return std::string(kHeader) + "void main() {}\n";
}

// Takes no vertex data: vertex IDs 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), a triangle that
// contains the whole screen square. With z and w both 1 the depth is 1.0, which the caller's depth
// test has to let pass.
std::string skyVertexSource() {
    return std::string(kHeader) + R"(
out vec2 v_ndc;
void main() {
    // One triangle that covers the screen, at the far plane.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
}

// Turns the screen position back into a world direction with the inverse of projection times
// rotation. At its centre the sun adds 1.5 + 0.18 = 1.68 times its colour, and the step cuts it
// off where dir.y falls below -0.02. u_sunDir must have unit length, or the powers would change
// the disc's size and brightness.
std::string skyFragmentSource() {
    return std::string(kHeader) + kSkyFunctions + R"(
in vec2 v_ndc;
out vec4 o_color;
uniform mat4 u_invViewRotProj;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
void main() {
    vec4 p = u_invViewRotProj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(p.xyz / p.w);
    vec3 color = skyColor(dir);
    // The sun: a bright disc in a soft glow.
    float s = max(dot(dir, u_sunDir), 0.0);
    color += u_sunColor * (pow(s, 900.0) * 1.5 + pow(s, 40.0) * 0.18) * step(0.0, dir.y + 0.02);
    o_color = vec4(color, 1.0);
}
)";
}

// Vertex IDs 0 to 3 give the corners (-1, -1), (1, -1), (-1, 1) and (1, 1), the order of a
// triangle strip. Centre, size and colour must be the same for the four vertices, so they are
// per-instance data. The camera axes need unit length: a size of 2 then reaches 1 unit to each
// side.
std::string particleVertexSource() {
    return std::string(kHeader) + R"(
layout(location = 0) in vec4 a_centerSize;  // world centre, side length
layout(location = 1) in vec4 a_color;
uniform mat4 u_viewProj;
uniform vec3 u_cameraRight;
uniform vec3 u_cameraUp;
out vec2 v_corner;
out vec4 v_color;
out vec3 v_worldPos;
void main() {
    vec2 c = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    v_corner = c;
    v_color = a_color;
    vec3 world = a_centerSize.xyz + (u_cameraRight * c.x + u_cameraUp * c.y) * (a_centerSize.w * 0.5);
    v_worldPos = world;
    gl_Position = u_viewProj * vec4(world, 1.0);
}
)";
}

// Makes a round, soft spot out of the square: full alpha up to 0.45 of the half side, fading to 0
// at 1. The corners lie at 1.41 and are discarded, as is anything nearly invisible.
std::string particleFragmentSource() {
    return std::string(kHeader) + R"(
in vec2 v_corner;
in vec4 v_color;
in vec3 v_worldPos;
out vec4 o_color;
uniform vec3 u_cameraPos;
uniform vec3 u_fogColor;
uniform float u_fogDensity;
uniform float u_fogOn;
void main() {
    float r = length(v_corner);
    float a = v_color.a * (1.0 - smoothstep(0.45, 1.0, r));
    if (a <= 0.003) discard;
    vec3 color = v_color.rgb;
    if (u_fogOn > 0.5) color = mix(u_fogColor, color, exp(-u_fogDensity * length(u_cameraPos - v_worldPos)));
    o_color = vec4(color, a);
}
)";
}

// Positions arrive in world space, so there is no model matrix; text on a moving object needs its
// vertices written anew.
std::string worldTextVertexSource() {
    return std::string(kHeader) + R"(
layout(location = 0) in vec3 a_position;  // world space
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_worldPos;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_worldPos = a_position;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";
}

// The edge softens over about a pixel at any scale, since fwidth measures how fast the distance
// changes on screen: a change of 0.1 per pixel gives w = 0.07, a ramp from 0.43 to 0.57. The lower
// limit of 1e-3 keeps the two edges of smoothstep apart, as equal ones are undefined.
std::string worldTextFragmentSource() {
    return std::string(kHeader) + R"(
in vec2 v_uv;
in vec4 v_color;
in vec3 v_worldPos;
out vec4 o_color;
uniform sampler2D u_font;  // distance field: 0.5 on the outline, more inside
uniform vec3 u_cameraPos;
uniform vec3 u_fogColor;
uniform float u_fogDensity;
uniform float u_fogOn;
void main() {
    float d = texture(u_font, v_uv).r;
    float w = max(fwidth(d) * 0.7, 1e-3);
    float a = smoothstep(0.5 - w, 0.5 + w, d) * v_color.a;
    if (a <= 0.003) discard;
    vec3 color = v_color.rgb;
    if (u_fogOn > 0.5) color = mix(u_fogColor, color, exp(-u_fogDensity * length(u_cameraPos - v_worldPos)));
    o_color = vec4(color, a);
}
)";
}

// Maps pixels to clip space and flips y: on an 800 x 600 screen (0, 0) becomes (-1, 1) and (400,
// 300) becomes (0, 0). The mode travels as a float and is rounded by adding 0.5; being flat, it
// comes from one vertex, so the vertices of a triangle should agree on it.
std::string uiVertexSource() {
    return std::string(kHeader) + R"(
layout(location = 0) in vec2 a_position;  // pixels, origin top-left
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_mode;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
flat out int v_mode;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_mode = int(a_mode + 0.5);
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";
}

// Mode 1 tints an image, mode 2 takes alpha from the font texture, and other values give plain
// colour. Image and font sit on separate units, so one batch can mix the modes without rebinding.
// The font's red channel is used directly as coverage here, whereas world text reads it as a
// distance.
std::string uiFragmentSource() {
    return std::string(kHeader) + R"(
in vec2 v_uv;
in vec4 v_color;
flat in int v_mode;
out vec4 o_color;
uniform sampler2D u_albedo;
uniform sampler2D u_font;
void main() {
    if (v_mode == 1) {
        o_color = v_color * texture(u_albedo, v_uv);
    } else if (v_mode == 2) {
        o_color = vec4(v_color.rgb, v_color.a * texture(u_font, v_uv).r);
    } else {
        o_color = v_color;
    }
}
)";
}

}  // namespace backend::gl
