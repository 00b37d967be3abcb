#pragma once
// The past of one recorded value, one entry per physics step: index 0 is the oldest, the last
// index the newest. Recording writes the newest state into the last entry and moves every entry
// one place toward the front, so after a step the last two entries are equal. Stored as a ring,
// so a step costs the same whatever the length; indices wrap by one comparison, never a division.
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/core/Object.h"

template <class T>
class RewindHistory {
 public:
  RewindHistory() = default;
  RewindHistory(int length, const T& fill) { reset(length, fill); }

  // Sizes the history and fills every entry.
  void reset(int length, const T& fill) {
    buf_.assign(static_cast<size_t>(std::max(0, length)), Slot{fill});
    head_ = 0;
  }
  int length() const { return static_cast<int>(buf_.size()); }
  bool empty() const { return buf_.empty(); }

  // One physics step of recording.
  void record(const T& newest) {
    const size_t n = buf_.size();
    if (n == 0) return;
    // The newest slot is the one before head_; the oldest falls off the front and its slot
    // becomes the duplicated newest.
    buf_[head_ == 0 ? n - 1 : head_ - 1].value = newest;
    buf_[head_].value = newest;
    head_ = head_ + 1 == n ? 0 : head_ + 1;
  }

  // Entry i (0 oldest); out-of-range indices clamp to the ends; an empty history reads as T{}.
  const T& at(int i) const {
    static const T none{};
    const size_t n = buf_.size();
    if (n == 0) return none;
    const size_t k = static_cast<size_t>(std::clamp(i, 0, static_cast<int>(n) - 1));
    return buf_[slot(k, n)].value;
  }
  const T& operator[](int i) const { return at(i); }
  // Asks the memory for entry i ahead of its read (a hint only: nothing is read or changed).
  void prefetch(int i) const {
    const size_t n = buf_.size();
    if (n == 0) return;
    tv::prefetch(buf_.data() + slot(static_cast<size_t>(std::clamp(i, 0, static_cast<int>(n) - 1)), n));
  }
  void set(int i, const T& v) {
    const size_t n = buf_.size();
    if (i < 0 || static_cast<size_t>(i) >= n) return;
    buf_[slot(static_cast<size_t>(i), n)].value = v;
  }
  const T& newest() const { return at(length() - 1); }
  const T& oldest() const { return at(0); }

 private:
  // Storage slot of entry k < n.
  size_t slot(size_t k, size_t n) const {
    const size_t s = head_ + k;
    return s >= n ? s - n : s;
  }
  // Each value in a struct of its own, so a history of bool hands out real references (a
  // std::vector<bool> packs bits and its elements have no address).
  struct Slot {
    T value;
  };
  std::vector<Slot> buf_;
  size_t head_ = 0;
};

// The frame a rewind slider at value v (0..1) picks in a history of `length` entries.
inline int RewindFrameForSlider(int length, float v) {
  float f = std::floor(static_cast<float>(length - 1) * std::clamp(v, 0.0f, 1.0f));
  return std::clamp(static_cast<int>(f), 0, std::max(0, length - 1));
}

// The calls of the rewind driver. Each takes its own subset of the participants, in its own order.
enum class RewindCall {
  Begin,               // a rewind starts: InitiateRecall(newest frame)
  WorldFrame,          // the world slider picked another frame: InitiateRecall(frame)
  AvatarFrame,         // the avatar slider picked another frame: InitiateRecall(frame)
  Exit,                // the rewind ends: ExitRecall()
  ResetPastFrames,     // the driver refills its histories: ResetPastFrames()
  Rescan,              // sections came or went: found again, then ResetPastFrames()
  RestartBeforeClock,  // level restart, before time runs again: Reset()
  Restart,             // level restart, with the hazards: Reset()
  RestartAfterAvatar,  // level restart, once the avatar is back at its checkpoint: Reset()
  RestartRefill,       // level restart, after the driver's own refill: ResetPastFrames()
  kCount
};

// A participant's place in each call: lower goes first; a call it has no place in leaves it out.
class RewindPlaces {
 public:
  static constexpr int kNotCalled = -1;
  constexpr RewindPlaces() { ranks_.fill(kNotCalled); }
  // The same rank in every call listed.
  constexpr RewindPlaces(int rank, std::initializer_list<RewindCall> calls) : RewindPlaces() {
    for (RewindCall c : calls) ranks_[static_cast<size_t>(c)] = rank;
  }
  // Another rank in one call, where that call orders the participants differently.
  constexpr RewindPlaces at(RewindCall c, int rank) const {
    RewindPlaces p = *this;
    p.ranks_[static_cast<size_t>(c)] = rank;
    return p;
  }
  constexpr int rank(RewindCall c) const { return ranks_[static_cast<size_t>(c)]; }
  constexpr bool in(RewindCall c) const { return rank(c) != kNotCalled; }

 private:
  std::array<int, static_cast<size_t>(RewindCall::kCount)> ranks_{};
};

// How the driver finds a participant in the loaded scenes.
struct RewindJoin {
  const char* tag = nullptr;  // only on objects with this tag; none: wherever it is
  bool firstOnly = false;     // a scene has at most one: the first found of its class
  bool registers = false;     // never searched for: it registers itself with Input_script
  static constexpr RewindJoin Tagged(const char* t) { return {t, false, false}; }
  static constexpr RewindJoin FirstTagged(const char* t) { return {t, true, false}; }
  static constexpr RewindJoin Anywhere() { return {}; }
  static constexpr RewindJoin Registered() { return {nullptr, false, true}; }
};

struct RewindRole {
  RewindJoin join;
  RewindPlaces places;
};

// What every rewindable object answers. The rewind driver calls these on the main thread. A class
// joins the rewind by implementing this on its behaviour; its Role says how it is found and where
// it stands in each call, so the driver names no participant class.
class RewindParticipant {
 public:
  virtual ~RewindParticipant() = default;
  // Size every history from Input_script::GetPastFrames() and fill it.
  virtual void ResetPastFrames() = 0;
  // Show the state of a past frame.
  virtual void InitiateRecall(int frame) = 0;
  // Called on the next participant before the current one's InitiateRecall(frame): it may ask the
  // memory for the entries it is about to read, so a scrub over many does not wait on each in turn.
  virtual void PrefetchRecall(int /*frame*/) const {}
  // Resume from the state last shown.
  virtual void ExitRecall() = 0;
  // Level restart: back to the state the level begins with.
  virtual void Reset() {}
  virtual RewindRole Role() const = 0;
};
