#pragma once
// Reads a level file into LevelData and checks it with LevelValidator. Any
// fault throws DataError ("<path>:<line>: <reason>"); nothing is returned
// for a file that fails, so a half-read level can never be built.
//
// Records (one per line; [] marks optional keys, with their defaults):
//   level number=N name="..." time=S reward=CASH     once, first
//   start pos=x,y,z [yaw=0]                           once: the car's origin
//   end pos=x,y,z                  optional; default: the finish, else the bay
//   road|ramp|wall|kerb pos= size= [yaw=0] [pitch=0] [roll=0]   ramp: pitch!=0
//   checkpoint pos= size= [yaw=0]
//   fuel pos= [size=2,2,2]
//   hurdle pos= size= [yaw=0]
//   finish pos= size= [yaw=0]                         at most once
//   bay pos= size= [yaw=0] [reverse=false]            at most once
//   gate pos= [yaw=0] width=W
//   route pos=                     guide-arrow points, in driving order
//   traffic pos= size= [yaw=0]
//   waypoint pos= [speed=60] [reverse=false]          autoplay route, in order
// A level needs a finish or a bay (or both).
#include <string>
#include <string_view>

#include "gameplay/data/LevelData.h"
#include "gameplay/data/RecordFile.h"

namespace curbside {

class LevelDataLoader {
 public:
  // The levels the game ships, numbered 1..kLevelCount.
  static constexpr int kLevelCount = 10;
  // Limits of the checks, metres and degrees.
  static constexpr double kWorldLimit = 100000.0;
  static constexpr double kSizeLimit = 10000.0;
  static constexpr double kTiltLimit = 45.0;
  static constexpr double kTimeLimit = 3600.0;  // seconds
  static constexpr int kRewardLimit = 1000000;
  static constexpr double kSpeedLimit = 200.0;   // km/h
  static constexpr double kDefaultSpeed = 60.0;  // km/h
  // What a level may hold: room for rich generated courses (the shipped
  // levels have at most 25 of a kind and 93 route points; a crowded test
  // course holds thousands of hurdles and props), while an absurd file is
  // still refused: over kMaxPerKind records of one kind, or over
  // RecordFile::kMaxBytes (1 MiB, about 15,000 records) in all, is an error
  // that names the line, and reading and checking the largest allowed
  // level stays well under a second.
  static constexpr int kMaxPerKind = 5000;
  static constexpr int kMaxRoutePoints = 5000;

  LevelDataLoader() = delete;

  static LevelData Load(const cs::FileSource& files, const std::string& path);
  static LevelData Parse(std::string_view text, const std::string& path);
  static LevelData FromRecords(const RecordFile& file);

  // <assetDir>/levels/levelNN.txt
  static std::string PathFor(const std::string& assetDir, int number);
  // Loads PathFor(assetDir, number) and checks that the file is that level.
  static LevelData LoadNumber(const cs::FileSource& files, const std::string& assetDir, int number);
};

}  // namespace curbside
