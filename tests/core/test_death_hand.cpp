// The death hand and the body melt: rise, grip and sink timing, the puddle shape, the reform
// after a short death, a death during the reform, and a hand without a body.
#include <gtest/gtest.h>

#include "core/Giant_Hand_Death.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "support/AvatarWorld.h"

using namespace tv::test;

namespace {
struct HandWorld {
  AvatarWorld w;
  Giant_Hand_Death_Parent* hand = nullptr;
  Giant_Hand_Death* finger = nullptr;
  tv::SkinnedMeshRenderer* body = nullptr;
  std::shared_ptr<tv::Material> clothes = std::make_shared<tv::Material>(), face = std::make_shared<tv::Material>();

  explicit HandWorld(bool withBody) {
    w.build();
    if (withBody) {
      tv::GameObject* b = w.e().createObject("Body", &w.player->transform());
      body = b->addComponent<tv::SkinnedMeshRenderer>();
      auto mesh = std::make_shared<tv::Mesh>();
      mesh->setVertices({{0.2f, 0.1f, 0}, {0, 0.6f, 0.2f}, {-0.2f, 0.3f, -0.1f}});
      mesh->setTriangles({0, 1, 2});
      body->sharedMesh = mesh;
      body->setMaterials({clothes, face, clothes});
    }
    // Fields first, as a scene sets them, then the creation hooks.
    w.e().beginAwakeBatch();
    tv::GameObject* h = w.e().createObject("DeathHand", &w.player->transform());
    tv::GameObject* f = w.e().createObject("Finger", &h->transform());
    finger = f->addComponent<Giant_Hand_Death>();
    finger->startRot = tv::Vec3(0, 0, -20);
    finger->endRot = tv::Vec3(0, 0, 60);
    hand = h->addComponent<Giant_Hand_Death_Parent>();
    hand->startPos = tv::Vec3(0, -3, 0);
    hand->endPos = tv::Vec3(0, -0.5f, 0);
    hand->smr = body;
    w.e().endAwakeBatch();
    w.frames(1);
  }
  // Frames until the clock has run this long (at 1/60 s each).
  void run(float seconds) { w.frames(static_cast<int>(seconds * 60 + 0.5f)); }
};
}  // namespace

TEST(DeathHand, RisesInTwoThirdsGripsFromNineTenthsThenSinksAtAnEighth) {
  HandWorld s(true);
  EXPECT_EQ(s.hand->transform()->localPosition(), s.hand->startPos);
  s.w.avatar->alive = false;
  s.run(0.5f);
  EXPECT_NEAR(s.hand->positionLerp, 0.75f, 0.03f);
  EXPECT_FLOAT_EQ(s.hand->parent_lerpVal, 0) << "no grip before 0.9 of the rise";
  s.run(0.2f);  // 0.7 s: risen, the grip under way
  EXPECT_GE(s.hand->positionLerp, 1) << "the rise goes on to the top while the fingers close";
  EXPECT_GT(s.hand->parent_lerpVal, 0);
  EXPECT_TRUE(s.hand->goingUp);
  EXPECT_TRUE(tv::math::distance(s.hand->transform()->localPosition(), s.hand->endPos) < 1e-4f);
  s.run(0.6f);  // grip done 0.6 + 0.67 s after the death
  EXPECT_FALSE(s.hand->goingUp);
  EXPECT_FLOAT_EQ(s.finger->lerpVal, s.hand->parent_lerpVal);
  const tv::Vec3 closed = s.finger->transform()->localEulerAngles();
  EXPECT_NEAR(closed.z, 60, 1.5f);
  const float top = s.hand->positionLerp;
  s.run(1);  // sinking: 1.5 / 8 of the travel per second
  EXPECT_NEAR(top - s.hand->positionLerp, 0.1875f, 0.01f);

  s.w.avatar->alive = true;
  s.w.frames(1);
  EXPECT_EQ(s.hand->transform()->localPosition(), s.hand->startPos) << "back down at once";
  EXPECT_TRUE(s.hand->goingUp);
  EXPECT_FLOAT_EQ(s.hand->parent_lerpVal, 0);
}

