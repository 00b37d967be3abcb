// Level 1's tutorial corner, the pad navigation and the developer tools.
#include <gtest/gtest.h>

#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/PrefKeys.h"
#include "engine/core/Contact.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Preferences.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "support/Clock.h"
#include "support/LevelWorld.h"
#include "ui/ButtonHover.h"
#include "ui/Controller_buttons_script.h"
#include "ui/DebugSlider.h"
#include "ui/Debug_Setting_Buttons.h"
#include "ui/Image_loop_tutorial.h"
#include "ui/TutorialAbility.h"
#include "ui/Tutorial_UI_script.h"
#include "ui/tuto_3d_item.h"
#include "ui/tutorial_image_script.h"

namespace {

struct LevelOne : tv::test::LevelWorld {
  LevelOne() {
    EXPECT_TRUE(open("Level_1"));
    frames(2);
  }
  // Passed straight to the trigger handlers, so a test does not have to walk the player into a
  // trigger.
  tv::Collider& playerCollider() { return *findPlayer()->getComponent<tv::CapsuleCollider>(); }
  // A second tutorial picture beside the scene's own.
  tutorial_image_script* extraPicture() {
    tv::GameObject* canvas = engine.createObject("SecondCanvas");
    tv::GameObject* trig = engine.createObject("SecondTrigger");
    // The trigger stays inactive until canvas_obj is set, so the component's start-up code finds
    // its reference in place. Other tests below build their objects in the same order for the same
    // reason.
    trig->setActive(false);
    auto* t = trig->addComponent<tutorial_image_script>();
    t->canvas_obj = canvas;
    trig->setActive(true);
    frames(1);
    return t;
  }
};

tv::Input& input(tv::Engine& e) { return *e.service<tv::Input>(); }

}  // namespace

TEST(Tutorial, APictureStopsTimeBlursAndRevealsTheRewindButton) {
  LevelOne l;
  Input_script* hub = l.findHub();
  tv::GameObject* rewind = hub->Rewind_obj.get();
  ASSERT_TRUE(rewind);
  // The pickups hid the powers; the rewind pickup brings its button back, still without images.
  EXPECT_FALSE(rewind->activeSelf());
  EXPECT_FALSE(hub->Hushtime_obj->activeSelf());
  auto* pickup = l.engine.find("TutorialCorner/Pickup_Rewind")->getComponent<TutorialAbility>();
  // A collision made by hand that names only the player takes the place of a physical touch.
  tv::Collision touch;
  touch.gameObject = l.findPlayer();
  pickup->onCollisionEnter(touch);
  EXPECT_TRUE(rewind->activeSelf());
  // The pickup gives back its own power alone, so the Hushtime button stays hidden.
  EXPECT_FALSE(hub->Hushtime_obj->activeSelf());
  EXPECT_FALSE(rewind->getComponent<tv::Image>()->enabled());

  auto* picture = l.engine.find("TutorialCorner/TutorialTrigger")->getComponent<tutorial_image_script>();
  picture->onTriggerEnter(l.playerCollider());
  EXPECT_EQ(l.engine.time().timeScale(), 0);
  EXPECT_TRUE(picture->canvas_obj->activeSelf());
  EXPECT_TRUE(picture->blurScript->enabled());
  // The pickup activated the button's object and the picture now enables its image. Both steps are
  // needed before the button can be seen.
  EXPECT_TRUE(rewind->getComponent<tv::Image>()->enabled());
  // The time scale is 0 by now, so a fade that counted scaled time would never move.
  l.frames(100);  // the fade runs on real time
  EXPECT_NEAR(picture->tut_img_comp->color.a, 1, 1e-3f);
  EXPECT_NEAR(picture->blurScript->blurSpread, 0.5f, 0.02f);

  // Pressing the real button also covers its link to the picture, which a direct call to
  // ExitTutorialMenu() would pass by.
  l.engine.find("HUD/TutorialCanvas/Close")->getComponent<tv::Button>()->press();
  EXPECT_EQ(l.engine.time().timeScale(), 1);
  EXPECT_FALSE(picture->canvas_obj->activeSelf());
  EXPECT_FALSE(picture->gameObject()->activeSelf());  // once per scene load
}

