// The dream protocol: a dream scene brings the avatar to its island, a trigger there starts the
// countdown, and the controller puts the avatar back 4 units to -x of where it stood, restores
// the level's look and sound and unloads the dream. Also the smoke trigger inside a dream and the
// clock prop before one.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/Ambience_B.h"
#include "core/GlitchEffect.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Registry.h"
#include "story/Clock.h"
#include "story/backToReality.h"
#include "story/smoke_and_glitch.h"
#include "support/AvatarWorld.h"

// What a dream's set piece does at its end: the avatar reaching it starts the way back.
class CountdownOnEnter : public tv::Behaviour {
 public:
  tv::Ref<backToReality> controller;
  void onTriggerEnter(tv::Collider& other) override {
    if (other.gameObject()->tag == "Player" && controller) controller->StartTimerBackToReality();
  }
};
TOVIKA_COMPONENT(CountdownOnEnter) { r.field("controller", &CountdownOnEnter::controller); }

namespace {
using tv::test::AvatarWorld;

const tv::Vec3 kStation(10, 0, 3);

struct DreamWorld : AvatarWorld {
  tv::GameObject* folder = nullptr;
  Ambience_B* ambience = nullptr;
  tv::AudioSource* music = nullptr;
  GlitchEffect* glitch = nullptr;
  tv::BloomEffect* fast = nullptr;
  tv::CinematicBloomEffect* cinematic = nullptr;
  tv::EdgeDetectionEffect* edges = nullptr;
  tv::Scene* dream = nullptr;

  DreamWorld() {
    walkableFloor(tv::Vec3(0), 40);
    folder = make("AudioFolder", "AudioFolder");
    auto clip = tv::AudioClip::create("hum", 44100 * 30, 1, 44100);
    auto* a = folder->addComponent<tv::AudioSource>();
    a->clip = clip;
    ambience = folder->addComponent<Ambience_B>();
    ambience->asourceA = a;
    music = make("Music", "BGM")->addComponent<tv::AudioSource>();
    music->clip = clip;
    build(kStation);
    glitch = cam->addComponent<GlitchEffect>();
    glitch->setEnabled(false);
    hub->glitchEffect_comp = glitch;
    fast = cam->addComponent<tv::BloomEffect>();
    cinematic = cam->addComponent<tv::CinematicBloomEffect>();
    cinematic->setEnabled(false);
    edges = cam->addComponent<tv::EdgeDetectionEffect>();
    frames(2);
  }

  backToReality* controller() const { return engine->findObjectOfType<backToReality>(true); }

  // The dream scene as a station loads it: additively, on top of the level.
  void openDream(const std::string& name = "Dream_Trainyard") {
    std::ifstream f(TOVIKA_FIXTURE_DIR "/story/dream_island.json");
    std::stringstream s;
    s << f.rdbuf();
    dream = engine->scenes().createScene(name);
    const tv::Json root = {{"children", tv::Json::parse(s.str())["objects"]}};
    ASSERT_TRUE(engine->scenes().instantiateDescription(root, dream, nullptr, name));
    for (auto& svc : engine->services()) svc->sceneLoaded(*engine, *dream);
    for (const char* path : {"DreamController/Eject", "DreamController/Ambience"})
      engine->find(path)->getComponent<tv::AudioSource>()->clip = tv::AudioClip::create(path, 44100 * 5, 1, 44100);
  }
  tv::Vec3 at() const { return player->transform().position(); }
  bool frozen() const { return !avatar->enabled() && !player->getComponent<tv::NavMeshAgent>()->enabled(); }
  void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
};

bool historyAllAt(Input_script& hub, tv::Vec3 p) {
  const auto& h = hub.playerPastPositions;
  if (h.length() == 0) return false;
  for (int i = 0; i < h.length(); ++i)
    if (tv::math::distance(h.at(i), p) > 1e-3f) return false;
  return true;
}

}  // namespace

