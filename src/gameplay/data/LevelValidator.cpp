/*
 * Checks a parsed level as a whole and throws DataError at the first fault it meets. Boxes are
 * mostly compared as footprints seen from above. The pass goes from the road pieces to the items
 * standing on them, then the free lane beside hurdles and the distance of props, then the autoplay
 * route, and finally the guide-arrow points measured along that route. The order matters, since
 * later steps use what earlier ones have established: a finish or bay exists, there is a road, and
 * the route has at least two points.
 */
#include "gameplay/data/LevelValidator.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "gameplay/data/CourseGeometry.h"
#include "gameplay/data/DataError.h"

namespace curbside {

namespace {

using Geo = CourseGeometry;
using Rect = CourseGeometry::Rect;

std::string At(glm::vec3 p) {
  return fmt::format("{},{},{}", p.x, p.y, p.z);
}

bool IsDrivable(LevelData::ShapeKind k) {
  return k == LevelData::ShapeKind::Road || k == LevelData::ShapeKind::Ramp;
}

// Widest free stretch across road `road` beside hurdle `hurdle`, with every
// hurdle and wall that overlaps it along the road taken out.
float WidestLane(const Rect& road, const Rect& hurdle, const std::vector<Rect>& blockers) {
  // Works in the road's frame: intervals along it tell which blockers stand beside the hurdle,
  // intervals across it what they take of the width. A blocker that only touches the end of the
  // hurdle's stretch is left out.
  glm::vec2 along = Geo::Extent(road, hurdle, 1);
  std::vector<glm::vec2> taken;
  for (const Rect& b : blockers) {
    glm::vec2 z = Geo::Extent(road, b, 1);
    if (z.y <= along.x || z.x >= along.y) continue;
    glm::vec2 x = Geo::Extent(road, b, 0);
    // Clipped to the road, so a wall outside the edge ends up with an empty interval and is
    // dropped: at half width 4, a wall from 4 to 5 becomes 4 to 4.
    x.x = std::max(x.x, -road.half.x);
    x.y = std::min(x.y, road.half.x);
    if (x.x < x.y) taken.push_back(x);
  }
  std::sort(taken.begin(), taken.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x; });
  float widest = 0.0f;
  float edge = -road.half.x;
  for (glm::vec2 t : taken) {
    widest = std::max(widest, t.x - edge);
    // The max keeps a blocker nested inside an earlier one from pulling the edge back. With half
    // width 5 and intervals -3 to 2 and -1 to 0, the gaps are 2 on the left and 3 on the right, so
    // 3 is returned.
    edge = std::max(edge, t.y);
  }
  return std::max(widest, road.half.x - edge);
}

}  // namespace

