/*
 * Keeps entries sorted by creation serial while letting members come and go under a running walk.
 * Join and Leave edit entries_ directly when no walk runs; during one, newcomers go to joined_ and
 * leavers are only nulled, so the indices a walk holds stay valid. The end of the outermost walk
 * calls Sweep, which drops the nulls and merges joined_ in.
 */
#include "platform/engine/ComponentList.h"

#include <algorithm>
#include <atomic>

#include "platform/engine/Component.h"

namespace cs {

std::size_t ComponentList::NextKind() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

std::vector<ComponentList::Entry>::iterator ComponentList::Find(std::uint64_t serial) {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), serial,
                             [](const Entry& e, std::uint64_t s) { return e.serial < s; });
  return it != entries_.end() && it->serial == serial ? it : entries_.end();
}

bool ComponentList::Contains(const Component& component) const {
  const std::uint64_t serial = component.serial();
  auto it = std::lower_bound(entries_.begin(), entries_.end(), serial,
                             [](const Entry& e, std::uint64_t s) { return e.serial < s; });
  // A nulled entry does not settle it: a component that left and came back during the same walk is
  // in joined_, which is unsorted and so searched from end to end.
  if (it != entries_.end() && it->serial == serial && it->component) return true;
  return std::any_of(joined_.begin(), joined_.end(),
                     [&](const Entry& e) { return e.component == &component; });
}

void ComponentList::Join(Component& component) {
  if (Contains(component)) return;
  const Entry entry{component.serial(), &component};
  ++live_;
  if (walking_ > 0) {
    joined_.push_back(entry);
    return;
  }
  auto it = std::lower_bound(entries_.begin(), entries_.end(), entry.serial,
                             [](const Entry& e, std::uint64_t s) { return e.serial < s; });
  if (it != entries_.end() && it->serial == entry.serial) {
    it->component = &component;  // its own mark, not swept yet
    --holes_;
    return;
  }
  entries_.insert(it, entry);
}

void ComponentList::Leave(Component& component) {
  auto it = Find(component.serial());
  if (it != entries_.end() && it->component) {
    it->component = nullptr;
    --live_;
    ++holes_;
    if (walking_ == 0) Sweep();
    return;
  }
  auto j = std::find_if(joined_.begin(), joined_.end(),
                        [&](const Entry& e) { return e.component == &component; });
  if (j == joined_.end()) return;
  --live_;
  if (walking_ > 0)
    j->component = nullptr;
  else
    joined_.erase(j);
}

void ComponentList::EndWalk() {
  // Walks can nest; the end of an inner one must not move entries the outer one still indexes.
  if (--walking_ > 0) return;
  Sweep();
}

void ComponentList::Sweep() {
  // Nulls go before the merge, so a component that left and rejoined ends up with one entry for
  // its serial.
  if (holes_ > 0) {
    std::erase_if(entries_, [](const Entry& e) { return e.component == nullptr; });
    holes_ = 0;
  }
  if (joined_.empty()) return;
  std::erase_if(joined_, [](const Entry& e) { return e.component == nullptr; });
  std::sort(joined_.begin(), joined_.end(),
            [](const Entry& a, const Entry& b) { return a.serial < b.serial; });
  // An index, because the insert may reallocate. Entries 3, 8, 12 with 5, 10 joined give middle =
  // 3, and merging the two sorted runs yields 3, 5, 8, 10, 12.
  const auto middle = static_cast<std::ptrdiff_t>(entries_.size());
  entries_.insert(entries_.end(), joined_.begin(), joined_.end());
  std::inplace_merge(entries_.begin(), entries_.begin() + middle, entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.serial < b.serial; });
  joined_.clear();
}

}  // namespace cs
