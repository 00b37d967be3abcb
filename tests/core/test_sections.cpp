// Level sections: which children a section switches, the radius, and what leaving undoes.
#include <gtest/gtest.h>

#include "core/LevelEnd_continuous.h"
#include "core/Scene_activateObj.h"
#include "hacking/SecurityTerminal.h"
#include "opposition/WireScript.h"
#include "opposition/memory_object_Float.h"
#include "support/AvatarWorld.h"

namespace {

// A terminal that only holds its lock state.
struct StillTerminal : SecurityTerminal {
  // The empty overrides keep the terminal from changing its own lock or percentage between frames,
  // so any change a test sees was made by the section or by the test.
  void awake() override {}
  void start() override {}
  void update() override {}
  void fixedUpdate() override {}
};

struct SectionWorld : tv::test::AvatarWorld {
  tv::GameObject* root = nullptr;
  tv::GameObject* enemies = nullptr;
  tv::GameObject* other = nullptr;
  StillTerminal* terminal = nullptr;
  WireScript* wire = nullptr;
  LevelEnd_continuous* gate = nullptr;
  Scene_activateObj* section = nullptr;

  // The scene name decides the kind of section: "memory_room" gives a memory level, the default an
  // ordinary one.
  explicit SectionWorld(const std::string& sceneName = "CombineTest") : AvatarWorld(sceneName) {
    build();
    engine->beginAwakeBatch();  // the section wakes as a loaded scene does, children and all
    root = make("Scene_7", "Untagged", tv::Vec3(10, 0, 0));
    auto child = [&](const std::string& n) { return engine->createObject(n, &root->transform()); };
    enemies = child("Enemies_hall");
    tv::GameObject* t = child("securityTerminal_A");
    terminal = t->addComponent<StillTerminal>();
    wire = child("Wires")->addComponent<WireScript>();
    tv::GameObject* gateHolder = child("Exit");
    // The gate sits one level deeper than the other parts, under "Exit", so the section has to
    // look below its direct children to find it.
    gate = engine->createObject("Gate", &gateHolder->transform())->addComponent<LevelEnd_continuous>();
    other = child("Walls");
    tv::GameObject* furniture = child("Furnitures");
    for (int i = 0; i < 3; ++i) engine->createObject("Chair", &furniture->transform());
    // Added last, when the children already stand, and its offset is set before the batch ends.
    section = root->addComponent<Scene_activateObj>();
    section->centerOffset = tv::Vec3(5, 0, 0);  // the centre stands at (15, 0, 0)
    engine->endAwakeBatch();
  }
  // Puts every lockable part into the opposite of its locked state, so each relock has something
  // visible to undo. Layer 21 merely differs from the 13 expected after relocking.
  void openEverything() {
    terminal->unlocked = true;
    terminal->percentage = 100;
    wire->playerKilled = true;
    gate->unlocked = true;
    gate->gameObject()->layer = 21;
  }
};

}  // namespace

TEST(Sections, OnlyChildrenNamedForRobotsTerminalsTurretsOrFurnitureAreSwitched) {
  struct Case {
    const char* name;
    bool switched;
  };
  // The match is on the start of the name and minds upper and lower case: "Enemies_hall" passes,
  // while "enemies", "Turret" and "SecurityTerminal_A" do not.
  for (const Case& c : {Case{"Enemies", true}, Case{"Enemies_hall", true}, Case{"securityTerminal_A", true},
                        Case{"turret_row", true}, Case{"Furnitures_2", true}, Case{"SecurityTerminal_A", false},
                        Case{"enemies", false}, Case{"Turret", false}, Case{"Walls", false}, Case{"", false}})
    EXPECT_EQ(Scene_activateObj::IsSwitchedChild(c.name), c.switched) << '"' << c.name << '"';

  SectionWorld w;
  ASSERT_EQ(w.section->childrenToActivate_array.size(), 3u);  // the robots, the terminal, the furniture
  EXPECT_EQ(w.section->terminal_scripts.size(), 1u);
  // The wires are found for relocking although "Wires" is not among the switched children; the two
  // lists are independent.
  EXPECT_EQ(w.section->wire_scripts.size(), 1u);
  EXPECT_TRUE(w.section->levelEnd);
}

