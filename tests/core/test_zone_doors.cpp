// Zone doors: leaves and solidity, the zone clock (real time, paused with the HUD, zeroed by a
// death), the result on the way out (flags, rank, record line, saved best time) and the
// achievement lines; memory-level doors; the time format, the ranks and the zone word.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/LevelEnd_continuous.h"
#include "core/LocalizationJSONParser.h"
#include "core/PrefKeys.h"
#include "core/StartMenu_Time.h"
#include "core/doorScript.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "story/Info_collider.h"
#include "support/AvatarWorld.h"
#include "ui/UI_script.h"

namespace {

constexpr int kZone = 5;  // par 90

// A zone along +x: the entry door at x = 0 on an open passage, the exit door at x = 10 on the
// gate, laid out as the doors read their scene.
struct ZoneWorld : tv::test::AvatarWorld {
  UI_script* ui = nullptr;
  LevelEnd_continuous* gate = nullptr;
  doorScript* entry = nullptr;
  doorScript* exit = nullptr;
  tv::BoxCollider* body = nullptr;

  // The prefs hook runs after the language is set and before any door is made, so it can store
  // records and modes that the doors will find. Without withGate the exit's parent has no
  // LevelEnd_continuous.
  explicit ZoneWorld(const std::string& scene = "split_5", bool withGate = true,
                     const std::function<void(tv::Preferences&)>& prefs = {})
      : AvatarWorld(scene) {
    tv::Engine& en = e();
    en.scenes().activeScene()->buildIndex = 12 + kZone;
    PrefKeys::language.set(en.prefs(), "EN");
    if (prefs) prefs(en.prefs());
    // Everything wakes together, as a loaded scene does: the gates add their ring last.
    en.beginAwakeBatch();
    ui = hud()->addComponent<UI_script>();
    // Each door hangs under the object that carries its gate: the exit under Gate, the entry under
    // Passage. Doors look to their parent for the gate, so the nesting must be kept.
    tv::GameObject* section = make("Scene_5");
    tv::GameObject* a = en.createObject("A", &section->transform());
    tv::GameObject* b = en.createObject("B", &a->transform());
    tv::GameObject* g = en.createObject("Gate", &b->transform());
    en.createObject("L0", &g->transform());
    en.createObject("L1", &g->transform());
    if (withGate) gate = g->addComponent<LevelEnd_continuous>();
    exit = door("ExitDoor", g, 10);
    tv::GameObject* passage = en.createObject("Passage", &a->transform());
    // Open from the start, while the exit's gate stays locked until a test unlocks it.
    passage->addComponent<LevelEnd_continuous>()->unlocked = true;
    entry = door("EntryDoor", passage, 0);
    build(tv::Vec3(-3, 0, 0));
    en.endAwakeBatch();
    // Tests hand this collider to onTriggerEnter themselves, so entering a door does not depend on
    // the physics step.
    body = player->addComponent<tv::BoxCollider>();
    frames(1);
  }
  doorScript* door(const std::string& name, tv::GameObject* parent, float x) {
    tv::GameObject* d = e().createObject(name, &parent->transform());
    d->transform().setPosition(tv::Vec3(x, 0, 0));
    d->addComponent<tv::BoxCollider>()->setIsTrigger(true);
    // The order fixes the child indices: the frame is 0 and the leaves are 1 and 2. The door
    // script comes last so that it wakes with its collider and children present.
    for (const char* c : {"Frame", "Leaf1", "Leaf2"}) e().createObject(c, &d->transform());
    return d->addComponent<doorScript>();
  }
  // Moves the avatar and the hub's raycastPoint together, so that the two never disagree about
  // which side of a door the player is on.
  void at(float x) {
    player->transform().setPosition(tv::Vec3(x, 0, 0));
    hub->raycastPoint = player->transform().position();
  }
  // In through the entry and on to the middle of the zone, the exit open ahead.
  void enterZone() {
    // The entry must be triggered before the player moves on, as that starts the exit's clock. The
    // single frame at the end already counts as 1/60 s of zone time.
    at(0);
    entry->onTriggerEnter(*body);
    at(5);
    if (gate) gate->unlocked = true;
    frames(1);
  }
  // Out past the exit after `seconds` in the zone (the HUD paused for the exit frame so the
  // clock reads exactly that), then long enough for every line to be typed.
  void leaveAfter(float seconds) {
    // Writes the time straight into the door rather than running that many seconds of frames. At
    // 12.5 the player is 2.5 past the exit, and 150 frames give the typing 2.5 s.
    exit->timer = seconds;
    ui->paused = true;
    at(12.5f);
    frames(1);
    ui->paused = false;
    frames(150);
  }
  // Child 0 holds the time and rank, 1 to 3 the achievement lines, and 4 to 6 their marks. Call it
  // only once the exit has its overviewCanvas, which memory-level doors lack.
  std::string panel(int child) const {
    tv::Transform* c = exit->overviewCanvas->transform().child(child);
    return c->gameObject()->getComponent<tv::Text>()->text;
  }
};

}  // namespace

