#pragma once
// One scope's preference changes written together: the store's transaction
// begins when this is made and ends (writing every change of the scope in
// one commit) when it goes, on every path out of the scope. Used wherever
// cash and what it pays for change together (a purchase, a reward, a level
// completion): a process killed in the middle keeps all of them or none.
//
// Holds the store that was current when it was made, so a store installed
// meanwhile does not receive a stray End. Main thread only; lives on the
// stack of one call.
namespace cs {

class PlayerPrefs;
class PrefStore;

class PrefTransaction {
 public:
  explicit PrefTransaction(PlayerPrefs& prefs);
  explicit PrefTransaction(PrefStore& store);
  ~PrefTransaction();
  PrefTransaction(const PrefTransaction&) = delete;
  PrefTransaction& operator=(const PrefTransaction&) = delete;

 private:
  PrefStore& store_;
};

}  // namespace cs
