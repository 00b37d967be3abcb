// The robot-dance dream: arrival on the dance floor, the timed show on scaled time (with the
// per-frame text-art fade and the real-time volume ramp going on while time stands still), the
// return beside the station, and the controller staying inert past checkpoint 24.
#include <gtest/gtest.h>

#include "core/Ambience_B.h"
#include "core/GlitchEffect.h"
#include "core/PrefKeys.h"
#include "effects/Grayscale_glitch.h"
#include "effects/Rotate_Obj.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "story/DroneDance_script.h"
#include "story/RobotDance_parent_script.h"
#include "story/robotdance.h"
#include "support/AvatarWorld.h"

namespace {
using tv::test::AvatarWorld;

// Plays the whole dream on a level built in code and checks its steps against the game clock.
// DanceWorld sets up the level with its sounds, camera effects and the avatar, then creates the
// dream scene beside it and switches its root on, after which the controller moves the avatar to
// the dance floor. enter() starts the show by calling the trigger handler directly and notes the
// time; elapsed(), until() and when() measure from that mark. Setting the time scale to 0
// separates the steps that wait on game time from those that run per frame or in real time.
const tv::Vec3 kStation(10, 0, 3);

// The pointers only observe: the scenes hold the objects. ctl, robots and drone belong to split_29
// and must not be used once that scene has unloaded.
struct DanceWorld : AvatarWorld {
  tv::AudioSource* ambienceSource = nullptr;
  tv::AudioSource* hum = nullptr;
  tv::AudioSource* music = nullptr;
  Ambience_B* ambience = nullptr;
  Rotate_Obj* spinner = nullptr;
  tv::AsciiEffect* textArt = nullptr;
  Grayscale_glitch* grey = nullptr;
  tv::GameObject* root = nullptr;
  RobotDance_parent_script* ctl = nullptr;
  std::vector<robotdance*> robots;
  DroneDance_script* drone = nullptr;
  double showStart = 0;

  // 17 robots are a first group of sixteen, indices 0 to 15, plus one in the second group.
  // Checkpoint 3 lies below the limit of 24, so by default the controller is active.
  explicit DanceWorld(int robotCount = 17, int checkpoint = 3) {
    walkableFloor(tv::Vec3(0), 40);
    // Stored before the controller is created, because the saved checkpoint decides whether it
    // runs the show or stays inert.
    PrefKeys::combinedLoadPoint.set(engine->prefs(), checkpoint);
    // 120 s of sound, longer than the 70.5 s until the return, so that a clip running out is not
    // mistaken for a source being stopped.
    auto clip = tv::AudioClip::create("hum", 44100 * 120, 1, 44100);
    tv::GameObject* folder = make("AudioFolder", "AudioFolder");
    ambienceSource = folder->addComponent<tv::AudioSource>();
    ambienceSource->clip = clip;
    ambience = folder->addComponent<Ambience_B>();
    ambience->asourceA = ambienceSource;
    hum = make("Hum")->addComponent<tv::AudioSource>();
    hum->clip = clip;
    hum->volume = 0.8f;
    music = make("Music", "BGM")->addComponent<tv::AudioSource>();
    music->clip = clip;
    spinner = make("Spinner")->addComponent<Rotate_Obj>();
    // Has to precede the lines below, which use cam and hub.
    build(kStation);
    auto* glitch = cam->addComponent<GlitchEffect>();
    // This effect, the grey glitch and the text art all start disabled, so when a test finds one
    // enabled, the show has switched it on.
    glitch->setEnabled(false);
    hub->glitchEffect_comp = glitch;
    cam->addComponent<tv::GrayscaleEffect>();
    grey = cam->addComponent<Grayscale_glitch>();
    grey->setEnabled(false);
    textArt = cam->addComponent<tv::AsciiEffect>();
    textArt->setEnabled(false);
    // Lets the level's own components start before the dream arrives on top of them.
    frames(2);

    // The dream scene, as station 15 loads it on top of the level.
    tv::Scene* dream = engine->scenes().createScene("split_29");
    root = engine->createObject("RobotDance", dream);
    // Kept inactive until the song, robots, drone and groups are attached, so the controller
    // starts with its references set. The single frame at the end of the constructor then carries
    // out the arrival.
    root->setActive(false);
    root->addComponent<tv::CapsuleCollider>()->setIsTrigger(true);
    ctl = root->addComponent<RobotDance_parent_script>();
    tv::GameObject* song = engine->createObject("DanceMusic", &root->transform());
    ctl->robotDance_asource = song->addComponent<tv::AudioSource>();
    ctl->robotDance_asource->clip = clip;
    ctl->robotDance_asource->playOnAwake = false;
    for (int i = 0; i < robotCount; ++i) {
      tv::GameObject* r = engine->createObject("Robot" + std::to_string(i), &root->transform());
      r->transform().setLocalPosition(tv::Vec3(2 + 0.1f * static_cast<float>(i), 0, 1));
      // The renderer sits on a child and smr is not assigned here: robotdance has to find it
      // itself. The drone's lamp is left to be found in the same way.
      engine->createObject("Body", &r->transform())->addComponent<tv::SkinnedMeshRenderer>();
      auto* spine = engine->createObject("Spine1", &r->transform());
      auto* rd = r->addComponent<robotdance>();
      rd->spine1 = spine;
      robots.push_back(rd);
    }
    tv::GameObject* d = engine->createObject("Drone", &root->transform());
    engine->createObject("Lamp", &d->transform())->addComponent<tv::Light>();
    drone = d->addComponent<DroneDance_script>();
    ctl->turretGroup = engine->createObject("Turrets", &root->transform());
    ctl->danceBotGroup = engine->createObject("DanceBots", &root->transform());
    root->setActive(true);
    frames(1);
  }

