/*
 * Runs the skill upgrade screen inside a small engine and checks how points turn into levels, and
 * how levels show as squares, captions, sounds and button states. SkillScreen builds the object
 * tree by hand, wakes it and runs one frame; the tests then write levels and points into the
 * preferences, call the screen or press a button, and read back the store and the widgets. The
 * preferences are the shared state, so a test that writes them calls RefreshScreen or runs frames
 * before it looks at the widgets. The last test loads the real scene instead of the fixture.
 */
#include <gtest/gtest.h>

#include "core/PlayerSkills.h"
#include "core/SkillManager_script.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiService.h"

using namespace tv;

namespace {

// The upgrade screen as its scene lays it out: sections 1..3 under the root, squares 3..15.
struct SkillScreen {
  Engine e;
  GameObject* root = nullptr;
  SkillManager_script* screen = nullptr;
  std::vector<GameObject*> sounds;
  std::vector<Button*> buttons;
  std::vector<Text*> captions;  // one per button

  GameObject* uiObject(const std::string& name, Transform* parent) {
    GameObject* go = e.createObject(name, parent);
    go->addComponent<RectTransform>();
    return go;
  }
  Text* text(const std::string& name) { return uiObject(name, &root->transform())->addComponent<Text>(); }

  // The hook runs after the UI service is installed but before the root exists, so the preferences
  // and objects it makes are already there when the screen wakes.
  explicit SkillScreen(const std::function<void(Engine&)>& before = {}) {
    UiService::install(e);
    if (before) before(e);
    root = e.createObject("skillManager");
    // Kept inactive until the texts, sounds and buttons are assigned, so that the screen wakes
    // with its fields filled in.
    root->setActive(false);
    root->addComponent<RectTransform>();
    root->addComponent<Canvas>();
    // The title takes child slot 0, which puts hack, rewind and reflex at 1, 2 and 3. Adding
    // anything before the sections would shift the indices that section() relies on.
    uiObject("title", &root->transform());
    for (const char* s : {"hack", "rewind", "reflex"}) {
      GameObject* section = uiObject(s, &root->transform());
      // Children 0 to 2 get no Image. The 13 that do, 3 to 15, stand for levels 1 to 13.
      for (int i = 0; i < 16; ++i) {
        GameObject* sq = uiObject(std::string(s) + "_" + std::to_string(i), &section->transform());
        if (i >= 3) sq->addComponent<Image>();
      }
    }
    screen = root->addComponent<SkillManager_script>();
    screen->hackText = text("hackText");
    screen->rewindText = text("rewindText");
    screen->slowmoText = text("slowmoText");
    GameObject* badge = uiObject("badge", &root->transform());
    screen->scoreCircle_rt = badge->getComponent<RectTransform>();
    badge->transform().setLocalScale(Vec3(1));
    screen->scoreText = text("score");
    screen->availablePoints_text = text("points");
    // The order matters: the three downs are 0 to 2 and the three ups 3 to 5, matching the buttons
    // below, so index 5 is reflex up in both lists.
    for (const char* s : {"hack_down", "rewind_down", "reflex_down", "hack_up", "rewind_up", "reflex_up"}) {
      GameObject* snd = e.createObject(s, &root->transform());
      // By its registered name, as a scene adds it, so the screen can copy it.
      auto* src = static_cast<AudioSource*>(snd->addComponent("AudioSource"));
      src->playOnAwake = false;
      src->clip = AudioClip::create(s, 44100, 1, 44100);  // one second, long enough to overlap
      sounds.push_back(snd);
      screen->skill_sounds.push_back(snd);
    }
    // No click handler is attached here. A press changes a level because the screen ties each
    // button to a skill by its place in skillButtons.
    for (int b = 0; b < 6; ++b) {
      Button* button = uiObject("button" + std::to_string(b), &root->transform())->addComponent<Button>();
      captions.push_back(uiObject("caption", button->transform())->addComponent<Text>());
      buttons.push_back(button);
      screen->skillButtons.push_back(button);
    }
    root->setActive(true);
    e.frame(1.0f / 60.0f);
  }

  Preferences& prefs() { return e.prefs(); }
  Transform* section(int s) { return root->transform().child(s); }
  // Needs i from 3 to 15. The lower children have no Image, and callers use the result without a
  // null check.
  Image* square(int s, int i) { return section(s)->child(i)->gameObject()->getComponent<Image>(); }
  AudioSource* source(int sound, int k) { return screen->skill_sounds_array[sound][k].get(); }
  // Steps whole frames, so run(0.5f) is about 30 of them. The count does not depend on the time
  // scale, which lets a test run frames while game time is stopped.
  void run(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60.0f) e.frame(1.0f / 60.0f);
  }
};

}  // namespace

