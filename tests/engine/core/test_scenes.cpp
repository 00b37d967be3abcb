/*
 * Drives scene loading, templates, cloning, and additive, asynchronous and refused loads on a real
 * Engine fed by fixture files. The tests get their engine from makeEngine, which reads the build
 * list before a scene is asked for. They then look objects up with find, read Probe components to
 * see what was bound, and search the engine log for what was refused. Asynchronous loads, and
 * loads asked for inside update, finish only as frames run, so those checks depend on the exact
 * calls to frame.
 */
#include "CoreFixture.h"

using namespace tv;
using namespace coretest;

namespace {
// The holder owns the engine and must outlive the returned pointer. EXPECT is used because a fatal
// ASSERT cannot return from a function that gives back a value.
Engine* makeEngine(std::unique_ptr<Engine>& holder) {
  holder = std::make_unique<Engine>(fixtureOptions());
  EXPECT_TRUE(holder->scenes().loadBuildList());
  return holder.get();
}
}  // namespace

TEST(Scenes, DescriptionBindsFieldsAndReferencesBeforeAwake) {
  std::unique_ptr<Engine> h;
  Engine& e = *makeEngine(h);
  e.scenes().loadScene("first");
  GameObject* b = e.find("B");
  ASSERT_TRUE(b);
  EXPECT_TRUE(math::approxEqual(b->transform().position(), Vec3(1, 2, 3)));
  EXPECT_NEAR(b->transform().eulerAngles().y, 90.f, 1e-4f);
  // B carries two Probes: the first holds the good values, the second is disabled and has a
  // mistyped speed.
  auto probes = b->getComponents<Probe>();
  ASSERT_EQ(probes.size(), 2u);
  Probe* p = probes[0];
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->count, 3);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->label, "hello");
  EXPECT_TRUE(math::approxEqual(p->offset, Vec3(1, 2, 3)));
  EXPECT_EQ(p->tint, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(p->other.get(), e.find("A/A1"));
  EXPECT_TRUE(p->awakeSawOther);
  ASSERT_EQ(p->others.size(), 2u);
  // The list may refer to the very object that holds it.
  EXPECT_EQ(p->others[1].get(), b);
  EXPECT_FALSE(probes[1]->enabled());
  EXPECT_FLOAT_EQ(probes[1]->speed, 1.f);  // a value of the wrong kind leaves the default
  // The loader names what it could not bind, with the scene and object path, and carries on.
  EXPECT_TRUE(e.log().contains("scene first, object B: unknown component type \"NoSuchType\""));
  EXPECT_TRUE(e.log().contains("component Probe has no field \"nosuchfield\""));
  EXPECT_TRUE(e.log().contains("field Probe.speed has a value of the wrong kind"));
}

TEST(Scenes, TemplatesInstantiateWithOverridesAndLocalReferences) {
  std::unique_ptr<Engine> h;
  Engine& e = *makeEngine(h);
  e.scenes().loadScene("first");
  GameObject* robot = e.find("Robot");
  ASSERT_TRUE(robot);
  EXPECT_EQ(robot->tag, "Enemy");
  EXPECT_EQ(robot->layer, 12);
  EXPECT_TRUE(math::approxEqual(robot->transform().position(), Vec3(5, 0, 0)));
  GameObject* eye = e.find("Robot/Eye");
  ASSERT_TRUE(eye);
  // Robot and Eye point at each other, so both objects must exist before either reference can be
  // bound.
  EXPECT_EQ(robot->getComponent<Probe>()->other.get(), eye);
  EXPECT_EQ(eye->getComponent<Probe>()->other.get(), robot);
  EXPECT_EQ(eye->getComponent<Probe>()->label, "overridden");
  // At run time, under a parent, awake at once.
  GameObject* again = e.instantiate("robot", &e.find("A")->transform());
  ASSERT_TRUE(again);
  EXPECT_EQ(again->transform().parent(), &e.find("A")->transform());
  // No frame has run since instantiate, so awake must have happened inside that call.
  EXPECT_TRUE(again->getComponent<Probe>()->awakeSawOther);
  EXPECT_EQ(again->getComponent<Probe>()->other->name, "Eye");
  EXPECT_EQ(e.instantiate("nope"), nullptr);
  EXPECT_TRUE(e.log().contains("instantiate: no template \"nope\""));
}

