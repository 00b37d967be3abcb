#include "CoreFixture.h"

using namespace tv;
using namespace coretest;

namespace {

struct CoreTest : ::testing::Test {
  void SetUp() override { journal().clear(); }
};

// A behaviour that records where in the frame its routine resumes.
class Waiter : public Behaviour {
 public:
  std::vector<std::string> seen;
  Routine waitFrame() {
    seen.push_back("begin");
    co_await wait::nextFrame();
    seen.push_back("frame");
    co_await wait::fixedStep();
    seen.push_back("step");
    co_await wait::endOfFrame();
    seen.push_back("end");
  }
  Routine waitScaled(float s) {
    co_await wait::seconds(s);
    seen.push_back("scaled");
  }
  Routine waitReal(float s) {
    co_await wait::realSeconds(s);
    seen.push_back("real");
  }
  Routine loop() {
    for (;;) {
      seen.push_back("tick");
      co_await wait::nextFrame();
    }
  }
  Routine child() {
    co_await wait::nextFrame();
    seen.push_back("child");
  }
  Routine parent() {
    co_await child();
    seen.push_back("parent");
  }
};

}  // namespace

TEST_F(CoreTest, FrameRunsPhasesInOrder) {
  Engine e;
  GameObject* go = e.createObject("x");
  auto* r = go->addComponent<Recorder>();
  r->id = "r";
  EXPECT_EQ(journal(), (std::vector<std::string>{"r.awake", "r.onEnable"}));
  journal().clear();
  e.frame(1.0f / 60.0f);
  EXPECT_EQ(journal(), (std::vector<std::string>{"r.start", "r.fixedUpdate", "r.update", "r.lateUpdate"}));
  journal().clear();
  // Two steps are due in a frame of 2/60 s, both before update.
  e.frame(2.0f / 60.0f);
  EXPECT_EQ(journal(), (std::vector<std::string>{"r.fixedUpdate", "r.fixedUpdate", "r.update", "r.lateUpdate"}));
}

TEST_F(CoreTest, TimeScaleZeroStopsPhysicsSteps) {
  Engine e;
  e.createObject("x")->addComponent<Recorder>();
  e.frame(1.0f / 60.0f);
  journal().clear();
  e.time().setTimeScale(0);
  frames(e, 10);
  EXPECT_EQ(countOf("r.fixedUpdate"), 0);
  EXPECT_EQ(countOf("r.update"), 10);
  // Set to 1 and back to 0 within one frame: still no step.
  class Toggler : public Behaviour {
   public:
    void update() override {
      engine().time().setTimeScale(1);
      engine().time().setTimeScale(0);
    }
  };
  auto* toggler = e.createObject("t")->addComponent<Toggler>();
  journal().clear();
  frames(e, 5);
  EXPECT_EQ(countOf("r.fixedUpdate"), 0);
  toggler->setEnabled(false);
  e.time().setTimeScale(1);
  frames(e, 3);
  EXPECT_EQ(countOf("r.fixedUpdate"), 3);
  EXPECT_EQ(e.time().stepCount(), 4u);
}

TEST_F(CoreTest, FixedStepIsSettableAtRunTime) {
  Engine e;
  e.createObject("x")->addComponent<Recorder>();
  e.time().setFixedDeltaTime(1.0f / 30.0f);
  frames(e, 60);
  EXPECT_EQ(countOf("r.fixedUpdate"), 30);
  EXPECT_NEAR(e.time().time(), 1.0, 1e-4);
}

TEST_F(CoreTest, AwakeRunsForDisabledBehaviourAndStartWaitsForEnable) {
  Engine e;
  GameObject* go = e.createObject("x");
  go->setActive(false);
  auto* r = go->addComponent<Recorder>();
  r->setEnabled(false);
  EXPECT_TRUE(journal().empty());  // nothing while the object is inactive
  go->setActive(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"r.awake"}));
  frames(e, 3);
  EXPECT_EQ(countOf("r.start"), 0);
  r->setEnabled(true);
  e.frame(1.0f / 60.0f);
  EXPECT_EQ(countOf("r.onEnable"), 1);
  EXPECT_EQ(countOf("r.start"), 1);
  // start comes before the first step and before the first update.
  auto at = [](const std::string& s) { return std::find(journal().begin(), journal().end(), s) - journal().begin(); };
  EXPECT_LT(at("r.start"), at("r.fixedUpdate"));
  EXPECT_LT(at("r.start"), at("r.update"));
}

