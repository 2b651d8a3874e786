#pragma once
// Multicast event. Add appends a listener; Remove takes away one registration
// (the most recent) of the same (object, method) or function; a delivery calls
// the listeners that were registered when it began, so listeners may add or
// remove listeners (themselves included) while being called.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace cs {

template <typename... Args>
class Event {
 public:
  // Registration of a member function; identity is (object, method).
  template <typename T>
  void Add(T* object, void (T::*method)(Args...)) {
    Listener l;
    l.target = object;
    l.type = &typeid(T);
    StoreMethod(l, method);
    l.fn = [object, method](Args... args) { (object->*method)(args...); };
    listeners_.push_back(std::make_shared<Listener>(std::move(l)));
  }
  template <typename T>
  bool Remove(T* object, void (T::*method)(Args...)) {
    Listener probe;
    probe.target = object;
    probe.type = &typeid(T);
    StoreMethod(probe, method);
    return RemoveLast(probe);
  }
  // Registration of a free function; identity is the function.
  void Add(void (*function)(Args...)) {
    Listener l;
    l.target = reinterpret_cast<const void*>(function);
    l.fn = function;
    listeners_.push_back(std::make_shared<Listener>(std::move(l)));
  }
  bool Remove(void (*function)(Args...)) {
    Listener probe;
    probe.target = reinterpret_cast<const void*>(function);
    return RemoveLast(probe);
  }
  // A callable without identity (button click listeners); removed only by
  // RemoveAllListeners.
  void AddListener(std::function<void(Args...)> fn) {
    Listener l;
    l.anonymous = true;
    l.fn = std::move(fn);
    listeners_.push_back(std::make_shared<Listener>(std::move(l)));
  }
  void RemoveAllListeners() {
    for (auto& l : listeners_) l->removed = true;
    listeners_.clear();
  }

  void Invoke(Args... args) const {
    // Snapshot: listeners added during delivery wait for the next one; a
    // listener removed during delivery is skipped if not yet reached.
    auto snapshot = listeners_;
    for (auto& l : snapshot)
      if (!l->removed) l->fn(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }
  // Calls every listener registered when the call began, also one removed
  // while it runs: the fixed-copy delivery of a mobile SDK's notices, where a
  // handler attached twice runs twice even when each run detaches one.
  void InvokeAll(Args... args) const {
    auto snapshot = listeners_;
    for (auto& l : snapshot) l->fn(args...);
  }

  std::size_t Count() const { return listeners_.size(); }
  bool Empty() const { return listeners_.empty(); }

 private:
  struct Listener {
    const void* target = nullptr;
    const std::type_info* type = nullptr;
    unsigned char method[sizeof(void(Listener::*)()) * 2] = {};
    bool anonymous = false;
    bool removed = false;
    std::function<void(Args...)> fn;
  };

  template <typename M>
  static void StoreMethod(Listener& l, M method) {
    static_assert(sizeof(M) <= sizeof(l.method));
    std::memcpy(l.method, &method, sizeof(M));
  }
  static bool Same(const Listener& a, const Listener& b) {
    if (a.anonymous || b.anonymous) return false;
    if (a.target != b.target) return false;
    if ((a.type == nullptr) != (b.type == nullptr)) return false;
    if (a.type && *a.type != *b.type) return false;
    return std::memcmp(a.method, b.method, sizeof(a.method)) == 0;
  }
  bool RemoveLast(const Listener& probe) {
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
      if (Same(**it, probe)) {
        (*it)->removed = true;
        listeners_.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }

  std::vector<std::shared_ptr<Listener>> listeners_;
};

}  // namespace cs