TEST(Scenes, CloneCopiesFieldsAndRemapsInnerReferences) {
  std::unique_ptr<Engine> h;
  Engine& e = *makeEngine(h);
  e.scenes().loadScene("first");
  GameObject* robot = e.find("Robot");
  // This member is registered with copies instead of field, so cloning has to carry it over
  // separately from the named fields.
  robot->getComponent<Probe>()->setInCode = "kept";
  GameObject* copy = e.clone(robot);
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, robot);
  // The search starts below the copy, since a lookup by path through the engine could return the
  // original's Eye.
  GameObject* copyEye = copy->transform().find("Eye")->gameObject();
  EXPECT_EQ(copy->getComponent<Probe>()->other.get(), copyEye);
  EXPECT_EQ(copyEye->getComponent<Probe>()->label, "overridden");
  EXPECT_EQ(copy->getComponent<Probe>()->setInCode, "kept");
  EXPECT_TRUE(math::approxEqual(copy->transform().position(), robot->transform().position()));
}

TEST(Scenes, SingleAdditiveAsyncAndUnload) {
  std::unique_ptr<Engine> h;
  Engine& e = *makeEngine(h);
  e.scenes().loadScene(0);
  // The Ref turns false once its object is destroyed, so it can be tested after the load where a
  // raw pointer would dangle.
  Ref<GameObject> a(e.find("A"));
  // Keep-across-loads survives a single load.
  GameObject* keep = e.createObject("Music");
  keep->tag = "BGM";
  e.dontDestroyOnLoad(keep);
  auto op = e.scenes().loadSceneAsync("second", LoadMode::Additive);
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->isDone());
  e.frame(1.0f / 60.0f);
  EXPECT_FALSE(op->isDone());
  EXPECT_NEAR(op->progress(), 0.9f, 1e-6f);
  // The load is ready at 0.9 and only activation remains. Holding it back for three frames shows
  // that it waits, and one frame after the release it is done.
  op->allowSceneActivation = false;
  frames(e, 3);
  EXPECT_FALSE(e.scenes().isLoaded("second"));
  op->allowSceneActivation = true;
  e.frame(1.0f / 60.0f);
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(e.scenes().isLoaded("second"));
  EXPECT_TRUE(a);  // additive keeps the first scene
  EXPECT_EQ(e.scenes().activeScene()->name, "first");

  auto un = e.scenes().unloadSceneAsync("second");
  e.frame(1.0f / 60.0f);
  EXPECT_TRUE(un->isDone());
  EXPECT_FALSE(e.scenes().isLoaded("second"));
  EXPECT_EQ(e.find("C"), nullptr);

  // A single load inside a frame happens at the frame's end and replaces the scenes.
  class Loader : public Behaviour {
   public:
    void update() override {
      if (!done) engine().scenes().loadScene("second");
      // This write follows the load call, so it relies on the load being put off: replacing the
      // scene at once would destroy the Loader while its update still runs.
      done = true;
    }
    bool done = false;
  };
  a->addComponent<Loader>();
  e.frame(1.0f / 60.0f);
  EXPECT_FALSE(a);
  EXPECT_TRUE(e.scenes().isLoaded("second"));
  EXPECT_FALSE(e.scenes().isLoaded("first"));
  EXPECT_EQ(e.findWithTag("BGM"), keep);
}

TEST(Scenes, UnknownPlaceholderAndBrokenScenesAreHarmless) {
  std::unique_ptr<Engine> h;
  Engine& e = *makeEngine(h);
  e.scenes().loadScene("first");
  size_t before = e.objectCount();
  e.scenes().loadScene("nowhere");
  EXPECT_TRUE(e.log().contains("Scene 'nowhere' couldn't be loaded"));
  // An index outside the build list gives a null operation, so callers must test the pointer
  // before using it.
  EXPECT_EQ(e.scenes().loadSceneAsync(99), nullptr);
  EXPECT_EQ(e.objectCount(), before);
  EXPECT_TRUE(e.scenes().isLoaded("first"));
  // An entry without a scene file is refused in every form, and what is loaded stays.
  e.scenes().loadScene("placeholder");
  e.scenes().loadScene("placeholder", LoadMode::Additive);
  EXPECT_EQ(e.scenes().loadSceneAsync("placeholder"), nullptr);
  // Running a frame gives a load that was wrongly queued the chance to show itself before the
  // checks.
  e.frame(1.0f / 60.0f);
  EXPECT_FALSE(e.scenes().isLoaded("placeholder"));
  EXPECT_TRUE(e.scenes().isLoaded("first"));
  EXPECT_TRUE(
      e.log().contains("Scene with build index 2 ('placeholder') couldn't be loaded: the build list gives it "
                       "no scene file"));
  e.scenes().loadScene("broken", LoadMode::Additive);
  // Unlike an entry without a file, a scene whose text does not parse still counts as loaded; only
  // the log tells of it.
  EXPECT_TRUE(e.scenes().isLoaded("broken"));
  EXPECT_TRUE(e.log().contains("is not valid JSON"));
  EXPECT_EQ(e.scenes().buildIndexOf("Scenes/second"), 1);
}
