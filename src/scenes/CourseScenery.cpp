#include "scenes/CourseScenery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "gameplay/GrassDrag.h"
#include "gameplay/LevelTheme.h"
#include "gameplay/data/CourseGeometry.h"
#include "kit/Shapes.h"
#include "kit/SurfaceLooks.h"
#include "platform/engine/GameObject.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/mesh/WorldLook.h"
#include "scenes/CourseParts.h"

namespace curbside {

namespace {

using Geo = CourseGeometry;
using Theme = LevelData::Theme;
using PropKind = LevelData::PropKind;

// Decides which list a piece joins in Build. Walls and kerbs are the pieces that are not drivable.
bool IsDrivable(LevelData::ShapeKind k) {
  return k == LevelData::ShapeKind::Road || k == LevelData::ShapeKind::Ramp;
}

// An integer hash without any state: the same key gives the same value. The low 16 bits are
// divided by 65535, so both 0 and 1 can come out, which matters where the result is scaled and cut
// to an integer. Unsigned overflow wraps, as the mixing needs.
float Jitter(std::uint32_t k) {  // 0..1
  k ^= k >> 16;
  k *= 0x7feb352du;
  k ^= k >> 15;
  k *= 0x846ca68bu;
  k ^= k >> 16;
  return static_cast<float>(k & 0xffffu) / 65535.0f;
}

cs::MeshRenderer* Look(cs::GameObject& parent, const std::string& name, Shape shape, glm::vec3 size,
                       glm::vec3 pos, float yaw, const cs::Material& look) {
  cs::GameObject* go = CourseParts::Placed(parent, name, pos, {0, yaw, 0});
  auto* r = go->AddComponent<cs::MeshRenderer>();
  Shapes::Set(*r, shape, size);
  r->SetMaterial(look);
  return r;
}

// A solid box standing on the ground (y = -0.5) with its look.
cs::GameObject* Solid(cs::GameObject& parent, const std::string& name, glm::vec3 at, glm::vec3 size,
                      float yaw, const cs::Material& look, Shape shape = Shape::Box) {
  LevelData::Box b;
  b.pos = {at.x, -0.5f + size.y * 0.5f, at.z};
  b.size = size;
  b.yaw = yaw;
  return CourseParts::BoxObject(parent, name, b, "Untagged", false, &look, shape);
}

// A town building's storey, metres: its windows' rows.
constexpr float kStorey = 3.2f;

const cs::Material& Facade(int i) {
  static const std::array<cs::Material, 5> looks = [] {
    const glm::vec3 colours[5] = {{0.78f, 0.70f, 0.58f},
                                  {0.62f, 0.34f, 0.27f},
                                  {0.70f, 0.72f, 0.74f},
                                  {0.86f, 0.82f, 0.70f},
                                  {0.40f, 0.46f, 0.55f}};
    std::array<cs::Material, 5> out;
    for (int k = 0; k < 5; ++k)
      // Storeys of 3.2 m with a window in every bay, shop panes and a door
      // on the ground floor; the glass a dark sky blue.
      out[k] = SurfaceLooks::Painted(SurfaceLooks::Look("Facade", colours[k], 0.15f),
                                     cs::SurfacePattern::Windows, kStorey, {0.20f, 0.27f, 0.36f});
    return out;
  }();
  return looks[static_cast<std::size_t>(i) % looks.size()];
}

const cs::Material& ContainerLook(int i) {
  static const std::array<cs::Material, 4> looks = [] {
    const glm::vec3 colours[4] = {
        {0.75f, 0.18f, 0.12f}, {0.12f, 0.32f, 0.62f}, {0.16f, 0.52f, 0.30f}, {0.88f, 0.52f, 0.12f}};
    std::array<cs::Material, 4> out;
    for (int k = 0; k < 4; ++k)
      // Corrugated sides: light ribs every 0.6 m.
      out[k] = SurfaceLooks::Painted(SurfaceLooks::Look("Container", colours[k], 0.3f),
                                     cs::SurfacePattern::Stripes, 0.6f, colours[k] * 0.75f);
    return out;
  }();
  return looks[static_cast<std::size_t>(i) % looks.size()];
}

const cs::Material& CarPaint(int i) {
  static const std::array<cs::Material, 5> looks = {
      SurfaceLooks::Look("ParkedCar", {0.75f, 0.75f, 0.78f}, 0.6f),
      SurfaceLooks::Look("ParkedCar", {0.15f, 0.2f, 0.45f}, 0.6f),
      SurfaceLooks::Look("ParkedCar", {0.6f, 0.1f, 0.1f}, 0.6f),
      SurfaceLooks::Look("ParkedCar", {0.1f, 0.1f, 0.12f}, 0.6f),
      SurfaceLooks::Look("ParkedCar", {0.9f, 0.9f, 0.88f}, 0.6f)};
  return looks[static_cast<std::size_t>(i) % looks.size()];
}

// What stands on a flat roof of `size` (the building's, about its centre):
// the stair and lift housing, air-conditioning units and, on some, a water
// tank. Looks only: nothing up there can be reached.
void DressRoof(cs::GameObject& building, glm::vec3 size, int n) {
  static const cs::Material kHousing = SurfaceLooks::Look("RoofHousing", {0.55f, 0.54f, 0.52f});
  static const cs::Material kUnit = SurfaceLooks::Look("RoofUnit", {0.72f, 0.74f, 0.76f}, 0.4f);
  static const cs::Material kTank =
      SurfaceLooks::Painted(SurfaceLooks::Look("RoofTank", {0.45f, 0.33f, 0.24f}, 0.05f),
                            cs::SurfacePattern::Stripes, 0.5f, {0.36f, 0.26f, 0.19f});
  const float top = size.y * 0.5f + 0.5f;
  const auto k = static_cast<std::uint32_t>(n) * 2654435761u;
  const float sx = Jitter(k) < 0.5f ? -1.0f : 1.0f, sz = Jitter(k + 1u) < 0.5f ? -1.0f : 1.0f;
  Look(building, "Housing", Shape::Box, {2.6f, 2.8f, 3.0f},
       {sx * (size.x * 0.5f - 2.3f), top + 1.4f, sz * (size.z * 0.5f - 2.5f)}, 0.0f, kHousing);
  for (int u = 0; u < 2; ++u)
    Look(building, "AirUnit", Shape::Box, {1.2f, 0.8f, 1.0f},
         {-sx * (size.x * 0.5f - 1.6f), top + 0.4f, (u == 0 ? -1.0f : 1.0f) * 1.4f}, 0.0f, kUnit);
  if (Jitter(k + 2u) < 0.5f)
    Look(building, "WaterTank", Shape::Box, {2.0f, 2.2f, 2.0f},
         {0.0f, top + 1.1f, -sz * (size.z * 0.5f - 2.2f)}, 0.0f, kTank);
}

// A shop's awning over the ground floor of a building of `size`, on its
// face towards `facing` (-1 or +1 along its local X).
void AddAwning(cs::GameObject& building, glm::vec3 size, float facing, int n) {
  static const std::array<cs::Material, 3> kCanvas = {
      SurfaceLooks::Painted(SurfaceLooks::Look("Awning", {0.70f, 0.14f, 0.12f}, 0.05f),
                            cs::SurfacePattern::Stripes, 1.2f, {0.92f, 0.90f, 0.84f}),
      SurfaceLooks::Painted(SurfaceLooks::Look("Awning", {0.12f, 0.42f, 0.26f}, 0.05f),
                            cs::SurfacePattern::Stripes, 1.2f, {0.92f, 0.90f, 0.84f}),
      SurfaceLooks::Painted(SurfaceLooks::Look("Awning", {0.16f, 0.26f, 0.52f}, 0.05f),
                            cs::SurfacePattern::Stripes, 1.2f, {0.92f, 0.90f, 0.84f})};
  Look(building, "Awning", Shape::Box, {1.1f, 0.14f, size.z * 0.8f},
       {facing * (size.x * 0.5f + 0.55f), -size.y * 0.5f + kStorey * 0.86f, 0.0f}, 0.0f,
       kCanvas[static_cast<std::size_t>(n) % kCanvas.size()]);
}

// What stands on a town's pavement, looks only (no collider: the walls keep
// the car on the street): a bench, a litter bin, a planter with a young
// tree, or a pair of bollards, by `kind`, at `at` on the ground, turned
// `yaw` to face the road along its local -Z.
void PlaceStreetFurniture(cs::GameObject& parent, int kind, glm::vec3 at, float yaw, int n) {
  static const cs::Material kWood = SurfaceLooks::Look("BenchWood", {0.52f, 0.34f, 0.20f}, 0.05f);
  static const cs::Material kMetal = SurfaceLooks::Look("StreetMetal", {0.20f, 0.22f, 0.24f}, 0.4f);
  static const cs::Material kBin = SurfaceLooks::Look("LitterBin", {0.14f, 0.32f, 0.20f}, 0.3f);
  static const cs::Material kPlanter =
      SurfaceLooks::Painted(SurfaceLooks::Look("Planter", {0.62f, 0.60f, 0.56f}, 0.05f),
                            cs::SurfacePattern::Panels, 1.0f);
  static const cs::Material kTree = SurfaceLooks::Look("TreeLeaves", {0.24f, 0.50f, 0.22f}, 0.05f);
  const glm::vec3 ground{at.x, -0.5f, at.z};
  cs::GameObject* go =
      CourseParts::Placed(parent, "Street" + std::to_string(n), ground, {0, yaw, 0});
  switch (kind % 4) {
    case 0:  // a bench facing the road
      Look(*go, "Seat", Shape::Box, {1.7f, 0.08f, 0.45f}, {0, 0.45f, 0}, 0.0f, kWood);
      Look(*go, "Back", Shape::Box, {1.7f, 0.42f, 0.06f}, {0, 0.72f, 0.22f}, 0.0f, kWood);
      for (float side : {-0.7f, 0.7f})
        Look(*go, "Leg", Shape::Box, {0.07f, 0.45f, 0.45f}, {side, 0.225f, 0.0f}, 0.0f, kMetal);
      break;
    case 1:
      Look(*go, "Bin", Shape::Box, {0.5f, 0.9f, 0.5f}, {0, 0.45f, 0}, 0.0f, kBin);
      break;
    case 2:
      Look(*go, "Planter", Shape::Box, {1.1f, 0.55f, 1.1f}, {0, 0.275f, 0}, 0.0f, kPlanter);
      Look(*go, "Tree", Shape::Tree, {1.6f, 3.4f, 1.6f}, {0, 0.55f + 1.7f, 0}, 0.0f, kTree);
      break;
    default:
      for (float side : {-0.9f, 0.0f, 0.9f})
        Look(*go, "Bollard", Shape::Box, {0.18f, 0.8f, 0.18f}, {side, 0.4f, 0}, 0.0f, kMetal);
      break;
  }
}

// Builds one piece of scenery of `kind` standing at `at` (y ignored), `size`
// its whole extents, turned `yaw`; returns a building's object (else null).
cs::GameObject* Place(cs::GameObject& parent, PropKind kind, glm::vec3 at, glm::vec3 size,
                      float yaw, int n, bool night) {
  static const cs::Material kTree = SurfaceLooks::Look("TreeLeaves", {0.20f, 0.46f, 0.20f}, 0.05f);
  static const cs::Material kRoof = SurfaceLooks::Look("Roof", {0.28f, 0.28f, 0.30f}, 0.1f);
  static const cs::Material kPole = SurfaceLooks::Look("LampPole", {0.32f, 0.33f, 0.35f}, 0.4f);
  static const cs::Material kLamp =
      SurfaceLooks::Look("LampLight", {1.0f, 0.86f, 0.55f}, 0.2f, true);
  static const cs::Material kLampOff = SurfaceLooks::Look("LampHead", {0.85f, 0.85f, 0.8f}, 0.5f);
  static const cs::Material kFence = SurfaceLooks::Look("FenceWood", {0.55f, 0.40f, 0.25f}, 0.05f);
  static const cs::Material kCrane =
      SurfaceLooks::Painted(SurfaceLooks::Look("CraneYellow", {0.95f, 0.72f, 0.10f}, 0.3f),
                            cs::SurfacePattern::Diagonal, 2.0f, {0.15f, 0.15f, 0.15f});
  const std::string id = std::to_string(n);
  const glm::vec3 ground{at.x, -0.5f, at.z};
  switch (kind) {
    case PropKind::Tree:
      Look(parent, "Tree" + id, Shape::Tree, size, ground + glm::vec3(0, size.y * 0.5f, 0), yaw,
           kTree);
      break;
    case PropKind::Building: {
      cs::GameObject* b = Solid(parent, "Building" + id, at, size, yaw, Facade(n));
      Look(*b, "RoofCap", Shape::Box, {size.x + 0.4f, 0.5f, size.z + 0.4f},
           {0, size.y * 0.5f + 0.25f, 0}, 0.0f, kRoof);
      DressRoof(*b, size, n);
      return b;
    }
    case PropKind::Container:
      Solid(parent, "Container" + id, at, size, yaw, ContainerLook(n));
      break;
    case PropKind::ParkedCar:
      Solid(parent, "ParkedCar" + id, at, size, yaw, CarPaint(n), Shape::CarBody);
      break;
    case PropKind::Crane: {
      // Two legs and a beam across the top: a gantry crane over the quay.
      cs::GameObject* c = CourseParts::Placed(parent, "Crane" + id, ground, {0, yaw, 0});
      const float leg = 1.2f;
      for (float side : {-1.0f, 1.0f})
        for (float end : {-1.0f, 1.0f})
          Look(*c, "Leg", Shape::Box, {leg, size.y, leg},
               {side * (size.x * 0.5f - leg * 0.5f), size.y * 0.5f,
                end * (size.z * 0.5f - leg * 0.5f)},
               0.0f, kCrane);
      for (float end : {-1.0f, 1.0f})
        Look(*c, "Beam", Shape::Box, {size.x, 1.6f, leg},
             {0, size.y - 0.8f, end * (size.z * 0.5f - leg * 0.5f)}, 0.0f, kCrane);
      Look(*c, "Cab", Shape::Box, {3.0f, 2.4f, size.z - 2.0f * leg},
           {size.x * 0.15f, size.y - 2.8f, 0}, 0.0f, kRoof);
      break;
    }
    case PropKind::Lamp: {
      cs::GameObject* l = CourseParts::Placed(parent, "Lamp" + id, ground, {0, yaw, 0});
      Look(*l, "Pole", Shape::Box, {0.18f, size.y, 0.18f}, {0, size.y * 0.5f, 0}, 0.0f, kPole);
      Look(*l, "Arm", Shape::Box, {0.12f, 0.12f, 1.4f}, {0, size.y - 0.1f, 0.65f}, 0.0f, kPole);
      Look(*l, "Head", Shape::Box, {0.45f, 0.2f, 0.7f}, {0, size.y - 0.22f, 1.3f}, 0.0f,
           night ? kLamp : kLampOff);
      break;
    }
    case PropKind::Fence: {
      // Posts every 2.5 m along its length (local Z) and two rails.
      cs::GameObject* f = CourseParts::Placed(parent, "Fence" + id, ground, {0, yaw, 0});
      const int posts = std::max(2, static_cast<int>(size.z / 2.5f) + 1);
      for (int i = 0; i < posts; ++i)
        Look(*f, "Post", Shape::Box, {0.15f, size.y, 0.15f},
             {0, size.y * 0.5f, -size.z * 0.5f + size.z * static_cast<float>(i) / (posts - 1)},
             0.0f, kFence);
      for (float h : {0.45f, 0.85f})
        Look(*f, "Rail", Shape::Box, {0.08f, 0.12f, size.z}, {0, size.y * h, 0}, 0.0f, kFence);
      break;
    }
  }
  return nullptr;
}

}  // namespace

void CourseScenery::Build(cs::GameObject& root, const LevelData& data, cs::MeshRenderer* ground,
                          const std::vector<RoadStrip>& strips) {
  const Theme theme = data.theme;
  const bool night = theme == Theme::Night;

  // Sky, sun and fog.
  auto* world = root.AddComponent<cs::WorldLook>();
  if (night) {
    world->skyZenith = {0.02f, 0.03f, 0.08f};
    world->skyHorizon = {0.10f, 0.12f, 0.20f};
    world->sunDirection = {-0.3f, 0.8f, 0.4f};  // a high moon
    world->sunColor = {0.42f, 0.48f, 0.66f};
    world->fogDensity = 0.0065f;
  } else if (theme == Theme::Docks) {
    world->skyZenith = {0.36f, 0.50f, 0.70f};
    world->skyHorizon = {0.78f, 0.82f, 0.86f};
    world->fogDensity = 0.0055f;  // sea haze
  } else if (theme == Theme::Town) {
    world->skyHorizon = {0.80f, 0.83f, 0.88f};
    world->sunDirection = {0.55f, 0.65f, -0.25f};
  }

  // The ground this course lends the shared ground.
  auto* lend = root.AddComponent<LevelTheme>();
  lend->ground = ground;
  switch (theme) {
    case Theme::Countryside:
      lend->groundLook = {"Grass", {0.32f, 0.55f, 0.25f, 1.0f}, 0.0f, false};
      break;
    case Theme::Night:
      lend->groundLook = {"GrassNight", {0.10f, 0.20f, 0.10f, 1.0f}, 0.0f, false};
      break;
    case Theme::Town:
      lend->groundLook = {"Pavement", {0.56f, 0.55f, 0.52f, 1.0f}, 0.1f, false};
      break;
    case Theme::CarPark:
      lend->groundLook = {"Verge", {0.40f, 0.52f, 0.30f, 1.0f}, 0.0f, false};
      break;
    case Theme::Docks:
      lend->groundLook = {"Quay", {0.50f, 0.50f, 0.48f, 1.0f}, 0.1f, false};
      break;
  }
  lend->groundLook.pattern = theme == Theme::Town || theme == Theme::Docks
                                 ? cs::SurfacePattern::Panels
                                 : cs::SurfacePattern::Grain;
  lend->groundLook.period = 6.0f;

  // The drivable pieces, seen from above.
  std::vector<Geo::Rect> drivable, solid;
  for (const auto& s : data.geometry)
    (IsDrivable(s.kind) ? drivable : solid).push_back(Geo::Footprint(s));
  root.AddComponent<GrassDrag>()->surfaces = drivable;

  // Whether a footprint of `size` (x across, z along) at `p` turned `yaw`
  // keeps `clearance` off the road and 1 m off every wall and kerb.
  auto clear = [&](glm::vec3 p, glm::vec2 size, float yaw, float clearance) {
    LevelData::Box b;
    b.pos = p;
    b.size = {size.x, 1.0f, size.y};
    b.yaw = yaw;
    const Geo::Rect r = Geo::Footprint(b);
    for (const Geo::Rect& d : drivable)
      if (Geo::Within(d, r, clearance)) return false;
    for (const Geo::Rect& w : solid)
      if (Geo::Within(w, r, 1.0f)) return false;
    return true;
  };

  cs::GameObject* scenery = CourseParts::Placed(root, "Scenery", {0, 0, 0}, {0, 0, 0});
  std::uint32_t key = static_cast<std::uint32_t>(data.number) * 7919u;
  int n = 0;
  const float kClear = kSceneryClearance;
  // Buildings line a town's streets closer; the walls and kerbs keep the
  // camera on the street.
  constexpr float kTownSetback = 4.0f;
  for (const auto& s : data.geometry) {
    if (s.kind != LevelData::ShapeKind::Road) continue;
    const glm::quat rot = s.Rotation();
    const float half = s.size.x * 0.5f;
    auto side = [&](float across, float along) {
      return s.pos + rot * glm::vec3(across, 0.0f, along);
    };
    for (float sign : {-1.0f, 1.0f}) {
      float z = -s.size.z * 0.5f;
      while (z < s.size.z * 0.5f) {
        ++key;
        float step = 28.0f;
        switch (theme) {
          case Theme::Countryside:
          case Theme::Night: {
            const float height = 5.0f + 3.0f * Jitter(key * 3u);
            const glm::vec3 at = side(sign * (half + kClear + 2.0f + 10.0f * Jitter(key * 5u)),
                                      z + 8.0f * Jitter(key * 7u));
            if (clear(at, glm::vec2(height * 0.5f), 0.0f, kClear))
              Place(*scenery, PropKind::Tree, at, {height * 0.5f, height, height * 0.5f}, 0.0f, ++n,
                    night);
            // Further out, a loose stand of taller firs.
            for (int t = 0; t < 2; ++t) {
              const auto k = key * 23u + static_cast<std::uint32_t>(t) * 101u;
              const float tall = 6.0f + 5.0f * Jitter(k);
              const glm::vec3 far = side(sign * (half + kClear + 16.0f + 22.0f * Jitter(k + 1u)),
                                         z + 28.0f * Jitter(k + 2u));
              if (clear(far, glm::vec2(tall * 0.5f), 0.0f, kClear))
                Place(*scenery, PropKind::Tree, far, {tall * 0.5f, tall, tall * 0.5f}, 0.0f, ++n,
                      night);
            }
            if (night) {
              const glm::vec3 lamp = side(sign * (half + kClear * 0.5f), z + 14.0f);
              if (clear(lamp, glm::vec2(0.4f), 0.0f, kClear * 0.4f))
                Place(*scenery, PropKind::Lamp, lamp, {0.3f, 6.0f, 0.3f},
                      s.yaw + (sign < 0 ? 90.0f : -90.0f), ++n, true);
            }
            break;
          }
          case Theme::Town: {
            const float width = 10.0f + 8.0f * Jitter(key * 3u);
            const float depth = 10.0f + 6.0f * Jitter(key * 5u);
            const float height = 8.0f + 22.0f * Jitter(key * 7u);
            step = width + 2.0f;
            const glm::vec3 at =
                side(sign * (half + kTownSetback + depth * 0.5f), z + width * 0.5f);
            if (clear(at, {depth, width}, s.yaw, kTownSetback)) {
              cs::GameObject* b = Place(*scenery, PropKind::Building, at, {depth, height, width},
                                        s.yaw, ++n, false);
              // Its ground floor faces the road.
              if (b && Jitter(key * 17u) < 0.6f) AddAwning(*b, {depth, height, width}, -sign, n);
            }
            // The pavement before it: a lamp, then benches, bins, planters
            // and bollards in turn.
            for (int f = 0; f < 2; ++f) {
              const float along = z + width * (f == 0 ? 0.25f : 0.75f);
              const glm::vec3 spot = side(sign * (half + 2.9f), along);
              const float face = s.yaw + (sign < 0 ? 90.0f : -90.0f);
              if (!clear(spot, glm::vec2(1.8f), 0.0f, 1.9f)) continue;
              if (f == 0 && Jitter(key * 19u) < 0.5f)
                Place(*scenery, PropKind::Lamp, spot, {0.3f, 6.5f, 0.3f}, face, ++n, false);
              else
                PlaceStreetFurniture(*scenery, static_cast<int>(key) + f, spot, face, ++n);
            }
            break;
          }
          case Theme::CarPark: {
            step = 24.0f;
            const glm::vec3 lamp = side(sign * (half + 3.0f), z + 6.0f);
            if (clear(lamp, glm::vec2(0.4f), 0.0f, 2.5f))
              Place(*scenery, PropKind::Lamp, lamp, {0.3f, 7.0f, 0.3f},
                    s.yaw + (sign < 0 ? 90.0f : -90.0f), ++n, false);
            // A row of parked cars, noses to the road.
            for (int c = 0; c < 3; ++c) {
              if (Jitter(key * 11u + static_cast<std::uint32_t>(c)) < 0.3f) continue;
              const glm::vec3 car = side(sign * (half + kClear + 2.5f), z + 10.0f + 3.0f * c);
              if (clear(car, {4.3f, 1.8f}, s.yaw, kClear))
                Place(*scenery, PropKind::ParkedCar, car, {1.8f, 1.45f, 4.3f}, s.yaw + 90.0f, ++n,
                      false);
            }
            break;
          }
          case Theme::Docks: {
            step = 16.0f;
            const int stack = 1 + static_cast<int>(Jitter(key * 3u) * 2.99f);
            const glm::vec3 at = side(sign * (half + kClear + 2.0f), z + 7.0f);
            if (clear(at, {2.6f, 12.2f}, s.yaw, kClear))
              for (int k = 0; k < stack; ++k) {
                cs::GameObject* box =
                    Solid(*scenery, "Container" + std::to_string(++n), at, {12.2f, 2.6f, 2.6f},
                          s.yaw + 90.0f, ContainerLook(static_cast<int>(key) + k));
                box->transform().SetLocalPosition({at.x, -0.5f + 1.3f + 2.6f * k, at.z});
              }
            if (Jitter(key * 13u) < 0.2f) {
              const glm::vec3 crane = side(sign * (half + kClear + 18.0f), z + 8.0f);
              if (clear(crane, {16.0f, 10.0f}, s.yaw, kClear))
                Place(*scenery, PropKind::Crane, crane, {16.0f, 26.0f, 10.0f}, s.yaw, ++n, false);
            }
            break;
          }
        }
        z += step;
      }
    }
  }

  // The level's own props.
  for (const LevelData::Prop& p : data.props)
    Place(*scenery, p.kind, p.pos, p.size, p.yaw, ++n, night);

  // Verges: a slope of kVergeSlope degrees on every side of a flat road
  // whose top stands up to 1.2 m over the ground, from 1 cm under its top
  // edge down into the ground, so a car that left the road drives back up
  // onto it instead of stopping at a 0.5 m step. Solid, with a look; where
  // a verge runs under a neighbouring piece, that piece's top hides it.
  static const cs::Material kVerge = SurfaceLooks::Painted(
      SurfaceLooks::Look("Verge", {0.42f, 0.40f, 0.36f}, 0.05f), cs::SurfacePattern::Grain, 1.0f);
  constexpr float kVergeSlope = 12.0f;  // degrees
  constexpr float kVergeThickness = 0.3f;
  cs::GameObject* verges = CourseParts::Placed(root, "Verges", {0, 0, 0}, {0, 0, 0});
  // A bend's roads keep their verges as colliders; the strip's own verges
  // are their look, except at the strip's two free ends.
  const std::vector<bool> inStrip = RoadStrip::Members(strips, data.geometry.size());
  std::vector<glm::vec2> freeEnds;
  for (const RoadStrip& strip : strips) {
    freeEnds.push_back(strip.stations.front().point);
    freeEnds.push_back(strip.stations.back().point);
  }
  int v = 0;
  for (std::size_t i = 0; i < data.geometry.size(); ++i) {
    const auto& s = data.geometry[i];
    if (s.kind != LevelData::ShapeKind::Road || s.pitch != 0.0f || s.roll != 0.0f) continue;
    const float top = s.pos.y + s.size.y * 0.5f - 0.01f;
    const float drop = top + 0.5f;  // to the ground's top
    if (drop < 0.05f || drop > 1.2f) continue;
    const float theta = glm::radians(kVergeSlope);
    const float run = drop / std::tan(theta);
    const Geo::Rect r = Geo::Footprint(s);
    struct Edge {
      glm::vec2 out;  // outward, flat
      float reach;    // centre to the edge
      float length;   // of the edge
    };
    for (const Edge& e :
         {Edge{r.axisX, r.half.x, r.half.y * 2.0f}, Edge{-r.axisX, r.half.x, r.half.y * 2.0f},
          Edge{r.axisZ, r.half.y, r.half.x * 2.0f}, Edge{-r.axisZ, r.half.y, r.half.x * 2.0f}}) {
      const glm::vec2 faceCentre = r.center + e.out * (e.reach + run * 0.5f);
      const float faceY = top - drop * 0.5f;
      LevelData::Box b;
      // Its local +Z points outwards; a positive pitch tips that end down.
      b.yaw = glm::degrees(std::atan2(e.out.x, e.out.y));
      b.pitch = kVergeSlope;
      b.size = {e.length, kVergeThickness, run / std::cos(theta)};
      const glm::vec2 down = e.out * (std::sin(theta) * kVergeThickness * 0.5f);
      b.pos = {faceCentre.x - down.x, faceY - std::cos(theta) * kVergeThickness * 0.5f,
               faceCentre.y - down.y};
      bool drawn = !inStrip[i];
      if (!drawn && std::abs(glm::dot(e.out, r.axisZ)) > 0.5f) {
        const glm::vec2 end = r.center + e.out * e.reach;
        for (glm::vec2 f : freeEnds) drawn = drawn || glm::distance(f, end) < 0.01f;
      }
      CourseParts::BoxObject(*verges, "Verge" + std::to_string(++v), b, "Untagged", false,
                             drawn ? &kVerge : nullptr);
    }
  }
  v = 0;
  for (const RoadStrip& strip : strips) {
    const float drop = strip.top - 0.01f + 0.5f;  // to the ground's top
    if (drop < 0.05f || drop > 1.2f) continue;
    cs::GameObject* go =
        CourseParts::Placed(*verges, "VergeStrip" + std::to_string(++v), {0, 0, 0}, {0, 0, 0});
    auto* r = go->AddComponent<cs::MeshRenderer>();
    r->SetMesh(std::make_shared<const cs::MeshData>(strip.VergeMesh(-0.5f, kVergeSlope)),
               cs::MeshKind::Built);
    r->SetMaterial(kVerge);
    r->SetCastShadow(false);  // it lies on the ground
  }

  // Road ends the course does not go on from get a barrier across them, so
  // a road never just stops in the grass. An end is open when 1.5 m past it
  // is on no drivable piece; an end the driver's route passes is left open.
  std::vector<glm::vec2> route;
  for (const auto& w : data.autoplay) route.push_back(Geo::Flat(w.pos));
  static const cs::Material& kBarrier = SurfaceLooks::EndBarrier();
  int ends = 0;
  for (const auto& s : data.geometry) {
    if (s.kind != LevelData::ShapeKind::Road) continue;
    const Geo::Rect r = Geo::Footprint(s);
    for (float sign : {-1.0f, 1.0f}) {
      const glm::vec2 edge = r.center + r.axisZ * (sign * r.half.y);
      const glm::vec2 past = edge + r.axisZ * (sign * 1.5f);
      if (std::any_of(drivable.begin(), drivable.end(),
                      [&](const Geo::Rect& o) { return Geo::Contains(o, past, 0.0f); }))
        continue;
      LevelData::Box b;
      const glm::vec2 at = edge + r.axisZ * (sign * 0.4f);
      b.pos = {at.x, 0.55f, at.y};
      b.size = {s.size.x + 1.0f, 1.1f, 0.4f};
      b.yaw = s.yaw;
      Geo::Rect br = Geo::Footprint(b);
      br.half += glm::vec2(0.0f, 2.5f);
      bool onRoute = false;
      for (std::size_t i = 0; i + 1 < route.size() && !onRoute; ++i)
        onRoute = Geo::Distance(br, route[i], route[i + 1]) == 0.0f;
      if (onRoute) continue;
      CourseParts::BoxObject(root, "RoadEnd" + std::to_string(++ends), b, "Untagged", false,
                             &kBarrier);
    }
  }
}

}  // namespace curbside
