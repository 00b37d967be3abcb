// Line drawings: jittering letter nodes, the circle, the toothed ring, the growing line, the
// monitor graph and the dotted guide.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/EffectsWorld.h"
#include "effects/InfoTerminal_DottedLines.h"
#include "effects/Letter_Line_Parent.h"
#include "effects/Letters_LineScript.h"
#include "effects/Line_DrawCircle.h"
#include "effects/Line_Draw_TriAngles.h"
#include "effects/Procedural_GrowingLine.h"
#include "effects/computerScreen.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"

using fxtest::World;

TEST(Lines, LetterNodesBendThroughTheirNeighboursAndAStartEndNodeDrawsOnlyJitter) {
  World w;
  tv::GameObject* letter = w.make("Letter");
  auto* lp = letter->addComponent<Letter_Line_Parent>();
  lp->randomAmount = 0.05f;
  lp->col = tv::Color(1, 0, 0, 1);
  // Takes the first child place, so the three nodes are children 1 to 3 of the letter.
  w.make("Anchor", &letter->transform());
  const char* names[] = {"start", "mid", "end"};
  tv::LineRenderer* lrs[3];
  for (int i = 0; i < 3; ++i) {
    // The nodes stand one unit apart along x, which puts the neighbours of the middle one at -1
    // and +1 in its own space.
    tv::GameObject* n = w.make(names[i], &letter->transform(), tv::Vec3(static_cast<float>(i), 0, 0));
    lrs[i] = n->addComponent<tv::LineRenderer>();
    n->addComponent<Letters_LineScript>();
  }
  tv::GameObject* lone = w.make("start_end", nullptr, tv::Vec3(0, 5, 0));
  // The node gets its parent before its line script is added, so the script finds a letter above
  // it from the start.
  lone->transform().setParent(&w.make("Lone")->transform());
  lone->transform().parent()->gameObject()->addComponent<Letter_Line_Parent>();
  w.make("Anchor", lone->transform().parent());
  auto* loneLr = lone->addComponent<tv::LineRenderer>();
  lone->addComponent<Letters_LineScript>();
  w.frames(1);
  // Each axis may be off by up to 0.05, so the farthest corner of that box is 0.05 times the root
  // of 3, about 0.087, from the centre.
  const float r = 0.05f * std::sqrt(3.0f) + 1e-5f;
  // "mid" goes from its previous node (-1 in its space) through itself to its next (+1).
  ASSERT_EQ(lrs[1]->positionCount(), 4);
  EXPECT_LE(tv::math::distance(lrs[1]->getPosition(0), tv::Vec3(-1, 0, 0)), r);
  EXPECT_LE(tv::math::distance(lrs[1]->getPosition(2), tv::Vec3(1, 0, 0)), r);
  EXPECT_EQ(lrs[1]->startColor, tv::Color(1, 0, 0, 1));
  // "start" uses itself as previous; "end" itself as next.
  EXPECT_LE(tv::math::distance(lrs[0]->getPosition(0), tv::Vec3(0)), r);
  EXPECT_LE(tv::math::distance(lrs[2]->getPosition(2), tv::Vec3(0)), r);
  // Being both first and last, this node is its own previous and next, so all four points lie
  // within the jitter of its own origin, although it stands 5 units up.
  for (int i = 0; i < 4; ++i) EXPECT_LE(tv::math::distance(loneLr->getPosition(i), tv::Vec3(0)), r) << i;
  // It shimmers: within ten frames every node has drawn anew.
  const tv::Vec3 p = lrs[1]->getPosition(1);
  w.frames(11);
  EXPECT_NE(lrs[1]->getPosition(1), p);
}

TEST(Lines, CircleStepsBySinglePrecisionTwoPiOverNinetyNineAndCloses) {
  World w;
  tv::GameObject* go = w.make("Circle");
  auto* lr = go->addComponent<tv::LineRenderer>();
  go->addComponent<Line_DrawCircle>()->radius = 2;
  w.frames(1);
  ASSERT_EQ(lr->positionCount(), 100);
  // 100 points make 99 steps, and 2 pi / 99 is 0.06346652. The angle is measured from the z axis
  // towards x, hence atan2 with x first.
  EXPECT_FLOAT_EQ(std::atan2(lr->getPosition(1).x, lr->getPosition(1).z), 0.06346652f);
  // The last point repeats the first, which closes the circle without a loop setting on the line.
  EXPECT_NEAR(tv::math::distance(lr->getPosition(99), lr->getPosition(0)), 0, 1e-5f);
  EXPECT_NEAR(tv::math::magnitude(lr->getPosition(37)), 2, 1e-5f);
}

TEST(Lines, ToothedRingNeedsTwoTeeth) {
  struct Case {
    int teeth;
    int points;
  };
  // Three points a tooth: 2 give 6 and 5 give 15. With 0 or 1 the line stays empty and the log
  // says why.
  for (Case c : {Case{1, 0}, Case{0, 0}, Case{2, 6}, Case{5, 15}}) {
    World w;
    tv::GameObject* go = w.make("Teeth");
    auto* lr = go->addComponent<tv::LineRenderer>();
    auto* t = go->addComponent<Line_Draw_TriAngles>();
    t->numPointsLarge = c.teeth;
    w.frames(3);
    EXPECT_EQ(lr->positionCount(), c.points) << c.teeth;
    EXPECT_EQ(w.e().log().contains("fewer than two teeth"), c.points == 0) << c.teeth;
    for (int i = 0; i < lr->positionCount(); ++i) EXPECT_TRUE(fxtest::finite(lr->getPosition(i)));
    if (c.teeth == 5) {  // the last tooth lies on the first
      // Point 13 is the second point of the fifth tooth (4 * 3 + 1) and falls on point 1, the same
      // point of the first. Five teeth therefore cover four distinct places, and a single tooth
      // would leave no step to divide the ring by.
      EXPECT_NEAR(tv::math::distance(lr->getPosition(13), lr->getPosition(1)), 0, 1e-4f);
    }
  }
}

