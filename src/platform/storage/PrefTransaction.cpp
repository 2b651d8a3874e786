/*
 * Keeps a store's transaction depth raised for one object's lifetime.
 */
#include "platform/storage/PrefTransaction.h"

#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"

namespace cs {

PrefTransaction::PrefTransaction(PlayerPrefs& prefs) : PrefTransaction(prefs.Current()) {}

// The store must outlive this object, whose destructor still calls it.
PrefTransaction::PrefTransaction(PrefStore& store) : store_(store) {
  store_.BeginTransaction();
}

PrefTransaction::~PrefTransaction() {
  store_.EndTransaction();
}

}  // namespace cs
