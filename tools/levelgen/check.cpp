// Throwaway: load levels and print a drive estimate.
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <string>
#include "gameplay/data/CourseGeometry.h"
#include "gameplay/data/DataError.h"
#include "gameplay/data/LevelDataLoader.h"
#include "gameplay/data/RosterDataLoader.h"
#include "platform/engine/DiskFileSource.h"
using namespace curbside;
// Takes each argument as a level file, turns its autoplay points into a flat line and sums the
// driving time segment by segment, tracking the longest time between fuel cans. A DataError prints
// a line and the loop goes on to the next file.
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    try {
      LevelData l = LevelDataLoader::Load(cs::DiskFileSource(), argv[i]);
      double t = 4, len = 0, leg = 4, worst = 0;
      std::vector<glm::vec2> line;
      for (auto& w : l.autoplay) line.push_back(CourseGeometry::Flat(w.pos));
      std::vector<float> cans;
      for (auto& c : l.fuelCans)
        cans.push_back(CourseGeometry::FirstPassWithin(CourseGeometry::Flat(c.pos), line, 1.0f, 0));
      double along = 0;
      for (size_t k = 0; k + 1 < l.autoplay.size(); ++k) {
        double d = glm::distance(line[k], line[k + 1]);
        // The slower end sets the segment's speed, and the 8 km/h floor keeps a zero speed from
        // dividing by zero: ends of 36 and 54 give 10 m/s, so 50 m takes 5 s.
        double v =
            std::max(std::min(l.autoplay[k].speedKmh, l.autoplay[k + 1].speedKmh), 8.0f) / 3.6;
        for (float c : cans)
          if (c >= along && c < along + d) {
            worst = std::max(worst, leg);
            leg = 0;
          }
        t += d / v;
        leg += d / v;
        len += d;
        along += d;
      }
      // The stretch after the last can counts as a leg too.
      worst = std::max(worst, leg);
      std::printf(
          "%s: L%d len %.0f m, est %.1f s, budget %.0f (ratio %.2f, left %.0f%%), worst fuel leg "
          "%.1f s (%.0f units), cans %zu cps %zu hurdles %zu\n",
          argv[i], l.number, len, t, l.time, l.time / t, 100 * (1 - t / l.time), worst, worst * 24,
          l.fuelCans.size(), l.checkpoints.size(), l.hurdles.size());
    } catch (const DataError& e) {
      std::printf("ERROR %s\n", e.what());
    }
  }
}
