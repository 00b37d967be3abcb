// The zone gate: its locks are the section's terminals; it opens once (lights, layer, cylinder,
// sound), draws a ring until the player comes close, and relocks from any state.
#include <gtest/gtest.h>

#include <memory>

#include "core/AudioScript.h"
#include "core/LevelEnd_continuous.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "support/TerminalWorld.h"

namespace {

// Builds a section whose terminals lock a gate, then drives the gate by flipping the terminals'
// unlocked flags, moving the player and running frames. The gate reads those flags as frames run,
// so a test sets state first, steps, and only then looks at the gate's fields, its light, its
// layer or the log. ReLock() and FetchTerminals() are called directly and show their effect
// without a frame. The constructor wires the gate before begin() and already runs one frame, so
// anything a test changes afterwards reaches a gate that has started.
struct GateWorld : tv::test::TerminalWorld {
  LevelEnd_continuous* gate = nullptr;
  tv::MeshRenderer* light = nullptr;
  tv::GameObject* pipe = nullptr;
  tv::AudioSource* ring = nullptr;
  // Both materials name the same shader; the tests tell them apart by pointer, so colour plays no
  // part.
  std::shared_ptr<tv::Material> red = std::make_shared<tv::Material>("Unlit/Color");
  std::shared_ptr<tv::Material> green = std::make_shared<tv::Material>("Unlit/Color");
  std::vector<SecurityTerminal*> locks;

  // `terminals` under the section; the gate three levels below it at the origin.
  explicit GateWorld(int terminals, bool openInScene = false) {
    tv::Engine& en = e();
    for (int i = 0; i < terminals; ++i) locks.push_back(terminal(tv::Vec3(10.0f + i, 0, 10), "T" + std::to_string(i)));
    // A tape shares the tag but is no lock.
    tv::GameObject* tape = en.createObject("Tape", &section->transform());
    tape->tag = "Collectible";
    // Section, A, B, Gate: three parent steps lead from the gate back to the section that holds
    // its terminals.
    tv::GameObject* a = en.createObject("A", &section->transform());
    tv::GameObject* b = en.createObject("B", &a->transform());
    tv::GameObject* g = en.createObject("Gate", &b->transform());
    tv::GameObject* l = en.createObject("Light", &g->transform());
    light = l->addComponent<tv::MeshRenderer>();
    light->setSharedMaterial(red);
    pipe = en.createObject("Pipe", &g->transform());
    gate = g->addComponent<LevelEnd_continuous>();
    gate->greenMats = {light};
    gate->unlockMat = green;
    gate->pipeParent = pipe;
    // Set before the first frame, this counts as the scene's own state, and ReLock() returns to
    // it; set later, it is only an opening that ReLock() undoes.
    gate->unlocked = openInScene;
    tv::GameObject* hub = en.createObject("AudioFolder");
    hub->tag = "AudioFolder";
    hub->addComponent<AudioScript>();
    ring = en.createObject("Ring", &hub->transform())->addComponent<tv::AudioSource>();
    ring->clip = tv::AudioClip::create("ring", 44100, 1, 44100);
    begin();
    frames(1);
    // Assigned after the first frame, so start-up code running in that frame cannot replace it.
    hub->getComponent<AudioScript>()->finishedRing = ring;
  }
  // Only sets the flags; the gate opens in the next frame, so callers step at least one.
  void unlockAll() {
    for (SecurityTerminal* t : locks) t->unlocked = true;
  }
  // The log keeps growing for the life of the world, so this is a running total: 1 after the first
  // opening, 2 after a relock and another.
  int openings() const { return engine->log().count("level exit unlocked"); }
};

}  // namespace

TEST(ZoneGate, RingAlphaByDistanceAndRadius) {
  struct Case {
    float d, radius, alpha;
  };
  // At 1.5 away the ring is invisible, at 3 half visible. From 10 away it reaches 0.5 with the
  // radius at 11, near the player's own distance, and is 0.2 both far inside (2) and far outside
  // (20).
  for (Case c : {Case{1.5f, 5, 0}, Case{3, 5, 0.5f}, Case{10, 11, 0.5f}, Case{10, 2, 0.2f}, Case{10, 20, 0.2f}})
    EXPECT_FLOAT_EQ(LevelEnd_continuous::RingAlpha(c.d, c.radius), c.alpha) << c.d << " at radius " << c.radius;
}

