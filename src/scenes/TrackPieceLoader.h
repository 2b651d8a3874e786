#pragma once
// Reads the endless track: assets/track/pool.txt and the piece files it
// names. Any fault throws DataError ("<path>:<line>: <reason>").
//
// pool.txt:
//   pool amount=N [start=0,0,0] [car=0,0,8]   once, first: pool size, the
//                                        first piece's entry, the car's start
//   template name=WORD                   one per line: assets/track/WORD.txt
//
// A piece file (piece space, see TrackPiece):
//   piece name="..." exit=x,y,z          once, first
//   boss mode=bridges|ramp_jumps [time=10]   at most once: a boss section
//   road|ramp|wall|kerb pos= size= [yaw=0] [pitch=0] [roll=0]
//   checkpoint pos= size= [yaw=0]        exactly once
//   next pos= size= [yaw=0]              exactly once: places the next piece
//   fuel pos= [size=2,2,2]
//   waypoint pos= [speed=60]             the driving line, at least two
//
// Checks on a piece: a straight, level road starts at the origin along +Z
// and another ends at `exit` along +Z, both as wide; the checkpoint, the
// next trigger, fuel cans and waypoints stand on a road or ramp within the
// piece; the next trigger lies past the checkpoint and at least
// kClearOfPrevious from the entry; waypoints advance along +Z and the last
// one is at the exit. Checks on the pool: at least kMinPoolSize pieces, at
// least one kind, at least one ordinary (non-boss) kind, every kind as wide
// at its joins.
#include <string>
#include <string_view>

#include "gameplay/data/RecordFile.h"
#include "scenes/TrackPiece.h"
#include "scenes/TrackPool.h"

namespace curbside {

class TrackPieceLoader {
 public:
  // The draw of the next piece never repeats the last index and never
  // takes the last entry, so it needs three pieces to choose from.
  static constexpr int kMinPoolSize = 3;
  static constexpr int kMaxPoolSize = 100;
  // Metres. The piece behind may be moved ahead when this piece's next
  // trigger fires, so the car (at most 4.6 m long) must be wholly on this
  // piece by then.
  static constexpr float kClearOfPrevious = 6.0f;
  // How closely the joins must meet, metres.
  static constexpr float kJoinTolerance = 0.05f;

  TrackPieceLoader() = delete;

  static TrackPiece Load(const cs::FileSource& files, const std::string& path);
  static TrackPiece Parse(std::string_view text, const std::string& path);
  static TrackPiece FromRecords(const RecordFile& file);

  // <assetDir>/track/pool.txt and the pieces it lists.
  static TrackPool LoadPool(const cs::FileSource& files, const std::string& assetDir);
  // `trackDir` holds the piece files the pool names, read from `files`.
  static TrackPool ParsePool(const cs::FileSource& files, std::string_view text,
                             const std::string& path, const std::string& trackDir);
  static TrackPool PoolFromRecords(const cs::FileSource& files, const RecordFile& file,
                                   const std::string& trackDir);
  // The limits every pool must meet; throws DataError naming the pool's
  // file and line.
  static void CheckPool(const TrackPool& pool);
};

}  // namespace curbside
