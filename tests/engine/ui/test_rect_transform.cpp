// Where rectangles land on screen: anchors, pivots, scaling, nesting, rotation.
#include "UiFixture.h"

namespace {

using tv::Vec2;
using uitest::expectRect;

// One placement and where it must land. The cases fill the fields by position, so their order here
// matters. Rectangles are x, y, width, height, with x and y at the bottom-left corner and y
// growing upward.
struct PlaceCase {
  const char* what;
  Vec2 aMin, aMax, pivot, pos, size;
  // Expected screen rectangle at 1280 x 720 and at 1920 x 1080 (constant pixel size).
  tv::Rect small, large;
};

TEST(RectTransform, AnchorsAndPivotsPlaceRectsAtTwoScreenSizes) {
  // Size is the anchors' span plus the given size; the pivot then sits at the anchor point plus
  // the position. For the inset bar at 1280 the width is 1280 - 40 = 1240, the pivot stands at
  // 640, and the left edge is 640 - 620 = 20.
  const PlaceCase cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 50},
       {590, 335, 100, 50},
       {910, 515, 100, 50}},
      {"bottom-right corner, pivot at its own corner",
       {1, 0},
       {1, 0},
       {1, 0},
       {-10, 20},
       {200, 100},
       {1070, 20, 200, 100},
       {1710, 20, 200, 100}},
      {"top-left, pivot centred",
       {0, 1},
       {0, 1},
       {0.5f, 0.5f},
       {60, -40},
       {100, 60},
       {10, 650, 100, 60},
       {10, 1010, 100, 60}},
      {"stretched over the width with insets",
       {0, 0},
       {1, 0},
       {0.5f, 0},
       {0, 10},
       {-40, 30},
       {20, 10, 1240, 30},
       {20, 10, 1880, 30}},
      {"stretched over everything",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {0, 0},
       {0, 0, 1280, 720},
       {0, 0, 1920, 1080}},
      {"the HUD's rewind button: bottom-right anchors, (-88, 270)",
       {1, 0},
       {1, 0},
       {0.5f, 0.5f},
       {-88, 270},
       {120, 120},
       {1132, 210, 120, 120},
       {1772, 210, 120, 120}},
  };
  uitest::World w;
  tv::GameObject* canvas = w.canvas();
  for (const PlaceCase& c : cases) {
    tv::GameObject* go = w.element(canvas, c.what, c.aMin, c.aMax, c.pivot, c.pos, c.size);
    auto* rt = go->getComponent<tv::RectTransform>();
    // The previous case left the screen at 1920 x 1080, so the small size has to be set again. No
    // frame runs before the reads: a new screen size must show in screenRect() at once.
    w.ui->setScreenSize(1280, 720);
    tv::Rect r = rt->screenRect();
    expectRect(r, c.small.x, c.small.y, c.small.width, c.small.height, std::string(c.what) + " at 1280x720");
    w.ui->setScreenSize(1920, 1080);
    r = rt->screenRect();
    expectRect(r, c.large.x, c.large.y, c.large.width, c.large.height, std::string(c.what) + " at 1920x1080");
    // The local rectangle is relative to the pivot.
    EXPECT_NEAR(rt->rect().x, -c.pivot.x * rt->rect().width, 1e-3f) << c.what;
  }
}

