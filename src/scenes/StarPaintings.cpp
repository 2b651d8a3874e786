/*
 * Keeps painted stars in a flat list, searched by exact name and colours; callers ask it before
 * painting and add to it after.
 */
#include "scenes/StarPaintings.h"

#include "platform/engine/Engine.h"

namespace curbside {

StarPaintings& StarPaintings::Of(cs::Engine& engine) {
  return engine.GetOrAddSubsystem<StarPaintings>();
}

std::optional<cs::Sprite> StarPaintings::Find(const std::string& name, glm::vec4 fill,
                                              glm::vec4 rim) const {
  for (const Painting& p : painted_)
    if (p.name == name && p.fill == fill && p.rim == rim) return p.sprite;
  return std::nullopt;
}

void StarPaintings::Keep(const std::string& name, glm::vec4 fill, glm::vec4 rim,
                         const cs::Sprite& sprite) {
  // Appends without a duplicate check; of equal entries, Find returns the earliest.
  painted_.push_back({name, fill, rim, sprite});
}

}  // namespace curbside