TEST(Sections, ARobotIsOnJustInsideTheRadiusAndOffAtIt) {
  struct Case {
    float x;  // the player's distance from the centre along x
    bool on;
  };
  // The radius is 45 and the comparison strict: 44.99 is inside, 45 itself is outside. Each case
  // builds a new world, so no state carries over from the one before.
  for (const Case& c : {Case{45.0f, false}, Case{44.99f, true}, Case{0, true}, Case{60, false}}) {
    SectionWorld w;
    w.player->transform().setPosition(tv::Vec3(15 + c.x, 0, 0));
    w.frames(1);
    // The tolerance is a tenth of the 0.01 between the two edge cases, so they cannot be mistaken
    // for each other.
    EXPECT_NEAR(w.section->distance, c.x, 1e-3f);
    EXPECT_EQ(w.enemies->activeSelf(), c.on) << c.x;
    EXPECT_EQ(w.section->childrenActivated, c.on) << c.x;
    EXPECT_TRUE(w.other->activeSelf()) << "other children stay as the scene left them";
  }
}

TEST(Sections, LeavingRelocksTerminalsWiresAndGateAndComingBackFindsThemLocked) {
  SectionWorld w;
  w.player->transform().setPosition(tv::Vec3(15, 0, 0));
  w.frames(1);
  w.openEverything();
  w.frames(1);
  EXPECT_TRUE(w.terminal->unlocked) << "inside, nothing is undone";
  // 80 is 65 units from the centre at 15, well outside the radius. One frame out there is enough
  // to relock everything.
  w.player->transform().setPosition(tv::Vec3(80, 0, 0));
  w.frames(1);
  w.player->transform().setPosition(tv::Vec3(15, 0, 0));
  w.frames(1);
  // Checked only after the return, which shows both that leaving relocked the parts and that
  // coming back does not restore the opened state.
  EXPECT_FALSE(w.terminal->unlocked);
  EXPECT_FLOAT_EQ(w.terminal->percentage, 0);
  EXPECT_FALSE(w.wire->playerKilled);
  EXPECT_FALSE(w.gate->unlocked);
  EXPECT_EQ(w.gate->gameObject()->layer, 13);
  EXPECT_TRUE(w.enemies->activeSelf());
}

TEST(Sections, AMemoryLevelKeepsWhatWasDoneAndLetsItsFurnitureFloatOnePieceAFrame) {
  SectionWorld w("memory_room");
  ASSERT_TRUE(w.section->memoryLevel);
  ASSERT_EQ(w.section->memoryFurnitures.size(), 3u);
  // Counts the pieces that have been given the floating component so far.
  auto floating = [&] {
    int n = 0;
    for (auto& f : w.section->memoryFurnitures) n += f->getComponent<memory_object_Float>() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(floating(), 1) << "the first piece at creation";
  w.frames(1);
  EXPECT_EQ(floating(), 2);
  // One piece was left, so the first of these frames completes the set and the other two must add
  // nothing.
  w.frames(3);
  EXPECT_EQ(floating(), 3);

  // The gate carries a memory flag of its own, apart from the section's, and the test sets it by
  // hand.
  w.gate->memoryLevel = true;
  w.openEverything();
  w.player->transform().setPosition(tv::Vec3(80, 0, 0));
  w.frames(2);
  // A memory level still switches its robots off by distance; it is only the relocking that it
  // leaves out.
  EXPECT_FALSE(w.enemies->activeSelf());
  EXPECT_TRUE(w.terminal->unlocked);
  EXPECT_TRUE(w.wire->playerKilled);
  EXPECT_TRUE(w.gate->unlocked);
}

TEST(Sections, ARewindRelocksTheGateOnlyAndASectionWithoutOneIsFine) {
  SectionWorld w;
  w.player->transform().setPosition(tv::Vec3(15, 0, 0));
  w.frames(1);
  w.openEverything();
  w.section->Lock_LevelEnd();
  EXPECT_FALSE(w.gate->unlocked);
  // Still open after Lock_LevelEnd(), so the terminal found locked at the end can only be the work
  // of ReLock().
  EXPECT_TRUE(w.terminal->unlocked);
  w.engine->destroyImmediate(w.gate->gameObject());
  // With the gate destroyed, both calls must cope with its absence, and ReLock() must still go on
  // to the terminal.
  w.section->Lock_LevelEnd();
  w.section->ReLock();
  EXPECT_FALSE(w.terminal->unlocked);
}
