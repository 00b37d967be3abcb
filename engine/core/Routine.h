#pragma once
// Timed sequences as C++20 coroutines. A routine belongs to the behaviour that started it and is
// stepped by the engine at the point of the frame its current wait names.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace tv {

class Behaviour;

struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind { None, NextFrame, EndOfFrame, FixedStep, ScaledSeconds, RealSeconds, Until, Child };

struct WaitState {
  WaitKind kind = WaitKind::None;
  double target = 0;           // deadline for the timed waits
  std::function<bool()> cond;  // Until
  uint64_t child = 0;          // Child
  uint64_t queuedFrame = 0;
  uint64_t queuedStep = 0;
};

class Routine {
 public:
  struct promise_type {
    WaitState wait;
    uint64_t id = 0;
    Behaviour* owner = nullptr;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Frames come from the thread's pool of freed ones, by size: a robot that bumps into another
    // starts a routine, and a frame then allocates nothing once the pool has warmed.
    static void* operator new(std::size_t n);
    static void operator delete(void* p, std::size_t n) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = nullptr;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  Handle release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }
  bool valid() const { return static_cast<bool>(h_); }

  // co_await on a routine runs it as a child of the awaiting one and waits for its end.
  struct ChildAwaiter {
    Routine* child;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{this}; }

 private:
  Handle h_;
};

// The waits. Each is used as `co_await wait::seconds(1.5f);`.
struct WaitAwaiter {
  WaitState state;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

namespace wait {
WaitAwaiter nextFrame();
WaitAwaiter endOfFrame();
WaitAwaiter fixedStep();
// Scaled seconds: 0 or less resumes at the next frame even at time scale 0; more makes no
// progress while the time scale is 0.
WaitAwaiter seconds(float s);
WaitAwaiter realSeconds(float s);
WaitAwaiter until(std::function<bool()> cond);
template <class Op>
WaitAwaiter done(std::shared_ptr<Op> op) {  // an async operation or a web request
  return until([op] { return !op || op->isDone(); });
}
}  // namespace wait

}  // namespace tv
