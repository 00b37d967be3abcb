// What a player sees of the decorations: the decoration showcase fixture (the figure ring, swings,
// the ballet, line letters, lightning, dotted guides, pillars far below, stars and the scatterers
// around an avatar, under a camera with the shake, grey ramp, fisheye and brightness drivers)
// run headless, then drawn offscreen at a few moments, the frames saved beside the build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "effects/Camera_Shake_Method.h"
#include "effects/CirclingTovikas_folder_script.h"
#include "effects/FixtureScene.h"
#include "effects/GlassCube_parent.h"
#include "effects/Grayscale_glitch.h"
#include "effects/SkellyBallet.h"
#include "effects/SwingScript.h"
#include "engine/anim/AnimationService.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiService.h"
#include "support/Offscreen.h"
#include "support/Paths.h"

namespace {
struct DecorShowcase : fxtest::FixtureScene {
  explicit DecorShowcase(bool gl) : FixtureScene("DecorShowcase", 35, gl, true) {}
};
}  // namespace

TEST(DecorShowcase, EveryDecorationLoadsAndRunsWithoutComplaint) {
  DecorShowcase s(false);
  s.frames(600);
  for (auto& line : s.engine->log().lines()) {
    if (line.find("not rewound") != std::string::npos) continue;  // no rewind driver here: the test plays it
    EXPECT_EQ(line.find("scene decor"), std::string::npos) << line;
    EXPECT_EQ(line.find("stays still"), std::string::npos) << line;
    EXPECT_EQ(line.find("no "), std::string::npos) << line;
  }
  // One of each, each with its copies.
  for (const char* type : {"Rotate_Obj",
                           "Spin_TiltBrushModel",
                           "TapeStorage_Spin",
                           "dance_turret",
                           "CircularText",
                           "SwingScript",
                           "MRI_bedScript",
                           "Rope_firstJoint",
                           "Space_bot",
                           "bird_script",
                           "Noise_JointTurn",
                           "fingerFun",
                           "RandomizeBoneRotation",
                           "Glitchy_Tovika",
                           "SkellyBallet",
                           "eyball_script",
                           "faceCamera",
                           "SpriteBillboard",
                           "Random_text",
                           "RopeJoints",
                           "CP_ParticleSys",
                           "Camera_Shake_Method",
                           "Grayscale_glitch",
                           "MemoryLevel_Camera",
                           "BrightnessEffect",
                           "WireFrame",
                           "ReflectionProbe_script",
                           "SetRenderTexture",
                           "SetPlayerPosToMaterial",
                           "glow_goal",
                           "mixed_light_script",
                           "All_Mesh_to_RenderTexture",
                           "VertMotion_script",
                           "MeshParent",
                           "Letter_Line_Parent",
                           "Letters_LineScript",
                           "Line_DrawCircle",
                           "Line_Draw_TriAngles",
                           "Procedural_GrowingLine",
                           "level_1_wire",
                           "computerScreen",
                           "skillManager_visuals",
                           "InfoTerminal_DottedLines",
                           "GlassCube_parent",
                           "StarField",
                           "lampPost_parent",
                           "Pumpkin_replicator",
                           "MazeGenerator",
                           "HandGenerator",
                           "InActiveHands_script",
                           "RandomBars",
                           "RagDollClone",
                           "CirclingTovikas_folder_script"}) {
    bool found = false;
    s.engine->forEachObject([&](tv::GameObject* go) { found = found || go->getComponent(type); });
    EXPECT_TRUE(found) << type;
  }
  auto* glass = s.engine->findObjectOfType<GlassCube_parent>();
  ASSERT_TRUE(glass);
  EXPECT_EQ(glass->cubes_array.size(), 4000u);
  EXPECT_EQ(s.find("Stars")->transform().childCount(), 1001);
  EXPECT_EQ(s.find("Hands")->transform().childCount(), 31);
  // The monitor shows what the wire-frame camera draws: one render texture between them.
  tv::GameObject* wireCam = s.find("WireCam");
  tv::GameObject* screen = s.find("Screen");
  ASSERT_TRUE(wireCam && screen);
  auto* shown = screen->getComponent<tv::MeshRenderer>();
  ASSERT_TRUE(shown && shown->sharedMaterial());
  ASSERT_NE(shown->sharedMaterial()->mainTexture, nullptr);
  EXPECT_EQ(shown->sharedMaterial()->mainTexture, wireCam->getComponent<tv::Camera>()->targetTexture);
}

TEST(DecorShowcase, Screenshots) {
  DecorShowcase s(true);
  if (!s.render->drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  tv::Camera* camera = tv::Camera::main(*s.engine);
  ASSERT_TRUE(camera);
  // Software drawing is slow: the camera draws only the frames that are saved.
  auto shoot = [&](const std::string& name) {
    EXPECT_TRUE(tv::test::shootFrame(*s.engine, *s.render, *camera, tv::test::outPath(name)));
  };
  camera->setEnabled(false);
  s.frames(60);
  shoot("decor_1s.png");
  auto* ring = s.engine->findObjectOfType<CirclingTovikas_folder_script>();
  auto* gray = camera->gameObject()->getComponent<tv::GrayscaleEffect>();
  const float offsetBefore = gray->rampOffset;
  s.engine->findObjectOfType<Grayscale_glitch>()->Activate();
  s.frames(240);
  EXPECT_NE(gray->rampOffset, offsetBefore);  // the ramp drifted
  shoot("decor_5s.png");
  // A rewind as the driver runs it: time stops and the ring shows where it stood 4 s ago.
  const float yawNow = ring->transform()->localEulerAngles().y;
  s.engine->time().setTimeScale(0);
  ring->InitiateRecall(ring->historyLength() - 1 - 240);
  EXPECT_NEAR(tv::math::deltaAngle(ring->transform()->localEulerAngles().y, yawNow), 4 * 28.0f, 1);
  shoot("decor_rewound.png");
  ring->ExitRecall();
  s.engine->time().setTimeScale(1);
  // The boss's landing shakes the camera; it comes back where it was.
  const tv::Vec3 rest = camera->transform()->eulerAngles();
  camera->gameObject()->getComponent<Camera_Shake_Method>()->Shake_Camera_void(rest);
  s.frames(10);
  shoot("decor_shake.png");
  s.frames(80);
  EXPECT_LT(tv::math::angle(camera->transform()->rotation(), tv::math::euler(rest)), 1e-3f);
  // From above and behind the platform: the pillar field far below.
  camera->transform()->setPosition(tv::Vec3(0, 40, -60));
  camera->transform()->setEulerAngles(tv::Vec3(40, 20, 0));
  shoot("decor_pillars.png");
}
