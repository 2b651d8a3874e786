/*
 * Turns a LevelData into a tree of game objects under one level root. BuildOutline makes the
 * inactive root with its Level component and the start and end markers; Build calls it first, then
 * hangs the roads, checkpoints, fuel cans, hurdles, finish, bay, gates, arrow points and traffic
 * on that root. Most volumes come from CourseParts::BoxObject, and the local helpers Dress and
 * Arch add looks as children in the volume's own space, so they move and turn with it. Scenery,
 * boundary and shadow settings follow once those parts exist, and the drive route is added last.
 */
#include "scenes/CourseBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/ArrowRoute.h"
#include "gameplay/DriveRoute.h"
#include "gameplay/Gate.h"
#include "gameplay/Level.h"
#include "gameplay/Parking.h"
#include "gameplay/TrafficController.h"
#include "gameplay/data/LevelData.h"
#include "kit/Shapes.h"
#include "kit/SurfaceLooks.h"
#include "platform/engine/Scene.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Image.h"
#include "platform/ui/TweenRotation.h"
#include "scenes/BoundaryBuilder.h"
#include "scenes/CourseParts.h"
#include "scenes/CourseScenery.h"
#include "scenes/RoadStrip.h"

namespace curbside {

namespace {

// A look without a collider: a child of `parent` in its local space.
cs::MeshRenderer* Dress(cs::GameObject& parent, const std::string& name, Shape shape,
                        glm::vec3 size, glm::vec3 pos, const cs::Material& look) {
  // The part starts unrotated. The renderer is returned so that a caller can still reach its
  // transform, as the fuel can's cap does.
  cs::GameObject* go = CourseParts::Placed(parent, name, pos, {0, 0, 0});
  auto* r = go->AddComponent<cs::MeshRenderer>();
  Shapes::Set(*r, shape, size);
  r->SetMaterial(look);
  return r;
}

// Two posts and a banner over a trigger box of `size` (its local space):
// checkpoint gates and the finish arch.
void Arch(cs::GameObject& parent, glm::vec3 size, const cs::Material& post,
          const cs::Material& banner) {
  // The box is centred on its origin, so its underside is at minus half its height. A box 3 m high
  // gives bottom -1.5 and top -1.5 + 3.2 + 0.8 = 2.5; the 0.8 m banner fills the top, leaving 3.2
  // m clear below it. Lower boxes keep that same clearance.
  const float bottom = -size.y * 0.5f, top = bottom + std::max(size.y, 3.2f) + 0.8f;
  // Post centres stand 0.2 m outside the box, so with posts 0.35 m wide the inner faces clear the
  // trigger by 0.025 m. The banner's extra 0.75 m brings its ends level with the posts' outer
  // faces.
  for (float side : {-1.0f, 1.0f})
    Dress(parent, side < 0 ? "PostLeft" : "PostRight", Shape::Box, {0.35f, top - bottom, 0.35f},
          {side * (size.x * 0.5f + 0.2f), (top + bottom) * 0.5f, 0}, post);
  Dress(parent, "Banner", Shape::Box, {size.x + 0.75f, 0.8f, 0.25f}, {0, top - 0.4f, 0}, banner);
}

}  // namespace

cs::GameObject* CourseBuilder::BuildOutline(cs::Scene& scene, const LevelData& data) {
  cs::GameObject* root = scene.CreateGameObject("Level" + std::to_string(data.number));
  // Switched off before anything is added, so the course is put together while inactive. Neither
  // this method nor Build switches it on again before returning it.
  root->SetActive(false);
  auto* level = root->AddComponent<Level>();
  level->time = data.time;
  level->coinReward = data.reward;

  cs::GameObject* start =
      CourseParts::Placed(*root, "StartMarker", data.start.pos, {0, data.start.yaw, 0});
  cs::GameObject* end = CourseParts::Placed(*root, "EndMarker", data.end.pos, {0, data.end.yaw, 0});
  level->vehiclePos = start;
  level->endingPos = end;
  return root;
}

// `parkingTimer` is used only when the course has a bay, and `ground` is handed straight to the
// scenery. The materials held in static locals are made on the first call and shared by every
// course built afterwards.
cs::GameObject* CourseBuilder::Build(cs::Scene& scene, const LevelData& data,
                                     cs::Image* parkingTimer, cs::MeshRenderer* ground) {
  cs::GameObject* root = BuildOutline(scene, data);

  static const cs::Material& kCheck = SurfaceLooks::CheckpointGate();
  static const cs::Material& kFuel = SurfaceLooks::FuelCan();
  static const cs::Material& kHurdle = SurfaceLooks::HazardBoard();
  static const cs::Material& kFinish = SurfaceLooks::FinishChequer();

  int n = 0;
  // Roads joined at angles are drawn as strips that round their joints
  // (RoadStrip); their boxes stay as colliders, without a look of their own.
  const std::vector<RoadStrip> strips = RoadStrip::Find(data.geometry);
  // One flag per geometry piece, in the same order, so the loop below can index both with i.
  const std::vector<bool> inStrip = RoadStrip::Members(strips, data.geometry.size());
  for (std::size_t i = 0; i < data.geometry.size(); ++i) {
    const auto& shape = data.geometry[i];
    // The number runs on across all kinds of piece rather than restarting for each kind, so it
    // gives the piece's place in the data.
    CourseParts::BoxObject(*root, CourseParts::ShapeName(shape.kind) + std::to_string(++n), shape,
                           "Untagged", false,
                           inStrip[i] ? nullptr : &CourseParts::ShapeLook(shape.kind));
  }
  n = 0;
  for (const RoadStrip& strip : strips)
    CourseParts::Strip(*root, "RoadStrip" + std::to_string(++n), strip);
  n = 0;
  static const cs::Material kPost = SurfaceLooks::Look("GatePost", {0.92f, 0.92f, 0.94f}, 0.4f);
  for (const auto& cp : data.checkpoints) {
    auto* go = CourseParts::BoxObject(*root, "CheckPoint" + std::to_string(++n), cp, "CheckPoint",
                                      true, nullptr);
    // The checkpoint's box gets no look of its own; the arch is all that shows of it.
    Arch(*go, cp.size, kPost, kCheck);
  }
  n = 0;
  for (const auto& can : data.fuelCans) {
    auto* go = CourseParts::BoxObject(*root, "FuelCan" + std::to_string(++n), can, "FuelCan", true,
                                      nullptr);
    auto* r = go->AddComponent<cs::MeshRenderer>();
    // The visible can has a fixed size, whatever the size of the trigger box around it.
    r->SetSize({0.6f, 0.9f, 0.4f});
    r->SetMaterial(kFuel);
    static const cs::Material kCap = SurfaceLooks::Look("FuelCanCap", {1.0f, 0.8f, 0.1f}, 0.6f);
    // The cylinder's axis runs along x, as the wheels in CarLook use it, so a quarter turn about z
    // stands the cap upright. Its 0.18 m length then spans 0.43 to 0.61, sinking slightly into the
    // can, whose top is at 0.45.
    Dress(*go, "Cap", Shape::Cylinder, {0.18f, 0.16f, 0.16f}, {0.16f, 0.52f, 0}, kCap)
        ->transform()
        .SetLocalEulerAngles({0, 0, 90});
    Dress(*go, "Handle", Shape::Box, {0.34f, 0.08f, 0.12f}, {-0.08f, 0.49f, 0}, kCap);
  }
  n = 0;
  // Long rows are drawn as cones a metre apart, short ones as barriers.
  static const cs::Material kCone = SurfaceLooks::Look("ConeOrange", {1.0f, 0.42f, 0.05f}, 0.3f);
  static const cs::Material kLeg = SurfaceLooks::Look("BarrierLeg", {0.2f, 0.2f, 0.22f}, 0.2f);
  for (const auto& h : data.hurdles) {
    auto* go =
        CourseParts::BoxObject(*root, "Hurdle" + std::to_string(++n), h, "Hurdles", true, nullptr);
    const float floor = -h.size.y * 0.5f;
    if (h.size.x >= 5.75f) {
      // The width rounded to whole metres; at least two, because the spacing below divides by
      // cones - 1. A 6 m row gets 6 cones from x = -2.6 to 2.6, 1.04 m apart. The 0.4 m inset
      // keeps the end cones inside the trigger.
      const int cones = std::max(2, static_cast<int>(h.size.x + 0.5f));
      for (int i = 0; i < cones; ++i) {
        const float x = -h.size.x * 0.5f + 0.4f +
                        (h.size.x - 0.8f) * static_cast<float>(i) / static_cast<float>(cones - 1);
        Dress(*go, "Cone" + std::to_string(i + 1), Shape::Cone, {0.55f, 0.8f, 0.55f},
              {x, floor + 0.4f, 0}, kCone);
      }
    } else {
      // The board spans 0.35 to 0.85 m above the box's underside, and the legs reach from the
      // underside to the board's top edge.
      Dress(*go, "Board", Shape::Box, {h.size.x, 0.5f, 0.14f}, {0, floor + 0.6f, 0}, kHurdle);
      for (float side : {-1.0f, 1.0f})
        Dress(*go, "Leg", Shape::Box, {0.12f, 0.85f, 0.7f},
              {side * (h.size.x * 0.5f - 0.3f), floor + 0.425f, 0}, kLeg);
    }
  }
  if (data.finish) {
    auto* go =
        CourseParts::BoxObject(*root, "Finish", *data.finish, "FinalDestination", true, nullptr);
    Arch(*go, data.finish->size, kPost, kFinish);
    // Laid 0.02 m above the underside of the trigger box, as the box's origin is at its middle and
    // not on the ground.
    Dress(*go, "FinishLine", Shape::Plane, {data.finish->size.x, 0.02f, 1.6f},
          {0, -data.finish->size.y * 0.5f + 0.02f, 0}, kFinish);
  }
  if (data.bay) {
    auto* bay = CourseParts::BoxObject(*root, "ParkingBay", *data.bay, "Untagged", true, nullptr);
    auto* r = bay->AddComponent<cs::MeshRenderer>();
    Shapes::Set(*r, Shape::Plane, {data.bay->size.x, 0.05f, data.bay->size.z},
                {0, -data.bay->size.y * 0.5f + 0.03f, 0});
    auto* p = bay->AddComponent<Parking>();
    // The order is idle, touched, timing, parked. Entry 0 goes on the renderer below, so the bay
    // starts out idle; keep the order when changing a colour.
    p->mat = {SurfaceLooks::Bay("BayIdle", {0.9f, 0.9f, 0.9f}),
              SurfaceLooks::Bay("BayTouched", {1.0f, 0.85f, 0.1f}),
              SurfaceLooks::Bay("BayTiming", {0.2f, 0.5f, 1.0f}),
              SurfaceLooks::Bay("BayParked", {0.1f, 0.9f, 0.2f})};
    r->SetMaterial(p->mat[0]);
    p->rend = r;
    p->timerImg = parkingTimer;
  }

  // Gates: a trigger from 8 m before the gate line to 2 m past it, and two
  // leaves hinged at the posts that swing away from the arriving car. The
  // leaves have no colliders: a gate never stops the car.
  static const cs::Material kGateLeaf = SurfaceLooks::Look("GateLeaf", {0.9f, 0.9f, 0.85f}, 0.3f);
  n = 0;
  for (const auto& g : data.gates) {
    cs::GameObject* go =
        CourseParts::Placed(*root, "Gate" + std::to_string(++n), g.pos, {0, g.yaw, 0});
    auto* volume = go->AddComponent<cs::BoxCollider>();
    volume->SetSize({g.width, 3.0f, 10.0f});
    // The gate object sits at ground level on the gate line, so the centre does the shifting: z =
    // -3 with a depth of 10 covers -8 to 2, and y = 1.5 with a height of 3 covers 0 to 3. Cars are
    // expected from the -z side.
    volume->SetCenter({0.0f, 1.5f, -3.0f});
    volume->SetTrigger(true);
    auto* gate = go->AddComponent<Gate>();
    for (float side : {-1.0f, 1.0f}) {
      cs::GameObject* hinge = CourseParts::Placed(*go, side < 0 ? "HingeLeft" : "HingeRight",
                                                  {side * g.width * 0.5f, 0, 0}, {0, 0, 0});
      auto* swing = hinge->AddComponent<cs::TweenRotation>();
      swing->from = {0, 0, 0};
      // The signs differ because the leaves point towards each other from their hinges: turning
      // the left one by -90 and the right one by 90 sends both to +z, away from the approach.
      swing->to = {0, side < 0 ? -90.0f : 90.0f, 0};
      swing->duration = 0.8f;
      swing->SetEnabled(false);  // closed until the car arrives
      gate->gate.emplace_back(swing);
      // The leaf hangs off the hinge by half its share of the opening, so turning the hinge swings
      // it about the post. For a 6 m gate the hinges are at ±3, the leaf centres at ±1.5 and each
      // leaf is 2.9 m long, which leaves 0.1 m between them when closed.
      cs::GameObject* leaf =
          CourseParts::Placed(*hinge, "Leaf", {-side * g.width * 0.25f, 1.0f, 0}, {0, 0, 0});
      auto* r = leaf->AddComponent<cs::MeshRenderer>();
      r->SetSize({g.width * 0.5f - 0.1f, 1.2f, 0.1f});
      r->SetMaterial(kGateLeaf);
    }
  }
  // Guide-arrow points: spheres the car's body passes through on its route.
  auto* arrowRoute = root->AddComponent<ArrowRoute>();
  arrowRoute->road = RoadLine::FromCourse(data);
  n = 0;
  for (const auto& p : data.arrowRoute) {
    cs::GameObject* go =
        CourseParts::Placed(*root, "GreenPointer" + std::to_string(++n), p.pos, {0, 0, 0});
    go->tag = "GreenPointer";
    auto* sphere = go->AddComponent<cs::SphereCollider>();
    sphere->SetRadius(4.5f);
    sphere->SetTrigger(true);
    // Points are added in the order of the data, so this list and the numbers in the object names
    // follow the course's route.
    arrowRoute->points.emplace_back(go);
  }
  static const cs::Material kTraffic = SurfaceLooks::Look("ParkedCar", {0.55f, 0.6f, 0.65f}, 0.5f);
  n = 0;
  for (const auto& t : data.traffic) {
    auto* go = CourseParts::BoxObject(*root, "Traffic" + std::to_string(++n), t, "Traffic", true,
                                      &kTraffic, Shape::CarBody);
    go->AddComponent<TrafficController>();
  }

  CourseScenery::Build(*root, data, ground, strips);
  BoundaryBuilder::Build(*root, data);
  // Comes after the scenery and the boundary because it is given only the root: parts added later
  // would not be covered.
  CourseParts::NoShadowsFromSlabsOnTheGround(*root);

  auto* route = root->AddComponent<DriveRoute>();
  // A speed of zero or less in the data counts as not set and becomes 10 km/h, so no waypoint asks
  // the car to stand still.
  for (const auto& wp : data.autoplay) {
    // Route points are written in level space; the level root sits at the
    // origin, so they are world points too.
    route->waypoints.push_back({wp.pos, wp.speedKmh > 0 ? wp.speedKmh : 10.0f, wp.reverse});
  }
  return root;
}

}  // namespace curbside
