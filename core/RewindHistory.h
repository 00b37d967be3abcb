#pragma once
// The past of one recorded value, one entry per physics step: index 0 is the oldest, the last
// index the newest. Recording writes the newest state into the last entry and moves every entry
// one place toward the front, so after a step the last two entries are equal. Stored as a ring,
// so a step costs the same whatever the length.
#include <algorithm>
#include <cmath>
#include <vector>

template <class T>
class RewindHistory {
 public:
  RewindHistory() = default;
  RewindHistory(int length, const T& fill) { reset(length, fill); }

  // Sizes the history and fills every entry.
  void reset(int length, const T& fill) {
    buf_.assign(static_cast<size_t>(std::max(0, length)), fill);
    head_ = 0;
  }
  int length() const { return static_cast<int>(buf_.size()); }
  bool empty() const { return buf_.empty(); }

  // One physics step of recording.
  void record(const T& newest) {
    const size_t n = buf_.size();
    if (n == 0) return;
    buf_[(head_ + n - 1) % n] = newest;
    head_ = (head_ + 1) % n;             // the oldest entry falls off the front...
    buf_[(head_ + n - 1) % n] = newest;  // ...and its slot becomes the duplicated newest
  }

  // Entry i (0 oldest); out-of-range indices clamp to the ends.
  const T& at(int i) const {
    const size_t n = buf_.size();
    size_t k = static_cast<size_t>(std::clamp(i, 0, static_cast<int>(n) - 1));
    return buf_[(head_ + k) % n];
  }
  const T& operator[](int i) const { return at(i); }
  void set(int i, const T& v) {
    const size_t n = buf_.size();
    if (i < 0 || static_cast<size_t>(i) >= n) return;
    buf_[(head_ + static_cast<size_t>(i)) % n] = v;
  }
  const T& newest() const { return at(length() - 1); }
  const T& oldest() const { return at(0); }

 private:
  std::vector<T> buf_;
  size_t head_ = 0;
};

// The frame a rewind slider at value v (0..1) picks in a history of `length` entries.
inline int RewindFrameForSlider(int length, float v) {
  float f = std::floor(static_cast<float>(length - 1) * std::clamp(v, 0.0f, 1.0f));
  return std::clamp(static_cast<int>(f), 0, std::max(0, length - 1));
}

// What every rewindable object answers. The rewind driver calls these on the main thread.
class RewindParticipant {
 public:
  virtual ~RewindParticipant() = default;
  // Size every history from Input_script::GetPastFrames() and fill it.
  virtual void ResetPastFrames() = 0;
  // Show the state of a past frame.
  virtual void InitiateRecall(int frame) = 0;
  // Resume from the state last shown.
  virtual void ExitRecall() = 0;
};
