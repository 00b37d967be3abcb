// Pick-ups: tapes (the last one opens the goal), tape buttons, data-file folders and plus-coins
// with their collect animation, and gems.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/EndGoal.h"
#include "core/LocalizationJSONParser.h"
#include "core/PlusCoinScript.h"
#include "core/PrefKeys.h"
#include "core/collectible_script.h"
#include "core/fileFolder_script.h"
#include "core/gemScript.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "support/Clock.h"

namespace {

// The tape tests run on the fixture levels and load the build list before the scene, because a
// tape's key is worked out from its level's place in that list.
tv::EngineOptions pickupLevels() {
  tv::EngineOptions o;
  o.assetDir = TOVIKA_FIXTURE_DIR "/pickups";
  return o;
}

void frames(tv::Engine& e, int n) {
  for (int i = 0; i < n; ++i) e.frame(tv::test::kDt);
}

// Pick-ups are collected by passing this collider straight to onTriggerEnter, so no test depends
// on movement or on physics finding the contact. The tag marks it as the player.
tv::BoxCollider* playerBody(tv::Engine& e) {
  tv::GameObject* p = e.createObject("Player");
  p->tag = "Player";
  return p->addComponent<tv::BoxCollider>();
}

// Gives null both when no object has the name and when the object lacks the component, so check
// the result before using it.
template <class T>
T* on(tv::Engine& e, const std::string& name) {
  tv::GameObject* go = e.find(name);
  return go ? go->getComponent<T>() : nullptr;
}

}  // namespace

TEST(Tapes, TwoTapesWithoutTerminalsTheSecondOpensTheGoal) {
  tv::Engine e(pickupLevels());
  ASSERT_TRUE(e.scenes().loadBuildList());
  e.scenes().loadScene("tapes");
  frames(e, 1);
  auto* body = on<tv::BoxCollider>(e, "Player");
  auto* goal = on<EndGoal>(e, "End");
  auto* a = on<collectible_script>(e, "TapeA");
  ASSERT_TRUE(body && goal && a);
  // The number is one above the key: tape 4 is saved as "tape_3".
  EXPECT_EQ(a->tapeNumber, 4);
  EXPECT_EQ(a->tapeString, "tape_3") << "a level's tape belongs to the level before it in the build list";
  // The first tape is saved and gone a frame later, but TapeB still carries the tag, so the goal
  // has to stay locked.
  a->onTriggerEnter(*body);
  frames(e, 1);
  EXPECT_EQ(e.prefs().getInt("tape_3", 0), 1);
  EXPECT_FALSE(goal->unlocked);
  EXPECT_FALSE(e.find("TapeA"));
  auto* b = on<collectible_script>(e, "TapeB");
  ASSERT_TRUE(b);
  b->onTriggerEnter(*body);
  frames(e, 1);
  EXPECT_TRUE(goal->unlocked) << "the last object tagged Collectible";
}

TEST(Tapes, WithoutAGoalTheTapeIsStillSavedAndTheFaultLogged) {
  tv::Engine e(pickupLevels());
  ASSERT_TRUE(e.scenes().loadBuildList());
  e.scenes().loadScene("tapes");
  // Both go before the first frame. With TapeA gone, TapeB is the last tape and its pick-up
  // reaches for the goal, which is no longer there; the tape must be saved all the same and the
  // fault logged once.
  e.destroyImmediate(e.find("End"));
  e.destroyImmediate(e.find("TapeA"));
  frames(e, 1);
  on<collectible_script>(e, "TapeB")->onTriggerEnter(*on<tv::BoxCollider>(e, "Player"));
  frames(e, 1);
  EXPECT_EQ(e.prefs().getInt("tape_3", 0), 1);
  EXPECT_EQ(e.log().count("no goal tagged"), 1);
}

