#pragma once
// The storage of a component registry (see ComponentRegistry): the live
// components of one kind in creation order. A walk sees the members present
// when it began; a component that joins during a walk waits for the next
// one, one that leaves is skipped. Nothing is erased while a walk runs:
// leaving marks the entry, and the marks are swept when no walk is running.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"

namespace cs {

class ComponentList {
 public:
  ComponentList() = default;
  ComponentList(const ComponentList&) = delete;
  ComponentList& operator=(const ComponentList&) = delete;

  // Joining twice or leaving without having joined changes nothing.
  void Join(Component& component);
  void Leave(Component& component);
  bool Contains(const Component& component) const;
  // Live members, walks included.
  std::size_t size() const { return live_; }
  bool empty() const { return live_ == 0; }

  // A small number per registered kind, for the engine's table of lists.
  static std::size_t NextKind();

 protected:
  struct Entry {
    std::uint64_t serial;  // the component's creation serial: the order
    Component* component;  // null once it left
  };

  // A walk for range-for: the members as of its start, skipping those that
  // left since and those destroyed this frame (they leave in its sweep). The walk lasts as long as
  // the range object (the whole loop).
  template <typename T>
  class Range {
   public:
    class Iterator {
     public:
      Iterator(const std::vector<Entry>& entries, std::size_t i, std::size_t end)
          : entries_(&entries), i_(i), end_(end) {
        Skip();
      }
      T* operator*() const { return static_cast<T*>((*entries_)[i_].component); }
      Iterator& operator++() {
        ++i_;
        Skip();
        return *this;
      }
      bool operator!=(const Iterator& other) const { return i_ != other.i_; }

     private:
      void Skip() {
        while (i_ < end_ &&
               (!(*entries_)[i_].component || (*entries_)[i_].component->IsPendingDestroy()))
          ++i_;
      }
      const std::vector<Entry>* entries_;
      std::size_t i_;
      std::size_t end_;
    };

    explicit Range(ComponentList& list) : list_(list), end_(list.entries_.size()) {
      list_.BeginWalk();
    }
    ~Range() { list_.EndWalk(); }
    Range(const Range&) = delete;
    Range& operator=(const Range&) = delete;
    Iterator begin() const { return Iterator(list_.entries_, 0, end_); }
    Iterator end() const { return Iterator(list_.entries_, end_, end_); }

   private:
    ComponentList& list_;
    std::size_t end_;
  };

 private:
  void BeginWalk() { ++walking_; }
  void EndWalk();
  void Sweep();
  std::vector<Entry>::iterator Find(std::uint64_t serial);

  std::vector<Entry> entries_;  // by serial
  std::vector<Entry> joined_;   // joined during a walk; merged after it
  std::size_t live_ = 0;
  std::size_t holes_ = 0;
  int walking_ = 0;
};

}  // namespace cs
