// libFuzzer target for the endless track's files: arbitrary bytes as a piece
// file and as a pool file (whose piece names resolve in the game's own track
// folder). The only acceptable failure is a DataError naming the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/GameIdentity.h"
#include "gameplay/data/DataError.h"
#include "platform/engine/DiskFileSource.h"
#include "scenes/TrackPieceLoader.h"

namespace {

constexpr std::string_view kPath = "fuzz/track.txt";

// Every message starts with the file it is about: the input, or a piece file
// of the track folder that the input's pool names.
void RequireNamed(const curbside::DataError& e, std::string_view trackDir) {
  const std::string_view what(e.what());
  if (e.line() < 0 || (!what.starts_with(kPath) && !what.starts_with(trackDir))) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  static const std::string trackDir = curbside::GameIdentity::DataPath() + "/track";
  try {
    const curbside::TrackPiece piece = curbside::TrackPieceLoader::Parse(text, std::string(kPath));
    // A piece that loads has a driving line to follow.
    if (piece.waypoints.size() < 2) __builtin_trap();
  } catch (const curbside::DataError& e) {
    RequireNamed(e, trackDir);
  }
  try {
    const curbside::TrackPool pool = curbside::TrackPieceLoader::ParsePool(
        cs::DiskFileSource(), text, std::string(kPath), trackDir);
    if (static_cast<int>(pool.templates.size()) < 1 ||
        pool.amount < curbside::TrackPieceLoader::kMinPoolSize)
      __builtin_trap();
  } catch (const curbside::DataError& e) {
    RequireNamed(e, trackDir);
  }
  return 0;
}