TEST(ZoneGate, OpensOnceInTheFrameTheLastTerminalIsHacked) {
  GateWorld w(3);
  ASSERT_EQ(w.gate->terminals_scripts.size(), 3u) << "the tape is no lock";
  // Layer 13 is the shut gate and 21 the opened one; ReLock() has to bring 13 back.
  EXPECT_EQ(w.gate->gameObject()->layer, 13);
  w.locks[0]->unlocked = w.locks[1]->unlocked = true;
  w.frames(3);
  EXPECT_FALSE(w.gate->unlocked);
  // The player must already be here when the gate opens: at this distance the alpha is 0, which
  // marks the ring as seen in the very frame it is first drawn.
  w.standAt(tv::Vec3(1.5f, 0, 0));
  w.locks[2]->unlocked = true;
  // Silenced first, so that a playing ring below can only come from the opening.
  w.ring->stop();
  w.frames(1);
  EXPECT_TRUE(w.gate->unlocked);
  EXPECT_EQ(w.gate->gameObject()->layer, 21);
  EXPECT_EQ(w.light->sharedMaterialPtr(), w.green);
  EXPECT_TRUE(w.ring->isPlaying());
  // Standing 1.5 away: the ring was drawn at alpha 0 and is hidden for good.
  EXPECT_TRUE(w.gate->seen);
  EXPECT_FLOAT_EQ(w.gate->lrColor.a, 0);
  EXPECT_FALSE(w.gate->lr->gameObject()->activeSelf());
  // From 10 away the ring would have a visible alpha again, so this proves that hiding it is final
  // and not a matter of distance.
  w.standAt(tv::Vec3(10, 0, 0));
  w.frames(120);
  EXPECT_FALSE(w.gate->lr->gameObject()->activeSelf());
  EXPECT_EQ(w.openings(), 1);
  // 178.2 is 1.8 below the half turn, a hundredth of 180.
  EXPECT_NEAR(w.pipe->transform().localEulerAngles().y, 178.2f, 0.01f) << "the last step stops short of 180";
}

TEST(ZoneGate, RingWrapsEveryTwoAndAQuarterSecondsWithItsSound) {
  GateWorld w(1);
  // Far enough that the alpha does not fall to 0, which would end the ring before it wraps.
  w.standAt(tv::Vec3(10, 0, 0));
  w.unlockAll();
  w.frames(1);  // opened: radius 2 + one step
  EXPECT_TRUE(w.gate->lr->gameObject()->activeSelf());
  // At 60 frames a second 2.25 seconds are 135 frames: 131 in all stop just short of the wrap, and
  // the ten below carry the ring past it to a small radius.
  w.frames(130);
  EXPECT_GT(w.gate->lrRadius, 19.0f);
  w.ring->stop();
  w.frames(10);
  EXPECT_LT(w.gate->lrRadius, 3.5f);
  EXPECT_TRUE(w.ring->isPlaying()) << "a sound at the wrap";
  // Point 16 being a quarter round means 64 steps to the circle. The gate is at the origin, so x
  // and z alone give the distance from the centre.
  const tv::Vec3 p = w.gate->lr->getPosition(16);  // a quarter round
  EXPECT_NEAR(p.y, 0.3f, 1e-5f);
  EXPECT_NEAR(std::hypot(p.x, p.z), w.gate->lrRadius, 1e-3f);
}

TEST(ZoneGate, ATerminalRewoundAfterOpeningLocksAtOnceButKeepsTheLook) {
  GateWorld w(2);
  w.standAt(tv::Vec3(10, 0, 0));
  w.unlockAll();
  w.frames(2);
  w.locks[1]->unlocked = false;
  w.frames(1);
  // A terminal going back clears only the unlocked flag; putting back layer and material takes
  // ReLock().
  EXPECT_FALSE(w.gate->unlocked);
  EXPECT_EQ(w.gate->gameObject()->layer, 21);
  EXPECT_EQ(w.light->sharedMaterialPtr(), w.green);
  w.locks[1]->unlocked = true;
  w.frames(2);
  EXPECT_TRUE(w.gate->unlocked);
  EXPECT_EQ(w.openings(), 1) << "the opening effects do not repeat without a relock";
}

