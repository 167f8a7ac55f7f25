// The memory floor of a window on this machine's OpenGL driver: an SDL window
// of the game's size with an OpenGL 3.3 core context, one small lit program,
// one triangle drawn and swapped for two seconds, nothing else. Timed with
// /usr/bin/time -v beside the game, it tells how much of the game's peak
// resident memory the driver takes before the game holds anything:
//   /usr/bin/time -v build/release/bench/drivewright_gl_floor [WIDTH HEIGHT]
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The attribute locations 0 and 1 are fixed here and must match the two glVertexAttribPointer
// calls in main. The normal passes through without the transform, which holds as long as the
// transform is the identity.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 transform;
out vec3 surfaceNormal;
void main() { surfaceNormal = normal; gl_Position = transform * vec4(position, 1.0); })";

// Ambient 0.3 plus the sun's share, then gamma encoded by hand, since GL_FRAMEBUFFER_SRGB is never
// enabled. With normal and sun both (0, 0, 1) the light is 1.3, so green 0.2 becomes 0.26 and is
// written as about 0.54, while red 0.8 becomes 1.04 and clamps to 1.
const char* kFragment = R"(#version 330 core
in vec3 surfaceNormal;
uniform vec4 colour;
uniform vec3 sun;
out vec4 result;
void main() {
    float light = 0.3 + max(dot(normalize(surfaceNormal), sun), 0.0);
    result = vec4(pow(colour.rgb * light, vec3(1.0 / 2.2)), colour.a);
})";

// Needs a current context. A failed compile prints the log, cut to the buffer, and ends the
// process, so the caller gets no error value to check.
GLuint compile(GLenum stage, const char* source) {
    const GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "drivewright_gl_floor: a shader did not compile:\n%s\n", log);
        std::exit(1);
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    // The size is taken only when both numbers are given; a lone width leaves 1280 x 720.
    const int width = argc > 2 ? std::atoi(argv[1]) : 1280;
    const int height = argc > 2 ? std::atoi(argv[2]) : 720;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "drivewright_gl_floor: no display: %s\n", SDL_GetError());
        return 1;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, SDL_WINDOW_OPENGL);
    // A failed window falls into the same error branch as a failed context, and SDL_GetError tells
    // which it was.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "drivewright_gl_floor: no OpenGL 3.3 core context: %s\n", SDL_GetError());
        return 1;
    }

    // Each vertex is six floats, position then normal: a stride of 24 bytes with the normal at
    // byte 12. The corners are already in clip space and cover half the window.
    const float triangle[] = {-1, -1, 0, 0, 0, 1, 1, -1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1};
    GLuint vao = 0, vbo = 0;
    // A core profile has no default vertex array, so one must be bound before the attribute
    // pointers are set.
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(12));

    const GLuint vs = compile(GL_VERTEX_SHADER, kVertex);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragment);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The shaders are only marked here; being attached, they live until the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    // glUniform calls act on the program in use, so this comes before them.
    glUseProgram(program);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glUniformMatrix4fv(glGetUniformLocation(program, "transform"), 1, GL_FALSE, identity);
    glUniform4f(glGetUniformLocation(program, "colour"), 0.8f, 0.2f, 0.2f, 1.0f);
    glUniform3f(glGetUniformLocation(program, "sun"), 0.0f, 0.0f, 1.0f);
    glEnable(GL_DEPTH_TEST);

    const Uint32 start = SDL_GetTicks();
    int frames = 0;
    // The unsigned difference stays right even if the tick counter wraps.
    while (SDL_GetTicks() - start < 2000) {
        SDL_Event e;
        // Events are drained and dropped, so a request to close does not cut the two seconds
        // short.
        while (SDL_PollEvent(&e)) {
        }
        glClearColor(0.4f, 0.6f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        SDL_GL_SwapWindow(window);
        ++frames;
    }
    // glGetString needs the context, so the report comes before the teardown.
    std::printf("%d frames at %d x %d on %s\n", frames, width, height,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    glDeleteProgram(program);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
