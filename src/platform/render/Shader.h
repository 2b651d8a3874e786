#pragma once
// A linked GLSL program with cached uniform locations, on desktop GL 3.3 or
// ES 3.0. Lives while a GL context is current; the renderer that made it owns
// it.
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

namespace cs {

class ProgramCache;

class Shader {
 public:
  // Compiles and links the two stages, each given as its #defines and body
  // (ShaderCode): the header of the current context's API goes first. On
  // failure `ok()` is false and `error()` says why. With a cache, a program
  // kept from an earlier run is loaded instead, and one compiled here is
  // kept for the next.
  Shader(std::string_view vertexCode, std::string_view fragmentCode, ProgramCache* cache = nullptr);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  bool ok() const { return program_ != 0; }
  // Whether the current context has clip distances (desktop GL; ES with
  // GL_EXT_clip_cull_distance).
  static bool ClipDistancesAvailable();
  const std::string& error() const { return error_; }

  void Use() const;
  void Set(const char* name, int v);
  void Set(const char* name, float v);
  void Set(const char* name, glm::vec2 v);
  void Set(const char* name, glm::vec3 v);
  void Set(const char* name, glm::vec4 v);
  void Set(const char* name, const glm::mat3& m);
  void Set(const char* name, const glm::mat4& m);
  // A uniform's location, looked up once; for the per-object hot path.
  int Location(const char* name);
  static void SetAt(int location, int v);
  static void SetAt(int location, float v);
  static void SetAt(int location, glm::vec2 v);
  static void SetAt(int location, glm::vec3 v);
  static void SetAt(int location, glm::vec4 v);
  static void SetAt(int location, const glm::mat3& m);
  static void SetAt(int location, const glm::mat4& m);

 private:
  unsigned program_ = 0;
  std::string error_;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace cs
