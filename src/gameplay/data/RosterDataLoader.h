#pragma once
// Reads the car roster into RosterData and checks it. Any fault throws
// DataError ("<path>:<line>: <reason>") and returns nothing.
//
// One record per car, in car-number order:
//   car name="..." [endless=false] fuelRange=U engineForce=N topSpeed=KMH
//       mass=KG grip=G steerAngle=DEG price=CASH body=r,g,b
//       [size=1.8,1.2,4.2] [recommended=1-3,5]
// Checks: at least one car; car 0, and no other, has endless=true; exactly
// one car is named "F1"; names are unique; every number within its range.
#include <string>
#include <string_view>

#include "gameplay/data/RecordFile.h"
#include "gameplay/data/RosterData.h"

namespace curbside {

class RosterDataLoader {
 public:
  // The highest level number a car may be recommended for.
  static constexpr int kMaxLevel = 99;

  RosterDataLoader() = delete;

  static RosterData Load(const cs::FileSource& files, const std::string& path);
  static RosterData Parse(std::string_view text, const std::string& path);
  static RosterData FromRecords(const RecordFile& file);

  // <assetDir>/cars/roster.txt
  static std::string PathFor(const std::string& assetDir);
};

}  // namespace curbside