// A step up needs a level of at least 1 and below 13 and costs one point; a step down needs a
// level above 1 and up to 13 and gives one back. From 12 with 5 points, up ends at 13 with 4; from
// 2 with none, down ends at 1 with 1.
TEST(SkillsScreen, SpendAndRefundStayWithinOneToThirteenAndThePoints) {
  struct Case {
    float level;
    int points;
    bool up;
    float levelAfter;
    int pointsAfter;
  };
  for (Case c : {
           Case{13, 5, true, 13, 5},  // the top does not rise and costs nothing
           Case{12, 5, true, 13, 4}, Case{5, 1, true, 6, 0}, Case{5, 0, true, 5, 0},  // no points, no change
           Case{0, 3, true, 0, 3},                                                    // an unset level is not bought up
           Case{1, 0, false, 1, 0},                                                   // the bottom refunds nothing
           Case{2, 0, false, 1, 1}, Case{13, 0, false, 12, 1},
           Case{14, 0, false, 14, 0},  // beyond the range: no refund
       }) {
    SkillScreen s;
    // Neither a refresh nor a frame comes between these writes and the call, so the result has to
    // be worked out from the store and not from fields read when the screen was made.
    s.prefs().setFloat("rewindLevel", c.level);
    s.prefs().setInt("surveyPoints", c.points);
    if (c.up)
      s.screen->Increment_SkilLevel("rewindLevel");
    else
      s.screen->Decrement_SkilLevel("rewindLevel");
    EXPECT_FLOAT_EQ(s.prefs().getFloat("rewindLevel"), c.levelAfter) << c.level << (c.up ? " up" : " down");
    EXPECT_EQ(s.prefs().getInt("surveyPoints"), c.pointsAfter) << c.level << (c.up ? " up" : " down");
    // The fields follow the store at once.
    EXPECT_FLOAT_EQ(s.screen->skill_script->rewindLevel, c.levelAfter);
    // A skill that was not named keeps its first level.
    EXPECT_FLOAT_EQ(s.prefs().getFloat("hackLevel"), 1.0f);
  }
}

TEST(SkillsScreen, ButtonsSendTheirSkillAndEveryClickPlaysItsSoundInRotation) {
  SkillScreen s;
  s.prefs().setInt("surveyPoints", 2);
  // The screen was made with no points, when its plus buttons are closed. This refresh opens them
  // for the two points just stored.
  s.screen->RefreshScreen();
  s.buttons[5]->press();  // reflex up
  EXPECT_FLOAT_EQ(s.prefs().getFloat("reflexLevel"), 2.0f);
  s.screen->Decrement_SkilLevel("hackLevel");  // at the bottom already (its button is out of reach)
  EXPECT_FLOAT_EQ(s.prefs().getFloat("hackLevel"), 1.0f);
  // Two points less one for the reflex step. The refused hack step gave nothing back.
  EXPECT_EQ(s.prefs().getInt("surveyPoints"), 1);

  // Each sound has its object and two copies named after it.
  ASSERT_EQ(s.screen->skill_sounds_array.size(), 6u);
  for (auto& sources : s.screen->skill_sounds_array) ASSERT_EQ(sources.size(), 3u);
  EXPECT_EQ(s.source(5, 1)->gameObject()->name, "reflex_up1");
  EXPECT_EQ(s.source(5, 2)->gameObject()->name, "reflex_up2");
  EXPECT_EQ(s.source(5, 0)->gameObject(), s.sounds[5]);
  // The first click plays a copy; sounds play even when nothing changed.
  EXPECT_TRUE(s.source(5, 1)->isPlaying());
  EXPECT_FALSE(s.source(5, 0)->isPlaying());
  EXPECT_TRUE(s.source(0, 1)->isPlaying());

  s.screen->Increment_SkilLevel("reflexLevel");
  s.screen->Increment_SkilLevel("reflexLevel");  // no points left: the sound still plays
  // The index moves on before playing: the three reflex clicks use sources 1, 2 and then 0, which
  // is why playingNum_array[5] ends at 0. No frame runs between the clicks, so the one-second
  // clips overlap.
  EXPECT_TRUE(s.source(5, 2)->isPlaying());
  EXPECT_TRUE(s.source(5, 0)->isPlaying());
  EXPECT_EQ(s.screen->playingNum_array[5], 0);
  EXPECT_FLOAT_EQ(s.prefs().getFloat("reflexLevel"), 3.0f);

  // Cleared first, so that the message found below can come from this call alone.
  s.e.log().clear();
  s.screen->Increment_SkilLevel("speedLevel");
  EXPECT_TRUE(s.e.log().contains("no skill named \"speedLevel\""));
}