TEST(ZoneGate, ReLockFromAnyStateAndThePassagesThatStayOpen) {
  {  // An opened gate with its ring running goes back to locked.
    GateWorld w(1);
    w.standAt(tv::Vec3(10, 0, 0));
    w.unlockAll();
    // Long enough for the ring and the pipe's turn to be under way, so ReLock() has both to cut
    // short.
    w.frames(30);
    // As the section does: its terminals relock, then its gate.
    w.locks[0]->unlocked = false;
    // The terminal has to be locked before the next frame, or the gate would find all its locks
    // hacked and open again. The checks that follow run without a frame, so ReLock() itself must
    // have done the resetting.
    w.gate->ReLock();
    EXPECT_FALSE(w.gate->unlocked);
    EXPECT_FALSE(w.gate->matChanged);
    EXPECT_FALSE(w.gate->seen);
    EXPECT_EQ(w.gate->gameObject()->layer, 13);
    EXPECT_EQ(w.light->sharedMaterialPtr(), w.red);
    EXPECT_FLOAT_EQ(w.pipe->transform().localEulerAngles().y, 0);
    EXPECT_FALSE(w.gate->lr->gameObject()->activeSelf());
    w.frames(5);
    EXPECT_FLOAT_EQ(w.pipe->transform().localEulerAngles().y, 0) << "the turn was stopped";
    EXPECT_FALSE(w.gate->unlocked);
    w.unlockAll();
    w.frames(1);
    EXPECT_EQ(w.openings(), 2) << "after a relock the gate opens anew";
  }
  struct Case {
    const char* what;
    bool openInScene;
    bool openedByPuzzle;
    bool openAfterRelock;
  };
  // With no terminals the gate keeps whatever unlocked value it was given. The entry passage was
  // open before its first frame and is open again after ReLock(); the puzzle gate was opened after
  // that frame and shuts.
  for (Case c : {Case{"entry passage", true, false, true}, Case{"mirror-puzzle gate", false, true, false}}) {
    GateWorld w(0, c.openInScene);
    if (c.openedByPuzzle) w.gate->unlocked = true;
    w.frames(2);
    EXPECT_TRUE(w.gate->unlocked) << c.what;
    w.gate->ReLock();
    w.frames(1);
    EXPECT_EQ(w.gate->unlocked, c.openAfterRelock) << c.what;
  }
}

// A gate that is itself the barrier (the mirror room's) carves the walkers' mesh only while shut.
TEST(ZoneGate, ABarrierGateCarvesTheMeshOnlyWhileShut) {
  GateWorld w(0);
  // Added after the gate's first frame, so the gate must notice an obstacle that was not there
  // when it started.
  auto* obstacle = w.gate->gameObject()->addComponent<tv::NavMeshObstacle>();
  obstacle->carving = true;
  w.frames(2);
  EXPECT_TRUE(obstacle->enabled());
  w.gate->unlocked = true;  // the beam reached its target
  w.frames(1);
  EXPECT_FALSE(obstacle->enabled());
  w.gate->ReLock();
  // No frame in between: opening reaches the obstacle in the next frame, but ReLock() enables it
  // at once.
  EXPECT_TRUE(obstacle->enabled());
}

TEST(ZoneGate, MemoryLevelGateDropsItsLightsAndNeverRelocks) {
  tv::test::TerminalWorld w;
  // The scene's name is what makes this a memory level, so it is set before the gate exists;
  // GateWorld would have started its gate too early for that.
  w.e().scenes().activeScene()->name = "memory_2";
  tv::GameObject* g = w.e().createObject("Gate");
  w.e().createObject("L0", &g->transform());
  w.e().createObject("L1", &g->transform());
  w.e().createObject("Door", &g->transform());
  auto* gate = g->addComponent<LevelEnd_continuous>();
  w.begin();
  w.frames(1);
  // Three children less the two lights, plus the ring the gate makes for itself, leaves 2.
  ASSERT_EQ(g->transform().childCount(), 2);  // the door and the ring
  EXPECT_EQ(g->transform().child(0)->gameObject()->name, "Door");
  gate->unlocked = true;
  w.frames(1);
  EXPECT_FALSE(gate->lr->gameObject()->activeSelf()) << "no ring in a memory level";
  gate->ReLock();
  EXPECT_TRUE(gate->unlocked);
}

TEST(ZoneGate, FetchTerminalsTakesEveryLoadedTerminalAndRelocks) {
  GateWorld w(1);
  tv::test::TerminalWorld& tw = w;
  // Outside the section and created after the gate started, so it is not yet one of the locks and
  // the gate opens without it.
  SecurityTerminal* elsewhere = tw.terminal(tv::Vec3(30, 0, 0), "Far", tw.e().createObject("OtherRoom"));
  w.unlockAll();
  w.frames(2);
  ASSERT_TRUE(w.gate->unlocked);
  w.gate->FetchTerminals();
  EXPECT_EQ(w.gate->terminals_scripts.size(), 2u);
  EXPECT_FALSE(w.gate->unlocked);
  w.frames(1);
  // The section's own terminal is still hacked; the far one alone now holds the gate shut.
  EXPECT_FALSE(w.gate->unlocked);
  elsewhere->unlocked = true;
  w.frames(1);
  EXPECT_TRUE(w.gate->unlocked);
}
