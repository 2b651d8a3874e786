// The driver's floor: the smallest SDL2 + OpenGL program that shows what the
// game shows, one triangle in a 1280x720 window, with a context made as the
// game's window makes it (same API, version, depth and stencil bits). What
// its process holds at its peak is what SDL, the GL driver and the window
// cost before the game has loaded anything; bench/report_window.sh holds the
// game's peak to it.
//
//   curbside_gl_floor [--gl gl|es] [--seconds S]
//
// Draws at most 60 frames a second for S seconds (default 20), then exits 0;
// exits 1 when no window or context can be made.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

namespace {

const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
void main() { gl_Position = vec4(aPos, 0.0, 1.0); }
)";
const char* kFragment = R"(
out vec4 frag;
void main() { frag = vec4(0.9, 0.3, 0.2, 1.0); }
)";

GLuint Compile(GLenum type, const std::string& source) {
  const GLuint s = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    std::fprintf(stderr, "curbside_gl_floor: shader: %s\n", log);
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  bool es = false;
  double seconds = 20.0;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--gl" && (value == "gl" || value == "es")) {
      es = value == "es";
    } else if (flag == "--seconds" && std::atof(value.c_str()) > 0.0) {
      seconds = std::atof(value.c_str());
    } else {
      std::fprintf(stderr, "usage: curbside_gl_floor [--gl gl|es] [--seconds S]\n");
      return 2;
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "curbside_gl_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "curbside_gl_floor: no %s context: %s\n",
                 es ? "OpenGL ES 3.0" : "OpenGL 3.3", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(1);
  const std::string header =
      es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
  const GLuint program = glCreateProgram();
  const GLuint vs = Compile(GL_VERTEX_SHADER, header + kVertex);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, header + kFragment);
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  const float triangle[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.0f, 0.5f};
  GLuint vao = 0, vbo = 0;
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 start = SDL_GetPerformanceCounter();
  const auto frameTicks = static_cast<Uint64>(static_cast<double>(frequency) / 60.0);
  Uint64 due = start;
  bool quit = false;
  while (!quit && static_cast<double>(SDL_GetPerformanceCounter() - start) <
                      seconds * static_cast<double>(frequency)) {
    for (SDL_Event e; SDL_PollEvent(&e);)
      if (e.type == SDL_QUIT) quit = true;
    glClearColor(0.74f, 0.84f, 0.94f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    SDL_GL_SwapWindow(window);
    glFinish();
    // At most 60 frames a second, as the game (Xvfb does not wait at the swap).
    due += frameTicks;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (due > now)
      SDL_Delay(static_cast<Uint32>((due - now) * 1000 / frequency));
    else
      due = now;
  }
  glDeleteBuffers(1, &vbo);
  glDeleteVertexArrays(1, &vao);
  glDeleteProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
