#pragma once
// What the ad manager needs of the loading overlay that its loading template
// makes: begin loading a scene. The overlay itself is a front-end component
// (frontend/Loading); this interface lets the ad manager drive it without
// the services depending on the front end, which depends on them.
#include <string>

namespace curbside {

class SceneLoadOverlay {
 public:
  virtual ~SceneLoadOverlay() = default;
  virtual void LoadScene(const std::string& SceneName) = 0;
  virtual void LoadScene(int SceneIndex) = 0;
};

}  // namespace curbside
