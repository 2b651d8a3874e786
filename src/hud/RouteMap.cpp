/*
 * Draws the course and the car's place on it. Read runs until it succeeds once, fixing the centre
 * and scale that ToMap uses and setting out the route's dots. After that LateUpdate moves the
 * target dot, the car dot and its nose through the same mapping.
 */
#include "hud/RouteMap.h"

#include <optional>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "gameplay/DriveRoute.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "gameplay/MissionJob.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace curbside {

namespace {

void PlaceAt(cs::Image* img, glm::vec2 p) {
  if (!img) return;
  if (auto* rt = img->GetComponent<cs::RectTransform>()) rt->SetAnchoredPosition(p);
}

}  // namespace

glm::vec2 RouteMap::ToMap(glm::vec2 world) const {
  return (world - centre_) * scale_;
}

bool RouteMap::Read() {
  GameManager* gm = GameManager::instance(engine()).Get();
  if (!gm) return false;
  if (gm->ModeName != GameManager::GameMode::Normal) {
    gameObject().SetActive(false);
    return false;
  }
  Level* level = gm->currlevel.Get();
  auto* route = level ? level->GetComponent<DriveRoute>() : nullptr;
  // A line needs two points; until the route has them, LateUpdate tries again on a later frame.
  if (!route || route->waypoints.size() < 2) return false;
  std::vector<glm::vec2> line;
  if (level->vehiclePos) {
    const glm::vec3 s = level->vehiclePos->transform().position();
    line.emplace_back(s.x, s.z);
  }
  for (const DriveWaypoint& w : route->waypoints) line.emplace_back(w.position.x, w.position.z);
  glm::vec2 lo = line.front(), hi = line.front();
  for (glm::vec2 p : line) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  centre_ = (lo + hi) * 0.5f;
  // At least one metre each way, so a dead straight course doesn't divide by zero below.
  const glm::vec2 span = glm::max(hi - lo, glm::vec2(1.0f));
  const glm::vec2 room = size - 2.0f * padding;
  // The tighter axis sets the scale. With 170 pixels and 12 of padding the room is 146, so a
  // course 292 m by 100 m gets 146 / 292 = 0.5 pixels a metre.
  scale_ = std::min(room.x / span.x, room.y / span.y);
  // Dots at even steps along the route.
  float length = 0.0f;
  for (std::size_t i = 1; i < line.size(); ++i) length += glm::distance(line[i - 1], line[i]);
  const std::size_t count = dots.size();
  std::size_t seg = 1;
  float before = 0.0f;  // route length up to line[seg - 1]
  for (std::size_t k = 0; k < count; ++k) {
    // Five dots on a 200 m route stand at 0, 50, 100, 150 and 200 m.
    const float at =
        count > 1 ? length * static_cast<float>(k) / static_cast<float>(count - 1) : 0.0f;
    // The distances only grow from dot to dot, so the segment is carried over and the line is
    // walked once. The walk stops at the last segment even if rounding puts the last dot past its
    // end.
    while (seg + 1 < line.size() && before + glm::distance(line[seg - 1], line[seg]) < at) {
      before += glm::distance(line[seg - 1], line[seg]);
      ++seg;
    }
    const float piece = glm::distance(line[seg - 1], line[seg]);
    // Two waypoints at the same spot make a piece of no length, which must not be divided by.
    const float t = piece > 0.0f ? std::clamp((at - before) / piece, 0.0f, 1.0f) : 0.0f;
    PlaceAt(dots[k].Get(), ToMap(line[seg - 1] + (line[seg] - line[seg - 1]) * t));
  }
  PlaceAt(endDot.Get(), ToMap(line.back()));
  return true;
}

void RouteMap::LateUpdate() {
  if (!ready_) ready_ = Read();
  if (!ready_ || !presents()) return;  // the car dot is only seen
  GameManager* gm = GameManager::instance(engine()).Get();
  cs::GameObject* car = gm ? gm->Car() : nullptr;
  if (!car) return;
  if (cs::Image* target = targetDot.Get()) {
    const std::optional<glm::vec3> to =
        gm->mission ? gm->mission->Target() : std::optional<glm::vec3>();
    if (target->gameObject().activeSelf() != to.has_value())
      target->gameObject().SetActive(to.has_value());
    if (to) PlaceAt(target, ToMap({to->x, to->z}));
  }
  const glm::vec3 p = car->transform().position();
  // A car far off the course stays on the map's rim, still showing the way back.
  const glm::vec2 half = size * 0.5f - glm::vec2(4.0f);
  cs::Image* dot = carDot.Get();
  if (!dot) return;
  cs::RectTransform* layout = carDotLayout_.Get();
  // A different dot in `carDot` makes the kept layout stale, so it is looked up again.
  if (!layout || carDotSeen_.Get() != dot) {
    layout = dot->GetComponent<cs::RectTransform>();
    carDotSeen_ = dot;
    carDotLayout_ = layout;
  }
  const glm::vec2 at = glm::clamp(ToMap({p.x, p.z}), -half, half);
  if (layout) layout->SetAnchoredPosition(at);
  // The map's up is +Z, so the heading's (x, z) is its direction on the map.
  const glm::vec3 f = car->transform().forward();
  const glm::vec2 facing(f.x, f.z);
  // A car pointing straight up or down has no heading on the map; the nose then stays where it
  // was.
  if (glm::length(facing) > 1e-3f) PlaceAt(carNose.Get(), at + glm::normalize(facing) * noseReach);
}

}  // namespace curbside