  // i must be below the robotCount given to the constructor, as the index is not checked. A robot
  // that has not found its renderer yet counts as hidden.
  bool shown(int i) const { return robots[i]->smr && robots[i]->smr->enabled(); }
  tv::Vec3 at() const { return player->transform().position(); }
  // No physical contact is needed, but the player must have a collider, since the result of
  // getComponent is dereferenced.
  void enter() {
    ctl->onTriggerEnter(*player->getComponent<tv::Collider>());
    showStart = engine->time().time();
  }
  // Counts game time, so it stands still at time scale 0. until() would then loop forever, while
  // when() gives up after a fixed number of frames.
  double elapsed() const { return engine->time().time() - showStart; }
  // Runs until `t` seconds of game time have passed since the trigger.
  void until(double t) {
    while (elapsed() < t - 1e-4) frames(1);
  }
  // Runs frames until `happened` holds (at most 100 s of game time); gives the show's time then.
  template <class F>
  double when(F happened) {
    // The condition is tested before each frame, so one that already holds returns at once without
    // running any. When the guard runs out, the current time is returned all the same, and the
    // caller's own check has to notice.
    for (int guard = 0; !happened() && guard < 6000 + 2000; ++guard) frames(1);
    return elapsed();
  }
};

}  // namespace

TEST(RobotDance, ArrivalPutsTheAvatarOnTheFloorWithTheSpinnersAndMusicOff) {
  DanceWorld w;
  EXPECT_LT(tv::math::distance(w.at(), RobotDance_parent_script::Arrival()), 1e-3f);
  EXPECT_LT(tv::math::distance(w.ctl->teleport_destination, kStation + tv::Vec3(-4, 0, 0)), 1e-4f);
  EXPECT_FALSE(w.spinner->enabled());
  EXPECT_FALSE(w.music->enabled()) << "the level's music stays off in the dream";
  EXPECT_FALSE(w.ctl->turretGroup->activeSelf());
  for (int i = 0; i < 17; ++i) EXPECT_FALSE(w.shown(i));
}