TEST(Tutorial, TheCornerTeachesOnlyBeforeThePrologueHandsOver) {
  for (int handedOver : {0, 1}) {
    tv::test::LevelWorld w;
    // The steps are done by hand and not through open(), because the key has to be in place before
    // Level_1 loads.
    ASSERT_TRUE(w.engine.scenes().loadBuildList());
    PrefKeys::playStartIfZero.set(w.engine.prefs(), handedOver);
    w.engine.scenes().loadScene("Level_1");
    w.frames(2);
    // With 0 the corner is found and PlayableFolder is not, and with 1 it is the other way round,
    // so the two are never there together.
    EXPECT_EQ(w.engine.find("TutorialCorner") != nullptr, handedOver == 0);
    EXPECT_EQ(w.engine.find("PlayableFolder") != nullptr, handedOver == 1);
  }
}

TEST(Tutorial, TwoPicturesStackAndTheFirstClosedLetsTimeRun) {
  LevelOne l;
  auto* first = l.engine.find("TutorialCorner/TutorialTrigger")->getComponent<tutorial_image_script>();
  tutorial_image_script* second = l.extraPicture();
  first->onTriggerEnter(l.playerCollider());
  second->onTriggerEnter(l.playerCollider());
  l.frames(5);
  EXPECT_TRUE(first->canvas_obj->activeSelf() && second->canvas_obj->activeSelf());
  first->ExitTutorialMenu();
  // Closing one picture is enough to set the scale back to 1, even though the other one is still
  // on the screen.
  EXPECT_EQ(l.engine.time().timeScale(), 1);
  EXPECT_TRUE(second->canvas_obj->activeSelf());
}

TEST(Tutorial, LeavingAMarkerShrinksItsPanelAndLetsTimeRun) {
  LevelOne l;
  auto* marker = l.engine.find("TutorialCorner/Marker")->getComponent<tuto_3d_item>();
  marker->onTriggerEnter(l.playerCollider());
  // Twenty frames are enough for the panel to grow to its full scale of 1, and later for it to
  // shrink and switch itself off.
  l.frames(20);
  EXPECT_TRUE(marker->tuto_UI_obj->activeSelf());
  EXPECT_FLOAT_EQ(marker->tuto_UI_obj->transform().localScale().x, 1);
  l.engine.time().setTimeScale(0);  // something else stopped time meanwhile
  marker->onTriggerExit(l.playerCollider());
  l.frames(20);
  EXPECT_FALSE(marker->tuto_UI_obj->activeSelf());
  // The marker did not stop time here, yet leaving it still puts the scale back to 1. A pause
  // begun elsewhere therefore ends with it.
  EXPECT_EQ(l.engine.time().timeScale(), 1);
}

TEST(Tutorial, FlipBookMarksItsExitAfterAQuarter) {
  tv::Engine e;
  tv::GameObject* go = e.createObject("Book");
  go->setActive(false);
  go->addComponent<tv::RectTransform>();
  auto* img = go->addComponent<tv::Image>();
  auto* book = go->addComponent<Image_loop_tutorial>();
  // With four sprites a quarter of the book is one sprite, so the mark should change from "-" to
  // "X" just as the second sprite appears.
  for (int i = 0; i < 4; ++i) book->loop.push_back(std::make_shared<tv::Sprite>());
  tv::GameObject* mark = e.createObject("Mark");
  mark->addComponent<tv::RectTransform>();
  book->exitIcon_textComp = mark->addComponent<tv::Text>();
  go->setActive(true);
  e.time().setTimeScale(0);  // it plays while paused
  e.frame(tv::test::kDt);
  EXPECT_EQ(img->sprite, book->loop[0]);
  EXPECT_EQ(book->exitIcon_textComp->text, "-");
  // Together with the frame above this makes four frames, by which time the book has moved from
  // loop[0] to loop[1].
  for (int i = 0; i < 3; ++i) e.frame(tv::test::kDt);  // the second sprite shows
  EXPECT_EQ(img->sprite, book->loop[1]);
  EXPECT_EQ(book->exitIcon_textComp->text, "X");
  EXPECT_TRUE(book->playedOnce);
}

