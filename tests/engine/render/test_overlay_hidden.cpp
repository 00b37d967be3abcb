// The UI's quads hidden under later opaque panels are left out, and a plain backdrop under one is
// cut to what shows, without changing a pixel: the same list drawn with and without the pruning.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "engine/render/Overlay.h"
#include "engine/ui/SoftwareRaster.h"

namespace {

using tv::Color;
using tv::OverlayQuad;
using tv::Vec3;

OverlayQuad rect(float x0, float y0, float x1, float y1, Color c, const tv::Texture* tex = nullptr,
                 tv::Vec4 clip = tv::Vec4(0)) {
  OverlayQuad q;
  q.corners[0] = Vec3(x0, y0, 0);
  q.corners[1] = Vec3(x1, y0, 0);
  q.corners[2] = Vec3(x1, y1, 0);
  q.corners[3] = Vec3(x0, y1, 0);
  q.color = c;
  q.texture = tex;
  q.clip = clip;
  return q;
}

long blendedPixels(const std::vector<OverlayQuad>& quads) {
  double a = 0;
  for (const OverlayQuad& q : quads) a += (q.corners[2].x - q.corners[0].x) * (q.corners[2].y - q.corners[0].y);
  return static_cast<long>(a);
}

TEST(OverlayHidden, PrunedQuadsDrawTheSamePicture) {
  tv::Texture icon(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) icon.setPixel(x, y, Color(x / 3.0f, y / 3.0f, 0.5f, (x + y) % 2 ? 1.0f : 0.4f));
  icon.apply();
  const tv::Vec4 page(60.3f, 20.7f, 180.0f, 150.0f);
  std::vector<OverlayQuad> quads = {
      rect(0, 0, 320, 200, Color(0.1f, 0.2f, 0.3f, 1)),                       // the backdrop, cut around the panel
      rect(0, 0, 320, 200, Color(0.0f, 0.0f, 0.0f, 0.55f)),                   // a dimmer, cut as well
      rect(40.5f, 30.25f, 90.5f, 60.75f, Color::white(), &icon),              // an icon wholly under the panel
      rect(10.5f, 150.2f, 70.7f, 190.9f, Color(1, 1, 1, 0.8f), &icon),        // one half under it: kept whole
      rect(65, 25, 235, 165, Color(0.2f, 0.4f, 0.3f, 0.97f), nullptr, page),  // translucent pages, stacked
      rect(65, 25, 235, 165, Color(0.3f, 0.2f, 0.3f, 0.97f), nullptr, page),
      rect(30.4f, 10.6f, 290.2f, 185.5f, Color(0.05f, 0.1f, 0.1f, 1)),    // the opaque panel
      rect(65, 25, 235, 165, Color(0.2f, 0.5f, 0.4f, 1), nullptr, page),  // an opaque page over them
      rect(100, 80, 140, 100, Color(0.9f, 0.9f, 0.9f, 1)),                // a button on the page
      rect(0, 0, 320, 200, Color(1, 0, 0, 0.0f)),                         // a faded flash on top of all
  };
  // A turned quad wholly under the panel: its bounds decide.
  OverlayQuad turned = rect(0, 0, 1, 1, Color(1, 1, 0, 1));
  turned.corners[0] = Vec3(150, 60, 0), turned.corners[1] = Vec3(170, 70, 0);
  turned.corners[2] = Vec3(160, 90, 0), turned.corners[3] = Vec3(140, 80, 0);
  quads.insert(quads.begin() + 3, turned);
  OverlayQuad world = rect(0, 0, 320, 200, Color(0, 1, 0, 1));
  world.worldSpace = true;
  quads.insert(quads.begin(), world);

  tv::Texture before(320, 200, Color(0.3f, 0.3f, 0.3f, 1)), after = before;
  tv::rasterizeOverlay(quads, before);
  std::vector<OverlayQuad> pruned = quads, scratch;
  tv::dropHiddenOverlay(pruned, scratch);
  tv::rasterizeOverlay(pruned, after);
  EXPECT_EQ(before.pixels(), after.pixels());

  // The icon, the turned quad and the stacked pages are gone; the backdrop, the dimmer and the
  // panel itself (under the opaque page) are cut to the strips round what covers them; the
  // world-space quad, the half-covered icon and what lies on the page stay whole.
  auto has = [&](const OverlayQuad& q) {
    for (const OverlayQuad& p : pruned)
      if (p.texture == q.texture && p.color == q.color && p.corners[0] == q.corners[0] && p.corners[2] == q.corners[2])
        return true;
    return false;
  };
  const bool kept[] = {true, false, false, false, false, true, false, false, false, true, true, true};
  ASSERT_EQ(std::size(kept), quads.size());
  for (size_t i = 0; i < quads.size(); ++i) EXPECT_EQ(has(quads[i]), kept[i]) << "quad " << i;
  EXPECT_GE(blendedPixels(quads) - blendedPixels(pruned), 2 * 258 * 173)
      << "the two full-screen layers are no longer blended under the panel";
}

TEST(OverlayHidden, WhatCannotHideLeavesTheListAlone) {
  tv::Texture solid(2, 2, Color::white());
  solid.apply();
  // Nothing opaque on top: a translucent panel, a textured one (its texels may be clear), one
  // clipped to a sliver, and a small opaque one not worth cutting round.
  const std::vector<OverlayQuad> quads = {
      rect(0, 0, 320, 200, Color(0.1f, 0.1f, 0.1f, 1)),
      rect(10, 10, 300, 190, Color(0.2f, 0.2f, 0.2f, 0.99f)),
      rect(10, 10, 300, 190, Color::white(), &solid),
      rect(10, 10, 300, 190, Color(0.3f, 0.3f, 0.3f, 1), nullptr, tv::Vec4(0, 0, 320, 1.5f)),
      rect(100, 100, 120, 120, Color(0.4f, 0.4f, 0.4f, 1)),
  };
  std::vector<OverlayQuad> pruned = quads, scratch;
  tv::dropHiddenOverlay(pruned, scratch);
  ASSERT_EQ(pruned.size(), quads.size());
  for (size_t i = 0; i < quads.size(); ++i) EXPECT_EQ(pruned[i].corners[2], quads[i].corners[2]) << i;
}

}  // namespace

