// Scenes and templates a careless author (or an attacker) could write: each one loads what it
// can, says what it skipped, and leaves the rest of the scene standing.
#include "CoreFixture.h"
#include "engine/scene/JsonText.h"
#include "engine/scene/Resources.h"
#include "support/Paths.h"

using namespace tv;
using namespace coretest;

namespace {
std::unique_ptr<Engine> badEngine() {
  EngineOptions o;
  o.assetDir = TOVIKA_FIXTURE_DIR "/bad";
  auto e = std::make_unique<Engine>(o);
  EXPECT_TRUE(e->scenes().loadBuildList());
  return e;
}

std::vector<std::string> childNames(GameObject* go) {
  std::vector<std::string> out;
  for (int i = 0; i < go->transform().childCount(); ++i) out.push_back(go->transform().child(i)->gameObject()->name);
  return out;
}
}  // namespace

TEST(BadScenes, TemplateInsideTemplateKeepsReadingTheOuterOne) {
  auto e = badEngine();
  e->scenes().loadScene("nested");
  GameObject* a = e->find("A");
  ASSERT_TRUE(a);
  EXPECT_EQ(childNames(a), (std::vector<std::string>{"B", "after"}));
  // At run time through the cache that now holds both.
  GameObject* again = e->instantiate("nest_a");
  ASSERT_TRUE(again);
  EXPECT_EQ(childNames(again), (std::vector<std::string>{"B", "after"}));
}

TEST(BadScenes, OverrideThatResizesAReferenceListBindsTheNewList) {
  auto e = badEngine();
  e->scenes().loadScene("override_list");
  GameObject* arrows = e->find("Arrows");
  ASSERT_TRUE(arrows);
  Probe* p = arrows->getComponent<Probe>();
  ASSERT_TRUE(p);
  ASSERT_EQ(p->others.size(), 3u);
  EXPECT_EQ(p->others[0].get(), e->find("Arrows/C1"));
  EXPECT_EQ(p->others[1].get(), e->find("Arrows/C2"));
  EXPECT_EQ(p->others[2].get(), arrows);
}

TEST(BadScenes, TemplateCycleIsReportedWithItsChainAndTheRestLoads) {
  auto e = badEngine();
  e->scenes().loadScene("cycle");
  EXPECT_TRUE(e->log().contains("template cycle loop_a -> loop_b -> loop_a"));
  ASSERT_TRUE(e->find("Self/Other"));
  EXPECT_EQ(e->find("Self/Other")->transform().childCount(), 0);
  EXPECT_TRUE(e->find("Rest"));
  EXPECT_NE(e->instantiate("loop_a"), nullptr);  // run time: the same cut
}

TEST(BadScenes, NumbersOutsideAFieldsRangeAreRefusedByName) {
  auto e = badEngine();
  e->scenes().loadScene("range");
  GameObject* r = e->find("R");
  ASSERT_TRUE(r);
  Probe* p = r->getComponent<Probe>();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->count, 0);
  EXPECT_FLOAT_EQ(p->speed, 1.f);
  EXPECT_EQ(p->label, "kept");
  EXPECT_EQ(r->layer, 0);
  EXPECT_TRUE(math::approxEqual(r->transform().position(), Vec3(0)));
  EXPECT_TRUE(e->log().contains("field Probe.count has a value of the wrong kind or out of range"));
  EXPECT_TRUE(e->log().contains("field Probe.speed has a value of the wrong kind or out of range"));
}

TEST(BadScenes, DeepNestingIsRefusedBeforeItCanOverflowTheStack) {
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  std::string why;
  EXPECT_TRUE(parseJsonText(deep, &why).is_discarded());
  EXPECT_EQ(why, "nested deeper than 512 levels");
  // Brackets inside strings do not count; an ordinary nesting parses.
  EXPECT_FALSE(parseJsonText("{\"a\":\"" + std::string(5000, '[') + "\",\"b\":[[[1]]]}").is_discarded());
  // Objects built from a description stop at a sane depth instead of recursing without end.
  auto e = badEngine();
  Json d = Json::object();
  Json* at = &d;
  for (int i = 0; i < 300; ++i) {
    (*at)["name"] = "n";
    (*at)["children"] = Json::array({Json::object()});
    at = &(*at)["children"][0];
  }
  Scene* s = e->scenes().createScene("deep");
  e->scenes().instantiateDescription(d, s, nullptr, "deep");
  EXPECT_TRUE(e->log().contains("objects nested deeper than 128 levels"));
}

TEST(BadScenes, NamesAndTypesOfTheWrongKindAreSkippedNotThrown) {
  auto e = badEngine();
  Json d = Json::parse(R"({"children": [
      {"name": [1], "components": [{"type": 5}], "overrides": [{"path": {}, "type": []}]},
      {"name": "Next"}]})");
  Scene* s = e->scenes().createScene("typed");
  e->scenes().instantiateDescription(d, s, nullptr, "typed");
  EXPECT_TRUE(e->find("GameObject"));
  EXPECT_TRUE(e->find("Next"));
  EXPECT_TRUE(e->log().contains("unknown component type \"\""));
}

TEST(BadScenes, TemplateFanOutStopsAtTheObjectBudgetNamingTheTemplate) {
  // Ten templates of a few bytes, each holding eight copies of the next: 8^9 leaves, with no
  // cycle and no deep nesting.
  const std::string dir = test::scratchDir("fanout");
  Resources::writeFile(dir + "/build.json", R"({"scenes":[{"name":"fan","file":"scenes/fan.json"}]})");
  Resources::writeFile(dir + "/scenes/fan.json", R"({"objects":[{"template":"fan0"}]})");
  for (int i = 0; i < 10; ++i) {
    std::string children;
    for (int k = 0; k < 8 && i < 9; ++k)
      children += std::string(k ? "," : "") + "{\"template\":\"fan" + std::to_string(i + 1) + "\"}";
    Resources::writeFile(dir + "/templates/fan" + std::to_string(i) + ".json",
                         "{\"name\":\"F\",\"children\":[" + children + "]}");
  }
  EngineOptions o;
  o.assetDir = dir;
  Engine e(o);
  ASSERT_TRUE(e.scenes().loadBuildList());
  e.scenes().loadScene("fan");
  EXPECT_LE(e.objectCount(), 50001u);
  EXPECT_GE(e.objectCount(), 40000u) << "what fits is built";
  EXPECT_EQ(e.log().count("more than 50000 objects built, at template \"fan"), 1);
  // A template instantiated at run time has a budget of its own.
  e.log().clear();
  EXPECT_NE(e.instantiate("fan6"), nullptr);
  EXPECT_FALSE(e.log().contains("more than 50000"));
}