TEST(Tutorial, TheSeenHintFollowsDetection) {
  LevelOne l;
  tv::GameObject* hint = l.engine.find("HUD/SeenHint");
  tv::GameObject* words = hint->transform().child(0)->gameObject();
  EXPECT_FALSE(words->activeSelf());
  l.findAvatar()->detected = true;
  // One frame is enough for the avatar's flag to reach the hub and for the hint to show its words.
  l.frames(1);
  EXPECT_TRUE(l.findHub()->inputScript_detected);
  EXPECT_TRUE(words->activeSelf());
  l.findAvatar()->detected = false;
  l.frames(60);  // no robot sees it: the sighting ages out
  EXPECT_FALSE(l.findHub()->inputScript_detected);
  EXPECT_FALSE(words->activeSelf());
}

TEST(HudAccessories, CleanScreenIsOneWayAndTheHoverCircleFades) {
  LevelOne l;
  // Shown as the debug switch shows it.
  tv::GameObject* clean = l.engine.findWithTag("UI")->transform().find("CleanScreen")->gameObject();
  clean->setActive(true);
  l.frames(1);
  clean->getComponent<tv::Button>()->press();
  l.frames(30);
  // The HUD's parts are put away in different ways: the sound button loses its image, while the
  // meter's number is moved far off the screen.
  EXPECT_FALSE(l.engine.find("HUD/SoundButton")->getComponent<tv::Image>()->enabled());
  EXPECT_EQ(l.engine.find("HUD/RecallMeterNum")->getComponent<tv::RectTransform>()->anchoredPosition(),
            tv::Vec2(10000, 10000));
  tv::GameObject* hud = l.engine.findWithTag("UI");
  auto* avatarSlider = hud->transform().find("RecallSlider")->gameObject()->getComponent<tv::RectTransform>();
  EXPECT_EQ(avatarSlider->sizeDelta, tv::Vec2(500, 40));
  EXPECT_EQ(avatarSlider->anchoredPosition(), tv::Vec2(-300, 75));

  tv::GameObject* go = l.engine.createObject("Hovered");
  go->setActive(false);
  go->addComponent<tv::RectTransform>();
  auto* hover = go->addComponent<ButtonHover>();
  hover->circle = go->addComponent<tv::Image>();
  go->setActive(true);
  hover->onPointerEnter({});
  l.frames(10);
  // Ten frames at sixty a second give 10/60, about 0.167, so the alpha grows by 1 a second. Twenty
  // more would make 0.5, but the circle stops at 0.25.
  EXPECT_NEAR(hover->circle->color.a, 10 / 60.0f, 1e-4f);
  l.frames(20);
  EXPECT_FLOAT_EQ(hover->circle->color.a, 0.25f);
  hover->onPointerExit({});
  l.frames(20);
  // The fade out has to end at exactly 0 and not run on below it.
  EXPECT_FLOAT_EQ(hover->circle->color.a, 0);
}

