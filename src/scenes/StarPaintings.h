#pragma once
// The stars UiFactory has painted for an engine, by name and colours: every
// level build asks for the same few, and the copies share their pixels (and
// so one texture). Owned by the engine (a subsystem without frame hooks,
// made on first use); the pixels live as long as the engine or the last
// sprite that holds them.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/EngineSubsystem.h"
#include "platform/ui/Sprite.h"

namespace cs {
class Engine;
}

namespace curbside {

class StarPaintings final : public cs::EngineSubsystem {
 public:
  static StarPaintings& Of(cs::Engine& engine);

  // The star painted before with these looks, if any.
  std::optional<cs::Sprite> Find(const std::string& name, glm::vec4 fill, glm::vec4 rim) const;
  void Keep(const std::string& name, glm::vec4 fill, glm::vec4 rim, const cs::Sprite& sprite);
  std::size_t size() const { return painted_.size(); }

 private:
  struct Painting {
    std::string name;
    glm::vec4 fill, rim;
    cs::Sprite sprite;
  };
  std::vector<Painting> painted_;
};

}  // namespace curbside
