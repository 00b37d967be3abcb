// Endless decor: lumpy obstacles keep to their cell, the backdrop splits its text as written,
// and the marker canvas finds the avatar that replaced the old one.
#include <gtest/gtest.h>

#include "editor/Inf_Obst_script.h"
#include "editor/InfiniteCanvas.h"
#include "editor/Infinite_backdrop_words.h"
#include "engine/core/Engine.h"
#include "support/Clock.h"

namespace {
using V = tv::Vec3;

TEST(EndlessDecor, ObstacleBlocksHaveOneToFourPiecesNearTheirCentre) {
  tv::Engine e;
  // Holds the largest piece count over the 200 blocks, so the test also fails if four pieces are
  // never reached.
  int most = 0;
  for (int k = 0; k < 200; ++k) {
    tv::GameObject* block = e.createObject("Obstacle");
    e.createObject("Block", &block->transform());
    block->addComponent<Inf_Obst_script>();
    // No frame runs before this count, so the pieces must exist once addComponent returns.
    const int n = block->transform().childCount();
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 4);
    most = std::max(most, n);
    for (tv::Transform* piece : block->transform().children()) {
      // Local values are measured in the block's own space, so these limits don't depend on where
      // the block stands.
      const V p = piece->localPosition(), s = piece->localScale();
      EXPECT_LE(std::abs(p.x), 0.5f);
      EXPECT_LE(std::abs(p.z), 0.5f);
      EXPECT_LE(std::abs(p.y), 0.1f);
      EXPECT_TRUE(s.x >= 0 && s.x <= 1 && s.y >= 0 && s.y <= 1 && s.z >= 0 && s.z <= 1);
    }
  }
  EXPECT_EQ(most, 4);
}

TEST(EndlessDecor, BackdropKeepsTheEmptyWordBetweenStopAndSpace) {
  const auto words = Infinite_backdrop_words::SplitWords("a. b");
  // The stop ends "a", the space right after it ends an empty word, and "b" is what remains.
  EXPECT_EQ(words, (std::vector<std::string>{"a", "", "b"}));
  // Comma and newline split too: x, y and z make three.
  EXPECT_EQ(Infinite_backdrop_words::SplitWords("x,y\nz").size(), 3u);
}

TEST(EndlessDecor, MarkerFollowsTheNewAvatarFromTheNextFrame) {
  tv::Engine e;
  tv::GameObject* marker = e.createObject("Marker");
  marker->addComponent<InfiniteCanvas>();
  tv::GameObject* first = e.createObject("Avatar");
  first->tag = "Player";
  first->transform().setPosition(V(1, 0, 2));
  e.frame(tv::test::kDt);  // finds it
  e.frame(tv::test::kDt);
  EXPECT_EQ(marker->transform().position(), V(1, 0, 2));
  // No frame runs between this and tagging the replacement, so the canvas never updates without a
  // tagged avatar.
  e.destroy(first);
  tv::GameObject* next = e.createObject("Avatar");
  next->tag = "Player";
  next->transform().setPosition(V(-5, 0, 3));
  e.frame(tv::test::kDt);
  e.frame(tv::test::kDt);
  e.frame(tv::test::kDt);
  EXPECT_EQ(marker->transform().position(), V(-5, 0, 3));
}

}  // namespace