TEST(PadNavigation, WrapsLeftFromTheFirstAndStepsEveryElevenFramesWhileHeld) {
  tv::test::LevelWorld w;
  tv::Engine& e = w.engine;
  // The pad is connected and a frame is run before the row becomes active, so the row starts with
  // a pad already present.
  input(e).script().padConnect(1, "pad");
  e.frame(tv::test::kDt);
  std::vector<tv::Button*> buttons;
  tv::GameObject* row = e.createObject("Row");
  row->setActive(false);
  auto* nav = row->addComponent<Controller_buttons_script>();
  int clicked = -1;
  for (int i = 0; i < 3; ++i) {
    tv::GameObject* b = e.createObject("B" + std::to_string(i));
    b->addComponent<tv::RectTransform>();
    b->addComponent<tv::Image>();
    buttons.push_back(b->addComponent<tv::Button>());
    // The index is copied into each listener, so each reports its own button, while clicked is
    // shared by reference and keeps the last one pressed.
    buttons.back()->onClick.addListener([&clicked, i] { clicked = i; });
    nav->buttons_obj.emplace_back(b);
  }
  row->setActive(true);
  e.frame(tv::test::kDt);
  const uint64_t f = e.time().frameCount() + 1;
  input(e).script().axis(f, "Horizontal", -1);
  e.frame(tv::test::kDt);
  // A step left from index 0 wraps round to 2, the last of the three.
  EXPECT_EQ(nav->buttonNum, 2);
  // The first step came on the frame before. Ten more held frames change nothing, and the eleventh
  // steps from 2 to 1.
  for (int i = 0; i < 10; ++i) e.frame(tv::test::kDt);
  EXPECT_EQ(nav->buttonNum, 2);
  e.frame(tv::test::kDt);
  EXPECT_EQ(nav->buttonNum, 1);
  // Released to exactly 0, the next push steps at once.
  input(e).script().axis(e.time().frameCount() + 1, "Horizontal", 0);
  // The release falls on the next frame and the push on the one after it, so two frames are run.
  // From 1 a step right gives 2, without the eleven-frame wait.
  input(e).script().axis(e.time().frameCount() + 2, "Horizontal", 1);
  e.frame(tv::test::kDt);
  e.frame(tv::test::kDt);
  EXPECT_EQ(nav->buttonNum, 2);
  // One more frame lets the images follow the choice: the chosen button is fully opaque and the
  // first one is dimmed to 0.3.
  e.frame(tv::test::kDt);
  EXPECT_EQ(buttons[2]->gameObject()->getComponent<tv::Image>()->color.a, 1);
  EXPECT_FLOAT_EQ(buttons[0]->gameObject()->getComponent<tv::Image>()->color.a, 0.3f);
  // Pad button 0 clicks the chosen button, whose listener then stores 2.
  input(e).script().padButton(e.time().frameCount() + 1, 0, true);
  e.frame(tv::test::kDt);
  EXPECT_EQ(clicked, 2);
}

TEST(PadNavigation, AnEmptyRowOrNoPadLeavesEverythingAlone) {
  tv::test::LevelWorld w;
  tv::Engine& e = w.engine;
  input(e).script().padConnect(1, "pad");
  e.frame(tv::test::kDt);
  // An empty row has no last button to wrap to, so the number has to stay at 0 even with a pad
  // pushed left.
  auto* empty = e.createObject("Empty")->addComponent<Controller_buttons_script>();
  input(e).script().axis(e.time().frameCount() + 1, "Horizontal", -1);
  for (int i = 0; i < 3; ++i) e.frame(tv::test::kDt);
  EXPECT_EQ(empty->buttonNum, 0);

  tv::test::LevelWorld noPad;
  tv::GameObject* row = noPad.engine.createObject("Row");
  row->setActive(false);
  auto* nav = row->addComponent<Controller_buttons_script>();
  tv::GameObject* b = noPad.engine.createObject("B");
  b->addComponent<tv::RectTransform>();
  // An opaque red would give away any change of colour, such as the dimming to 0.3 that a row with
  // a pad applies.
  b->addComponent<tv::Image>()->color = tv::Color(1, 0, 0, 1);
  nav->buttons_obj.emplace_back(b);
  row->setActive(true);
  noPad.frames(3);
  EXPECT_EQ(b->getComponent<tv::Image>()->color, tv::Color(1, 0, 0, 1));
}

TEST(DebugTools, OnlyALowerCaseYSwitchesDebuggingOn) {
  // The letter may stand anywhere in the page: "ready" counts because of its last letter. A
  // capital Y, an empty page and "no" do not.
  for (auto [page, on] : std::initializer_list<std::pair<const char*, bool>>{
           {"yes", true}, {"ready", true}, {"Y", false}, {"", false}, {"no", false}})
    EXPECT_EQ(Debug_Setting_Buttons::PageSaysYes(page), on) << page;
}