namespace {
// Counts, as it wakes, the tagged objects that are on.
class TagCounter : public Behaviour {
 public:
  size_t seen = 99;
  void awake() override { seen = engine().findAllWithTag("Mark").size(); }
};
}  // namespace

TEST_F(CoreTest, AnObjectSwitchedOnInsideABatchWakesAtItsEndWithItsSiblingsOn) {
  // A holder whose first child wakes looking for its two tagged siblings.
  for (const bool batch : {false, true}) {
    Engine e;
    GameObject* holder = e.createObject("holder");
    holder->setActive(false);
    auto* counter = e.createObject("first", &holder->transform())->addComponent<TagCounter>();
    for (int i = 0; i < 2; ++i) e.createObject("mark", &holder->transform())->tag = "Mark";
    if (batch) e.beginAwakeBatch();
    holder->setActive(true);
    // Outside a batch the first child wakes at once, before its siblings are on.
    EXPECT_EQ(counter->seen, batch ? 99u : 0u) << batch;
    if (batch) e.endAwakeBatch();
    EXPECT_EQ(counter->seen, batch ? 2u : 0u) << batch;
  }
}

TEST_F(CoreTest, StartRunsBeforeFirstUpdateWhenNoStepIsDue) {
  Engine e;
  e.createObject("x")->addComponent<Recorder>();
  e.frame(0.001f);  // no physics step due yet
  EXPECT_EQ(journal().size(), 5u);
  EXPECT_EQ(journal()[2], "r.start");
  EXPECT_EQ(journal()[3], "r.update");
}

TEST_F(CoreTest, ExecutionOrderThenCreationOrder) {
  Engine e;
  auto add = [&](const std::string& id, int order) {
    auto* r = e.createObject(id)->addComponent<Recorder>();
    r->id = id;
    r->order = order;
  };
  add("late", 10);
  add("a", 0);
  add("first", -100);
  add("b", 0);
  journal().clear();
  e.frame(0.001f);
  std::vector<std::string> updates;
  for (auto& s : journal())
    if (s.ends_with(".update")) updates.push_back(s);
  EXPECT_EQ(updates, (std::vector<std::string>{"first.update", "a.update", "b.update", "late.update"}));
}

TEST_F(CoreTest, RefsGoNullAndDestroyIsDeferredUnlessImmediate) {
  Engine e;
  GameObject* a = e.createObject("a");
  GameObject* child = e.createObject("child", &a->transform());
  auto* r = child->addComponent<Recorder>();
  Ref<GameObject> ra(a), rc(child);
  Ref<Recorder> rr(r);
  e.frame(1.0f / 60.0f);
  journal().clear();

  class Killer : public Behaviour {
   public:
    Ref<GameObject> target;
    bool stillThere = false;
    void update() override {
      if (GameObject* t = target.get()) {
        engine().destroy(t);
        stillThere = static_cast<bool>(target) && engine().find("a") != nullptr;
        target.reset();
      }
    }
  };
  auto* k = e.createObject("killer")->addComponent<Killer>();
  k->target = ra;
  e.frame(1.0f / 60.0f);
  EXPECT_TRUE(k->stillThere);  // alive for the rest of the frame
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rc);  // children go with their parent
  EXPECT_FALSE(rr);
  EXPECT_EQ(countOf("r.onDisable"), 1);
  EXPECT_EQ(countOf("r.onDestroy"), 1);
  EXPECT_EQ(countOf("r.update"), 1);  // it still updated in the frame it was destroyed

  GameObject* b = e.createObject("b");
  Ref<GameObject> rb(b);
  e.destroyImmediate(b);
  EXPECT_FALSE(rb);
  EXPECT_EQ(e.find("b"), nullptr);

  std::vector<Ref<GameObject>> list{Ref<GameObject>(e.createObject("c")), rb};
  EXPECT_EQ(alive(list).size(), 1u);
}