// Only a plain opaque rectangle over every pixel centre hides the whole screen.
TEST(OverlayHidden, APageCoversTheScreenOnlyOverEveryPixel) {
  tv::Texture tex(2, 2);
  OverlayQuad world = rect(0, 0, 320, 200, Color(0, 0, 0, 1));
  world.worldSpace = true;
  OverlayQuad turned = rect(-10, -10, 330, 210, Color(0, 0, 0, 1));
  std::swap(turned.corners[1], turned.corners[3]);
  const struct {
    OverlayQuad q;
    bool covers;
  } cases[] = {
      {rect(0, 0, 320, 200, Color(0, 0, 0, 1)), true},
      {rect(-5, -5, 400, 300, Color(0.3f, 0.2f, 0.1f, 1)), true},
      {rect(0.4f, 0, 320, 200, Color(0, 0, 0, 1)), true},  // still over the first pixel's centre
      {rect(0.6f, 0, 320, 200, Color(0, 0, 0, 1)), false},
      {rect(0, 0, 320, 199.4f, Color(0, 0, 0, 1)), false},
      {rect(0, 0, 320, 200, Color(0, 0, 0, 0.99f)), false},
      {rect(0, 0, 320, 200, Color::white(), &tex), false},
      {rect(0, 0, 320, 200, Color(0, 0, 0, 1), nullptr, tv::Vec4(0, 0, 320, 200)), true},
      {rect(0, 0, 320, 200, Color(0, 0, 0, 1), nullptr, tv::Vec4(0, 0, 300, 200)), false},
      {world, false},
      {turned, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(tv::coversScreen(cases[i].q, 320, 200), cases[i].covers) << i;
}

// The screen less the big panels, as the rectangles the scaled-up picture is drawn in: every pixel
// the panels leave is drawn exactly once, and a pixel under a panel not at all (unless the pieces
// ran out, when more is drawn, never less).
TEST(OverlayHidden, UncoveredRectsTileWhatThePanelsLeave) {
  using tv::Vec4;
  const int W = 40, H = 30;
  struct Case {
    const char* what;
    std::vector<Vec4> covers;
    size_t maxPieces;
    bool exact;
  };
  std::vector<Vec4> many;
  for (int i = 0; i < 12; ++i) many.emplace_back(3.0f * i + 1, 2.0f, 3.0f * i + 2, 28.0f);
  const std::vector<Case> cases = {
      {"none", {}, 16, true},
      {"a page in the middle", {Vec4(5, 4, 35, 26)}, 16, true},
      {"two overlapping", {Vec4(0, 0, 20, 20), Vec4(10, 10, 40, 30)}, 16, true},
      {"past the screen's edges", {Vec4(-10, 20, 50, 45)}, 16, true},
      {"the whole screen", {Vec4(0, 0, 40, 30)}, 16, true},
      {"empty and reversed", {Vec4(10, 10, 10, 20), Vec4(30, 5, 20, 9)}, 16, true},
      {"more bars than pieces", many, 8, false},
  };
  std::vector<Vec4> out, scratch;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tv::uncoveredRects(W, H, c.covers, out, scratch, c.maxPieces);
    EXPECT_LE(out.size(), c.maxPieces);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const float px = x + 0.5f, py = y + 0.5f;
        auto inside = [&](const Vec4& r) { return px > r.x && px < r.z && py > r.y && py < r.w; };
        int drawn = 0;
        for (const Vec4& r : out) drawn += inside(r);
        bool covered = false;
        for (const Vec4& r : c.covers) covered = covered || inside(r);
        ASSERT_LE(drawn, 1) << x << "," << y;
        if (!covered) ASSERT_EQ(drawn, 1) << x << "," << y;
        if (covered && c.exact) ASSERT_EQ(drawn, 0) << x << "," << y;
      }
  }
}