TEST(DreamTeleport, ArrivalMovesTheAvatarToTheIslandAndDressesTheCameraForTheDream) {
  DreamWorld w;
  w.openDream();
  w.frames(1);
  const tv::Vec3 arrival = DreamTeleport::DreamArrival();
  EXPECT_LT(tv::math::distance(w.at(), arrival), 1e-3f);
  EXPECT_LT(tv::math::distance(w.hub->raycastPoint, arrival), 1e-3f) << "the avatar stands still on arrival";
  EXPECT_TRUE(historyAllAt(*w.hub, arrival)) << "a rewind in the dream starts on the island";
  EXPECT_FALSE(w.frozen());
  EXPECT_LT(tv::math::distance(w.controller()->teleport_destination, kStation + tv::Vec3(-4, 0, 0)), 1e-4f);
  EXPECT_FALSE(w.e().findWithTag("MainCamera")->getComponent<tv::Camera>()->orthographic);
  EXPECT_TRUE(w.cinematic->enabled());
  EXPECT_FALSE(w.fast->enabled());
  EXPECT_FALSE(w.ambience->playAmbience);
  EXPECT_FALSE(w.music->enabled());
  EXPECT_TRUE(w.e().find("DreamController/Ambience")->getComponent<tv::AudioSource>()->isPlaying());
  // The dream's glitch clears after 2 s of game time, and a pause holds it.
  EXPECT_TRUE(w.glitch->enabled());
  EXPECT_FLOAT_EQ(w.glitch->intensity, 2);
  w.e().time().setTimeScale(0);
  w.seconds(3);
  EXPECT_TRUE(w.glitch->enabled());
  w.e().time().setTimeScale(1);
  w.seconds(1.9f);
  EXPECT_TRUE(w.glitch->enabled());
  w.seconds(0.3f);
  EXPECT_FALSE(w.glitch->enabled());
}

TEST(DreamTeleport, TheIslandsTriggerBringsTheAvatarBackBesideItsStationAndTheDreamGoes) {
  DreamWorld w;
  w.openDream("Playground_Dream");
  w.frames(1);
  backToReality* ctl = w.controller();
  ASSERT_TRUE(ctl);
  EXPECT_FLOAT_EQ(w.cinematic->intensity, 0.3f) << "the playground's bloom is softer";
  ctl->timerCount = 7;  // as the playground writes it
  // Walk to the countdown trigger on the island, then wander off: the way back still leads
  // beside the station.
  w.hub->raycastPoint = tv::Vec3(252.553f, 0.64241f, 181.083f);
  int walked = 0;
  while (!ctl->started && walked < 600) {
    w.frames(1);
    ++walked;
  }
  ASSERT_TRUE(ctl->started) << "the avatar never reached the countdown trigger";
  w.hub->raycastPoint = tv::Vec3(250, 0.64241f, 186);
  // 7 s of countdown, then 2 s of glitch and wait. A second start 3 s in changes nothing.
  w.seconds(3);
  ctl->StartTimerBackToReality();
  w.seconds(5.9f);
  EXPECT_GT(tv::math::distance(w.at(), kStation), 100.0f);
  w.seconds(0.2f);
  const tv::Vec3 back = kStation + tv::Vec3(-4, 0, 0);
  EXPECT_LT(tv::math::distance(w.at(), back), 1e-3f);
  EXPECT_TRUE(historyAllAt(*w.hub, back));
  EXPECT_TRUE(w.frozen()) << "the avatar waits while the dream's look fades";
  EXPECT_TRUE(w.e().find("DreamController/Eject")->getComponent<tv::AudioSource>()->isPlaying());
  EXPECT_TRUE(w.ambience->playAmbience);
  EXPECT_TRUE(w.music->enabled());
  EXPECT_FALSE(w.e().find("DreamController/Ambience")->getComponent<tv::AudioSource>()->isPlaying());
  EXPECT_TRUE(w.e().findWithTag("MainCamera")->getComponent<tv::Camera>()->orthographic);
  EXPECT_FALSE(w.cinematic->enabled());
  EXPECT_TRUE(w.fast->enabled());

  w.seconds(2.6f);
  EXPECT_FALSE(w.frozen());
  EXPECT_LT(tv::math::distance(w.hub->raycastPoint, back), 1e-3f);
  EXPECT_FALSE(w.edges->enabled());
  EXPECT_NEAR(w.fast->threshold, 0.28f, 1e-3f);
  EXPECT_NEAR(w.fast->intensity, 1.25f, 1e-3f);
  EXPECT_NEAR(w.edges->sampleDistance, 0, 1e-3f);

  // Moved by hand after the return: a second countdown would have moved it back at 12 s.
  w.player->transform().setPosition(kStation);
  w.hub->raycastPoint = kStation;
  w.seconds(5.2f);
  EXPECT_FALSE(w.e().scenes().isLoaded("Playground_Dream")) << "the dream unloads 5 s after the fade";
  EXPECT_LT(tv::math::distance(w.at(), kStation), 0.3f);
}