TEST_F(CoreTest, FindByTagIsActiveOnlyInLoadThenHierarchyOrder) {
  Engine e(fixtureOptions());
  ASSERT_TRUE(e.scenes().loadBuildList());
  e.scenes().loadScene("first");
  e.scenes().loadScene("second", LoadMode::Additive);
  auto found = e.findAllWithTag("Marker");
  std::vector<std::string> names;
  for (auto* g : found) names.push_back(g->name);
  // A2 is inactive; "second" was loaded after "first".
  EXPECT_EQ(names, (std::vector<std::string>{"A", "A1", "B", "C"}));
  EXPECT_EQ(e.findWithTag("Marker")->name, "A");
  EXPECT_EQ(e.findWithTag("Nothing"), nullptr);
  EXPECT_EQ(e.find("A/A1")->name, "A1");
  EXPECT_EQ(e.find("A/A2"), nullptr);
  GameObject* c = e.find("C");
  EXPECT_EQ(c->scene()->name, "second");
  EXPECT_EQ(c->scene()->buildIndex, 1);
  EXPECT_EQ(e.scenes().activeScene()->name, "first");
}

TEST_F(CoreTest, RoutinesRunToFirstWaitAtOnceAndResumeAtTheirPoint) {
  Engine e;
  auto* w = e.createObject("w")->addComponent<Waiter>();
  w->startRoutine(w->waitFrame());
  EXPECT_EQ(w->seen, (std::vector<std::string>{"begin"}));
  e.frame(0.001f);  // no step due this frame
  EXPECT_EQ(w->seen, (std::vector<std::string>{"begin", "frame"}));
  e.frame(1.0f / 60.0f);
  EXPECT_EQ(w->seen, (std::vector<std::string>{"begin", "frame", "step", "end"}));
}

TEST_F(CoreTest, ScaledWaitsAtTimeScaleZero) {
  Engine e;
  auto* w = e.createObject("w")->addComponent<Waiter>();
  e.time().setTimeScale(0);
  w->startRoutine(w->waitScaled(0));
  w->startRoutine(w->waitScaled(1));
  w->startRoutine(w->waitReal(0.5f));
  e.frame(1.0f / 60.0f);
  EXPECT_EQ(w->seen, (std::vector<std::string>{"scaled"}));  // the 0 s wait resumed at the next frame
  frames(e, 600);
  EXPECT_EQ(w->seen, (std::vector<std::string>{"scaled", "real"}));  // 1 s scaled: no progress at scale 0
  e.time().setTimeScale(1);
  frames(e, 59);
  EXPECT_EQ(w->seen.size(), 2u);
  frames(e, 2);
  EXPECT_EQ(w->seen.back(), "scaled");
}