TEST(ZoneTime, MinutesSecondsHundredths) {
  struct Case {
    float t;
    const char* text;
  };
  // 75.5 s splits into 1 minute, 15 seconds and 50 hundredths. 59.999 must stay at 99 hundredths
  // and not carry into the next second. The menu and the door each have their own parser, and the
  // two must agree.
  for (Case c : {Case{75.5f, "1:15:50"}, Case{9.25f, "0:09:25"}, Case{59.999f, "0:59:99"}, Case{0, "0:00:00"}}) {
    EXPECT_EQ(StartMenu_Time::Parse_Timer_To_String(c.t), c.text);
    EXPECT_EQ(doorScript::Parse_Timer_To_String(c.t), c.text);
  }
}

TEST(ZoneTime, RanksAgainstTheParAndTheSavedFlags) {
  struct Case {
    int zone;
    float time;
    bool flags;  // both "_undetected" and "_perfectHacking" saved
    const char* token;
  };
  // Against the par of 90, 100 s still earns S with both flags and A+ without, 180 s (twice par)
  // is a C and 240 s an E. Zones 36 and -1 have no par, so they get a dash and a log line.
  for (Case c : {Case{5, 100, true, " [S]"}, Case{5, 100, false, " [A+]"}, Case{5, 180, true, " [C]"},
                 Case{4, 45, false, " [A]"}, Case{5, 240, true, " [E]"}, Case{5, 1000, true, " [E]"},
                 Case{36, 10, true, " [-]"}, Case{-1, 10, true, " [-]"}}) {
    tv::Engine e;
    PrefKeys::zoneUndetected(c.zone).set(e.prefs(), c.flags ? 1 : 0);
    PrefKeys::zonePerfectHacking(c.zone).set(e.prefs(), c.flags ? 1 : 0);
    EXPECT_EQ(StartMenu_Time::Return_Ranking_Timer(c.time, c.zone), c.token) << c.zone << " at " << c.time;
    if (std::string(c.token) == " [-]") {
      EXPECT_TRUE(e.log().contains("has no par time"));
    }
  }
  tv::Engine e;
  PrefKeys::zoneUndetected(5).set(e.prefs(), 1);  // one flag alone is no S
  EXPECT_EQ(StartMenu_Time::Return_Ranking_Timer(100, 5), " [A+]");
}

TEST(ZoneDoors, ZoneWordOfRowSixtyThree) {
  struct Case {
    const char* row;
    const char* lang;
    const char* word;
  };
  // The word is taken before the bracket for EN and es and after it for AR and CN, so "Qu(#)Yu"
  // gives "Yu". A row with no bracket comes back whole.
  for (Case c : {Case{"Zone(#)", "EN", "Zone"}, Case{"(#)Mintaqa", "AR", "Mintaqa"}, Case{"Qu(#)Yu", "CN", "Yu"},
                 Case{"Zona(#)", "es", "Zona"}, Case{"Zone", "AR", "Zone"}, Case{"ERROR", "CN", "ERROR"}})
    EXPECT_EQ(doorScript::ZoneWord(c.row, c.lang), c.word) << c.row << " " << c.lang;
}

TEST(ZoneDoors, LeavesOpenForThePlayerAtAnOpenGateAndTurnSolidBehindIt) {
  ZoneWorld w;
  w.at(9);
  w.exit->onTriggerEnter(*w.body);
  w.frames(20);
  EXPECT_FLOAT_EQ(w.exit->door1_lerp, 0) << "the gate is locked";
  EXPECT_FALSE(w.exit->firstEntered);
  // The trigger is not sent again: the door still knows the player is close and opens once the
  // gate does. A third of a second is 20 frames, with one to spare.
  w.gate->unlocked = true;
  w.frames(21);  // a full stroke takes a third of a second
  EXPECT_FLOAT_EQ(w.exit->door1_lerp, 1);
  EXPECT_TRUE(tv::math::approxEqual(w.exit->door1->transform().localPosition(), tv::Vec3(0, 0, -4.5f)));
  EXPECT_TRUE(tv::math::approxEqual(w.exit->door2->transform().localPosition(), tv::Vec3(0, 0, 4.5f)));
  EXPECT_EQ(w.exit->transform()->child(0)->gameObject()->layer, 21);

  w.at(11);
  // 84 frames are 1.4 s and 12 more make 1.6 s, so the door turns solid somewhere between the two.
  w.frames(84);
  EXPECT_TRUE(w.exit->boxCol->isTrigger()) << "still a trigger at 1.4 s past";
  w.frames(12);
  EXPECT_FALSE(w.exit->boxCol->isTrigger()) << "solid at 1.6 s past";
  // The door stands at x = 10, so this is 6.5 away. Leaving its range is what lets the leaves
  // close again.
  w.at(16.5f);
  w.frames(1);
  EXPECT_FALSE(w.exit->playerClose) << "more than 5 along x";
  w.frames(21);
  EXPECT_FLOAT_EQ(w.exit->door1_lerp, 0);
  w.at(9);
  w.frames(1);
  EXPECT_TRUE(w.exit->boxCol->isTrigger()) << "a trigger again on the near side";
}

