#pragma once
// The two OpenGL APIs the window can open a context for. The renderer draws
// the same pictures on both from one set of shader sources; only the first
// lines of each stage differ (platform/render/ShaderCode).
#include <optional>
#include <string_view>

namespace cs {

enum class GlApi {
  Desktop,  // OpenGL 3.3 core: desktops, Xvfb (GLX), SDL's offscreen driver
  Es,       // OpenGL ES 3.0: phones; on Mesa through EGL (offscreen) or GLX
};

// "gl" and "es", the names the command line and the stored setting use.
constexpr std::string_view GlApiName(GlApi api) {
  return api == GlApi::Es ? "es" : "gl";
}
constexpr std::optional<GlApi> GlApiNamed(std::string_view name) {
  if (name == "gl") return GlApi::Desktop;
  if (name == "es") return GlApi::Es;
  return std::nullopt;
}

}  // namespace cs