TEST(DebugTools, FourFingersCountOnlyWithinASecondOfTheReply) {
  // Half a second falls inside the one-second window and one and a half falls outside it.
  for (float startsAfter : {0.5f, 1.5f}) {
    tv::test::LevelWorld w;
    tv::Engine& e = w.engine;
    tv::GameObject* row = e.createObject("Row");
    row->setActive(false);
    auto* dbg = row->addComponent<Debug_Setting_Buttons>();
    tv::GameObject* hidden = e.createObject("DebugButton");
    hidden->setActive(false);
    dbg->debugButtons.emplace_back(hidden);
    row->setActive(true);
    w.frames(2);
    EXPECT_FALSE(hidden->activeSelf());  // no maker's address: nobody asked, nothing shown
    // Started directly, as if the reply had just come, so the second is counted from here.
    dbg->startRoutine(dbg->ListenForTouches());
    // At sixty frames a second, 0.5 puts the touches 30 frames ahead and 1.5 puts them 90 ahead.
    const uint64_t at = e.time().frameCount() + static_cast<uint64_t>(startsAfter * 60);
    // The four touches begin on the same frame with separate ids, at x = 100, 150, 200 and 250, so
    // they count as four fingers at once.
    for (int id = 0; id < 4; ++id) input(e).script().touch(at, id, tv::TouchPhase::Began, 100.0f + id * 50, 100);
    // Five frames past the touches, 35 or 95 in all, leave the routine time to react.
    w.frames(static_cast<int>(startsAfter * 60) + 5);
    EXPECT_EQ(hidden->activeSelf(), startsAfter < 1) << startsAfter;
  }
}

TEST(DebugTools, SlidersRewriteTheirDefaultsAndDeleteSavesKeepsTheLanguage) {
  tv::test::LevelWorld w;
  tv::Engine& e = w.engine;
  tv::GameObject* folder = e.createObject("Sliders");
  folder->setActive(false);
  auto* dbg = folder->addComponent<DebugSlider>();
  tv::GameObject* s1 = e.createObject("Patrol");
  s1->addComponent<tv::RectTransform>();
  auto* slider = s1->addComponent<tv::Slider>();
  slider->maxValue = 3;
  dbg->slider1 = s1;
  folder->setActive(true);
  w.frames(1);
  // Only slider1 is linked, yet one frame writes the defaults for the chase and hack speeds as
  // well.
  EXPECT_FLOAT_EQ(PrefKeys::patrolSpeed.get(e.prefs()), DebugSlider::kPatrol);
  EXPECT_FLOAT_EQ(PrefKeys::chaseSpeed.get(e.prefs()), DebugSlider::kChase);
  EXPECT_FLOAT_EQ(PrefKeys::hackSpeed.get(e.prefs()), DebugSlider::kHack);
  // A slider at 0 is stored as 0 at first. The next frame replaces it with 0.7, in both the key
  // and the slider, so the patrol speed does not stay at nothing.
  slider->setValue(0);
  EXPECT_FLOAT_EQ(PrefKeys::patrolSpeed.get(e.prefs()), 0);
  w.frames(1);
  EXPECT_FLOAT_EQ(PrefKeys::patrolSpeed.get(e.prefs()), 0.7f);
  EXPECT_FLOAT_EQ(slider->value(), 0.7f);

  auto* buttons = e.createObject("Buttons")->addComponent<Debug_Setting_Buttons>();
  buttons->UnlockAllLevels();  // no start menu here: the keys are still written
  EXPECT_EQ(PrefKeys::Game_Completed.get(e.prefs()), 1);
  EXPECT_EQ(PrefKeys::fileFolder(29).get(e.prefs()), 1);
  // Starting from 0, the first call gives a physics step of 1/60 second and the second goes back
  // to 1/30, so the method is a toggle.
  PrefKeys::HighPhysics.set(e.prefs(), 0);
  buttons->Set_PhysicsSetting();
  EXPECT_FLOAT_EQ(e.time().fixedDeltaTime(), 0.016666668f);
  buttons->Set_PhysicsSetting();
  EXPECT_FLOAT_EQ(e.time().fixedDeltaTime(), 0.033333335f);
  buttons->DeleteSaves();
  // The speeds, the unlocked files and the physics setting written above are gone. The one key
  // left is the language, as the next line shows.
  EXPECT_EQ(e.prefs().size(), 1u);
  EXPECT_EQ(PrefKeys::language.get(e.prefs()), "EN");
}