TEST(RectTransform, ReferenceResolutionScalesEverythingTogether) {
  uitest::World w;
  tv::GameObject* canvas = w.canvas();
  auto* scaler = canvas->addComponent<tv::CanvasScaler>();
  scaler->uiScaleMode = tv::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 0.5f;
  // Insets scale with the box: at factor 2 the right edge is 2560 - 20 = 2540 and the width 400,
  // so the left edge lands on 2140.
  auto* rt =
      w.element(canvas, "corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {200, 100})->getComponent<tv::RectTransform>();

  w.ui->setScreenSize(1280, 720);
  EXPECT_FLOAT_EQ(canvas->getComponent<tv::Canvas>()->scaleFactor(), 1.0f);
  expectRect(rt->screenRect(), 1070, 10, 200, 100, "reference size");

  w.ui->setScreenSize(2560, 1440);  // twice the reference both ways
  EXPECT_FLOAT_EQ(canvas->getComponent<tv::Canvas>()->scaleFactor(), 2.0f);
  expectRect(rt->screenRect(), 2140, 20, 400, 200, "double size");

  // A wider screen: halfway (in log space) between matching width (x2) and height (x1).
  w.ui->setScreenSize(2560, 720);
  // The ratios are 2 and 1, in powers of two 1 and 0; a match of 0.5 gives 2^0.5, about 1.414,
  // where a plain average would give 1.5.
  EXPECT_NEAR(canvas->getComponent<tv::Canvas>()->scaleFactor(), std::sqrt(2.0f), 1e-4f);

  // Expand takes the smaller of the two ratios and Shrink the larger, so the match value of 0.5 no
  // longer counts.
  scaler->screenMatchMode = tv::CanvasScaler::ScreenMatchMode::Expand;
  EXPECT_FLOAT_EQ(canvas->getComponent<tv::Canvas>()->scaleFactor(), 1.0f);
  scaler->screenMatchMode = tv::CanvasScaler::ScreenMatchMode::Shrink;
  EXPECT_FLOAT_EQ(canvas->getComponent<tv::Canvas>()->scaleFactor(), 2.0f);
}

TEST(RectTransform, NestedRectsFollowTheirParentAndOffsets) {
  uitest::World w;
  tv::GameObject* canvas = w.canvas();
  tv::GameObject* panel = w.box(canvas, "panel", {100, 0}, {400, 300});  // x 540..940, y 210..510 on screen
  // The bar spans the panel's top edge: 400 - 20 = 380 wide around x 740, its top at 510 - 5 = 505
  // and so its bottom at 465.
  tv::GameObject* bar = w.element(panel, "bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {-20, 40});
  auto* rt = bar->getComponent<tv::RectTransform>();
  expectRect(rt->screenRect(), 550, 465, 380, 40, "bar along the panel's top");
  EXPECT_NEAR(rt->offsetMin().x, 10, 1e-4f);
  EXPECT_NEAR(rt->offsetMax().x, -10, 1e-4f);
  // Only the left edge may move, to 540 + 30 = 570, while the right one stays at 930. Passing the
  // current y back keeps the height.
  rt->setOffsetMin({30, rt->offsetMin().y});
  expectRect(rt->screenRect(), 570, 465, 360, 40, "after moving the left edge");

  // Growing the parent moves stretched children with it.
  panel->getComponent<tv::RectTransform>()->sizeDelta = {600, 300};
  // The panel grows about its centre to x 440..1040. The insets of 30 and 10 hold, so the bar runs
  // from 470 to 1030.
  expectRect(rt->screenRect(), 470, 465, 560, 40, "after the panel grew");

  // Scale of a parent scales the child's rectangle on screen, about the parent's pivot.
  panel->transform().setLocalScale({0.5f, 0.5f, 1});
  // Distances from the panel's pivot at (740, 360) halve: the left edge was 270 away and is now
  // 135, the bottom was 105 above and is now 52.5, written here as 75 - 22.5.
  expectRect(rt->screenRect(), 740 - 135, 360 + 75 - 22.5f, 280, 20, "half scale");
}

TEST(RectTransform, ContainsPointFollowsRotationAndZeroSizeHitsNothing) {
  uitest::World w;
  tv::GameObject* canvas = w.canvas();
  tv::GameObject* go = w.box(canvas, "diamond", {0, 0}, {100, 100});
  auto* rt = go->getComponent<tv::RectTransform>();
  // Turned by 45 degrees, the square's tips lie 50 * sqrt(2), about 70.7, from the centre, so 69
  // is just inside. The point (45, 45) is about 63.6 out towards a side that is only 50 away.
  go->transform().setLocalEulerAngles({0, 0, 45});
  Vec2 c(640, 360);
  EXPECT_TRUE(rt->containsScreenPoint(c));
  EXPECT_TRUE(rt->containsScreenPoint(c + Vec2(0, 69)));    // a tip of the diamond
  EXPECT_FALSE(rt->containsScreenPoint(c + Vec2(45, 45)));  // inside the unrotated square, outside the diamond
  // For a rotated element screenRect() gives the upright box around it, which is wider than the
  // shape that containsScreenPoint() tests.
  tv::Rect bounds = rt->screenRect();
  EXPECT_NEAR(bounds.width, 100 * std::sqrt(2.0f), 1e-3f);

  go->transform().setLocalScale({0, 0, 1});  // the mini-game hides blocks this way
  EXPECT_FALSE(rt->containsScreenPoint(c));
}

TEST(RectTransform, PositionsWrittenToTheTransformBecomeAnchoredPositions) {
  uitest::World w;
  tv::GameObject* canvas = w.canvas();
  // Both anchors sit in the screen's bottom-left corner, so anchored position and screen pixels
  // are the same numbers here.
  tv::GameObject* knob = w.element(canvas, "knob", {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50});
  auto* rt = knob->getComponent<tv::RectTransform>();
  // On an overlay canvas world positions are screen pixels.
  EXPECT_NEAR(knob->transform().position().x, 100, 1e-3f);
  EXPECT_NEAR(knob->transform().position().y, 100, 1e-3f);
  // A canvas's own position is its pivot, the middle of the 1280 wide screen.
  EXPECT_NEAR(canvas->transform().position().x, 640, 1e-3f);

  knob->transform().setPosition({300, 200, 0});  // a stick knob following the thumb
  EXPECT_NEAR(rt->anchoredPosition().x, 300, 1e-3f);
  EXPECT_NEAR(rt->anchoredPosition().y, 200, 1e-3f);
  expectRect(rt->screenRect(), 275, 175, 50, 50, "after the transform moved");

  // The other direction: a new anchored position must show in the transform without a frame in
  // between.
  rt->setAnchoredPosition({10, 20});
  EXPECT_NEAR(knob->transform().position().x, 10, 1e-3f);

  // A screen resize keeps anchored positions and moves the transform.
  tv::GameObject* right = w.element(canvas, "right", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10});
  w.ui->setScreenSize(1920, 1080);
  w.frames(1);
  EXPECT_NEAR(right->transform().position().x, 1920, 1e-3f);
  EXPECT_NEAR(right->getComponent<tv::RectTransform>()->anchoredPosition().x, 0, 1e-3f);
}

TEST(RectTransform, OverlayCanvasUnderAMovingParentStaysOnScreen) {
  uitest::World w;
  tv::GameObject* rig = w.engine->createObject("CameraRig");
  rig->transform().setPosition({50, 3, -7});
  rig->transform().setLocalScale({2, 2, 2});
  tv::GameObject* canvas = w.canvas("Stick");
  // With false the local values are kept, so the rig's offset and doubled scale would carry into
  // the canvas if an overlay followed its parent. It must not: the box stays at 640 - 540 - 50 =
  // 50 across and 360 - 260 - 50 = 50 up.
  canvas->transform().setParent(&rig->transform(), false);
  auto* rt = w.box(canvas, "bg", {-540, -260}, {100, 100})->getComponent<tv::RectTransform>();
  expectRect(rt->screenRect(), 50, 50, 100, 100, "under a moved parent");
  rig->transform().setPosition({-400, 0, 0});
  w.frames(1);
  expectRect(rt->screenRect(), 50, 50, 100, 100, "after the parent moved again");
}

TEST(RectTransform, WorldSpaceCanvasCornersAreInTheWorld) {
  uitest::World w;
  tv::GameObject* canvas = w.canvas("Label");
  auto* c = canvas->getComponent<tv::Canvas>();
  c->renderMode = tv::RenderMode::WorldSpace;
  // In world space the canvas takes its size from here, not from the screen: 200 x 100 at scale
  // 0.01 is 2 x 1 world units.
  canvas->getComponent<tv::RectTransform>()->sizeDelta = {200, 100};
  canvas->transform().setPosition({10, 2, 5});
  canvas->transform().setLocalScale({0.01f, 0.01f, 0.01f});
  auto* rt = w.element(canvas, "fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->getComponent<tv::RectTransform>();
  tv::Vec3 corners[4];
  // Corner 0 is the bottom-left and corner 2 the top-right. The stretched child fills the canvas,
  // so they lie 1 across and 0.5 up or down from (10, 2), at the canvas's own depth of 5.
  rt->getWorldCorners(corners);
  EXPECT_NEAR(corners[0].x, 9, 1e-4f);
  EXPECT_NEAR(corners[0].y, 1.5f, 1e-4f);
  EXPECT_NEAR(corners[2].x, 11, 1e-4f);
  EXPECT_NEAR(corners[2].z, 5, 1e-4f);
  // Without a camera ray nothing in the world is hit.
  EXPECT_TRUE(w.ui->raycastAll({640, 360}).empty());
}

}  // namespace