TEST(Tapes, ButtonCaptionAndStateFollowTheTapesKey) {
  for (bool found : {true, false}) {
    tv::Engine e;
    // The key is written before Init, which reads it to set the button and its caption. A found
    // tape shows its number, "#3", in full white; a missing one shows LOCKED at half opacity and
    // cannot be pressed.
    PrefKeys::tape(3).set(e.prefs(), found ? 1 : 0);
    tv::GameObject* go = e.createObject("TapeButton");
    auto* button = go->addComponent<tv::Button>();
    auto* caption = e.createObject("Caption", &go->transform())->addComponent<tv::Text>();
    auto* tape = go->addComponent<collectible_script>();
    tape->tapeNumber = 3;
    tape->Init();  // as the menu's erase-memory action does
    EXPECT_TRUE(tape->UIMode);
    EXPECT_EQ(button->interactable, found);
    EXPECT_EQ(caption->text, found ? "#3" : "LOCKED");
    EXPECT_EQ(caption->color, found ? tv::Color(1, 1, 1, 1) : tv::Color(1, 1, 1, 0.5f));
  }
}

TEST(Pickups, AFolderShrinksAndRisesFromWhereItStartedAndIsGoneForGood) {
  tv::Engine e;
  // The expected caption below is looked up in English, so the saved language has to be the same.
  PrefKeys::language.set(e.prefs(), "EN");
  tv::BoxCollider* body = playerBody(e);
  // The folders get their children and caption after the component is added, so waking waits until
  // these fields are filled and all three folders hang under the parent that numbers them.
  e.beginAwakeBatch();
  tv::GameObject* parent = e.createObject("DataFiles");
  parent->addComponent<fileFolder_parent>();
  fileFolder_script* third = nullptr;
  tv::GameObject* part = nullptr;
  tv::GameObject* captionObj = e.createObject("Caption");
  auto* caption = captionObj->addComponent<tv::Text>();
  // Each pass overwrites third and part, so after the loop they point at the last folder, number
  // 3, and its part.
  for (int i = 0; i < 3; ++i) {
    tv::GameObject* f = e.createObject("Folder" + std::to_string(i), &parent->transform());
    part = e.createObject("Part", &f->transform());
    // A start height other than zero lets the check below tell a rise measured from the start from
    // one that begins at zero.
    part->transform().setLocalPosition(tv::Vec3(0, 0.5f, 0));
    third = f->addComponent<fileFolder_script>();
    third->children = {part};
    third->canvasObj = captionObj;
    third->canvas_text = caption;
  }
  e.endAwakeBatch();
  frames(e, 1);
  ASSERT_EQ(third->number, 3);
  EXPECT_FALSE(captionObj->activeSelf());
  third->onTriggerEnter(*body);
  EXPECT_EQ(caption->text, LocalizationJSONParser::Return_LocalizedText(LocalizationJSONParser::UI, 34, "EN") + " - 3");
  EXPECT_EQ(PrefKeys::fileFolder(3).get(e.prefs()), 1);
  EXPECT_TRUE(captionObj->activeSelf());
  // This is about halfway: the scale has gone from 1 to 0.5, the caption's alpha is 0.5 and the
  // part has risen 1.0 from its start at 0.5. Adding the growing offset to the current height each
  // frame would overshoot 1.5 by far.
  frames(e, 251);
  EXPECT_NEAR(part->transform().localScale().x, 0.5f, 0.01f);
  EXPECT_NEAR(part->transform().localPosition().y, 0.5f + 1.0f, 0.02f) << "an offset from its start, not a sum";
  EXPECT_NEAR(caption->color.a, 0.5f, 0.01f);
  // After 511 frames in all the animation is over, and both the folder and its caption are
  // switched off.
  frames(e, 260);
  EXPECT_FALSE(third->gameObject()->activeSelf());
  EXPECT_FALSE(captionObj->activeSelf());

  // The next load: a collected folder does not come back.
  tv::Engine next;
  // The only folder under the parent is number 1, so this key marks it as collected before it
  // wakes, and it must be off after the first frame.
  PrefKeys::fileFolder(1).set(next.prefs(), 1);
  next.beginAwakeBatch();
  tv::GameObject* p2 = next.createObject("DataFiles");
  p2->addComponent<fileFolder_parent>();
  tv::GameObject* f2 = next.createObject("Folder", &p2->transform());
  f2->addComponent<fileFolder_script>();
  next.endAwakeBatch();
  frames(next, 1);
  EXPECT_FALSE(f2->activeSelf());
}

