/*
 * Builds the object for one taxi mission out of a level's roads. Build first copies the level,
 * empties the parts a mission doesn't use and hands the copy to CourseBuilder, then adds the arrow
 * points, the fares and the moving cars to the root it gets back. Fares and traffic name places by
 * index into the level's autoplay route, so those indices must lie inside it, and the mission
 * needs at least one fare. The results are collected in the MissionJob on the root, whose fares
 * and obstacles lists point at the objects made here.
 */
#include "scenes/MissionCourseBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gameplay/ArrowRoute.h"
#include "gameplay/DriveRoute.h"
#include "gameplay/Level.h"
#include "gameplay/MissionHud.h"
#include "gameplay/MissionJob.h"
#include "gameplay/MissionTraffic.h"
#include "gameplay/data/LevelData.h"
#include "gameplay/data/MissionData.h"
#include "kit/CharacterAnimation.h"
#include "kit/FigureFactory.h"
#include "kit/Shapes.h"
#include "kit/SurfaceLooks.h"
#include "platform/engine/Scene.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/physics/SphereCollider.h"
#include "scenes/CourseBuilder.h"
#include "scenes/CourseParts.h"

namespace curbside {

namespace {

constexpr float kKerbSide = 7.5f;  // metres right of the route: where customers wait

// The way the route runs at point `i` (flat, unit length).
glm::vec3 RouteDirection(const std::vector<LevelData::Waypoint>& route, int i) {
  const int n = static_cast<int>(route.size());
  // The neighbours on both sides give the direction, which smooths a bend. At either end the index
  // is clamped: point 0 uses points 0 and 1.
  const int a = std::max(0, i - 1), b = std::min(n - 1, i + 1);
  glm::vec3 d = route[b].pos - route[a].pos;
  d.y = 0.0f;
  // Points that coincide in plan have no direction; +Z stands in, since normalising a zero vector
  // would give NaN.
  return glm::length(d) > 1e-4f ? glm::normalize(d) : glm::vec3(0, 0, 1);
}

// The way the route arrives at point `i`: from the point before it.
glm::vec3 ArrivalDirection(const std::vector<LevelData::Waypoint>& route, int i) {
  if (i <= 0) return RouteDirection(route, i);
  glm::vec3 d = route[i].pos - route[i - 1].pos;
  d.y = 0.0f;
  return glm::length(d) > 1e-4f ? glm::normalize(d) : RouteDirection(route, i);
}

// A quarter turn in plan: +Z forward gives +X as right. A flat unit vector stays flat and unit
// length.
glm::vec3 RightOf(glm::vec3 forward) {
  return {forward.z, 0.0f, -forward.x};
}

// Yaw in degrees with +Z as zero, so atan2 takes x first: +X gives 90.
float YawOf(glm::vec3 forward) {
  return glm::degrees(std::atan2(forward.x, forward.z));
}

cs::MeshRenderer* Look(cs::GameObject& parent, const std::string& name, Shape shape, glm::vec3 size,
                       glm::vec3 pos, const cs::Material& look, float yaw = 0.0f) {
  cs::GameObject* go = CourseParts::Placed(parent, name, pos, {0, yaw, 0});
  auto* r = go->AddComponent<cs::MeshRenderer>();
  Shapes::Set(*r, shape, size);
  r->SetMaterial(look);
  return r;
}

// A square ring of four flat bars and a beam of light over its centre.
cs::GameObject* Ring(cs::GameObject& root, const std::string& name, glm::vec3 at, float radius,
                     glm::vec3 rgb) {
  cs::GameObject* marker = CourseParts::Placed(root, name, at, {0, 0, 0});
  const cs::Material bar = SurfaceLooks::Look((name + "Bar").c_str(), rgb, 0.2f, true);
  const float w = 0.45f, y = 0.04f;
  Look(*marker, "Near", Shape::Plane, {radius * 2, 0.02f, w}, {0, y, -radius}, bar);
  Look(*marker, "Far", Shape::Plane, {radius * 2, 0.02f, w}, {0, y, radius}, bar);
  Look(*marker, "Left", Shape::Plane, {w, 0.02f, radius * 2}, {-radius, y, 0}, bar);
  Look(*marker, "Right", Shape::Plane, {w, 0.02f, radius * 2}, {radius, y, 0}, bar);
  cs::Material beam = SurfaceLooks::Look((name + "Beam").c_str(), rgb, 0.0f, true);
  beam.color.a = 0.35f;
  auto* b = Look(*marker, "Beam", Shape::Box, {0.7f, 9.0f, 0.7f}, {0, 4.5f, 0}, beam);
  b->SetCastShadow(false);
  return marker;
}

}  // namespace

cs::GameObject* MissionCourseBuilder::Build(cs::Scene& scene, const MissionData& mission,
                                            const LevelData& course, MissionHud* hud,
                                            cs::MeshRenderer* ground) {
  // The course's roads and scenery only: the level's own items would stand
  // in the taxi's way and count for nothing here.
  LevelData roads = course;
  roads.checkpoints.clear();
  roads.fuelCans.clear();
  roads.hurdles.clear();
  roads.finish.reset();
  roads.bay.reset();
  roads.gates.clear();
  roads.arrowRoute.clear();
  roads.traffic.clear();
  const auto& route = course.autoplay;
  // The last fare's drop-off ends the mission: it sets the road's end, the driver's last waypoint
  // and the last arrow point.
  const int last = mission.fares.back().dropoff;
  roads.end.pos = route[last].pos;
  roads.time = mission.time;
  int fullPay = 0;
  // The full reward counts each fare's tip in full; two fares of 100 + 20 and 150 + 30 make 300.
  for (const auto& f : mission.fares) fullPay += f.pay + f.tip;
  roads.reward = fullPay;
  cs::GameObject* root = CourseBuilder::Build(scene, roads, nullptr, ground);
  root->name = "Mission" + std::to_string(mission.mode) + "_" + std::to_string(mission.number);

  // The driver's route ends at the last drop-off.
  if (auto* drive = root->GetComponent<DriveRoute>())
    if (static_cast<int>(drive->waypoints.size()) > last + 1) drive->waypoints.resize(last + 1);

  auto* job = root->AddComponent<MissionJob>();
  job->mode = mission.mode;
  job->level = mission.number;
  job->hud = hud;
  job->bayWidth = mission.bayWidth;
  job->bayLength = mission.bayLength;

  // Guide-arrow points along the way, through every stop.
  auto* arrows = root->GetComponent<ArrowRoute>();
  std::vector<int> stops;
  for (const auto& f : mission.fares) {
    stops.push_back(f.pickup);
    stops.push_back(f.dropoff);
  }
  int n = 0;
  for (int i = 1; i <= last; ++i) {
    // Each stop gets a point, and so does each fourth route point. With stops 3 and 10 and last =
    // 10, the points are 3, 4, 8 and 10. Point 0 is left out.
    const bool stop = std::find(stops.begin(), stops.end(), i) != stops.end();
    if (!stop && i % 4 != 0) continue;
    cs::GameObject* go =
        CourseParts::Placed(*root, "GreenPointer" + std::to_string(++n), route[i].pos, {0, 0, 0});
    go->tag = "GreenPointer";
    auto* sphere = go->AddComponent<cs::SphereCollider>();
    sphere->SetRadius(stop ? 3.0f : 4.5f);
    sphere->SetTrigger(true);
    if (arrows) arrows->points.emplace_back(go);
  }

  // Static, so the material is made on the first call and shared by later missions.
  static const cs::Material kZone = [] {
    cs::Material m = SurfaceLooks::Look("PickupZone", {1.0f, 0.82f, 0.1f}, 0.1f, true);
    m.color.a = 0.45f;
    return m;
  }();
  static const cs::Material kCone = SurfaceLooks::Look("BayCone", {1.0f, 0.42f, 0.05f}, 0.3f);
  int fareNo = 0;
  for (const auto& f : mission.fares) {
    ++fareNo;
    const std::string tag = std::to_string(fareNo);
    MissionJob::Fare fare;
    fare.place = f.place;
    fare.pay = f.pay;
    fare.tip = f.tip;
    fare.pickup = route[f.pickup].pos;
    fare.dropoff = route[f.dropoff].pos;

    // The pick-up: a glowing pad on the road and the customer at its kerb.
    const glm::vec3 along = RouteDirection(route, f.pickup);
    cs::GameObject* zone =
        CourseParts::Placed(*root, "PickupZone" + tag, fare.pickup, {0, YawOf(along), 0});
    Look(*zone, "Pad", Shape::Plane, {job->pickupRadius * 1.6f, 0.02f, job->pickupRadius * 1.6f},
         {0, 0.03f, 0}, kZone);
    fare.pickupZone = zone;
    cs::GameObject* customer = FigureFactory::Build(
        scene, "Customer" + tag, FigureFactory::Look(mission.mode * 3 + mission.number + fareNo),
        &root->transform());
    // On a route running along +Z the customer stands at +X, 7.5 from the route line, and the yaw
    // of -90 turns them back to the road.
    customer->transform().SetLocalPosition(fare.pickup + RightOf(along) * kKerbSide);
    customer->transform().SetLocalEulerAngles({0, YawOf(-RightOf(along)), 0});
    CharacterAnimation::Animate(*customer, CharacterAnimation::Action::Call);
    fare.customer = customer;

    // The drop-off.
    const glm::vec3 in = ArrivalDirection(route, f.dropoff);
    // Only the leg into the stop counts here. Averaging with the leg after it, as the pick-up
    // does, would turn the bay away from an arriving taxi where the route bends.
    fare.dropoffYaw = YawOf(in);
    // A width of zero or less means no bay: the drop-off is then the ring in the else branch.
    if (mission.bayWidth > 0.0f) {
      cs::GameObject* bay =
          CourseParts::Placed(*root, "DropOffBay" + tag, fare.dropoff, {0, fare.dropoffYaw, 0});
      auto* paint = bay->AddComponent<cs::MeshRenderer>();
      Shapes::Set(*paint, Shape::Plane, {mission.bayWidth, 0.02f, mission.bayLength},
                  {0, 0.03f, 0});
      paint->SetMaterial(SurfaceLooks::Bay("DropOffBayPaint", {0.2f, 0.95f, 0.35f}));
      cs::Material beam = SurfaceLooks::Look("DropOffBayBeam", {0.2f, 0.95f, 0.35f}, 0.0f, true);
      beam.color.a = 0.35f;
      Look(*bay, "Beam", Shape::Box, {0.5f, 9.0f, 0.5f}, {0, 4.5f, mission.bayLength * 0.5f}, beam)
          ->SetCastShadow(false);
      fare.dropoffMarker = bay;
      // Cones down both sides, always out (they stay when the marker
      // goes): the bay's walls; the way on stays open ahead.
      const float halfW = mission.bayWidth * 0.5f + 0.35f, halfL = mission.bayLength * 0.5f;
      const glm::vec3 right = RightOf(in);
      auto cone = [&](glm::vec3 at) {
        auto* look = Look(*root, "BayCone" + tag + "_" + std::to_string(job->obstacles.size()),
                          Shape::Cone, {0.5f, 0.75f, 0.5f}, at + glm::vec3(0, 0.375f, 0), kCone);
        job->obstacles.push_back({&look->gameObject(), {0.25f, 0.25f}, false});
      };
      // At least two cones a side, which also keeps the division by perSide - 1 below from being
      // by zero. A bay 6 long gives 4 + 1 = 5 cones, 1.5 apart.
      const int perSide = std::max(2, static_cast<int>(mission.bayLength / 1.4f) + 1);
      for (int i = 0; i < perSide; ++i) {
        const float z =
            -halfL + mission.bayLength * static_cast<float>(i) / static_cast<float>(perSide - 1);
        for (float side : {-1.0f, 1.0f}) cone(fare.dropoff + right * (side * halfW) + in * z);
      }
    } else {
      fare.dropoffMarker =
          Ring(*root, "DropOff" + tag, fare.dropoff, job->dropRadius, {0.2f, 0.95f, 0.35f});
    }
    job->fares.push_back(std::move(fare));
  }

  // Rush hour: cars in the oncoming lane, driving to and fro.
  static const cs::Material kTraffic[] = {
      SurfaceLooks::Look("TrafficBlue", {0.2f, 0.4f, 0.85f}, 0.5f),
      SurfaceLooks::Look("TrafficWhite", {0.9f, 0.9f, 0.9f}, 0.5f),
      SurfaceLooks::Look("TrafficGreen", {0.25f, 0.6f, 0.3f}, 0.5f),
  };
  n = 0;
  for (const auto& t : mission.traffic) {
    cs::GameObject* car =
        CourseParts::Placed(*root, "Traffic" + std::to_string(++n), route[t.from].pos, {0, 0, 0});
    auto* look = car->AddComponent<cs::MeshRenderer>();
    const glm::vec3 size{2.0f, 1.5f, 4.5f};
    Shapes::Set(*look, Shape::CarBody, size, {0, 0.75f, 0});
    // The count is raised before the colour is picked, so Traffic1 takes entry 1 and Traffic3
    // wraps round to entry 0.
    look->SetMaterial(kTraffic[n % 3]);
    auto* mover = car->AddComponent<MissionTraffic>();
    // The path is the route shifted to the left by the lane offset, as RightOf is subtracted. An
    // end index past the route is cut back to its last point.
    for (int i = t.from; i <= std::min(t.to, static_cast<int>(route.size()) - 1); ++i)
      mover->path.push_back(route[i].pos - RightOf(RouteDirection(route, i)) * t.lane);
    // From km/h to m/s: 36 becomes 10.
    mover->speed = t.speedKmh / 3.6f;
    mover->halfSize = {size.x * 0.5f, size.z * 0.5f};
    job->obstacles.push_back({car, mover->halfSize, false});
  }
  return root;
}

}  // namespace curbside
