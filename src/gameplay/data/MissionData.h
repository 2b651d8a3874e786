#pragma once
// The taxi missions as read from missions/missions.txt: three modes of ten
// levels, each level a job on one of the courses of the level mode (its
// roads, scenery and the built-in driver's route), with its fares, its
// moving traffic and, for precision work, the size of the drop-off bays.
// Plain data, produced whole by MissionDataLoader.
//
// Places on a course are given as indices into that course's driver route
// (LevelData::autoplay): every pick-up and drop-off lies on the road, and the
// route there is the one the built-in driver already drives.
#include <string>
#include <vector>

namespace curbside {

struct MissionData {
  // One customer: picked up at one route point, dropped at a later one.
  struct Fare {
    int pickup = 0;     // route point index
    int dropoff = 0;    // route point index, after `pickup`
    std::string place;  // the destination's name, "the hotel"
    int pay = 0;        // cash for the ride
    int tip = 0;        // cash on top, lost at a contact during the ride
    int line = 0;
  };
  // A car that drives the oncoming lane between two route points and back.
  struct Traffic {
    int from = 0;
    int to = 0;
    float speedKmh = 30.0f;
    float lane = 4.0f;  // metres left of the route
    int line = 0;
  };

  std::string path;
  int line = 0;
  int mode = 1;    // 1 fares, 2 rush hour, 3 precision
  int number = 1;  // level 1..10 within the mode
  std::string name;
  int course = 1;     // the level whose course this job drives
  float time = 0.0f;  // the clock, seconds, for every fare of the job
  std::vector<Fare> fares;
  std::vector<Traffic> traffic;
  // Precision work: every drop-off is a bay of this width and length
  // (metres) between cones; 0 when the mode has none.
  float bayWidth = 0.0f;
  float bayLength = 0.0f;
};

}  // namespace curbside
