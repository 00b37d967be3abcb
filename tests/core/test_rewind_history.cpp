#include <gtest/gtest.h>

#include "core/RewindHistory.h"

namespace {
// The layout as the game describes it: write the newest into the last entry, then shift
// every entry one place toward the front.
struct ShiftingHistory {
  std::vector<int> e;
  void record(int v) {
    e.back() = v;
    for (size_t i = 1; i < e.size(); ++i) e[i - 1] = e[i];
  }
};
}  // namespace

TEST(RewindHistory, MatchesTheShiftingLayoutStepForStep) {
  const int L = 509;
  RewindHistory<int> h(L, -1);
  ShiftingHistory ref{std::vector<int>(L, -1)};
  for (int step = 0; step < 1200; ++step) {
    h.record(step);
    ref.record(step);
    if (step % 97 == 0 || step > 1190) {
      for (int i = 0; i < L; ++i) ASSERT_EQ(h[i], ref.e[static_cast<size_t>(i)]) << "step " << step << " i " << i;
    }
  }
  // The last two entries hold the newest; the oldest is L - 2 steps back.
  EXPECT_EQ(h[L - 1], 1199);
  EXPECT_EQ(h[L - 2], 1199);
  EXPECT_EQ(h[0], 1199 - (L - 2));
}

TEST(RewindHistory, WritesAtAnyIndexSurviveLaterSteps) {
  RewindHistory<int> h(5, 0);
  ShiftingHistory ref{std::vector<int>(5, 0)};
  for (int i = 0; i < 5; ++i) {
    h.set(i, 10 + i);
    ref.e[static_cast<size_t>(i)] = 10 + i;
  }
  h.record(99);
  ref.record(99);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(h[i], ref.e[static_cast<size_t>(i)]);
  h.set(7, 1);  // out of range: ignored
  EXPECT_EQ(h[-3], h[0]);
  EXPECT_EQ(h[40], h[4]);
}

TEST(RewindHistory, SliderValueToFrame) {
  struct Case {
    float v;
    int frame;
  };
  for (auto c : {Case{1.0f, 508}, Case{0.0f, 0}, Case{0.999f, 507}, Case{0.5f, 254}, Case{-1.0f, 0}, Case{2.0f, 508}})
    EXPECT_EQ(RewindFrameForSlider(509, c.v), c.frame) << c.v;
  EXPECT_EQ(RewindFrameForSlider(0, 1.0f), 0);
}

// Flags are histories too (a pillar's unlocked state): what `at` hands back stays valid after
// later reads, and an empty history reads as false instead of indexing nothing.
TEST(RewindHistory, FlagHistoriesAndEmptyOnesReadSafely) {
  RewindHistory<bool> h(4, false);
  h.record(true);
  const bool& newest = h.newest();
  const bool& oldest = h.oldest();
  EXPECT_TRUE(newest);
  EXPECT_FALSE(oldest);
  h.set(0, true);
  EXPECT_TRUE(oldest);  // a reference into the history, not a copy
  RewindHistory<bool> none;
  EXPECT_FALSE(none.newest());
  RewindHistory<int> empty(0, 7);
  EXPECT_EQ(empty.at(3), 0);
}