// Minus is open above level 1; plus is open below level 13 while there is a point to spend. At
// level 5 with no points that gives minus but not plus, and at 13 with 4 points the same.
TEST(SkillsScreen, PlusAndMinusAreOutOfReachWhileTheyCanDoNothing) {
  struct Case {
    float level;
    int points;
    bool minus, plus;  // for the hack section
  };
  for (Case c : {
           Case{1, 0, false, false},  // a new player: nothing to spend, nothing to take back
           Case{1, 3, false, true}, Case{5, 0, true, false}, Case{5, 2, true, true},
           Case{13, 4, true, false},  // at the top
       }) {
    SkillScreen s;
    s.prefs().setFloat("hackLevel", c.level);
    s.prefs().setInt("surveyPoints", c.points);
    s.screen->RefreshScreen();
    EXPECT_EQ(s.buttons[0]->interactable, c.minus) << c.level << " with " << c.points;
    EXPECT_EQ(s.buttons[3]->interactable, c.plus) << c.level << " with " << c.points;
  }
  // Availability follows the store: a point bought opens the minus, the last point spent closes
  // every plus; the captions dim and come back with it.
  SkillScreen s;
  Text* caption = s.captions[0];
  s.prefs().setInt("surveyPoints", 1);
  s.screen->RefreshScreen();
  EXPECT_LT(caption->color.a, 0.5f);
  s.buttons[3]->press();
  // Frames are needed here because the screen picks up the purchase on its own timed refresh. The
  // store now holds hack level 2 and no points.
  s.run(0.1f);
  EXPECT_TRUE(s.buttons[0]->interactable);
  EXPECT_FLOAT_EQ(caption->color.a, 1);
  for (int b = 3; b < 6; ++b) EXPECT_FALSE(s.buttons[b]->interactable) << b;
}

TEST(SkillsScreen, InsideATerminalHackTheScreenIsSilentButWorks) {
  // Set through the hook because the sound sources are gathered while the screen is being set up;
  // the flag must be in the store by then.
  SkillScreen s([](Engine& e) { e.prefs().setInt("DoorTerminal", 1); });
  for (auto& sources : s.screen->skill_sounds_array) EXPECT_TRUE(sources.empty());
  EXPECT_EQ(s.root->transform().find("hack_up1"), nullptr);
  s.prefs().setInt("surveyPoints", 1);
  s.screen->Increment_SkilLevel("hackLevel");
  // Rewind is at level 1, so nothing is refunded and the total stays at 1 - 1 = 0.
  s.screen->Decrement_SkilLevel("rewindLevel");
  EXPECT_FLOAT_EQ(s.prefs().getFloat("hackLevel"), 2.0f);
  EXPECT_EQ(s.prefs().getInt("surveyPoints"), 0);
  for (GameObject* snd : s.sounds) EXPECT_FALSE(snd->getComponent<AudioSource>()->isPlaying());
}

TEST(SkillsScreen, CreationFindsTheSkillsAndFirstLevelsAreOne) {
  SkillScreen alone;  // on the start menu: no HUD, so the screen carries its own skills
  EXPECT_FALSE(alone.screen->inGame);
  EXPECT_EQ(alone.screen->skill_script.get(), alone.root->getComponent<PlayerSkills>());
  for (const char* k : {"hackLevel", "rewindLevel", "reflexLevel"}) EXPECT_FLOAT_EQ(alone.prefs().getFloat(k), 1.0f);

  PlayerSkills* avatar = nullptr;
  // The level of 7 is stored before PlayerSkills is added, so this checks that creating the skills
  // fills in missing levels without overwriting one that exists.
  SkillScreen level([&](Engine& e) {
    e.createObject("HUD")->tag = "UI";
    GameObject* player = e.createObject("Player");
    player->tag = "Player";
    e.prefs().setFloat("hackLevel", 7.0f);
    avatar = player->addComponent<PlayerSkills>();
  });
  EXPECT_TRUE(level.screen->inGame);
  EXPECT_EQ(level.screen->skill_script.get(), avatar);
  EXPECT_EQ(level.root->getComponent<PlayerSkills>(), nullptr);
  EXPECT_FLOAT_EQ(level.prefs().getFloat("hackLevel"), 7.0f);  // an existing level stays
}