TEST(ZoneDoors, TheClockRunsInRealSecondsAndStopsWhilePaused) {
  ZoneWorld w;
  // On game time the clock would read about half of what is expected below. The 61 frames are the
  // one in enterZone plus these 60.
  w.e().time().setTimeScale(0.5f);
  w.enterZone();
  w.frames(60);
  EXPECT_NEAR(w.exit->timer, 61 / 60.0f, 1e-3f) << "real time, whatever the time scale";
  EXPECT_EQ(w.hub->doorScript_component.get(), w.exit);
  EXPECT_EQ(w.exit->timerAtExit_textComp->text, "0:01:02");  // 1.0167 s, to the nearest hundredth
  w.ui->paused = true;
  w.frames(60);
  EXPECT_NEAR(w.exit->timer, 61 / 60.0f, 1e-3f);
  EXPECT_FALSE(w.entry->levelEntryDoor) << "the entry door has no entry of its own: untimed";
  EXPECT_FLOAT_EQ(w.entry->timer, 0);
}

TEST(ZoneDoors, ADeathZeroesTheTimeAndRestoresTheFlags) {
  ZoneWorld w;
  w.enterZone();
  w.frames(30);
  // Lowered by hand so that the reset on death can be seen; they start out true.
  w.exit->undetected = w.exit->noRewind = w.exit->perfectHacking = false;
  w.avatar->alive = false;
  w.frames(1);
  EXPECT_FLOAT_EQ(w.exit->timer, 0);
  EXPECT_TRUE(w.exit->undetected && w.exit->noRewind && w.exit->perfectHacking);
  // Thrown past the exit while dead: no way out, nothing saved; alive there, it is the exit.
  w.at(12.5f);
  // Being beyond the door is not enough to finish the zone. The exit counts once the avatar is
  // alive there, with no new trigger needed.
  w.frames(2);
  EXPECT_FALSE(w.exit->firstExited);
  EXPECT_FALSE(PrefKeys::zoneEscaped(kZone).exists(w.e().prefs()));
  w.avatar->alive = true;
  w.frames(2);
  EXPECT_TRUE(w.exit->firstExited);
}

TEST(ZoneDoors, TheFirstExitSavesFlagsBeforeTheRankAndTypesTheResult) {
  ZoneWorld w;
  w.enterZone();
  // 100 s prints as 1:40:00. The rank is worked out from the saved flags, so saving them after it
  // would give A+ here on a first run.
  w.leaveAfter(100);
  EXPECT_TRUE(w.exit->firstExited);
  EXPECT_EQ(w.panel(0), "1:40:00 -  [S] RANK") << "the flags were saved before the rank";
  tv::Preferences& p = w.e().prefs();
  EXPECT_FLOAT_EQ(PrefKeys::zoneTime(kZone).get(p), 100);
  for (const PrefKeys::IntKey& k : {PrefKeys::zoneEscaped(kZone), PrefKeys::zoneUndetected(kZone),
                                    PrefKeys::zoneNoRewind(kZone), PrefKeys::zonePerfectHacking(kZone)})
    EXPECT_EQ(k.get(p), 1) << k.key;
  EXPECT_TRUE(w.e().log().contains("zonetext: zone_5_time"));
  // The rows run downwards as the lines go down the panel: 88 on child 1, 87 on 2 and 86 on 3,
  // each with its mark three children further on.
  const int rows[] = {88, 87, 86};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(w.panel(i + 1), LocalizationJSONParser::Return_LocalizedText(LocalizationJSONParser::UI, rows[i], "EN"));
    tv::GameObject* mark = w.exit->overviewCanvas->transform().child(i + 4)->gameObject();
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_EQ(mark->getComponent<tv::Image>()->sprite, w.exit->check_sprite);
  }
  // Done for the rest of the scene's life.
  w.at(5);
  // Going back inside must not restart the clock, or the finished time would drift from 100.
  w.frames(30);
  EXPECT_FLOAT_EQ(w.exit->timer, 100);
}

