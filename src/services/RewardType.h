#pragma once
// What the screen that asks for a rewarded video means to grant; carried
// back unchanged in the result. The game uses Coins, UnlockLevel and
// Continue.
#include <string_view>

namespace curbside {

enum class RewardType {
  Cash = 0,
  Gold = 1,
  Coins = 2,
  Grenades = 3,
  InventoryItem = 4,
  UnlockLevel = 5,
  Continue = 6,
};

inline std::string_view ToString(RewardType t) {
  switch (t) {
    case RewardType::Cash:
      return "Cash";
    case RewardType::Gold:
      return "Gold";
    case RewardType::Coins:
      return "Coins";
    case RewardType::Grenades:
      return "Grenades";
    case RewardType::InventoryItem:
      return "InventoryItem";
    case RewardType::UnlockLevel:
      return "UnlockLevel";
    case RewardType::Continue:
      return "Continue";
  }
  return "?";
}

}  // namespace curbside
