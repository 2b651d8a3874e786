#pragma once
// Reads the mission file into MissionData and checks it. Any fault throws
// DataError ("<path>:<line>: <reason>"); nothing is returned for a file that
// fails.
//
// Records (one per line; [] marks optional keys, with their defaults). fare,
// traffic and bay belong to the mission record above them:
//   mission mode=M number=N name="..." course=C time=S
//   fare pickup=I dropoff=J place="..." pay=CASH [tip=0]
//   traffic from=I to=J [speed=30] [lane=4]
//   bay width=W length=L
// Every mode 1..3 has the levels 1..10, each once. A mission has at least
// fare and at most kMaxFares; its fares follow each other along the route
// (each pick-up after the previous drop-off). A bay record is needed in
// mode 3 and refused elsewhere. Route indices are checked against the courses by
// CheckAgainstCourses.
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/data/LevelData.h"
#include "gameplay/data/MissionData.h"
#include "gameplay/data/RecordFile.h"

namespace cs {
class FileSource;
}

namespace curbside {

class MissionDataLoader {
 public:
  static constexpr int kModes = 3;
  static constexpr int kLevels = 10;
  static constexpr int kMaxFares = 8;
  static constexpr int kMaxTraffic = 16;
  static constexpr double kTimeLimit = 3600.0;  // seconds
  static constexpr int kCashLimit = 100000;

  MissionDataLoader() = delete;

  // Every mission, ordered by mode, then level.
  static std::vector<MissionData> Load(const cs::FileSource& files, const std::string& path);
  static std::vector<MissionData> Parse(std::string_view text, const std::string& path);
  static std::vector<MissionData> FromRecords(const RecordFile& file);
  // Throws DataError when a mission's course is not one of `courses`
  // (levels[n - 1] is level n) or a route index lies past that course's
  // route.
  static void CheckAgainstCourses(const std::vector<MissionData>& missions,
                                  const std::vector<LevelData>& courses);

  // <assetDir>/missions/missions.txt
  static std::string PathFor(const std::string& assetDir);
  // The mission of `mode` and `level` in a list Load returned, or nullptr.
  static const MissionData* Find(const std::vector<MissionData>& missions, int mode, int level);
};

}  // namespace curbside
