/*
 * Turns text records into checked track pieces and into the pool that lists them. Whether the text
 * comes from a file source or is already in hand, it ends up in FromRecords or PoolFromRecords,
 * which read the records in one pass and then run Check or CheckPool, so a piece or pool they
 * return has met those rules. PoolFromRecords reads each template through Load, so a pool holds
 * only pieces that passed on their own first. Faults end the load with an exception: Record
 * reports those seen while reading a record, while Fail reports those that show only once the
 * whole piece is known.
 */
#include "scenes/TrackPieceLoader.h"

#include <cmath>

#include <fmt/format.h>

#include "gameplay/data/CourseGeometry.h"
#include "gameplay/data/DataError.h"

namespace curbside {

namespace {

using Geo = CourseGeometry;

// Metres and degrees: pieces are small.
constexpr double kPieceLimit = 1000.0;
constexpr double kTiltLimit = 45.0;
constexpr double kSpeedLimit = 200.0;     // km/h
constexpr double kBossTimeLimit = 600.0;  // seconds
constexpr float kOnRoad = 1.0f;

// Reads a point in piece space and limits each axis on its own, not the straight-line distance:
// 900,0,900 passes although it is over 1200 m away.
glm::vec3 Position(const Record& r, std::string_view key) {
  glm::vec3 p = r.Vec3(key);
  for (int i = 0; i < 3; ++i)
    if (std::fabs(p[i]) > kPieceLimit)
      r.Fail(fmt::format("{} has {}= {} m from the piece's entry; a piece fits within {} m",
                         r.keyword(), key, p[i], kPieceLimit));
  return p;
}

// Reads the fields that all boxes share. A zero `defaultSize` means that the record has no default
// size to fall back on. With `tilts` false, pitch and roll are not read and keep the Box's own
// defaults.
LevelData::Box ReadBox(const Record& r, bool tilts, glm::vec3 defaultSize = glm::vec3(0.0f)) {
  LevelData::Box b;
  b.pos = Position(r, "pos");
  b.size =
      defaultSize.x > 0.0f ? r.Size("size", kPieceLimit, defaultSize) : r.Size("size", kPieceLimit);
  b.yaw = static_cast<float>(r.NumberIn("yaw", -360.0, 360.0, 0.0, "degrees"));
  if (tilts) {
    b.pitch = static_cast<float>(r.NumberIn("pitch", -kTiltLimit, kTiltLimit, 0.0, "degrees"));
    b.roll = static_cast<float>(r.NumberIn("roll", -kTiltLimit, kTiltLimit, 0.0, "degrees"));
  }
  // Check runs after all records are read, so the box keeps its line for the messages raised
  // there.
  b.line = r.line();
  return b;
}

// Walls and kerbs are geometry too, but nothing may count as standing on them.
bool Drivable(const LevelData::Shape& s) {
  return s.kind == LevelData::ShapeKind::Road || s.kind == LevelData::ShapeKind::Ramp;
}

// A straight, level road along +Z centred on `x`, with one end (near = the
// low-Z end, else the far end) at `z` and its surface at `y`.
const LevelData::Shape* JoinRoad(const TrackPiece& piece, float x, float y, float z, bool near) {
  // The first match in file order wins. The result points into piece.geometry, so it holds only
  // while that vector is left unchanged.
  for (const auto& s : piece.geometry) {
    // Compared exactly, with no tolerance: the sums below use plain x, y and z and hold only for
    // an unturned box. A yaw of 360 is refused as well, though it points the same way.
    if (s.kind != LevelData::ShapeKind::Road || s.yaw != 0.0f || s.pitch != 0.0f || s.roll != 0.0f)
      continue;
    // `pos` is the middle of the box. A road with pos=0,-0.1,10 and size=8,0.2,20 has its near end
    // at 10 - 10 = 0, its far end at 20 and its surface at -0.1 + 0.1 = 0.
    const float end = near ? s.pos.z - s.size.z * 0.5f : s.pos.z + s.size.z * 0.5f;
    const float top = s.pos.y + s.size.y * 0.5f;
    const float tol = TrackPieceLoader::kJoinTolerance;
    if (std::fabs(s.pos.x - x) <= tol && std::fabs(end - z) <= tol && std::fabs(top - y) <= tol)
      return &s;
  }
  return nullptr;
}

// One road or ramp that contains the flattened point is enough. The height of `p` is not compared
// with the surface.
bool OnRoad(const TrackPiece& piece, glm::vec3 p) {
  for (const auto& s : piece.geometry)
    if (Drivable(s) && Geo::Contains(Geo::Footprint(s), Geo::Flat(p), kOnRoad)) return true;
  return false;
}

// Never returns, which is why Check can use a pointer right after the null test that calls this.
void Fail(const TrackPiece& piece, int line, const std::string& reason) {
  throw DataError(piece.path, line, reason);
}

// Needs the finished piece, with both checkpoint and next trigger read. Besides checking, it fills
// in joinWidth, which CheckPool later compares between pieces.
void Check(TrackPiece& piece) {
  // Comes first because the later checks use 0 to exit.z as the extent of the piece.
  if (piece.exit.z <= 0.0f)
    Fail(
        piece, piece.line,
        fmt::format("the exit must lie ahead of the entry (z > 0), got exit z = {}", piece.exit.z));
  const LevelData::Shape* entry = JoinRoad(piece, 0.0f, 0.0f, 0.0f, true);
  if (!entry)
    Fail(piece, piece.line,
         "no road starts the piece: it needs a level road along +Z (yaw=0, no pitch or roll) "
         "centred on x = 0, its near end at z = 0 and its surface at y = 0");
  // The entry and the exit may be the same road: a single 20 m road from z = 0 serves both when
  // the exit is 0,0,20.
  const LevelData::Shape* exit = JoinRoad(piece, piece.exit.x, piece.exit.y, piece.exit.z, false);
  if (!exit)
    Fail(piece, piece.line,
         fmt::format("no road ends the piece at its exit {},{},{}: it needs a level road along "
                     "+Z (yaw=0, no pitch or roll) centred on the exit's x, its far end at the "
                     "exit's z and its surface at the exit's y, so the piece leaves the way it "
                     "entered",
                     piece.exit.x, piece.exit.y, piece.exit.z));
  if (std::fabs(entry->size.x - exit->size.x) > TrackPieceLoader::kJoinTolerance)
    Fail(piece, exit->line,
         fmt::format("the road leaving the piece is {} m wide but the one entering it is {} m; "
                     "pieces join end to end, so make them as wide",
                     exit->size.x, entry->size.x));
  piece.joinWidth = entry->size.x;

  // Tests the middle of the box only, so its edges may reach past the road or the ends of the
  // piece. Both z = 0 and z = exit.z are accepted.
  auto within = [&](const LevelData::Box& b, const char* what) {
    if (b.pos.z < 0.0f || b.pos.z > piece.exit.z)
      Fail(piece, b.line,
           fmt::format("{} at z = {} lies outside the piece (0 to {})", what, b.pos.z,
                       piece.exit.z));
    if (!OnRoad(piece, b.pos))
      Fail(piece, b.line, fmt::format("{} does not stand on a road or ramp of the piece", what));
  };
  within(piece.checkpoint, "the checkpoint");
  within(piece.next, "the next trigger");
  for (const auto& can : piece.fuelCans) within(can, "the fuel can");
  // The near edge counts here, not the middle: a trigger at z = 7 whose footprint has half.y = 2
  // starts at 5, less than the 6 m needed, and is refused.
  const float nearEdge = piece.next.pos.z - Geo::Footprint(piece.next).half.y;
  if (nearEdge < TrackPieceLoader::kClearOfPrevious)
    Fail(piece, piece.next.line,
         fmt::format("the next trigger starts {} m into the piece; it must start at least {} m "
                     "in, so that the car has left the piece behind (which may be moved ahead) "
                     "when it fires",
                     nearEdge, TrackPieceLoader::kClearOfPrevious));
  // Compares the middles of the two boxes; equal z is refused too.
  if (piece.checkpoint.pos.z >= piece.next.pos.z)
    Fail(piece, piece.checkpoint.line,
         "the checkpoint must come before the next trigger, so that it is passed while this "
         "piece is the newest");

  // Must stay ahead of the back() calls below, which need a waypoint to exist.
  if (piece.waypoints.size() < 2)
    Fail(piece, piece.line, "the piece needs at least two waypoints: its driving line");
  // Starts below zero so that the first waypoint may stand right at the entry, z = 0. From then on
  // z must strictly grow: 0, 10, 10 fails at the third waypoint.
  float lastZ = -1.0f;
  for (const auto& wp : piece.waypoints) {
    if (wp.pos.z <= lastZ)
      Fail(piece, wp.line, "waypoints must advance along +Z, in driving order");
    lastZ = wp.pos.z;
    if (wp.pos.z > piece.exit.z + TrackPieceLoader::kJoinTolerance || !OnRoad(piece, wp.pos))
      Fail(piece, wp.line, "the waypoint does not stand on a road or ramp of the piece");
  }
  // Measured on flattened points, so a difference in height does not count; up to 0.5 m from the
  // exit is accepted.
  const glm::vec2 last = Geo::Flat(piece.waypoints.back().pos);
  if (glm::length(last - Geo::Flat(piece.exit)) > 0.5f)
    Fail(piece, piece.waypoints.back().line,
         "the last waypoint must be at the exit, where the next piece's line begins");
}

}  // namespace

TrackPiece TrackPieceLoader::Load(const cs::FileSource& files, const std::string& path) {
  return FromRecords(RecordFile::Load(files, path));
}

// The text is already in hand; `path` only names its source in messages.
TrackPiece TrackPieceLoader::Parse(std::string_view text, const std::string& path) {
  return FromRecords(RecordFile::Parse(text, path));
}

// After the leading piece record the others may come in any order, except that waypoints are kept
// in file order, which Check takes as the driving order.
TrackPiece TrackPieceLoader::FromRecords(const RecordFile& file) {
  const std::vector<Record>& records = file.records();
  if (records.empty() || records.front().keyword() != "piece")
    throw DataError(file.path(), records.empty() ? 1 : records.front().line(),
                    "a track piece file starts with: piece name=\"...\" exit=x,y,z");
  TrackPiece piece;
  piece.path = file.path();
  // The checkpoint and next boxes are plain values that don't show whether they were read, so
  // these flags catch both a second record and a missing one.
  bool haveCheckpoint = false, haveNext = false;
  for (const Record& r : records) {
    const std::string& k = r.keyword();
    if (k == "piece") {
      // The first record is known to be a piece, so one at any other address in the vector is a
      // repeat. This needs `r` to be a reference, not a copy.
      if (&r != &records.front()) r.Fail("piece is given twice; a file holds one piece");
      r.AllowOnly({"name", "exit"});
      piece.line = r.line();
      piece.name = r.String("name");
      // Counted in bytes, so a letter outside ASCII takes more than one in UTF-8.
      if (piece.name.empty() || piece.name.size() > 64)
        r.Fail("piece needs a name of 1 to 64 bytes");
      piece.exit = Position(r, "exit");
    } else if (k == "boss") {
      // Being set doubles as the mark that a boss record was seen; the value is assigned only once
      // the whole record has been read.
      if (piece.boss) r.Fail("boss is given twice; a piece is one section");
      r.AllowOnly({"mode", "time"});
      TrackPiece::Boss boss;
      const std::string mode = r.String("mode");
      if (mode == "bridges")
        boss.mode = GameManager::BossMode::Bridges;
      else if (mode == "ramp_jumps")
        boss.mode = GameManager::BossMode::RampJumps;
      else
        r.Fail(fmt::format("boss mode is bridges or ramp_jumps, got '{}'", mode));
      boss.timeToCross =
          static_cast<float>(r.NumberIn("time", 0.1, kBossTimeLimit, 10.0, "seconds"));
      boss.line = r.line();
      piece.boss = boss;
    } else if (k == "road" || k == "ramp" || k == "wall" || k == "kerb") {
      r.AllowOnly({"pos", "size", "yaw", "pitch", "roll"});
      LevelData::Shape s;
      // Fills only the Box part of the shape; the kind is set separately below.
      static_cast<LevelData::Box&>(s) = ReadBox(r, true);
      // Whatever is not road, ramp or wall becomes a kerb, so a keyword added to the condition
      // above needs its own case here.
      s.kind = k == "road"   ? LevelData::ShapeKind::Road
               : k == "ramp" ? LevelData::ShapeKind::Ramp
               : k == "wall" ? LevelData::ShapeKind::Wall
                             : LevelData::ShapeKind::Kerb;
      piece.geometry.push_back(s);
    } else if (k == "checkpoint") {
      if (haveCheckpoint) r.Fail("checkpoint is given twice; a piece has one");
      haveCheckpoint = true;
      r.AllowOnly({"pos", "size", "yaw"});
      piece.checkpoint = ReadBox(r, false);
    } else if (k == "next") {
      if (haveNext) r.Fail("next is given twice; a piece has one");
      haveNext = true;
      r.AllowOnly({"pos", "size", "yaw"});
      piece.next = ReadBox(r, false);
    } else if (k == "fuel") {
      r.AllowOnly({"pos", "size"});
      // Passing a size makes `size` optional for fuel cans. Yaw is not among the allowed fields,
      // so it stays at ReadBox's default of 0.
      piece.fuelCans.push_back(ReadBox(r, false, LevelData::kFuelCanSize));
    } else if (k == "waypoint") {
      r.AllowOnly({"pos", "speed"});
      piece.waypoints.push_back(
          {Position(r, "pos"),
           static_cast<float>(r.NumberIn("speed", 1.0, kSpeedLimit, 60.0, "km/h")), false,
           r.line()});
    } else {
      r.FailUnknownKeyword({"piece", "boss", "road", "ramp", "wall", "kerb", "checkpoint", "next",
                            "fuel", "waypoint"});
    }
  }
  // Both presence checks must come before Check, which reads the two boxes without asking whether
  // they were given.
  if (!haveCheckpoint)
    Fail(piece, piece.line, "the piece has no checkpoint; add: checkpoint pos=x,y,z size=w,h,l");
  if (!haveNext)
    Fail(piece, piece.line,
         "the piece has no next trigger; add: next pos=x,y,z size=w,h,l (it places the next "
         "piece)");
  Check(piece);
  return piece;
}

TrackPool TrackPieceLoader::LoadPool(const cs::FileSource& files, const std::string& assetDir) {
  const std::string dir = assetDir + "/track";
  return PoolFromRecords(files, RecordFile::Load(files, dir + "/pool.txt"), dir);
}

// Only the pool's own text is in hand; the pieces it names are still read from `files`.
TrackPool TrackPieceLoader::ParsePool(const cs::FileSource& files, std::string_view text,
                                      const std::string& path, const std::string& trackDir) {
  return PoolFromRecords(files, RecordFile::Parse(text, path), trackDir);
}

// Templates are loaded as their records are met, so a fault in a piece file ends the pool's load
// at once, and its message names the piece file rather than the pool.
TrackPool TrackPieceLoader::PoolFromRecords(const cs::FileSource& files, const RecordFile& file,
                                            const std::string& dir) {
  TrackPool pool;
  pool.path = file.path();
  const std::vector<Record>& records = file.records();
  if (records.empty() || records.front().keyword() != "pool")
    throw DataError(pool.path, records.empty() ? 1 : records.front().line(),
                    "the pool file starts with: pool amount=N start=x,y,z");
  for (const Record& r : records) {
    if (r.keyword() == "pool") {
      if (&r != &records.front()) r.Fail("pool is given twice");
      r.AllowOnly({"amount", "start", "car"});
      pool.line = r.line();
      // The range lets 0 to 2 through; CheckPool then refuses them with a message that explains
      // the minimum.
      pool.amount = r.IntIn("amount", 0, kMaxPoolSize);
      pool.start = r.Vec3("start", glm::vec3(0.0f));
      // The default depends on `start`, which must be read first: start=100,0,50 puts the car at
      // 100,0,58. Both are world positions, so the piece limit does not apply.
      pool.car = r.Vec3("car", pool.start + glm::vec3(0.0f, 0.0f, 8.0f));
    } else if (r.keyword() == "template") {
      r.AllowOnly({"name"});
      const std::string name = r.String("name");
      // An empty name is refused, as are capitals, dots and slashes, so `straight_2` passes and
      // `../x` does not. Each piece file thus lies directly in `dir`.
      bool plain = !name.empty();
      for (char c : name)
        plain = plain && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
      if (!plain)
        r.Fail(
            fmt::format("template name is a file name in {} (a-z, 0-9, _), got '{}'", dir, name));
      // A name listed twice is loaded twice and gives two entries, which is what doubles its share
      // of the draw.
      pool.templates.push_back(Load(files, dir + "/" + name + ".txt"));
    } else {
      r.FailUnknownKeyword({"pool", "template"});
    }
  }
  CheckPool(pool);
  return pool;
}

void TrackPieceLoader::CheckPool(const TrackPool& pool) {
  auto fail = [&](const std::string& reason) { throw DataError(pool.path, pool.line, reason); };
  // Must come first: the width check below calls front().
  if (pool.templates.empty())
    fail("the endless pool has no piece templates; list at least one: template name=straight");
  if (pool.amount < kMinPoolSize)
    fail(
        fmt::format("the endless pool needs at least {} pieces (amount={}): the next piece is "
                    "drawn from all but the last, never the same twice running",
                    kMinPoolSize, pool.amount));
  // Pieces with a boss record don't count here, however many there are.
  bool ordinary = false;
  for (const auto& t : pool.templates) ordinary = ordinary || !t.boss;
  if (!ordinary)
    fail(
        "the endless pool has only boss pieces; the first piece must be an ordinary one, so "
        "list at least one template without a boss record");
  // Each width is compared with the first template's only. With 8.00, 7.96 and 8.04 m all pass,
  // though the last two differ by 0.08 m.
  for (const auto& t : pool.templates)
    if (std::fabs(t.joinWidth - pool.templates.front().joinWidth) > kJoinTolerance)
      fail(fmt::format(
          "piece '{}' joins with a {} m road but '{}' with {} m; every piece "
          "must meet every other",
          t.name, t.joinWidth, pool.templates.front().name, pool.templates.front().joinWidth));
}

}  // namespace curbside