TEST(Lines, GrowingLineKeepsItsTipWithinTheSidewaysBoundAndOnlyRisesUntilItRestarts) {
  World w;
  tv::GameObject* go = w.make("Line");
  go->addComponent<tv::LineRenderer>();
  auto* g = go->addComponent<Procedural_GrowingLine>();
  g->randSize = 6;  // big sideways steps, so the bound matters
  g->speed = 0.3f;
  g->Threshold = 2;
  w.frames(1);
  const float ox = go->transform().position().x;
  bool clipped = false;
  for (int f = 0; f < 700; ++f) {
    // Read before the frame because the frame may move the tip on or restart the line; the checks
    // below look at the vertex that was the tip when the frame began.
    const int tip = g->tip();
    w.frames(1);
    EXPECT_LE(std::fabs(g->vertex(tip).x - ox), 2 + 1e-4f);
    // Compares the tip with the vertex before it, which is left out for the first tips of a line.
    if (tip > 1) {
      EXPECT_GE(g->vertex(tip).y, g->vertex(tip - 1).y);
      // An x exactly equal to the one before marks a sideways step that the bound held back. With
      // steps of up to 6 against a bound of 2, at least one must turn up in 700 frames.
      clipped |= g->vertex(tip).x == g->vertex(tip - 1).x;
    }
  }
  EXPECT_TRUE(clipped);
}

TEST(Lines, MonitorGraphShowsWithinThreeUnitsAndRedrawsEveryThirdStep) {
  World w;
  tv::GameObject* player = w.make("Player", nullptr, tv::Vec3(2.9f, 0, 0));
  player->tag = "Player";
  tv::GameObject* mon = w.make("Monitor");
  auto* lr = mon->addComponent<tv::LineRenderer>();
  mon->addComponent<computerScreen>();
  w.frames(1);
  EXPECT_TRUE(lr->enabled());
  EXPECT_NEAR(lr->getPosition(0).x, -0.47f, 1e-6f);
  EXPECT_EQ(lr->getPosition(3).z, -1);
  int changes = 0;
  tv::Vec3 last = lr->getPosition(5);
  // Exactly 3 units already counts as out of reach, while 2.9 above was within it.
  player->transform().setPosition(tv::Vec3(3, 0, 0));
  for (int i = 0; i < 30; ++i) {
    w.frames(1);
    EXPECT_FALSE(lr->enabled());  // hidden at 3 units, but still redrawn
    changes += lr->getPosition(5) != last;
    last = lr->getPosition(5);
  }
  // 30 consecutive frames hold exactly ten redraws at one in three, wherever in its cycle the
  // count starts.
  EXPECT_EQ(changes, 10);
  player->transform().setPosition(tv::Vec3(0, 0, 1));
  w.frames(1);
  EXPECT_TRUE(lr->enabled());
}

TEST(Lines, DottedGuideSpacesItsDotsAndFadesThemBeforeTheEnd) {
  EXPECT_NEAR(InfoTerminal_DottedLines::AlphaAt(0), 0.68f, 1e-6f);
  EXPECT_NEAR(InfoTerminal_DottedLines::AlphaAt(-2.125f), 0, 1e-6f);
  // A straight fade through the two values above would give 0.68 - 0.32 * 2.4 = -0.088 here, so
  // the exact zero shows that alpha is cut off and never negative.
  EXPECT_EQ(InfoTerminal_DottedLines::AlphaAt(-2.4f), 0);
  World w;
  tv::GameObject* line = w.make("Guide");
  line->addComponent<tv::SpriteRenderer>()->color = tv::Color(0, 1, 0, 1);
  for (int i = 0; i < 10; ++i) w.make("Dot", &line->transform())->addComponent<tv::SpriteRenderer>();
  line->addComponent<InfoTerminal_DottedLines>();
  // With time stopped, the first frame sets the dots out without moving them, so their spacing can
  // be checked exactly.
  w.e().time().setTimeScale(0);
  w.frames(1);
  for (int i = 0; i < 10; ++i) {
    tv::Transform* d = line->transform().child(i);
    // Ten dots at 0.25 fill the 2.5 units of the guide. The last starts at -2.25, beyond the point
    // where the fade reaches zero, and so is invisible.
    EXPECT_NEAR(d->localPosition().z, -0.25f * static_cast<float>(i), 1e-5f);
    auto* sr = d->gameObject()->getComponent<tv::SpriteRenderer>();
    EXPECT_NEAR(sr->color.a, InfoTerminal_DottedLines::AlphaAt(d->localPosition().z), 1e-6f);
    // Green comes from the sprite on the guide itself; alpha alone differs from dot to dot.
    EXPECT_EQ(sr->color.g, 1);
  }
  w.e().time().setTimeScale(1);
  w.frames(60);  // one unit further, the last dots wrapped back to the start
  for (int i = 0; i < 10; ++i) {
    const float z = line->transform().child(i)->localPosition().z;
    EXPECT_LE(z, 0);
    EXPECT_GE(z, -2.5f);
  }
}
