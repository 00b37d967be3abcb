// Camera and material effect drivers: the shake, the grey ramp, the vertex-motion playground,
// the distance culler and the brightness pass.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "effects/All_Mesh_to_RenderTexture.h"
#include "effects/BrightnessEffect.h"
#include "effects/Camera_Shake_Method.h"
#include "effects/EffectsWorld.h"
#include "effects/Grayscale_glitch.h"
#include "effects/VertMotion_script.h"
#include "effects/WireFrame.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/ui/Graphic.h"

using fxtest::World;

TEST(EffectDrivers, ShakeEndsExactlyOnItsBaseAndOverlappingShakesOnTheLastOnesBase) {
  World w;
  tv::GameObject* cam = w.make("Cam");
  auto* shake = cam->addComponent<Camera_Shake_Method>();
  w.frames(1);
  const tv::Vec3 base(35, 10, 0);
  shake->Shake_Camera_void(base);
  w.frames(2);
  EXPECT_GT(tv::math::angle(cam->transform().rotation(), tv::math::euler(base)), 0.01f);  // jittering
  w.frames(80);
  // Exactly the angles given, whatever the jitter was.
  const tv::Quat rest = tv::math::euler(base);
  EXPECT_EQ(cam->transform().rotation(), rest);

  // A second shake 20 steps into a first: the second finishes last, so its base stands.
  const tv::Vec3 other(20, -15, 0);
  shake->Shake_Camera_void(base);
  w.frames(20);
  shake->Shake_Camera(other);  // the routine alone does nothing until started
  shake->Shake_Camera_void(other);
  w.frames(30);
  EXPECT_GT(tv::math::angle(cam->transform().rotation(), tv::math::euler(other)), 1e-3f);  // still shaking
  w.frames(70);
  EXPECT_EQ(cam->transform().rotation(), tv::math::euler(other));
}

TEST(EffectDrivers, GreyRampDriftsSwapsRampsAndKeepsItsRampWithoutChoices) {
  World w;
  tv::GameObject* cam = w.make("Cam");
  auto* gray = cam->addComponent<tv::GrayscaleEffect>();
  auto* glitch = cam->addComponent<Grayscale_glitch>();
  glitch->speed = 2;
  w.frames(1);
  EXPECT_TRUE(gray->enabled());  // switched off at start, on again by the first drift
  EXPECT_NEAR(gray->rampOffset, 0.5f * std::sin(glitch->rampOffsetValue), 1e-6f);
  // Without ramps the current one stays (logged); with one ramp it is always that one.
  auto keep = std::make_shared<tv::Texture>();
  gray->textureRamp = keep;
  glitch->Activate();
  w.frames(130);
  EXPECT_EQ(gray->textureRamp, keep);
  EXPECT_TRUE(w.e().log().contains("no ramp textures"));
  glitch->Deactivate();
  auto only = std::make_shared<tv::Texture>();
  glitch->textures = {only};
  glitch->Activate();
  w.frames(1);
  EXPECT_EQ(gray->textureRamp, only);
  // Switched off, the component leaves the effect as it stood.
  glitch->setEnabled(false);
  const float offset = gray->rampOffset;
  w.frames(20);
  EXPECT_TRUE(gray->enabled());
  EXPECT_FLOAT_EQ(gray->rampOffset, offset);
}

TEST(EffectDrivers, VertexMotionKeepsTheLastValidBodyPartWhenTheIndexRunsPastTheList) {
  World w;
  tv::GameObject* go = w.make("Playground");
  tv::GameObject* head = w.make("Head", nullptr, tv::Vec3(1, 2, 3));
  tv::GameObject* hand = w.make("Hand", nullptr, tv::Vec3(-4, 0, 0));
  auto* label = w.make("Label")->addComponent<tv::Text>();
  auto* vm = go->addComponent<VertMotion_script>();
  auto mat = std::make_shared<tv::Material>("Custom/VertMotion");
  vm->vertmotion_mats = {mat};
  vm->attractor_choices = {tv::Ref<tv::GameObject>(head), tv::Ref<tv::GameObject>(hand)};
  vm->Attractor_bodypart_label = label;
  w.frames(1);
  EXPECT_EQ(vm->attractor_choice_num, 6);  // the reset's index lies past this short list
  EXPECT_EQ(label->text, "");
  vm->attractor_choice_num = 1;
  w.frames(1);
  EXPECT_EQ(label->text, "Hand");
  EXPECT_EQ(mat->getVector("_AttractorLoc"), tv::Vec4(-4, 0, 0, 0));
  EXPECT_FLOAT_EQ(mat->getFloat("_AttractorPower"), 6.04f);
  vm->attractor_choice_num = 19;  // as far as Shuffle reaches
  w.frames(1);
  EXPECT_EQ(label->text, "Hand");
  EXPECT_EQ(mat->getVector("_AttractorLoc"), tv::Vec4(-4, 0, 0, 0));
  vm->BlendVal = 0.5f;
  w.frames(1);
  EXPECT_FLOAT_EQ(mat->getFloat("_DistPower"), -85.8861f * 0.5f);
  EXPECT_FLOAT_EQ(mat->getFloat("_TextureBlendVal"), 0.5f);
}

TEST(EffectDrivers, CullerChecksTenRenderersAFrameAndShowsOnlyThoseNearTheAvatar) {
  World w;
  w.make("Player")->tag = "Player";
  tv::GameObject* parent = w.make("Crates");
  for (int i = 0; i < 25; ++i) {
    tv::GameObject* c = w.make("C" + std::to_string(i), &parent->transform(), tv::Vec3(i % 2 ? 150.0f : 5.0f, 0, 0));
    fxtest::addMesh(c, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
  }
  auto* cull = parent->addComponent<All_Mesh_to_RenderTexture>();
  auto mrs = parent->getComponentsInChildren<tv::MeshRenderer>(true);
  w.frames(1);
  // The first frame's ten: near ones shown, far ones hidden; the rest untouched yet.
  for (int i = 0; i < 25; ++i) EXPECT_EQ(mrs[i]->enabled(), i >= 10 || i % 2 == 0) << i;
  w.frames(2);
  for (int i = 0; i < 25; ++i) EXPECT_EQ(mrs[i]->enabled(), i % 2 == 0) << i;
  EXPECT_EQ(cull->passes(), 1);
  // With nothing below it, a pass is one frame of waiting.
  auto* empty = w.make("Empty")->addComponent<All_Mesh_to_RenderTexture>();
  w.frames(5);
  EXPECT_GE(empty->passes(), 4);
}

TEST(EffectDrivers, BrightnessPassAndWireFrameCamera) {
  World w;
  tv::GameObject* cam = w.make("Cam");
  auto* camera = cam->addComponent<tv::Camera>();
  auto* b = cam->addComponent<BrightnessEffect>();
  auto* wire = cam->addComponent<WireFrame>();
  b->SetBrightness(1.3f);
  b->SetContrast(0.7f);
  b->onRenderImage(*camera);
  EXPECT_EQ(b->material->shader, "ImageEffects/BrightnessContrast");
  EXPECT_FLOAT_EQ(b->material->getFloat("_Brightness"), 1.3f);
  EXPECT_FLOAT_EQ(b->material->getFloat("_Contrast"), 0.7f);
  EXPECT_EQ(camera->effects().size(), 1u);
  EXPECT_TRUE(camera->wireframe);
  wire->setEnabled(false);
  EXPECT_FALSE(camera->wireframe);
}