TEST_F(CoreTest, RoutinesEndWithDeactivationNotWithDisabling) {
  Engine e;
  GameObject* go = e.createObject("w");
  auto* w = go->addComponent<Waiter>();
  RoutineHandle h = w->startRoutine(w->loop());
  w->setEnabled(false);
  frames(e, 3);
  EXPECT_EQ(w->seen.size(), 4u);  // first tick plus three frames
  EXPECT_TRUE(e.routineRunning(h));
  go->setActive(false);
  EXPECT_FALSE(e.routineRunning(h));
  go->setActive(true);
  frames(e, 3);
  EXPECT_EQ(w->seen.size(), 4u);
  // Stopping by handle and a child routine awaited by its parent.
  w->setEnabled(true);
  RoutineHandle h2 = w->startRoutine(w->loop());
  w->stopRoutine(h2);
  EXPECT_FALSE(e.routineRunning(h2));
  w->seen.clear();
  w->startRoutine(w->parent());
  frames(e, 2);
  EXPECT_EQ(w->seen, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(CoreTest, RoutinesEndWhenTheOwnerIsDestroyed) {
  Engine e;
  GameObject* go = e.createObject("w");
  auto* w = go->addComponent<Waiter>();
  RoutineHandle h = w->startRoutine(w->loop());
  e.destroy(go);
  e.frame(1.0f / 60.0f);
  EXPECT_FALSE(e.routineRunning(h));
  EXPECT_EQ(e.routineCount(), 0u);
}

TEST_F(CoreTest, TransformHierarchyAndEulerReadBack) {
  Engine e;
  GameObject* p = e.createObject("p");
  GameObject* c = e.createObject("c", &p->transform());
  p->transform().setPosition({10, 0, 0});
  p->transform().setEulerAngles({0, 90, 0});
  c->transform().setLocalPosition({0, 0, 1});
  EXPECT_TRUE(math::approxEqual(c->transform().position(), Vec3(11, 0, 0)));
  EXPECT_TRUE(math::approxEqual(p->transform().inverseTransformPoint({11, 0, 0}), Vec3(0, 0, 1)));
  // The angles last set come back as set (in [0, 360)).
  c->transform().setLocalEulerAngles({-30, 400, 10});
  EXPECT_TRUE(math::approxEqual(c->transform().localEulerAngles(), Vec3(330, 40, 10)));
  p->transform().setEulerAngles({0, -90, 0});
  EXPECT_TRUE(math::approxEqual(p->transform().eulerAngles(), Vec3(0, 270, 0)));
  // Reparenting keeps the world pose.
  GameObject* q = e.createObject("q");
  q->transform().setPosition({0, 5, 0});
  Vec3 before = c->transform().position();
  c->transform().setParent(&q->transform());
  EXPECT_TRUE(math::approxEqual(c->transform().position(), before));
  EXPECT_EQ(p->transform().childCount(), 0);
  // look-at turns forward toward the target.
  q->transform().lookAt(Vec3(0, 5, 10));
  EXPECT_TRUE(math::approxEqual(q->transform().forward(), Vec3(0, 0, 1)));
  q->transform().lookAt(Vec3(10, 5, 0));
  EXPECT_TRUE(math::approxEqual(q->transform().forward(), Vec3(1, 0, 0)));
  EXPECT_NEAR(q->transform().eulerAngles().y, 90.f, 1e-3f);
}

TEST_F(CoreTest, AValueSetAgainBitForBitDirtiesNothingAndTurnedParentsKeepTheAnglesSet) {
  Engine e;
  GameObject* p = e.createObject("p");
  GameObject* c = e.createObject("c", &p->transform());
  p->transform().setPosition({3, 0, 1});
  p->transform().setEulerAngles({0, 70, 0});
  c->transform().setEulerAngles({10, 200, 0});
  // On a turned parent the world angles set come back as set, not as a decomposition.
  EXPECT_EQ(c->transform().eulerAngles(), Vec3(10, 200, 0));
  const Vec3 at = c->transform().position();
  const uint64_t stamp = c->transform().changeStamp();
  struct Counter final : TransformWatcher {
    int heard = 0;
    void transformChanged() override { ++heard; }
  } watcher;
  c->transform().addWatcher(&watcher);
  p->transform().setPosition({3, 0, 1});
  p->transform().setLocalEulerAngles(p->transform().localEulerAngles());
  c->transform().setLocalPosition(c->transform().localPosition());
  c->transform().setLocalScale(Vec3(1));
  EXPECT_EQ(watcher.heard, 0);
  EXPECT_EQ(c->transform().changeStamp(), stamp);
  EXPECT_EQ(c->transform().position(), at);
  // A zero's sign is a change: it can turn an angle read back from the pose.
  c->transform().setLocalPosition({0, 0, 0});
  watcher.heard = 0;
  c->transform().setLocalPosition({-0.0f, 0, 0});
  EXPECT_EQ(watcher.heard, 1);
  // A real move of the parent still reaches the child.
  p->transform().setPosition({4, 0, 1});
  EXPECT_EQ(watcher.heard, 1) << "already dirty: it heard once";
  EXPECT_TRUE(math::approxEqual(c->transform().position(), Vec3(4, 0, 1)));
  c->transform().removeWatcher(&watcher);
  // The stamp moves once per stale spell: one who recorded it with the pose sees every later move.
  const uint64_t seen = c->transform().changeStamp();
  p->transform().setPosition({5, 0, 1});
  const uint64_t stale = c->transform().changeStamp();
  EXPECT_NE(stale, seen);
  p->transform().setPosition({6, 0, 1});
  EXPECT_EQ(c->transform().changeStamp(), stale) << "stale already";
  EXPECT_TRUE(math::approxEqual(c->transform().position(), Vec3(6, 0, 1)));
  p->transform().setPosition({7, 0, 1});
  EXPECT_NE(c->transform().changeStamp(), stale);
}

// A move passes over the children it knows to be dirty already. Whatever the hierarchy did in
// between (children reordered, taken away, destroyed, more than 64 of them), every child and
// grandchild that was read must be found stale after the next move.
TEST_F(CoreTest, AMoveReachesEveryChildThatWasReadWhateverTheHierarchyDidInBetween) {
  enum class Op { None, ReorderLastToFirst, DetachMiddle, AwayAndBack, DestroyMiddle, ReorderFirstToLast };
  const struct {
    const char* name;
    int children;
    Op op;
  } cases[] = {
      {"untouched", 5, Op::None},
      {"reordered", 5, Op::ReorderLastToFirst},
      {"one detached", 5, Op::DetachMiddle},
      {"one away and back", 5, Op::AwayAndBack},
      {"one destroyed", 5, Op::DestroyMiddle},
      {"past 64, untouched", 70, Op::None},
      {"past 64, first sent last", 70, Op::ReorderFirstToLast},
      {"past 64, one destroyed", 70, Op::DestroyMiddle},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    Engine e;
    GameObject* p = e.createObject("p");
    GameObject* other = e.createObject("other");
    other->transform().setPosition({0, -50, 0});
    std::vector<GameObject*> kids;
    for (int i = 0; i < tc.children; ++i) {
      GameObject* k = e.createObject("k", &p->transform());
      k->transform().setLocalPosition({static_cast<float>(i), 0, 0});
      e.createObject("g", &k->transform())->transform().setLocalPosition({0, 1, 0});
      kids.push_back(k);
    }
    auto readAll = [&] {
      for (GameObject* k : kids) k->transform().child(0)->position();
    };
    auto check = [&](const Vec3& at) {
      for (GameObject* k : kids) {
        if (k->transform().parent() != &p->transform()) continue;
        const Vec3 want = at + k->transform().localPosition();
        EXPECT_EQ(k->transform().position(), want);
        EXPECT_EQ(k->transform().child(0)->position(), want + Vec3(0, 1, 0));
      }
    };
    readAll();
    const size_t mid = kids.size() / 2;
    switch (tc.op) {
      case Op::None:
        break;
      case Op::ReorderLastToFirst:
        kids.back()->transform().setSiblingIndex(0);
        break;
      case Op::ReorderFirstToLast:
        kids.front()->transform().setAsLastSibling();
        break;
      case Op::DetachMiddle:
        kids[mid]->transform().setParent(nullptr);
        break;
      case Op::AwayAndBack:
        kids[mid]->transform().setParent(&other->transform());
        kids[mid]->transform().setParent(&p->transform());
        break;
      case Op::DestroyMiddle:
        e.destroyImmediate(kids[mid]);
        kids.erase(kids.begin() + static_cast<std::ptrdiff_t>(mid));
        break;
    }
    // Some read again, some left stale, before each move.
    for (size_t i = 0; i < kids.size(); i += 2) kids[i]->transform().child(0)->position();
    p->transform().setPosition({0, 0, 10});
    check({0, 0, 10});
    readAll();
    p->transform().setPosition({0, 0, 20});
    check({0, 0, 20});
  }
}