TEST(ZoneDoors, LaterRunsRecordOnlyWhatIsFasterInTheirModesKey) {
  struct Case {
    const char* what;
    bool hard;
    float stored;  // 0: no record yet
    float run;
    bool detected;
    const char* text;
    float saved;
  };
  // A new record needs an older time in the same mode's key: 100 beats 120 and is saved, but loses
  // to 90, which stays. A first time is saved without the record line.
  for (Case c : {
           Case{"faster", false, 120, 100, false, "1:40:00 -  [S] RANK\nNEW RECORD!", 100},
           Case{"slower", false, 90, 100, false, "1:40:00 -  [S] RANK", 90},
           Case{"seen this time, flags kept from before", false, 120, 100, true, "1:40:00 -  [S] RANK\nNEW RECORD!",
                100},
           Case{"hard mode's own key", true, 0, 100, false, "1:40:00 -  [S] RANK", 100},
       }) {
    ZoneWorld w("split_5", true, [&](tv::Preferences& p) {
      PrefKeys::easyModeZero_hardModeOne.set(p, c.hard ? 1 : 0);
      PrefKeys::zoneTime(kZone).set(p, 50);  // the other mode's record is never compared
      // In the normal-mode cases this overwrites the 50 set above. The hard case skips it, so its
      // flags and S rank have to be earned in this run.
      if (c.stored > 0) {
        (c.hard ? PrefKeys::zoneTimeHard(kZone) : PrefKeys::zoneTime(kZone)).set(p, c.stored);
        PrefKeys::zoneUndetected(kZone).set(p, 1);
        PrefKeys::zonePerfectHacking(kZone).set(p, 1);
      }
    });
    w.enterZone();
    // Lowered after entering, as if a robot had seen the player on this run.
    if (c.detected) w.exit->undetected = false;
    w.leaveAfter(c.run);
    EXPECT_EQ(w.panel(0), c.text) << c.what;
    const PrefKeys::FloatKey key = c.hard ? PrefKeys::zoneTimeHard(kZone) : PrefKeys::zoneTime(kZone);
    EXPECT_FLOAT_EQ(key.get(w.e().prefs()), c.saved) << c.what;
    if (c.hard) {
      EXPECT_FLOAT_EQ(PrefKeys::zoneTime(kZone).get(w.e().prefs()), 50);
    }
    // The mark shows this run and the rank the saved flags, so a player seen now can read an S
    // beside an unchecked line.
    if (c.detected) {
      EXPECT_EQ(w.exit->overviewCanvas->transform().child(5)->gameObject()->getComponent<tv::Image>()->sprite,
                w.exit->uncheck_sprite);
    }
  }
}

TEST(ZoneDoors, FirstRunSeenNeverEarnsTheSRank) {
  ZoneWorld w;
  w.enterZone();
  // No earlier run left a saved flag here, so this run's failure decides the rank, unlike the case
  // above that kept its S.
  w.exit->undetected = false;
  w.leaveAfter(100);
  EXPECT_EQ(w.panel(0), "1:40:00 -  [A+] RANK");
  EXPECT_EQ(PrefKeys::zoneUndetected(kZone).get(w.e().prefs()), 0);
}

TEST(ZoneDoors, MemoryLevelDoorsOpenWithAnyGateAreUntimedAndLabelled) {
  // The scene's name is what differs from the other tests. It makes the doors ignore their gate
  // and carry a zone label instead of a clock.
  ZoneWorld w("memory_5");
  w.frames(1);
  EXPECT_TRUE(w.exit->NoLockNeeded);
  EXPECT_FALSE(w.gate->unlocked);
  w.at(9);
  w.exit->onTriggerEnter(*w.body);
  w.frames(21);
  EXPECT_FLOAT_EQ(w.exit->door1_lerp, 1) << "opens with its gate locked";
  // The entry did register, so the zero timer and absent exit below come from the door being
  // untimed, not from a missed trigger.
  EXPECT_TRUE(w.exit->firstEntered);
  w.at(12.5f);
  w.frames(30);
  EXPECT_FLOAT_EQ(w.exit->timer, 0);
  EXPECT_FALSE(w.exit->firstExited);
  EXPECT_FALSE(w.exit->overviewCanvas) << "no result panel";
  Info_collider* label = w.exit->gameObject()->getComponentInChildren<Info_collider>();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->col_text, "ZONE 5");  // row 63 as the table gives it, up to the bracket
  EXPECT_EQ(label->textSize, 26);
  EXPECT_TRUE(tv::math::approxEqual(label->transform()->localPosition(), tv::Vec3(0, -2.5f, 0)));
}

TEST(ZoneDoors, ADoorWithoutAGateOutsideMemoryLevelsStaysClosedAndSaysSo) {
  ZoneWorld w("split_5", false);
  w.at(9);
  w.exit->onTriggerEnter(*w.body);
  w.frames(30);
  EXPECT_FLOAT_EQ(w.exit->door1_lerp, 0);
  // The door complains once, not on each of the frames run above.
  EXPECT_EQ(w.e().log().count("no gate on its parent"), 1);
}