TEST(Pickups, APlusCoinGivesItsPointAtTheStartOfItsAnimation) {
  tv::Engine e;
  PrefKeys::surveyPoints.set(e.prefs(), 4);
  tv::BoxCollider* body = playerBody(e);
  e.beginAwakeBatch();
  tv::GameObject* parent = e.createObject("PlusCoins");
  parent->addComponent<PlusCoinParent>();
  tv::GameObject* coin = e.createObject("Coin", &parent->transform());
  coin->addComponent<tv::BoxCollider>()->setIsTrigger(true);
  // The script is handed only the caption's parent. It finds the text below that and the coin's
  // own parts by itself, so keep the order of these children unless the script changes with it.
  tv::GameObject* mesh = e.createObject("Mesh", &coin->transform());
  e.createObject("Spacer", &coin->transform());
  tv::GameObject* sprite = e.createObject("Sprite", &coin->transform());
  tv::GameObject* captionObj = e.createObject("Caption");
  auto* caption = e.createObject("Text", &captionObj->transform())->addComponent<tv::Text>();
  auto* script = coin->addComponent<PlusCoinScript>();
  script->canvasObj = captionObj;
  e.endAwakeBatch();
  frames(e, 1);
  // No frame runs between this call and the checks, so the point (4 to 5), the coin's key and the
  // caption must all be set inside the trigger itself, with the mesh still at full scale.
  script->onTriggerEnter(*body);
  EXPECT_EQ(PrefKeys::surveyPoints.get(e.prefs()), 5);
  EXPECT_EQ(PrefKeys::plusCoin(1).get(e.prefs()), 1);
  EXPECT_EQ(caption->text, "UPGRADE ++");
  EXPECT_FALSE(sprite->activeSelf());
  EXPECT_FLOAT_EQ(mesh->transform().localScale().x, 1) << "nothing has shrunk yet";
  // The point was already saved, so cutting the animation short must neither lose it nor give it
  // twice: the total stays 5.
  e.destroyImmediate(coin);  // the player leaves before the animation ends
  frames(e, 5);
  EXPECT_EQ(PrefKeys::surveyPoints.get(e.prefs()), 5);
}

TEST(Pickups, GemsAddTenEachToTheSavedTotal) {
  tv::Engine e;
  PrefKeys::gems.set(e.prefs(), 20);
  tv::BoxCollider* body = playerBody(e);
  auto* counter = e.createObject("GemCounter")->addComponent<tv::Text>();
  counter->gameObject()->addComponent<Gem_UI_text>();
  std::vector<gemScript*> gems;
  for (int i = 0; i < 3; ++i) gems.push_back(e.createObject("Gem")->addComponent<gemScript>());
  frames(e, 1);
  EXPECT_EQ(counter->text, "20");
  // Starting from 20, each gem adds 10, and the counter shows the new total a frame later. A used
  // gem leaves the list at once, so its pointer is not touched again.
  for (const char* shown : {"30", "40", "50"}) {
    gems.front()->onTriggerEnter(*body);
    gems.erase(gems.begin());
    frames(e, 1);
    EXPECT_EQ(counter->text, shown);
  }
  EXPECT_EQ(PrefKeys::gems.get(e.prefs()), 50);
}

// A gem's start angle is its own: placing gems never shifts the engine's stream, which the robots
// patrol by; two gems in different places start at different angles.
TEST(Pickups, AGemsStartAngleLeavesTheEnginesRandomStreamAlone) {
  // Both engines start alike and run one frame; only the first holds gems. If a gem drew from the
  // engine's stream, the next value of the first would be a step ahead and the two would differ.
  tv::Engine with, without;
  gemScript* a = with.createObject("GemA")->addComponent<gemScript>();
  gemScript* b = with.createObject("GemB")->addComponent<gemScript>();
  // The gem is moved before the first frame, while the other stays where it was created, so the
  // two have different places to take their angles from.
  b->transform()->setPosition(tv::Vec3(1025, 0.6f, -47));
  frames(with, 1);
  frames(without, 1);
  EXPECT_EQ(with.random().value(), without.random().value());
  EXPECT_NE(a->transform()->localEulerAngles().y, b->transform()->localEulerAngles().y);
}
