/*
 * Checks the typed preference keys and the functions that fill, halve or reset the stored
 * settings. Most tests call PrefKeys and then read the store back by plain string name, so both
 * the spelling of a key and the type it is stored with are pinned. A new Engine starts with none
 * of these settings, which is what makes a first run repeatable here. The start sequence is
 * first-run defaults, then menu creation, then menu start, and only the first of them reports
 * whether it wrote anything.
 */
#include <gtest/gtest.h>

#include "core/PlayerSkills.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"

using namespace tv;

// The number goes in without padding, but its place and the underscore differ from key to key:
// "zone_7_time", "3_escaped", "personalRecord_5", "escaped_level5". Values are stored under these
// exact strings, so a respelled key would no longer find what was saved before.
TEST(PrefKeys, ComposedKeysArePlainDecimalConcatenations) {
  struct Case {
    std::string got, want;
  };
  for (const Case& c : {
           Case{PrefKeys::zoneTime(7).key, "zone_7_time"},
           Case{PrefKeys::zoneTimeHard(12).key, "zone_12_time_hard"},
           Case{PrefKeys::zoneEscaped(3).key, "3_escaped"},
           Case{PrefKeys::zoneUndetected(3).key, "3_undetected"},
           Case{PrefKeys::zonePerfectHacking(3).key, "3_perfectHacking"},
           Case{PrefKeys::zoneNoRewind(3).key, "3_noRewind"},
           Case{PrefKeys::personalRecord(5).key, "personalRecord_5"},
           Case{PrefKeys::escapedLevel(5).key, "escaped_level5"},
           Case{PrefKeys::undetectedLevel(5).key, "undetected5"},
           Case{PrefKeys::escapedLevelHardmode(5).key, "escaped_level_hardmode5"},
           Case{PrefKeys::top5(10).key, "top5_10"},
           Case{PrefKeys::lessThan(10).key, "less_than10"},
           Case{PrefKeys::tape(9).key, "tape_9"},
           Case{PrefKeys::fileFolder(0).key, "fileFolder_0"},
           Case{PrefKeys::plusCoin(21).key, "plusCoin_21"},
           Case{PrefKeys::stationAnswered(4).key, "station_4_answered"},
           Case{PrefKeys::customLevel("my level").key, "my level"},
       })
    EXPECT_EQ(c.got, c.want);
}

TEST(PrefKeys, MissingKeysAndKeysOfAnotherTypeReadAsTheirZeroValue) {
  Engine e;
  Preferences& p = e.prefs();
  EXPECT_EQ(PrefKeys::combinedLoadPoint.get(p), 0);
  EXPECT_EQ(PrefKeys::hackLevel.get(p), 0.0f);
  EXPECT_EQ(PrefKeys::language.get(p), "");
  EXPECT_FALSE(PrefKeys::zoneTime(1).exists(p));

  // Written with the wrong type by hand: the typed key does not reinterpret it.
  p.setInt("hackLevel", 5);
  p.setFloat("joystick", 1.0f);
  p.setInt("language", 3);
  // The int 5 under this name is not converted to 5.0f; the read falls back to zero. exists()
  // looks at the name alone, so it still answers true below.
  EXPECT_EQ(PrefKeys::hackLevel.get(p), 0.0f);
  EXPECT_EQ(PrefKeys::joystick.get(p), 0);
  EXPECT_EQ(PrefKeys::language.get(p), "");
  EXPECT_TRUE(PrefKeys::hackLevel.exists(p));

  // Without a store argument the keys use the current engine.
  PrefKeys::zoneTime(2).set(75.5f);
  // The Engine built above is the current one, so the value set without a store lands in its
  // preferences.
  EXPECT_FLOAT_EQ(p.getFloat("zone_2_time"), 75.5f);
  EXPECT_TRUE(PrefKeys::zoneTime(2).exists());
  EXPECT_FALSE(PrefKeys::zoneTimeHard(2).exists());
}