TEST(RobotDance, TheShowStepsOnScaledTimeAndEndsBackBesideTheStation) {
  DanceWorld w;
  w.enter();
  EXPECT_TRUE(w.shown(0));
  EXPECT_FALSE(w.shown(1));
  // No frame runs between the two calls, so showStart is set to the same time again and the later
  // checks keep their zero point.
  w.enter();  // the trigger is off once the show runs
  EXPECT_FALSE(w.ambienceSource->isPlaying()) << "the level's ambience stops for the show";
  // Each step lands at its time in the show, late by at most a frame per wait before it.
  const auto expectStep = [&](auto happened, double t, int waits, const char* what) {
    // A wait can end only on a frame, so the delays add up. Robot 14 has fourteen waits before it
    // and may appear between 5.25 and 5.25 + 15/60 = 5.5 s.
    const double at = w.when(happened);
    EXPECT_GE(at, t - 1e-3) << what;
    EXPECT_LE(at, t + (waits + 1) / 60.0) << what;
  };
  // The robots of the first group appear 0.375 s apart: 14 x 0.375 = 5.25, 15 x 0.375 = 5.625, and
  // the dance begins one interval later, at 6.
  expectStep([&] { return w.shown(1); }, 0.375, 1, "robot 1");
  expectStep([&] { return w.shown(14); }, 5.25, 14, "robot 14");
  EXPECT_FALSE(w.spinner->enabled()) << "spinners wait for robot 15";
  expectStep([&] { return w.shown(15); }, 5.625, 15, "robot 15");
  EXPECT_TRUE(w.spinner->enabled());
  EXPECT_FALSE(w.ctl->started);
  expectStep([&] { return w.ctl->started; }, 6, 16, "first group dances");
  EXPECT_FALSE(w.shown(16)) << "the second group joins 6 s later";
  expectStep([&] { return w.shown(16); }, 12, 17, "second group");
  // A source that goes away mid-show is skipped by the fade and the restore.
  w.e().destroy(w.hum->gameObject());
  expectStep([&] { return w.ctl->danceBotGroup->activeSelf(); }, 18, 18, "dance bots");

  // Stopped time holds the show and the dance music's pitch.
  w.e().time().setTimeScale(0);
  // Ten real seconds pass here with only half a game second left before the drones' step at 18.5,
  // so a wait on real time would show up at once.
  w.frames(600);
  EXPECT_FLOAT_EQ(w.ctl->robotDance_asource->pitch, 0);
  EXPECT_FALSE(w.drone->lightComps[0]->enabled()) << "the drones' step waits for time to run";
  w.e().time().setTimeScale(1);
  expectStep([&] { return w.drone->lightComps[0]->enabled(); }, 18.5, 19, "drones");
  EXPECT_FLOAT_EQ(w.ctl->robotDance_asource->pitch, 1);
  expectStep([&] { return w.ctl->turretGroup->activeSelf(); }, 31, 21, "turrets");
  expectStep([&] { return w.grey->enabled(); }, 40.5, 22, "grey glitch");
  expectStep([&] { return w.textArt->enabled(); }, 63.5, 24, "text art");
  // The text-art fade goes on per frame while time stands still.
  w.e().time().setTimeScale(0);
  // These frames add nothing to elapsed(), which is why the return below can still be expected at
  // 63.5 + 5 + 2 = 70.5 s.
  w.frames(105);
  EXPECT_FLOAT_EQ(w.textArt->blend, 1);
  EXPECT_FLOAT_EQ(w.textArt->saturation, 0);
  w.e().time().setTimeScale(1);
  EXPECT_LT(tv::math::distance(w.at(), RobotDance_parent_script::Arrival()), 1e-3f);
  const tv::Vec3 back = kStation + tv::Vec3(-4, 0, 0);
  // Waits for the robots to be switched off, 5 s after the text art came on. The avatar must still
  // be on the dance floor at that moment.
  w.when([&] { return !w.robots[0]->gameObject()->activeSelf(); });
  EXPECT_LT(tv::math::distance(w.at(), RobotDance_parent_script::Arrival()), 1e-3f)
      << "the floor's children go 2 s before the return";
  expectStep([&] { return tv::math::distance(w.at(), back) < 1e-3f; }, 63.5 + 5 + 2, 27, "return");
  EXPECT_LT(tv::math::distance(w.hub->raycastPoint, back), 1e-3f) << "the avatar stands still on return";
  // The volume ramp at the end runs on real time: stopped time does not hold it.
  w.when([&] { return !w.textArt->enabled(); });
  w.e().time().setTimeScale(0);
  w.frames(30);
  EXPECT_FALSE(w.textArt->enabled());
  EXPECT_FALSE(w.grey->enabled());
  EXPECT_TRUE(w.music->enabled());
  EXPECT_TRUE(w.ambienceSource->isPlaying());
  EXPECT_FLOAT_EQ(w.ambienceSource->volume, w.ambience->volume) << "the ambience restarts at its own volume";
  EXPECT_TRUE(w.spinner->enabled()) << "spinners stay on after the show";
  w.e().time().setTimeScale(1);
  // The dream scene goes during these frames, so the checks after them ask only the scene manager
  // and touch nothing under root.
  w.frames(2);
  EXPECT_FALSE(w.e().scenes().isLoaded("split_29")) << "the dream unloads itself";
  EXPECT_TRUE(w.e().scenes().isLoaded("CombineTest"));
}

TEST(RobotDance, WithExactlySixteenRobotsTheSecondGroupIsEmptyAndTheShowGoesOn) {
  // The second group begins at index 16, so sixteen robots leave it with no members. Reaching the
  // drones' step at 18.5 s shows that the empty group does not hold up the show.
  DanceWorld w(16);
  w.enter();
  w.until(18.7);
  EXPECT_TRUE(w.drone->lightComps[0]->enabled());
}

TEST(RobotDance, PastCheckpoint24TheControllerIsInertButKeepsTheMusicOff) {
  DanceWorld w(17, 25);
  EXPECT_TRUE(w.ctl->inert());
  EXPECT_LT(tv::math::distance(w.at(), kStation), 1e-3f) << "no teleport";
  EXPECT_TRUE(w.spinner->enabled());
  EXPECT_FALSE(w.music->enabled());
  // In an active controller robot 0 shows as soon as the trigger is entered. Here it must still be
  // hidden a full second later.
  w.enter();
  w.frames(60);
  EXPECT_FALSE(w.shown(0));
}
