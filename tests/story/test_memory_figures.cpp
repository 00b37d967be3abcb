// The memory street's figures: the citizen's card and clothes, the officer's patrol timer, the
// wanderer's points and walk, the door and the dissolve firing once, and the crowd's sound fade.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include "engine/anim/AnimationService.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "story/Clapper_group_script.h"
#include "story/Moving_door.h"
#include "story/gallery_tovika.h"
#include "story/memory_tovika.h"
#include "story/policeMan_animation_script.h"
#include "story/policeMan_script.h"
#include "story/regularMan_script.h"
#include "support/AvatarWorld.h"

namespace {

using tv::test::AvatarWorld;

// Small worlds are built by hand for each figure of the memory street, run for a counted number of
// frames, and then the figure's fields, materials and log lines are checked. Script references are
// filled in after the component is added but before the first frame, so a new test should wire its
// objects before calling frames. Rates are tested by multiplying them by frames at 60 to the
// second, with a small tolerance. Collision and trigger handlers are called directly, while
// reactions to distance are tested by moving the player.
struct Citizen {
  regularMan_script* man = nullptr;
  tv::Image* image = nullptr;
  tv::Text* text = nullptr;
  tv::MeshRenderer* body = nullptr;
};

// Builds a citizen with a body and a card, and wires the card into the script by hand. The
// returned pointers refer to objects in w, so w must outlive them. The slots argument sets how
// many materials the script gets, and without shirts its texture list stays empty.
Citizen citizen(AvatarWorld& w, tv::Vec3 at, int slots, bool shirts) {
  tv::Engine& e = w.e();
  Citizen c;
  tv::GameObject* go = w.make("Citizen", "Untagged", at);
  tv::GameObject* b = e.createObject("Body", &go->transform());
  c.body = b->addComponent<tv::MeshRenderer>();
  tv::GameObject* card = e.createObject("Card", &go->transform());
  tv::GameObject* img = e.createObject("Image", &card->transform());
  img->addComponent<tv::RectTransform>();
  c.image = img->addComponent<tv::Image>();
  tv::GameObject* txt = e.createObject("Text", &card->transform());
  txt->addComponent<tv::RectTransform>();
  c.text = txt->addComponent<tv::Text>();
  c.man = go->addComponent<regularMan_script>();
  for (int i = 0; i < slots; ++i) c.man->smrMats.push_back(std::make_shared<tv::Material>("Standard"));
  if (shirts) c.man->shirtTextures.push_back(std::make_shared<tv::Texture>());
  c.man->canvas_obj = card;
  c.man->image_comp = c.image;
  c.man->text_comp = c.text;
  c.man->image_rect = img->getComponent<tv::RectTransform>();
  c.man->text_rect = txt->getComponent<tv::RectTransform>();
  return c;
}

TEST(MemoryCitizen, CardFadesInToItsCeilingsNearTheAvatarAndOutAtItsOwnRates) {
  AvatarWorld w("memory_street");
  tv::GameObject* player = w.make("Player", "Player");
  Citizen c = citizen(w, tv::Vec3(12, 0, 0), 3, true);
  w.frames(1);
  // The score's pattern also admits a sign and an exponent, since a float can be printed that way.
  EXPECT_TRUE(std::regex_match(c.text->text, std::regex("CITIZEN ID: \\d-\\d{3}-\\d\nScore: [0-9.e+-]+")))
      << c.text->text;
  w.frames(600);  // ten seconds within 20 units: every value reaches its ceiling and holds
  EXPECT_FLOAT_EQ(c.image->color.a, 0.3529412f);
  EXPECT_FLOAT_EQ(c.text->color.a, 0.5529412f);
  EXPECT_FLOAT_EQ(c.man->image_rect->transform()->localScale().x, 0.485f);
  EXPECT_FLOAT_EQ(c.man->text_rect->transform()->localScale().x, 0.025f);
  // 60 minus 12 leaves 48 units between them, well outside the 20 within which the card shows.
  player->transform().setPosition(tv::Vec3(60, 0, 0));
  w.frames(60);  // one second away
  // Both alphas lose 0.2 a second, so the image goes from about 0.353 to 0.153. The image's scale
  // loses a third a second, from 0.485 to about 0.152.
  EXPECT_NEAR(c.image->color.a, 0.3529412f - 0.2f, 1e-3);
  EXPECT_NEAR(c.text->color.a, 0.5529412f - 0.2f, 1e-3);
  EXPECT_NEAR(c.man->image_rect_scaleVal, 0.485f - 1.0f / 3, 1e-3);
  // The text's scale starts at only 0.025, so it has hit its floor of zero well within the second.
  EXPECT_FLOAT_EQ(c.man->text_rect_scaleVal, 0);
  // Three more seconds would take the image's alpha to about -0.45 if nothing stopped it.
  w.frames(180);
  EXPECT_FLOAT_EQ(c.image->color.a, 0) << "never below zero";
}

TEST(MemoryCitizen, DressesTheSlotsItHasAndAPlainShirtWithoutTextures) {
  struct Case {
    int slots;
    bool shirts;
  };
  // A full set, one slot short, no slots at all, and a full set with no shirt texture. The world
  // has no player, so dressing has to work without one.
  for (Case k : {Case{3, true}, Case{2, true}, Case{0, true}, Case{3, false}}) {
    SCOPED_TRACE(testing::Message() << k.slots << " slots, shirts " << k.shirts);
    AvatarWorld w("memory_street");
    Citizen c = citizen(w, tv::Vec3(0), k.slots, k.shirts);
    w.frames(2);
    ASSERT_EQ(static_cast<int>(c.man->smrMats.size()), k.slots);
    if (k.slots > 0) {
      // Compares shared pointers, so the renderer must hold the very same material objects, not
      // equal copies.
      EXPECT_EQ(c.body->materials, c.man->smrMats);
      EXPECT_EQ(c.man->smrMats[0]->mainTexture != nullptr, k.shirts);
    }
    if (k.slots > 2) {
      // The colour is one of three, and the test accepts whichever was picked.
      const tv::Color t = c.man->smrMats[2]->color;
      EXPECT_TRUE(t == tv::Color(0, 0, 0) || t == tv::Color(0, 0, 1) || t == tv::Color(0.403f, 0.2f, 0));
    }
    // Exactly one warning with 0 or 2 slots and none with 3; a line logged every frame would fail,
    // since two frames have run.
    EXPECT_EQ(w.e().log().count("of three"), k.slots < 3 ? 1 : 0);
    EXPECT_EQ(w.e().log().count("plain shirt"), k.shirts ? 0 : 1);
  }
}

TEST(MemoryCitizen, APickOffTheFloorGoesToItsNearestPoint) {
  AvatarWorld w("memory_street");
  w.walkableFloor(tv::Vec3(0), 20);  // far smaller than the 300 it roams
  w.make("Player", "Player", tv::Vec3(0, 0, 50));
  Citizen c = citizen(w, tv::Vec3(0), 3, true);
  auto* agent = c.man->gameObject()->addComponent<tv::NavMeshAgent>();
  w.frames(2);  // the floor baked
  // Picks are random, so several are tried. The floor reaches 10 from its centre each way, and the
  // extra 0.01 allows for rounding.
  for (int i = 0; i < 5; ++i) {
    c.man->PickRandomDestination();
    const tv::Vec3 d = agent->destination();
    EXPECT_LE(std::abs(d.x), 10.01f);
    EXPECT_LE(std::abs(d.z), 10.01f);
    EXPECT_TRUE(agent->hasPath()) << "a destination it can walk to";
  }
}

TEST(MemoryOfficer, TimeNearATargetCountsAcrossVisitsAndAnEmptyFolderStands) {
  AvatarWorld w("memory_street");
  w.walkableFloor(tv::Vec3(10, 0, 0), 40);
  w.make("Player", "Player", tv::Vec3(0, 0, 30));
  tv::GameObject* folder = w.make("Targets");
  for (float x : {0.0f, 20.0f})
    w.e().createObject("T", &folder->transform())->transform().setPosition(tv::Vec3(x, 0, 0));
  tv::GameObject* o = w.make("Officer", "Untagged", tv::Vec3(3, 0, 0));
  auto* agent = o->addComponent<tv::NavMeshAgent>();
  // Standing still (its walk carries it nowhere) so the test places it.
  w.e().createObject("Model", &o->transform())->addComponent<policeMan_animation_script>()->walk_multiplier = 0;
  auto* cop = o->addComponent<policeMan_script>();
  cop->targetsFolder = folder;
  // A second officer whose folder has no children: it must log once and stand, without disturbing
  // the first.
  tv::GameObject* idle = w.make("Idle");
  idle->addComponent<policeMan_script>()->targetsFolder = w.make("Empty");
  w.frames(1);
  EXPECT_EQ(w.e().log().count("no targets; it stands"), 1);
  // Set after the first frame, so that whatever target and time the officer began with are
  // replaced by known ones: the point at x 0, and zero.
  cop->targetNum = 0;
  cop->atTarget_timer = 0;
  // Moves the agent and the transform together, so the two do not disagree about where the officer
  // is.
  auto at = [&](float x) {
    agent->warp(tv::Vec3(x, 0, 0));
    o->transform().setPosition(tv::Vec3(x, 0, 0));
  };
  // 3 units from the target counts as near, as does 4 further down, while 8 does not.
  at(3);
  w.frames(90);
  EXPECT_NEAR(cop->atTarget_timer, 1.5f, 0.02f);
  at(8);  // brushed the circle and left it: the time stays
  w.frames(60);
  EXPECT_NEAR(cop->atTarget_timer, 1.5f, 0.02f);
  at(4);
  // 28 frames add about 0.47 s to the kept 1.5 s, giving 1.97 s. Three more make 2.02 s, which
  // passes the two seconds and resets the timer; 0.04 leaves room for about two frames of new
  // counting.
  w.frames(28);
  EXPECT_GT(cop->atTarget_timer, 1.9f);
  w.frames(3);
  EXPECT_LT(cop->atTarget_timer, 0.04f) << "just over two seconds near it picks a new target";
  EXPECT_EQ(agent->speed, 0);
}

// A wanderer with n points on a floor reaching 30 from the centre each way. The points run on a
// slant from (-20, 10), and even the twelfth, at (18.5, -12), is on the floor, so each can be
// walked to.
struct WanderWorld : AvatarWorld {
  memory_tovika* fig = nullptr;
  tv::GameObject* points = nullptr;
  explicit WanderWorld(int n) : AvatarWorld("memory_street") {
    walkableFloor(tv::Vec3(0), 60);
    make("Player", "Player", tv::Vec3(0, 0, -25));
    points = make("Points");
    for (int i = 0; i < n; ++i)
      e().createObject("P", &points->transform())->transform().setPosition(tv::Vec3(-20 + 3.5f * i, 0, 10 - 2.0f * i));
    tv::GameObject* go = make("Wanderer");
    go->addComponent<tv::NavMeshAgent>()->speed = 2.5f;
    fig = go->addComponent<memory_tovika>();
    fig->targets_obj = points;
  }
};

TEST(MemoryWanderer, TakesAtMostTenPointsAndStandsWithNone) {
  // None, fewer than ten and more than ten: the script should keep 0, 3 and 10 points, and warn in
  // the first two cases.
  for (int n : {0, 3, 12}) {
    SCOPED_TRACE(n);
    WanderWorld w(n);
    w.frames(3);
    EXPECT_EQ(static_cast<int>(w.fig->targets.size()), std::min(n, 10));
    EXPECT_EQ(w.e().log().count("wander points of ten"), n < 10 ? 1 : 0);
    if (n == 0) continue;
    // Only x and z are compared, because the agent's destination may lie at a slightly different
    // height from the point itself.
    const tv::Vec3 dest = w.fig->agent->destination();
    bool known = false;
    for (const tv::Vec3& p : w.fig->targets)
      known = known || glm::distance(glm::vec2(p.x, p.z), glm::vec2(dest.x, dest.z)) < 0.3f;
    EXPECT_TRUE(known) << "heads for one of its own points";
  }
}

TEST(MemoryWanderer, ItsWalkClipCarriesItTowardThePointItPlans) {
  WanderWorld w(10);
  w.e().addService(std::make_unique<tv::AnimationService>());
  tv::Animator* anim = w.fig->gameObject()->addComponent<tv::Animator>();
  anim->controller = tv::AnimatorController::load(w.e().resources(), "animators/memory_wanderer");
  // The clip's own motion moves the figure, while the agent only plans the way; that is why
  // updatePosition is expected to be false below.
  anim->applyRootMotion = true;
  anim->rebuild();
  w.frames(2);
  ASSERT_TRUE(anim->controller);
  const tv::Vec3 start = w.fig->transform()->position();
  const float left = w.fig->agent->remainingDistance();
  // Without enough distance left, a second of walking could reach the point, and the later
  // comparison would mean nothing.
  ASSERT_GT(left, 1.0f);
  w.frames(60);
  EXPECT_FALSE(w.fig->agent->updatePosition);
  EXPECT_TRUE(anim->getBool("walk"));
  EXPECT_GT(glm::distance(start, w.fig->transform()->position()), 0.8f) << "a second of walking moved it";
  // The remaining distance shrinks only if the agent's planning keeps up with where the clip has
  // carried the figure.
  EXPECT_LT(w.fig->agent->remainingDistance(), left);
}

TEST(MemoryProps, TheDoorSwingsOnceAndTheDissolveRunsOnce) {
  AvatarWorld w("memory_street");
  tv::GameObject* hinge = w.make("Hinge");
  tv::GameObject* leaf = w.e().createObject("Door", &hinge->transform());
  auto* box = leaf->addComponent<tv::BoxCollider>();
  auto* door = leaf->addComponent<Moving_door>();
  tv::GameObject* player = w.make("Player", "Player", tv::Vec3(30, 0, 0));
  tv::GameObject* fig = w.make("Figure");
  auto shared = std::make_shared<tv::Material>("Custom/Dissolve");
  auto* mr = w.e().createObject("Body", &fig->transform())->addComponent<tv::MeshRenderer>();
  // Both slots share one material, so the test can see that the figure makes a single copy, puts
  // it in both slots and leaves the shared one alone.
  mr->materials = {shared, shared};
  auto* gallery = fig->addComponent<gallery_tovika>();
  w.frames(1);
  door->onCollisionEnter(tv::Collision{});
  w.frames(3);
  door->onCollisionEnter(tv::Collision{});  // a second routine would double the pace
  w.frames(27);
  EXPECT_TRUE(door->opened);
  EXPECT_FALSE(box->enabled());
  // One lerp of 0.1 toward -175 each three steps: 10 to 12 of them in 30 frames.
  const float yaw = hinge->transform().localEulerAngles().y - 360;
  // Each lerp leaves 0.9 of the way, so 12 give about -125.6 and 10 about -114, with a degree of
  // slack. At double pace some 20 lerps would reach about -154 and fail.
  EXPECT_GT(yaw, -175 * (1 - std::pow(0.9f, 12.0f)) - 1);
  EXPECT_LT(yaw, -175 * (1 - std::pow(0.9f, 10.0f)) + 1);

  player->transform().setPosition(tv::Vec3(1.5f, 0, 0));
  w.frames(1);
  ASSERT_TRUE(gallery->playerActivated);
  ASSERT_TRUE(gallery->copiedMat);
  EXPECT_NE(gallery->copiedMat, shared) << "its own copy";
  EXPECT_EQ(mr->materials[0], gallery->copiedMat);
  EXPECT_EQ(mr->materials[1], gallery->copiedMat);
  w.frames(150);
  // 0.8 after 2.5 s is 0.32 a second. After 5.5 s that would be 1.76, so the later limit of 1.6
  // shows that the dissolve stops at its end.
  EXPECT_NEAR(gallery->copiedMat->getFloat("_ClipOffset"), 0.8f, 0.03f);
  EXPECT_FLOAT_EQ(shared->getFloat("_ClipOffset"), 0);
  w.frames(180);
  const float end = gallery->copiedMat->getFloat("_ClipOffset");
  EXPECT_GT(end, 1.55f);
  EXPECT_LE(end, 1.6f);
  // Going away and coming closer than before must neither restart the dissolve nor move its end
  // value.
  player->transform().setPosition(tv::Vec3(30, 0, 0));
  w.frames(5);
  player->transform().setPosition(tv::Vec3(0.5f, 0, 0));
  w.frames(30);
  EXPECT_FLOAT_EQ(gallery->copiedMat->getFloat("_ClipOffset"), end) << "a second approach does nothing";
}

TEST(MemoryCrowd, EachEntryStartsAFadeAndSilentSourcesStaySilent) {
  AvatarWorld w("memory_street");
  auto source = [&](const std::string& name, float v) {
    auto* s = w.make(name)->addComponent<tv::AudioSource>();
    s->volume = v;
    return s;
  };
  tv::AudioSource* street = source("Street", 1);
  tv::AudioSource* quiet = source("Quiet", 0);
  // These two start at full volume like the street and must keep it, so the fade has to tell
  // sources apart.
  tv::AudioSource* clap = source("Clap_1", 1);
  tv::AudioSource* typing = source("Typing", 1);
  tv::GameObject* crowd = w.make("Crowd");
  tv::GameObject* figure = w.e().createObject("Clapper", &crowd->transform());
  auto* anim = figure->addComponent<tv::Animator>();
  auto* group = crowd->addComponent<Clapper_group_script>();
  tv::GameObject* player = w.make("Player", "Player");
  auto* body = player->addComponent<tv::BoxCollider>();
  w.frames(1);
  EXPECT_FALSE(figure->activeSelf());
  // Each clapper gets its own speed within this range, so only the limits can be checked.
  EXPECT_GE(anim->speed, 0.8f);
  EXPECT_LE(anim->speed, 1.3f);
  group->onTriggerEnter(*body);
  w.frames(30);
  EXPECT_TRUE(figure->activeSelf());
  EXPECT_FALSE(anim->enabled()) << "the crowd stands still";
  // The fade takes off 1 a second: 30 frames bring 1 down to 0.5.
  EXPECT_NEAR(street->volume, 0.5f, 0.03f);
  group->onTriggerEnter(*body);
  w.frames(10);  // two fades at once: twice the pace
  // Ten frames of two fades take off 20/60, leaving about 0.17; a single fade would leave 0.33 and
  // fail.
  EXPECT_NEAR(street->volume, 0.5f - 20.0f / 60, 0.04f);
  // Long enough for both fades to go past zero, so the value must be held there. The quiet source,
  // at 0 from the start, must not drop below it either.
  w.frames(60);
  EXPECT_FLOAT_EQ(street->volume, 0);
  EXPECT_FLOAT_EQ(quiet->volume, 0);
  EXPECT_FLOAT_EQ(clap->volume, 1);
  EXPECT_FLOAT_EQ(typing->volume, 1);
}

}  // namespace
