// The playground dream on the game's scene: figures light up within 3 units and stay lit, the
// sequence waits for every one, then blackout, red growth with still swings, and the avatar back
// 9 s of game time after look 2 with the level's camera and audio folder given back. Also the
// two tracks' alternation.
#include <gtest/gtest.h>

#include "DreamSceneWorld.h"
#include "core/DreamAudioScript.h"
#include "core/PrefKeys.h"
#include "effects/SwingScript.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "story/Limb_Jerking_script.h"
#include "story/Playground_WholeScript.h"

namespace {
using dreamtest::DreamSceneWorld;

// Fixture that fixes the saved checkpoint and gives the level's camera recognisable values before
// the dream loads, so a test can later tell whether those same values came back.
struct Playground : DreamSceneWorld {
  Playground_WholeScript* whole = nullptr;
  explicit Playground(int checkpoint = 3) {
    PrefKeys::combinedLoadPoint.set(engine->prefs(), checkpoint);
    camera->nearClip = 0.3f;
    camera->backgroundColor = tv::Color(0.1f, 0.2f, 0.3f, 1);
    open("Playground_Dream");
    frames(2);
    whole = engine->findObjectOfType<Playground_WholeScript>();
  }
  Limb_Jerking_script* figure(const std::string& path) const {
    return engine->find("PlaygroundDream/Figures/" + path)->getComponent<Limb_Jerking_script>();
  }
  // Stands the avatar 2.9 units from a figure (ground plane), then walks it away.
  void passBy(Limb_Jerking_script* f) {
    // 2.9 across and 0.3 up is about 2.92 units in full 3D distance, still inside the 3 unit reach
    // whether or not height counts. The avatar stays here on return; it leaves the figure only at
    // the next placement.
    put(f->transform()->position() + tv::Vec3(2.9f, 0.3f, 0));
    frames(3);
  }
};

TEST(PlaygroundDream, AFigurePassedAt29UnitsLightsUpAndKeepsJerking) {
  Playground w;
  Limb_Jerking_script* f = w.figure("Figure0");
  ASSERT_TRUE(f && f->smr);
  EXPECT_FALSE(f->Get_ShakeIt());
  EXPECT_EQ(f->smr->materials[0], f->dim_mat);
  EXPECT_TRUE(w.figure("Figure_Encouraging")->Get_ShakeIt()) << "encouraging figures jerk from the start";
  EXPECT_TRUE(w.figure("Dummy_player/Figure_Dummy")->Get_ShakeIt());
  EXPECT_NE(w.figure("Figure_Encouraging")->smr->materials[0], w.figure("Figure_Encouraging")->dim_mat);
  w.passBy(f);
  EXPECT_TRUE(f->Get_ShakeIt());
  for (auto& m : f->smr->materials) EXPECT_EQ(m, f->brightmat);
  w.put(tv::Vec3(248.553f, 0.64f, 181.083f) + tv::Vec3(0, 0, -12));
  w.frames(10);
  EXPECT_TRUE(f->Get_ShakeIt()) << "lit for good";
}

TEST(PlaygroundDream, OneUntouchedFigureHoldsItThenBlackoutRedGrowthAndTheLevelGivenBack) {
  Playground w(0);
  EXPECT_FALSE(w.folder->activeSelf()) << "at checkpoint 0 the audio folder is off in the dream";
  backToReality* ctl = w.controller();
  // Lights Figure0 to Figure2 and leaves Figure3 dim. The 3 s wait that follows gives the sequence
  // time to begin too early, which the light's intensity would show.
  for (int i = 0; i < 3; ++i) w.passBy(w.figure("Figure" + std::to_string(i)));
  w.seconds(3);
  EXPECT_GT(w.whole->playgroundLighting->intensity, 0.5f) << "one untouched figure holds the playground";
  w.passBy(w.figure("Figure3"));
  // The wait gives up silently after 180 frames, so the expectations after it must prove that the
  // blackout came. With the near plane pushed out to kFarClip, whatever stands closer is cut from
  // the picture.
  w.until([&] { return w.whole->playgroundLighting->intensity == 0; }, 60 * 3);
  EXPECT_FLOAT_EQ(w.camera->nearClip, Playground_WholeScript::kFarClip) << "blackout";
  EXPECT_FALSE(w.e().find("PlaygroundDream/Figures/Figure0"));
  w.until([&] { return ctl->started; }, 60 * 3);
  ASSERT_TRUE(ctl->started);
  EXPECT_FLOAT_EQ(ctl->timerCount, 7);
  EXPECT_FLOAT_EQ(w.camera->nearClip, Playground_WholeScript::kNearClip);
  EXPECT_EQ(w.camera->backgroundColor, tv::Color::red());
  EXPECT_EQ(w.whole->playgroundLighting->color, tv::Color::red());
  EXPECT_TRUE(w.whole->growingTree->activeSelf());
  for (SwingScript* s : w.e().findObjectsOfType<SwingScript>()) EXPECT_EQ(s->range, 0);
  EXPECT_FALSE(w.e().find("PlaygroundDream/SwingSet")->getComponent<tv::AudioSource>()->isPlaying()) << "silent";
  // Taken on the frame where the countdown is first seen started, so 7 s and 2 s add up to the 9 s
  // expected below.
  const double look2 = w.e().time().time();
  w.until([&] { return tv::math::distance(w.at(), ctl->teleport.returnPoint) < 0.1f; }, 60 * 15);
  EXPECT_NEAR(w.e().time().time() - look2, 9, 0.1) << "7 s countdown, then 2 s";
  w.frames(2);
  EXPECT_FLOAT_EQ(w.camera->nearClip, 0.3f) << "the level's camera is given back";
  EXPECT_EQ(w.camera->backgroundColor, tv::Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_TRUE(w.folder->activeSelf());
}

// Needs no dream scene: the static Alternate is driven by hand once per frame on two plain
// sources. The 40 s clip outlasts the 36 s mark, so the tracks overlap by 4 s and each has ended
// before its next start.
TEST(PlaygroundDream, TheTwoTracksEachStartWhenTheOtherHasPlayed36s) {
  DreamSceneWorld w;
  auto clip = tv::AudioClip::create("track", 22050 * 40, 1, 22050);
  tv::AudioSource* a = w.make("A")->addComponent<tv::AudioSource>();
  tv::AudioSource* b = w.make("B")->addComponent<tv::AudioSource>();
  for (tv::AudioSource* s : {a, b}) {
    s->clip = clip;
    s->playOnAwake = false;
  }
  w.frames(1);
  a->play();
  double startedB = -1, restartedA = -1, restartedB = -1;
  const double t0 = w.e().time().unscaledTime();
  // 112 s takes in the starts at 36, 72 and 108 s and ends before a fourth at 144 s.
  for (int i = 0; i < 60 * 112; ++i) {
    // Sampled before the call, so a change from silent to playing can be pinned on this very call.
    const bool aWas = a->isPlaying(), bWas = b->isPlaying();
    DreamAudioScript::Alternate(a, b);
    const double t = w.e().time().unscaledTime() - t0;
    if (!bWas && b->isPlaying()) (startedB < 0 ? startedB : restartedB) = t;
    if (!aWas && a->isPlaying() && startedB > 0 && restartedA < 0) restartedA = t;
    w.frames(1);
  }
  // The tolerance widens with each start because every one is timed from the start before it, and
  // frame rounding of about 0.017 s can add up.
  EXPECT_NEAR(startedB, 36, 0.05);
  EXPECT_NEAR(restartedA, 72, 0.1);
  EXPECT_NEAR(restartedB, 108, 0.15);
}

}  // namespace