// Plays three starts on one store: a fresh one, a later one that must respect changed settings,
// and one after everything was deleted.
TEST(PrefKeys, FirstRunWritesDefaultsOnceAndAgainAfterADeleteAll) {
  Engine e;
  Preferences& p = e.prefs();
  EXPECT_TRUE(PrefKeys::WriteFirstRunDefaults(p, 2560, 1600, "PC"));
  PrefKeys::WriteMenuCreationDefaults(p);
  PrefKeys::WriteMenuStartDefaults(p);
  EXPECT_EQ(p.getInt("deviceResSet"), 1);
  EXPECT_EQ(p.getInt("deviceWidth"), 2560);
  EXPECT_EQ(p.getInt("deviceHeight"), 1600);
  EXPECT_TRUE(p.hasKey("joystick"));
  EXPECT_EQ(p.getInt("joystick"), 0);
  EXPECT_FLOAT_EQ(p.getFloat("BGM_volume"), 0.3f);
  EXPECT_FLOAT_EQ(p.getFloat("orthoSize"), 8.0f);
  EXPECT_EQ(p.getInt("AutoEnabled"), 1);
  EXPECT_EQ(p.getString("language"), "EN");
  EXPECT_TRUE(p.hasKey("playStartIfZero"));
  EXPECT_TRUE(p.hasKey("DoorTerminal"));
  EXPECT_EQ(p.getString("name"), "UNKNOWN");
  EXPECT_EQ(p.getInt("lowPowerMode"), 1);

  // A later start keeps what the player chose, except low graphics, which every start forces.
  p.setFloat("orthoSize", 10.0f);
  p.setString("language", "TR");
  // A name of blanks counts as present, so the default "UNKNOWN" does not replace it.
  p.setString("name", "   ");
  p.setInt("lowPowerMode", 0);
  // DoorTerminal is another value that a later start puts back, here from 1 to 0.
  p.setInt("DoorTerminal", 1);
  // The store is already set up, so this call returns false and ignores its arguments: the width
  // stays 2560, and the iPad model does not bring its 12.0 view size.
  EXPECT_FALSE(PrefKeys::WriteFirstRunDefaults(p, 800, 600, "iPad8,1"));
  PrefKeys::WriteMenuCreationDefaults(p);
  PrefKeys::WriteMenuStartDefaults(p);
  EXPECT_FLOAT_EQ(p.getFloat("orthoSize"), 10.0f);
  EXPECT_EQ(p.getInt("deviceWidth"), 2560);
  EXPECT_EQ(p.getString("language"), "TR");
  EXPECT_EQ(p.getString("name"), "   ");
  EXPECT_EQ(p.getInt("lowPowerMode"), 1);
  EXPECT_EQ(p.getInt("DoorTerminal"), 0);

  p.deleteAll();
  // Deleting everything makes the next start a first run again, and now the iPad model does give
  // 12.0.
  EXPECT_TRUE(PrefKeys::WriteFirstRunDefaults(p, 1024, 768, "iPad8,1"));
  EXPECT_FLOAT_EQ(p.getFloat("orthoSize"), 12.0f);
}

// The width alone decides, and the height is halved along with it. 1800 is kept and 1801 is
// halved; integer division drops the remainder, so 1801 x 1001 becomes 900 x 500.
TEST(PrefKeys, MenuResolutionHalvesOnlyScreensWiderThan1800) {
  Engine e;
  Preferences& p = e.prefs();
  struct Case {
    int w, h, outW, outH;
  };
  for (Case c : {Case{1920, 1080, 960, 540}, Case{1800, 1000, 1800, 1000}, Case{1801, 1001, 900, 500},
                 Case{2560, 1600, 1280, 800}}) {
    p.setInt("deviceWidth", c.w);
    p.setInt("deviceHeight", c.h);
    EXPECT_EQ(PrefKeys::MenuResolution(p), std::make_pair(c.outW, c.outH)) << c.w;
    // The stored native size stays, so the halving never compounds.
    EXPECT_EQ(p.getInt("deviceWidth"), c.w);
  }
}

// The unlock sets folders 0 to 29. The demo reset then clears folders 1 to 20 and leaves 0 and 21
// open, and the unlocked loadPoint_high of 100 survives it.
TEST(PrefKeys, UnlockAllAndDemoResetTouchOnlyTheirKeys) {
  Engine e;
  Preferences& p = e.prefs();
  p.setInt("combinedLoadPoint", 12);
  PrefKeys::UnlockEverything(p);
  EXPECT_EQ(p.getInt("loadPoint_high"), 100);
  EXPECT_EQ(p.getInt("Game_Completed"), 1);
  for (int f = 0; f <= 29; ++f) EXPECT_EQ(p.getInt("fileFolder_" + std::to_string(f)), 1) << f;
  EXPECT_FALSE(p.hasKey("fileFolder_30"));

  PrefKeys::DemoReset(p);
  EXPECT_EQ(p.getInt("fileFolder_0"), 1);
  for (int f = 1; f <= 20; ++f) EXPECT_EQ(p.getInt("fileFolder_" + std::to_string(f)), 0) << f;
  EXPECT_EQ(p.getInt("fileFolder_21"), 1);
  EXPECT_EQ(p.getInt("combinedLoadPoint"), 0);
  EXPECT_EQ(p.getInt("SelectedLevel"), 3);
  EXPECT_EQ(p.getInt("loadPoint_high"), 100);
}

TEST(PrefKeys, FirstRunReadsTheScreenAndDeviceModelOfTheApplication) {
  struct Case {
    const char* model;
    float ortho;
  };
  // The match is case-sensitive and may fall anywhere in the model: "Apple iPad Pro" gets 12,
  // while "ipad" and an empty model get 8.
  for (Case c : {Case{"iPad13,4", 12.0f}, Case{"Apple iPad Pro", 12.0f}, Case{"iPhone14,2", 8.0f}, Case{"ipad", 8.0f},
                 Case{"", 8.0f}}) {
    // Defaults are written once per store, so each case needs its own Engine. The model override
    // must be in place before the defaults are written.
    Engine e;
    Application* app = Application::install(e, 2048, 1536);
    app->deviceModelOverride = c.model;
    EXPECT_TRUE(PrefKeys::WriteFirstRunDefaults(e));
    EXPECT_FLOAT_EQ(e.prefs().getFloat("orthoSize"), c.ortho) << c.model;
    EXPECT_EQ(e.prefs().getInt("deviceWidth"), 2048);
    EXPECT_EQ(e.prefs().getInt("deviceHeight"), 1536);
    EXPECT_FALSE(PrefKeys::WriteFirstRunDefaults(e));
  }
}