void LevelValidator::Check(const LevelData& level) {
  auto fail = [&](int line, const std::string& reason) {
    throw DataError(level.path, line, reason);
  };

  if (!level.finish && !level.bay)
    fail(level.line,
         "level has no finish or bay; add 'finish pos=x,y,z size=w,h,l' or 'bay pos=x,y,z "
         "size=w,h,l'");

  std::vector<Rect> roads;
  std::vector<Rect> solids;  // walls and kerbs: they narrow a lane too
  for (const LevelData::Shape& s : level.geometry)
    (IsDrivable(s.kind) ? roads : solids).push_back(Geo::Footprint(s));
  if (roads.empty())
    fail(level.line, "level has no road or ramp to drive on; add 'road pos=x,y,z size=w,h,l'");

  // One piece is enough, and the height of p is ignored, so a point above or below a road counts
  // as on it.
  auto onRoad = [&](glm::vec3 p, float margin) {
    return std::any_of(roads.begin(), roads.end(),
                       [&](const Rect& r) { return Geo::Contains(r, Geo::Flat(p), margin); });
  };
  auto requireOnRoad = [&](glm::vec3 p, int line, std::string_view what) {
    if (!onRoad(p, kOnRoad))
      fail(line, fmt::format("{} at {} is off the road: move it onto a road or ramp (within {} m "
                             "of its edge, seen from above)",
                             what, At(p), kOnRoad));
  };

  requireOnRoad(level.start.pos, level.start.line, "the start");
  requireOnRoad(level.end.pos, level.end.line, "the end marker");
  if (glm::distance(level.start.pos, level.end.pos) < kMinEndDistance)
    fail(level.end.line, fmt::format("the end marker is within {} m of the start; the progress "
                                     "bar needs the way between them",
                                     kMinEndDistance));
  for (const LevelData::Box& b : level.checkpoints) requireOnRoad(b.pos, b.line, "checkpoint");
  for (const LevelData::Box& b : level.fuelCans) requireOnRoad(b.pos, b.line, "fuel can");
  for (const LevelData::Box& b : level.hurdles) requireOnRoad(b.pos, b.line, "hurdle");
  if (level.finish) requireOnRoad(level.finish->pos, level.finish->line, "the finish");
  if (level.bay) requireOnRoad(level.bay->pos, level.bay->line, "the bay");

  // The hurdles include the one being tested, which is how its own width gets taken out of the
  // lane.
  std::vector<Rect> blockers = solids;
  for (const LevelData::Box& h : level.hurdles) blockers.push_back(Geo::Footprint(h));
  for (const LevelData::Box& h : level.hurdles) {
    Rect hr = Geo::Footprint(h);
    float widest = 0.0f;
    // requireOnRoad has already placed the hurdle's centre on at least one piece with this same
    // margin, so the loop finds a road. Where pieces overlap, the roomiest one counts.
    for (const Rect& road : roads)
      if (Geo::Contains(road, hr.center, kOnRoad))
        widest = std::max(widest, WidestLane(road, hr, blockers));
    // The small tolerance keeps rounding in the footprints from failing a lane of exactly
    // kClearLane.
    if (widest < kClearLane - 1e-3f)
      fail(h.line, fmt::format("hurdle leaves a clear lane of only {:.2f} m across the road; "
                               "keep at least {} m free so a car can pass",
                               widest, kClearLane));
  }

  // Props stand beside the road: their footprint keeps kPropClearance off
  // every road and ramp, so scenery never narrows the way.
  for (const LevelData::Prop& p : level.props) {
    const Rect pr = Geo::Footprint(p);
    for (const Rect& road : roads) {
      const float d = Geo::Distance(road, pr);
      if (d < kPropClearance)
        fail(p.line, fmt::format("prop at {} comes within {:.1f} m of the road; keep scenery at "
                                 "least {} m off every road and ramp (seen from above)",
                                 At(p.pos), d, kPropClearance));
    }
  }

  const std::vector<LevelData::Waypoint>& route = level.autoplay;
  if (route.size() < 2)
    fail(route.empty() ? level.line : route.front().line,
         "level needs an autoplay route of at least two 'waypoint pos=x,y,z' records, from the "
         "start to the finish or bay");
  // Holds the route seen from above, index for index with route; the checks below measure against
  // it.
  std::vector<glm::vec2> line;
  for (std::size_t i = 0; i < route.size(); ++i) {
    const LevelData::Waypoint& w = route[i];
    if (!onRoad(w.pos, kWaypointOnRoad))
      fail(w.line, fmt::format("waypoint at {} is off the road; the autoplay route stays within "
                               "{} m of a road or ramp",
                               At(w.pos), kWaypointOnRoad));
    glm::vec2 p = Geo::Flat(w.pos);
    if (!line.empty() && glm::distance(p, line.back()) < kMinWaypointGap)
      fail(w.line, fmt::format("waypoint is within {} m of the one before; drop one of them",
                               kMinWaypointGap));
    line.push_back(p);
  }
  float startGap = glm::distance(line.front(), Geo::Flat(level.start.pos));
  if (startGap > kStartReach)
    fail(route.front().line,
         fmt::format("the autoplay route starts {:.1f} m from the start marker; begin it within "
                     "{} m",
                     startGap, kStartReach));
  // Measures the segments between waypoints, so an item counts as reached even when no waypoint
  // lies on it. With two or more points there is at least one segment.
  auto routeDistance = [&](const Rect& r) {
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
      best = std::min(best, Geo::Distance(r, line[i], line[i + 1]));
    return best;
  };
  auto requireThrough = [&](const LevelData::Box& b, std::string_view what) {
    float d = routeDistance(Geo::Footprint(b));
    if (d > 0.0f)
      fail(b.line, fmt::format("the autoplay route misses this {} by {:.1f} m; lead a waypoint "
                               "through it",
                               what, d));
  };
  for (const LevelData::Box& b : level.checkpoints) requireThrough(b, "checkpoint");
  for (const LevelData::Box& b : level.fuelCans) requireThrough(b, "fuel can");
  // Hurdles are tested the other way round: the route, taken as a line without width, has to stay
  // away from them.
  for (const LevelData::Box& h : level.hurdles) {
    float d = routeDistance(Geo::Footprint(h));
    if (d < kHurdleClearance)
      fail(h.line, fmt::format("the autoplay route passes {:.1f} m from this hurdle; keep it {} m "
                               "clear by steering its waypoints into the free lane",
                               d, kHurdleClearance));
  }
  const LevelData::Waypoint& last = route.back();
  // With a bay the route ends there, and a finish, if present, only has to be crossed on the way.
  // Without a bay the first check guarantees a finish, so it can be dereferenced below.
  if (level.bay) {
    if (level.finish) requireThrough(*level.finish, "finish");
    if (!Geo::Contains(Geo::Footprint(*level.bay), line.back(), kEndMargin))
      fail(last.line,
           fmt::format("the autoplay route must end inside the bay (line {})", level.bay->line));
  } else if (!Geo::Contains(Geo::Footprint(*level.finish), line.back(), kEndMargin)) {
    fail(last.line, fmt::format("the autoplay route must end inside the finish (line {})",
                                level.finish->line));
  }

  if (level.arrowRoute.empty())
    fail(level.line,
         "level needs at least one guide-arrow point: add 'route pos=x,y,z' along "
         "the way, in driving order");
  // Moves forward with each accepted point, and the next search starts there. If one point is met
  // at 30 m and the one listed after it lies near the route only at 12 m, the search from 30 m
  // finds nothing and the level is refused.
  float along = 0.0f;
  for (const LevelData::Point& p : level.arrowRoute) {
    glm::vec2 flat = Geo::Flat(p.pos);
    float next = Geo::FirstPassWithin(flat, line, kArrowReach, along);
    if (next >= 0.0f) {
      along = next;
      continue;
    }
    // Measured against the whole route to tell two faults apart: too far from it everywhere, or
    // near it but only before along.
    float d = Geo::DistanceToPolyline(flat, line);
    if (d > kArrowReach)
      fail(p.line, fmt::format("guide-arrow point is {:.1f} m from the autoplay route; keep it "
                               "within {} m so the car passes it",
                               d, kArrowReach));
    fail(p.line,
         "guide-arrow point comes before the one listed above it along the autoplay "
         "route; list route points in driving order");
  }
}

}  // namespace curbside
