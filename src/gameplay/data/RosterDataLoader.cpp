/*
 * Builds the roster from parsed records in one pass, then checks what can only be known once all
 * cars are read. Load and Parse differ just in where the text comes from; both end in FromRecords.
 * Each car is checked in full before it is appended, so the cars already in the list serve the
 * checks on the next one. File order is kept, because a car's index is its number.
 */
#include "gameplay/data/RosterDataLoader.h"

#include <fmt/format.h>

#include "gameplay/data/DataError.h"

namespace curbside {

RosterData RosterDataLoader::Load(const cs::FileSource& files, const std::string& path) {
  return FromRecords(RecordFile::Load(files, path));
}

RosterData RosterDataLoader::Parse(std::string_view text, const std::string& path) {
  return FromRecords(RecordFile::Parse(text, path));
}

RosterData RosterDataLoader::FromRecords(const RecordFile& file) {
  RosterData roster;
  roster.path = file.path();
  for (const Record& r : file.records()) {
    if (r.keyword() != "car") r.FailUnknownKeyword({"car"});
    r.AllowOnly({"name", "endless", "fuelRange", "engineForce", "topSpeed", "mass", "grip",
                 "steerAngle", "price", "body", "size", "recommended"});
    RosterData::Car car;
    car.line = r.line();
    car.name = r.String("name");
    // The limit counts bytes, so a name with accented letters reaches it in fewer than 32
    // characters.
    if (car.name.empty() || car.name.size() > 32)
      r.Fail("car needs a name of 1 to 32 bytes, shown on the car screen");
    // The current car is not in the list yet, so it cannot match itself.
    if (roster.IndexOf(car.name) >= 0)
      r.Fail(fmt::format("car name \"{}\" is used twice; names tell the cars apart", car.name));
    car.endless = r.Bool("endless", false);
    bool first = roster.cars.empty();
    if (first && !car.endless)
      r.Fail("the first car is the endless-mode car (car 0); give it endless=true");
    if (!first && car.endless)
      r.Fail("only the first car (car 0) is the endless-mode car; drop endless=true here");
    car.fuelRange = static_cast<float>(r.Positive("fuelRange", 100000.0, "fuel units"));
    car.engineForce = static_cast<float>(r.Positive("engineForce", 1.0e6, "newtons"));
    car.topSpeed = static_cast<float>(r.Positive("topSpeed", 500.0, "km/h"));
    car.mass = static_cast<float>(r.Positive("mass", 100000.0, "kg"));
    car.grip = static_cast<float>(r.Positive("grip", 10.0));
    car.steerAngle = static_cast<float>(r.Positive("steerAngle", 80.0, "degrees"));
    car.price = r.IntIn("price", 0, 1000000000);
    car.body = r.Vec3("body");
    // Vec3 only bounds the parts by Record::kNumberLimit, so the colour range is checked here.
    for (int i = 0; i < 3; ++i)
      if (car.body[i] < 0.0f || car.body[i] > 1.0f)
        r.Fail(fmt::format("car needs body=r,g,b with each part from 0 to 1, got {},{},{}",
                           car.body.r, car.body.g, car.body.b));
    // The default in RosterData::Car doubles as the fallback for a missing key.
    car.size = r.Size("size", 20.0, car.size);
    car.recommended = r.IntList("recommended", 1, kMaxLevel);
    roster.cars.push_back(std::move(car));
  }
  // Must precede the F1 check, whose error calls cars.back().
  if (roster.cars.empty())
    throw DataError(roster.path, 1,
                    "the roster has no cars; add one 'car name=... fuelRange=...' record per car, "
                    "the endless-mode car first");
  // Names are unique by now, so the count is 0 or 1 and the error means that F1 is absent.
  int f1 = 0;
  for (const RosterData::Car& c : roster.cars) f1 += c.name == "F1" ? 1 : 0;
  if (f1 != 1)
    throw DataError(roster.path, roster.cars.back().line,
                    "the roster needs exactly one car named \"F1\"");
  return roster;
}

std::string RosterDataLoader::PathFor(const std::string& assetDir) {
  return fmt::format("{}/cars/roster.txt", assetDir);
}

}  // namespace curbside