TEST(SkillsScreen, SquaresSitInARowAndShowTheLevel) {
  SkillScreen s;
  s.prefs().setFloat("hackLevel", 4.0f);
  s.prefs().setFloat("reflexLevel", 13.0f);
  s.screen->RefreshScreen();
  for (int i = 3; i <= 15; ++i) {
    RectTransform* rt = s.section(1)->child(i)->gameObject()->getComponent<RectTransform>();
    // Squares stand 32.5 apart starting from -95, so square 15 is at 12 x 32.5 - 95 = 295.
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, (i - 3) * 32.5f - 95.0f) << i;
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 0.0f);
    // Level n lights squares 3 to n + 2: hack at 4 reaches square 6, reflex at 13 reaches 15, and
    // the untouched rewind at 1 lights square 3 alone.
    const bool on = i <= 6;
    EXPECT_EQ(s.square(1, i)->fillCenter, on) << i;
    EXPECT_FLOAT_EQ(s.square(1, i)->color.a, on ? 1.0f : 50.0f / 255.0f) << i;
    EXPECT_TRUE(s.square(3, i)->fillCenter) << i;
    EXPECT_EQ(s.square(2, i)->fillCenter, i == 3) << i;
  }
  EXPECT_FLOAT_EQ(s.section(1)->child(15)->gameObject()->getComponent<RectTransform>()->anchoredPosition().x, 295.0f);
}

TEST(SkillsScreen, RefreshShowsPointsAndFixedTuningWhileTimeIsStopped) {
  SkillScreen s;
  s.prefs().setString("language", "EN");
  // With game time stopped, the refresh and the badge's shrinking must run on real time or nothing
  // below would change.
  s.e.time().setTimeScale(0);
  s.run(0.5f);
  // No points: the badge shrinks away.
  EXPECT_LT(s.screen->scoreCircle_rt->transform()->localScale().x, 0.01f);
  EXPECT_EQ(s.screen->availablePoints_text->text, "Available points: 0");
  EXPECT_EQ(s.screen->hackText->text, "Hack speed\n35.0 GHz");
  EXPECT_EQ(s.screen->rewindText->text, "Rewind charge time\n10.00s");
  EXPECT_EQ(s.screen->slowmoText->text, "Reflex buffer\n08.50s");

  s.prefs().setInt("surveyPoints", 1);
  s.run(1.0f);
  EXPECT_GT(s.screen->scoreCircle_rt->transform()->localScale().x, 0.99f);
  EXPECT_EQ(s.screen->scoreText->text, "1");
  EXPECT_EQ(s.screen->availablePoints_text->text, "Available points: 1");

  // Nothing calls the screen after these two writes; its own refresh has to notice both the
  // language and the level.
  s.prefs().setString("language", "TH");
  s.prefs().setFloat("hackLevel", 3.0f);
  s.run(0.1f);
  EXPECT_EQ(s.screen->availablePoints_text->text, "แต้มที่ใช้ได้: 1");
  EXPECT_FLOAT_EQ(s.screen->skill_script->hackLevel, 3.0f);  // levels re-read from the store
}

TEST(SkillsScreen, TheShippedSceneIsWiredToItsButtonsTextsAndSounds) {
  Engine e;
  UiService::install(e);
  e.prefs().setString("language", "EN");
  e.prefs().setInt("surveyPoints", 2);
  ASSERT_TRUE(e.scenes().loadBuildList());
  e.scenes().loadScene("skillManager", LoadMode::Additive);
  e.frame(1.0f / 60.0f);
  EXPECT_FALSE(e.log().contains("scene skillManager")) << "the scene binds cleanly";
  auto* screen = e.findObjectOfType<SkillManager_script>();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->skillButtons.size(), 6u);
  for (auto& sources : screen->skill_sounds_array) EXPECT_EQ(sources.size(), 3u);
  screen->skillButtons[4]->press();  // rewind up
  EXPECT_FLOAT_EQ(e.prefs().getFloat("rewindLevel"), 2.0f);
  EXPECT_TRUE(screen->skill_sounds_array[4][1]->isPlaying());
  // Three frames make 0.05 s, enough to cover that interval. The two stored points less the one
  // spent leave 1.
  for (int i = 0; i < 3; ++i) e.frame(1.0f / 60.0f);  // the next refresh, 0.02 s on
  EXPECT_EQ(screen->availablePoints_text->text, "Available points: 1");
  EXPECT_EQ(screen->hackText->text, "Hack speed\n35.0 GHz");
}
