// Resizing downloaded pictures.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/TextureResize.h"

namespace {

TEST(TextureResize, ShrinksByAveragingAndKeepsTransparentEdgesClean) {
  tv::Engine engine;
  // Left half red, right half blue, the right-most column fully transparent green.
  tv::Texture src(8, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x)
      src.setPixel(x, y, x < 4 ? tv::Color::red() : (x < 7 ? tv::Color::blue() : tv::Color(0, 1, 0, 0)));
  auto half = tv::resizedTexture(src, 4, 2);
  ASSERT_TRUE(half);
  EXPECT_EQ(half->width(), 4);
  EXPECT_EQ(half->height(), 2);
  EXPECT_GT(half->getPixel(0, 0).r, 0.95f);
  EXPECT_GT(half->getPixel(2, 1).b, 0.8f);
  EXPECT_LT(half->getPixel(2, 1).r, 0.2f);
  // The transparent green never tints the blue next to it.
  tv::Color edge = half->getPixel(3, 0);
  EXPECT_LT(edge.g, 0.05f);
  EXPECT_LT(edge.a, 0.9f);
  // Growing, and in place.
  tv::Texture t = src;
  uint64_t v = t.version();
  ASSERT_TRUE(tv::resizeTexture(t, 256, 256));
  EXPECT_EQ(t.width(), 256);
  EXPECT_GT(t.version(), v);  // the renderer uploads it again
  EXPECT_GT(t.getPixel(10, 128).r, 0.95f);
}

TEST(TextureResize, BadSizesAndEmptyPicturesAreRefused) {
  tv::Engine engine;
  tv::Texture src(4, 4, tv::Color::white());
  EXPECT_FALSE(tv::resizedTexture(src, 0, 10));
  EXPECT_FALSE(tv::resizedTexture(src, -5, 10));
  EXPECT_FALSE(tv::resizedTexture(src, 100000, 10));
  EXPECT_FALSE(tv::resizedTexture(tv::Texture(), 10, 10));
  EXPECT_FALSE(tv::resizeTexture(src, 0, 0));
  EXPECT_EQ(src.width(), 4);  // untouched
  EXPECT_TRUE(engine.log().contains("texture resize"));
}

}  // namespace
