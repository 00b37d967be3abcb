/*
 * Checks how the player's skill levels pass between the preferences and the component's fields.
 * Creation reads the stored levels, clamps them to 1 to 13 and writes them back; after that a
 * frame clamps the fields alone. The tuning values are checked to be the same constants at high
 * levels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/PlayerSkills.h"
#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"

using namespace tv;

TEST(PlayerSkills, CreationClampsTheSavedLevelsAndWritesThemBack) {
  Engine e;
  Preferences& p = e.prefs();
  p.setFloat("hackLevel", 20.0f);
  p.setFloat("rewindLevel", 0.0f);
  // NaN compares false with every number, so a plain pair of range checks would let it through; it
  // has to come out as 1.
  p.setFloat("reflexLevel", std::nanf(""));
  PlayerSkills* s = e.createObject("Player")->addComponent<PlayerSkills>();
  EXPECT_FLOAT_EQ(s->hackLevel, 13.0f);
  EXPECT_FLOAT_EQ(s->rewindLevel, 1.0f);
  // The field slowmoLevel is stored under the key "reflexLevel".
  EXPECT_FLOAT_EQ(s->slowmoLevel, 1.0f);
  EXPECT_FLOAT_EQ(p.getFloat("hackLevel"), 13.0f);
  EXPECT_FLOAT_EQ(p.getFloat("rewindLevel"), 1.0f);
  EXPECT_FLOAT_EQ(p.getFloat("reflexLevel"), 1.0f);
}

TEST(PlayerSkills, MissingLevelsAreStoredAsOne) {
  Engine e;
  e.createObject("Player")->addComponent<PlayerSkills>();
  for (const char* k : {"hackLevel", "rewindLevel", "reflexLevel"}) {
    EXPECT_TRUE(e.prefs().hasKey(k)) << k;
    EXPECT_FLOAT_EQ(e.prefs().getFloat(k), 1.0f) << k;
  }
}

TEST(PlayerSkills, FieldsAreClampedEachFrameWithoutTouchingTheStore) {
  Engine e;
  PlayerSkills* s = e.createObject("Player")->addComponent<PlayerSkills>();
  s->hackLevel = 40.0f;
  s->slowmoLevel = -3.0f;
  e.frame(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(s->hackLevel, 13.0f);
  EXPECT_FLOAT_EQ(s->slowmoLevel, 1.0f);
  // Still the 1 that creation stored: neither the 40 nor its clamped 13 was saved.
  EXPECT_FLOAT_EQ(e.prefs().getFloat("hackLevel"), 1.0f);
}

TEST(PlayerSkills, TuningIsFixedWhateverTheLevels) {
  Engine e;
  e.prefs().setFloat("hackLevel", 13.0f);
  e.prefs().setFloat("rewindLevel", 13.0f);
  PlayerSkills* s = e.createObject("Player")->addComponent<PlayerSkills>();
  EXPECT_FLOAT_EQ(s->RobotHackSpeed(), 35.0f);
  EXPECT_FLOAT_EQ(s->TerminalHackSpeed(), 8.75f);
  EXPECT_FLOAT_EQ(s->RewindChargeTime(), 10.0f);
  EXPECT_FLOAT_EQ(s->RewindLength(), 8.5f);
  EXPECT_FLOAT_EQ(s->ReflexLength(), 2.5f);
  EXPECT_FLOAT_EQ(s->ReflexAmount(), 0.4f);
  // The tutorial's value replaces the fixed 0.4.
  s->Set_Tutorial_ReflexVal(0.1f);
  EXPECT_FLOAT_EQ(s->ReflexAmount(), 0.1f);
}