TEST(DeathHand, MeltToTheWidePuddleAndReformFromItAfterAShortDeath) {
  // The shape itself: (x, y, z) toward (5x, 0, 5z), progress clamped.
  const std::vector<tv::Vec3> rest{{0.2f, 0.4f, -0.1f}};
  std::vector<tv::Vec3> out(1);
  Giant_Hand_Death_Parent::Melt(rest, 1, out);
  EXPECT_EQ(out[0], tv::Vec3(1.0f, 0, -0.5f));
  Giant_Hand_Death_Parent::Melt(rest, 7, out);
  EXPECT_EQ(out[0], tv::Vec3(1.0f, 0, -0.5f));
  Giant_Hand_Death_Parent::Melt(rest, 0.5f, out);
  EXPECT_TRUE(tv::math::distance(out[0], tv::Vec3(0.6f, 0.2f, -0.3f)) < 1e-5f);

  HandWorld s(true);
  ASSERT_NE(s.body->sharedMesh, nullptr);
  const std::vector<tv::Vec3> shape = s.hand->mesh_origPositions;
  s.w.avatar->alive = false;
  s.run(0.85f);  // complete after 0.83 s
  for (size_t i = 0; i < shape.size(); ++i)
    EXPECT_TRUE(tv::math::distance(s.body->sharedMesh->vertices()[i], tv::Vec3(5 * shape[i].x, 0, 5 * shape[i].z)) <
                1e-4f);
  EXPECT_EQ(s.body->materials[1], s.clothes) << "no face on the puddle";

  // A short death: the body was only a little melted, yet reforms from the full puddle.
  s.w.avatar->alive = true;
  s.w.frames(40);
  s.w.avatar->alive = false;
  s.w.frames(6);
  ASSERT_LT(s.hand->smr_lerpVal, 0.2f);
  s.w.avatar->alive = true;
  s.w.frames(1);
  const tv::Vec3 first = s.body->sharedMesh->vertices()[0];
  EXPECT_TRUE(tv::math::distance(first, tv::Vec3(5 * shape[0].x, 0, 5 * shape[0].z)) < 1e-4f);
  s.w.frames(29);
  EXPECT_NE(s.body->materials[1], s.face) << "the face waits for the end of the reform";
  s.w.frames(2);
  EXPECT_EQ(s.body->sharedMesh->vertices(), shape);
  EXPECT_EQ(s.body->materials[1], s.face);
}

TEST(DeathHand, ADeathDuringTheReformEndsItSoNoFaceShowsOnTheDeadBody) {
  HandWorld s(true);
  s.w.avatar->alive = false;
  s.run(1);
  s.w.avatar->alive = true;
  s.w.frames(10);  // a third of the reform
  s.w.avatar->alive = false;
  s.w.frames(60);  // a whole melt, far longer than the old reform had left
  EXPECT_EQ(s.body->materials[1], s.clothes);
  EXPECT_NEAR(s.body->sharedMesh->vertices()[1].y, 0, 1e-4f) << "the body lies melted";
}

TEST(DeathHand, WithoutABodyItLogsOnceAndStillRises) {
  AvatarWorld w;
  w.build();
  w.e().log().clear();
  tv::GameObject* h = w.e().createObject("DeathHand", &w.player->transform());
  auto* hand = h->addComponent<Giant_Hand_Death_Parent>();
  hand->endPos = tv::Vec3(0, 1, 0);
  w.frames(1);
  w.avatar->alive = false;
  w.frames(50);
  EXPECT_EQ(w.e().log().count("no body renderer or mesh"), 1);
  EXPECT_GE(hand->positionLerp, 1);
  EXPECT_TRUE(tv::math::distance(h->transform().localPosition(), hand->endPos) < 1e-4f);
}
