#pragma once
// Timed routines: C++20 coroutines that a component starts and owns.
//
//   cs::Routine Blink() {
//     co_await cs::WaitForSeconds{0.5f};      // game time (follows time scale)
//     co_await cs::WaitForSecondsRealtime{1}; // real time (ignores time scale)
//     co_await cs::WaitUntil{[&] { return ready; }};  // owns nothing
//     auto loaded = [state] { return state->done; };  // owns: name it
//     co_await cs::WaitUntil{loaded};
//     co_await cs::NextFrame{};
//     co_await cs::WaitForEndOfFrame{};
//   }
//   StartCoroutine(Blink());
//
// A Routine does nothing until it is started; its first step then runs inside
// the StartCoroutine call, and later steps run in the routine pass of a frame
// (after Update) or, for WaitForEndOfFrame, at the very end of the frame. A
// routine resumes at most once per frame in the routine pass.
#include <coroutine>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace cs {

enum class WaitKind { None, Seconds, RealSeconds, Until, NextFrame, EndOfFrame };

class Routine {
 public:
  struct promise_type {
    WaitKind waitKind = WaitKind::None;
    double waitSeconds = 0.0;
    std::function<bool()> waitCondition;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  bool valid() const { return static_cast<bool>(handle_); }
  // Hands the coroutine frame to the scheduler, which then destroys it.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

namespace detail {
// GCC 12 destroys a temporary written inside a co_await operand twice: a
// condition lambda written in place, `co_await WaitUntil{[p] {..}}`, runs
// the destructors of its captures twice (a captured shared_ptr is released
// twice). So a condition given as a temporary must own nothing; one that
// owns (a shared_ptr, a string, a std::function) is named first,
// `auto ready = [p] {..}; co_await WaitUntil{ready};`, and is copied.
template <typename F>
concept SafeCondition =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;

struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Seconds of game time; stalls while the time scale is 0.
struct WaitForSeconds : detail::WaitBase {
  float seconds = 0.0f;
  explicit WaitForSeconds(float s) : seconds(s) {}
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().waitKind = WaitKind::Seconds;
    h.promise().waitSeconds = seconds;
  }
};

// Seconds of real time; runs on while the time scale is 0.
struct WaitForSecondsRealtime : detail::WaitBase {
  float seconds = 0.0f;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().waitKind = WaitKind::RealSeconds;
    h.promise().waitSeconds = seconds;
  }
};

// Tested once per frame in the routine pass, from the next frame on.
struct WaitUntil : detail::WaitBase {
  std::function<bool()> condition;
  template <typename F>
  requires detail::SafeCondition<F>
  explicit WaitUntil(F&& c) : condition(std::forward<F>(c)) {}
  void await_suspend(Routine::Handle h) noexcept {
    h.promise().waitKind = WaitKind::Until;
    h.promise().waitCondition = std::move(condition);
  }
};

struct WaitWhile : detail::WaitBase {
  std::function<bool()> condition;
  template <typename F>
  requires detail::SafeCondition<F>
  explicit WaitWhile(F&& c) : condition(std::forward<F>(c)) {}
  void await_suspend(Routine::Handle h) noexcept {
    h.promise().waitKind = WaitKind::Until;
    h.promise().waitCondition = [c = std::move(condition)] { return !c(); };
  }
};

struct NextFrame : detail::WaitBase {
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().waitKind = WaitKind::NextFrame;
  }
};

struct WaitForEndOfFrame : detail::WaitBase {
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().waitKind = WaitKind::EndOfFrame;
  }
};

}  // namespace cs
