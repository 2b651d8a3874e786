#pragma once
// The mission menu's energy, given a meaning: a mission start costs 1 point;
// a point comes back every kEnergyRefillSeconds (5 minutes) of wall-clock
// time up to kEnergyMax (10); a rewarded video fills it. Stored as "Energy"
// (float points) and "EnergySince" (UTC Unix seconds, as text, from which the
// next point counts). Kill-safe: the instant and the points it pays are
// written in one store transaction, so a process killed at any moment keeps
// both or neither and never earns a point twice; a clock set back earns
// nothing (the instant moves back to now). Never below 0, never above the
// maximum.
//
// The wall-clock instant is passed in (the engine's calendar clock), so
// tests set it.
namespace cs {
class PlayerPrefs;
}

namespace curbside {

class MissionEnergy {
 public:
  MissionEnergy() = delete;

  // The points now, after paying what the time since "EnergySince" has
  // earned. A store without "Energy" starts full.
  static float Refresh(cs::PlayerPrefs& prefs, double nowUnix);
  // Takes one point when there is one; false (nothing changes) otherwise.
  static bool Spend(cs::PlayerPrefs& prefs, double nowUnix);
  // Fills to the maximum (a watched video).
  static void Fill(cs::PlayerPrefs& prefs, double nowUnix);
  // Whole seconds until the next point; 0 when full.
  static int SecondsToNext(cs::PlayerPrefs& prefs, double nowUnix);
};

}  // namespace curbside
