/*
 * Builds a GL program from two stage bodies and feeds its uniforms. The constructor puts the
 * current API's header before each body, then either takes a ready program from the cache or
 * compiles, links and stores one. Failure leaves program_ at 0 with the reason in error_.
 * GpuObjects hears of a program once it exists and again when the destructor deletes it. The
 * uniform setters write to whichever program is current, so Use() has to come first.
 */
#include "platform/render/Shader.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/GpuObjects.h"
#include "platform/render/ProgramCache.h"
#include "platform/render/ShaderCode.h"

namespace cs {

namespace {
// Returns 0 on failure, with the shader object already deleted and the driver's log in error, cut
// at 2047 characters.
GLuint Compile(GLenum type, const char* source, std::string& error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

Shader::Shader(std::string_view vertexCode, std::string_view fragmentCode, ProgramCache* cache) {
  // The header of the API the current context speaks.
  const GlApi api = epoxy_is_desktop_gl() ? GlApi::Desktop : GlApi::Es;
  // Stays false on desktop, where GLSL 3.30 has gl_ClipDistance built in and needs no #extension
  // line.
  const bool clipExtension = api == GlApi::Es && ClipDistancesAvailable();
  const std::string vertex = ShaderCode::Stage(api, {}, vertexCode, clipExtension);
  const std::string fragment = ShaderCode::Stage(api, {}, fragmentCode, clipExtension);
  const char* vertexSource = vertex.c_str();
  const char* fragmentSource = fragment.c_str();
  if (cache) {
    // Load and Store get the same full texts, header included, so a change in defines or API
    // changes what is looked up.
    program_ = cache->Load(vertexSource, fragmentSource);
    if (program_) {
      GpuObjects::Made();
      return;
    }
  }
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error_);
  if (!vs) return;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error_);
  if (!fs) {
    glDeleteShader(vs);
    return;
  }
  GLuint p = glCreateProgram();
  // Has to stay ahead of glLinkProgram, since program parameters such as the retrievable-binary
  // hint act at link time.
  if (cache) cache->PrepareToStore(p);
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Detached, the stage objects go now (with their source and compiled
  // form); attached, they would live as long as the program.
  glDetachShader(p, vs);
  glDetachShader(p, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error_ = std::string("link: ") + log;
    glDeleteProgram(p);
    return;
  }
  program_ = p;
  GpuObjects::Made();
  // Reached only after a successful link, so a failed program is not stored.
  if (cache) cache->Store(vertexSource, fragmentSource, p);
}

bool Shader::ClipDistancesAvailable() {
  return epoxy_is_desktop_gl() || epoxy_has_gl_extension("GL_EXT_clip_cull_distance");
}

// A failed constructor leaves program_ at 0 and never called Made(), so Freed() is skipped too and
// the count stays even.
Shader::~Shader() {
  if (program_) {
    glDeleteProgram(program_);
    GpuObjects::Freed();
  }
}

void Shader::Use() const {
  glUseProgram(program_);
}

// A name the linked program lacks gives -1, which is cached as well; glUniform calls silently
// ignore that location.
int Shader::Location(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  const int loc = glGetUniformLocation(program_, name);
  locations_.emplace(name, loc);
  return loc;
}

void Shader::Set(const char* name, int v) {
  glUniform1i(Location(name), v);
}
void Shader::Set(const char* name, float v) {
  glUniform1f(Location(name), v);
}
void Shader::Set(const char* name, glm::vec2 v) {
  glUniform2fv(Location(name), 1, glm::value_ptr(v));
}
void Shader::Set(const char* name, glm::vec3 v) {
  glUniform3fv(Location(name), 1, glm::value_ptr(v));
}
void Shader::Set(const char* name, glm::vec4 v) {
  glUniform4fv(Location(name), 1, glm::value_ptr(v));
}
// GL_FALSE means no transpose: glm stores matrices by column, as GL expects.
void Shader::Set(const char* name, const glm::mat3& m) {
  glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}
void Shader::Set(const char* name, const glm::mat4& m) {
  glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}

void Shader::SetAt(int location, int v) {
  glUniform1i(location, v);
}
void Shader::SetAt(int location, float v) {
  glUniform1f(location, v);
}
void Shader::SetAt(int location, glm::vec2 v) {
  glUniform2fv(location, 1, glm::value_ptr(v));
}
void Shader::SetAt(int location, glm::vec3 v) {
  glUniform3fv(location, 1, glm::value_ptr(v));
}
void Shader::SetAt(int location, glm::vec4 v) {
  glUniform4fv(location, 1, glm::value_ptr(v));
}
void Shader::SetAt(int location, const glm::mat3& m) {
  glUniformMatrix3fv(location, 1, GL_FALSE, glm::value_ptr(m));
}
void Shader::SetAt(int location, const glm::mat4& m) {
  glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace cs