TEST(DreamTeleport, SmokeMovesTheAvatarWithinTheDreamUntilTheCountdownStarts) {
  DreamWorld w;
  w.openDream();
  w.frames(1);
  tv::GameObject* smoke = w.e().find("DreamController/Smoke");
  ASSERT_TRUE(smoke);
  tv::GameObject* puff = smoke->getComponent<smoke_and_glitch>()->particleSys.get();
  ASSERT_TRUE(puff);
  EXPECT_FALSE(puff->activeSelf());
  const tv::Vec3 target = smoke->transform().position() + tv::Vec3(4, 0, -8);
  w.hub->raycastPoint = smoke->transform().position();
  int walked = 0;
  while (!puff->activeSelf() && walked < 600) {
    w.frames(1);
    ++walked;
  }
  ASSERT_LT(walked, 600) << "the avatar never reached the smoke";
  w.hub->setEnabled(false);  // nothing else writes the move target
  const tv::Vec3 moveTarget = w.hub->raycastPoint;
  w.seconds(2.1f);
  EXPECT_LT(tv::math::distance(tv::Vec3(w.at().x, 0, w.at().z), tv::Vec3(target.x, 0, target.z)), 0.5f);
  EXPECT_EQ(w.hub->raycastPoint, moveTarget) << "the smoke leaves the move target alone";
  EXPECT_FALSE(w.frozen());
  EXPECT_FALSE(smoke->activeSelf()) << "a one-way smoke goes after use";

  // The graveyard's smoke turns solid at once and starts the graveyard's event (none here: a
  // line), then switches itself off after the move.
  tv::GameObject* grave = w.make("GraveSmoke", "Untagged", w.at() + tv::Vec3(0, 0, 3));
  auto* box = grave->addComponent<tv::BoxCollider>();
  box->setIsTrigger(true);
  auto* g = grave->addComponent<smoke_and_glitch>();
  g->graveyard = true;
  w.frames(1);
  g->onTriggerEnter(*w.player->getComponent<tv::CapsuleCollider>());
  EXPECT_FALSE(box->isTrigger());
  EXPECT_TRUE(w.e().log().contains("no graveyard event to start"));
  w.seconds(2.1f);
  EXPECT_FALSE(g->enabled());
  EXPECT_TRUE(grave->activeSelf());

  // A fresh dream: once the countdown runs, its smoke ignores the avatar.
  DreamWorld v;
  v.openDream();
  v.frames(1);
  v.controller()->StartTimerBackToReality();
  auto* s = v.e().find("DreamController/Smoke")->getComponent<smoke_and_glitch>();
  EXPECT_FALSE(s->enabled());
}

TEST(DreamClock, PulsesEveryDivisionNumthVertexWhileTheAvatarIsNearAndPreparesTheDreamOnEntry) {
  for (int division : {1, 3}) {
    DreamWorld w;
    tv::GameObject* clock = w.make("Clock", "Untagged", kStation + tv::Vec3(5, 0, 0));
    auto* mf = clock->addComponent<tv::MeshFilter>();
    mf->setMesh(tv::Mesh::createPrimitive(tv::PrimitiveType::Sphere));
    clock->addComponent<tv::MeshRenderer>();
    auto* c = clock->addComponent<Clock>();
    c->divisionNum = division;
    c->counterMin = 0.5f;
    c->counterMax = 2;
    c->camControl = w.rig;
    c->clockToDream_sound = clock->addComponent<tv::AudioSource>();
    c->clockToDream_sound->clip = tv::AudioClip::create("chime", 44100, 1, 44100);
    c->clockToDream_sound->playOnAwake = false;
    const std::vector<tv::Vec3> rest = tv::Mesh::createPrimitive(tv::PrimitiveType::Sphere)->vertices();
    w.frames(2);
    const std::vector<tv::Vec3>& now = mf->mesh()->vertices();
    ASSERT_EQ(now.size(), rest.size());
    int pulsed = 0;
    for (size_t i = 0; i < rest.size(); ++i) {
      const bool moved = tv::math::distance(now[i], rest[i]) > 1e-5f;
      if (i % division != 0) {
        EXPECT_FALSE(moved) << "vertex " << i << " with divisionNum " << division;
      }
      pulsed += moved ? 1 : 0;
    }
    EXPECT_GT(pulsed, static_cast<int>(rest.size() / division) / 2) << "divisionNum " << division;

    // Far from the avatar the clock stands as it is.
    w.player->transform().setPosition(tv::Vec3(-18, 0, 3));  // 33 from the clock
    w.hub->raycastPoint = w.player->transform().position();
    const std::vector<tv::Vec3> before = mf->mesh()->vertices();
    w.frames(2);
    EXPECT_TRUE(mf->mesh()->vertices() == before);

    w.hub->recallMeter = 1;
    c->onTriggerEnter(*w.player->getComponent<tv::CapsuleCollider>());
    EXPECT_FLOAT_EQ(w.hub->recallMeter, 0);
    EXPECT_FALSE(w.e().findWithTag("MainCamera")->getComponent<tv::Camera>()->orthographic);
    EXPECT_TRUE(c->clockToDream_sound->isPlaying());
  }
}
