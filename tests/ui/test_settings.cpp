// The settings: switches read their key however it was stored, a click flips the key and slides
// the knob, and the three graphics controls reach as far as each should.
#include <gtest/gtest.h>

#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/PrefKeys.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Preferences.h"
#include "engine/render/ImageEffects.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "opposition/enemySc.h"
#include "support/LevelWorld.h"
#include "ui/Graphics_Setting.h"
#include "ui/Hushtime_script.h"
#include "ui/MainSettingScript.h"
#include "ui/ToggleUI_script.h"
#include "ui/joystick_tap_setting.h"

namespace {

// The trailing slash lets an object name be appended directly, so S + "AutoSwitch" is a full path
// from the canvas down.
const std::string S = "SettingsCanvas/Panel/";

// The settings scene over a level (or over nothing), with the keys set before it opens.
struct SettingsOver : tv::test::LevelWorld {
  // The keys are written before the settings scene loads, because its components pick up the
  // stored values as they open. Over a level the scene is loaded additively, so the level's hub,
  // camera and listener stay reachable. With an empty level name it is loaded alone. The two
  // frames let the new objects start before a test looks at them.
  explicit SettingsOver(const std::string& level, const std::function<void(tv::Preferences&)>& keys = {}) {
    EXPECT_TRUE(engine.scenes().loadBuildList());
    if (!level.empty()) engine.scenes().loadScene(level);
    if (keys) keys(engine.prefs());
    engine.scenes().loadScene("Settings", level.empty() ? tv::LoadMode::Single : tv::LoadMode::Additive);
    frames(2);
  }
  ToggleUI_script* sw(const std::string& name) { return engine.find(S + name)->getComponent<ToggleUI_script>(); }
  float knobX(const std::string& name) {
    return engine.find(S + name + "/Knob")->getComponent<tv::RectTransform>()->anchoredPosition().x;
  }
  // Presses the button and then waits out the slide, so a caller may check the knob's resting
  // place at once. A stop lasts slightly longer than a frame, so six stops fit in twelve frames
  // even if each takes two.
  void click(const std::string& name) {
    engine.find(S + name)->getComponent<tv::Button>()->press();
    frames(12);  // the slide takes six real-time stops
  }
  tv::Preferences& prefs() { return engine.prefs(); }
};

}  // namespace

// The stored 0.5, 0.5 and 2 are neither the on nor the off value of their keys. Each switch must
// read them as off, and one click must replace them with the exact on value: 0.3 for music, 0 for
// sound and 1 for auto.
TEST(SettingsSwitch, OddStoredValuesReadOffAndOneClickSettles) {
  SettingsOver s("", [](tv::Preferences& p) {
    PrefKeys::BGM_volume.set(p, 0.5f);
    PrefKeys::VolumeReverse.set(p, 0.5f);
    PrefKeys::AutoEnabled.set(p, 2);
  });
  for (const char* n : {"MusicSwitch", "SoundSwitch", "AutoSwitch"}) {
    EXPECT_FALSE(s.sw(n)->on) << n;
    EXPECT_FLOAT_EQ(s.knobX(n), ToggleUI_script::kOffX) << n;
  }
  s.click("MusicSwitch");
  s.click("SoundSwitch");
  s.click("AutoSwitch");
  EXPECT_FLOAT_EQ(PrefKeys::BGM_volume.get(s.prefs()), 0.3f);
  // This key runs the other way round from the music key: 0 means the sound is on.
  EXPECT_FLOAT_EQ(PrefKeys::VolumeReverse.get(s.prefs()), 0);
  EXPECT_EQ(s.engine.findObjectOfType<tv::AudioListener>(), nullptr);  // no listener here, the key still moves
  EXPECT_EQ(PrefKeys::AutoEnabled.get(s.prefs()), 1);
  for (const char* n : {"MusicSwitch", "SoundSwitch", "AutoSwitch"}) {
    EXPECT_TRUE(s.sw(n)->on) << n;
    EXPECT_FLOAT_EQ(s.knobX(n), ToggleUI_script::kOnX) << n;
  }
  EXPECT_TRUE(s.engine.log().contains("SETTINGS BUTTON ANIMATING"));
}

TEST(SettingsSwitch, TheKnobSlidesInSixStopsAndAClickMidwayTurnsBack) {
  SettingsOver s("");
  ToggleUI_script* t = s.sw("AutoSwitch");
  ASSERT_FALSE(t->on);
  s.engine.find(S + "AutoSwitch")->getComponent<tv::Button>()->press();
  // The first sample is taken before any frame runs, so it shows that the press itself leaves the
  // knob at its off place, 40.
  std::vector<float> xs{s.knobX("AutoSwitch")};
  for (int i = 0; i < 14; ++i) {  // a stop lasts 0.017 s of real time, a little over a frame
    s.frames(1);
    xs.push_back(s.knobX("AutoSwitch"));
  }
  EXPECT_FLOAT_EQ(xs.front(), 40);
  EXPECT_FLOAT_EQ(xs.back(), -40);
  // Read backwards the samples must rise, so the knob never moves right on its way from 40 to -40.
  // Equal neighbours are allowed, and needed, since a frame can pass without a new stop.
  EXPECT_TRUE(std::is_sorted(xs.rbegin(), xs.rend()));
  // Pressed again halfway, the knob jumps to the end it was heading for and runs back.
  s.engine.find(S + "AutoSwitch")->getComponent<tv::Button>()->press();
  s.frames(2);
  // The press before this one sent the knob from -40 towards 40, and two frames are too few for it
  // to arrive. This press therefore lands mid-slide.
  s.engine.find(S + "AutoSwitch")->getComponent<tv::Button>()->press();
  EXPECT_FLOAT_EQ(s.knobX("AutoSwitch"), 40);
  s.frames(10);
  EXPECT_FLOAT_EQ(s.knobX("AutoSwitch"), -40);
  // Three presses from off give on, off, on, so the key ends at 1 even though one slide was cut
  // short.
  EXPECT_EQ(PrefKeys::AutoEnabled.get(s.prefs()), 1);
}

TEST(SettingsGraphics, TheSwitchSetsThePhysicsStepInALevelAndOverNothing) {
  for (const char* level : {"Level_1", ""}) {
    SettingsOver s(level, [](tv::Preferences& p) { PrefKeys::lowPowerMode.set(p, 0); });
    // Starting from a known 60 steps a second makes both changes visible: the first click goes to
    // 1/30 s, the second back to 1/60 s.
    s.engine.time().setFixedDeltaTime(1.0f / 60.0f);
    s.click("GraphicsSwitch");
    EXPECT_EQ(PrefKeys::lowPowerMode.get(s.prefs()), 1) << level;
    EXPECT_FLOAT_EQ(s.engine.time().fixedDeltaTime(), 0.033333335f) << level;
    s.click("GraphicsSwitch");
    EXPECT_EQ(PrefKeys::lowPowerMode.get(s.prefs()), 0) << level;
    EXPECT_FLOAT_EQ(s.engine.time().fixedDeltaTime(), 0.016666668f) << level;
  }
}

// The steps build on each other and must keep their order: the label button turns low power on,
// the panel turns it off, and the switch turns it on again. What one control leaves untouched
// shows up in the next checks.
TEST(SettingsGraphics, EachWriterReachesOnlyItsOwnShare) {
  SettingsOver s("Level_1", [](tv::Preferences& p) { PrefKeys::lowPowerMode.set(p, 0); });
  Input_script* in = s.findHub();
  auto* bloom = s.engine.findWithTag("MainCamera")->getComponent<tv::BloomEffect>();
  const float step = s.engine.time().fixedDeltaTime();

  // The label button: flag, bloom, label; the physics step stays.
  auto* label = s.engine.find(S + "GraphicsButton")->getComponent<Graphics_Setting>();
  EXPECT_EQ(label->textComp->text, "GFX: HIGH");
  label->ToggleSetting();
  EXPECT_TRUE(in->lowPowerMode);
  EXPECT_FALSE(bloom->enabled());
  EXPECT_EQ(label->textComp->text, "GFX: LOW");
  EXPECT_FLOAT_EQ(s.engine.time().fixedDeltaTime(), step);

  // The panel's button: the input flag only.
  tv::GameObject* panelObj = s.engine.createObject("Panel");
  auto* panel = panelObj->addComponent<MainSettingScript>();
  s.frames(1);
  panel->SetLowPowerMode();
  EXPECT_EQ(PrefKeys::lowPowerMode.get(s.prefs()), 0);
  EXPECT_FALSE(in->lowPowerMode);
  EXPECT_FALSE(bloom->enabled());  // left as the label button set it
  EXPECT_FLOAT_EQ(s.engine.time().fixedDeltaTime(), step);

  // The switch: everything, the robots' shadows too.
  s.click("GraphicsSwitch");
  EXPECT_TRUE(in->lowPowerMode);
  EXPECT_FALSE(bloom->enabled());
  EXPECT_FLOAT_EQ(s.engine.time().fixedDeltaTime(), 0.033333335f);
}

TEST(SettingsControls, TheModeButtonSwitchesIconsKeyAndLocalizedLabel) {
  SettingsOver s("Level_1", [](tv::Preferences& p) {
    PrefKeys::joystick.set(p, 0);
    // The language is fixed so that the label's text depends on the control mode alone.
    PrefKeys::language.set(p, "EN");
  });
  tv::GameObject* b = s.engine.find(S + "ControlButton");
  auto* mode = b->getComponent<joystick_tap_setting>();
  EXPECT_FALSE(b->transform().child(1)->gameObject()->activeSelf());
  EXPECT_TRUE(b->transform().child(2)->gameObject()->activeSelf());
  const std::string tapRow = mode->textComp->text;
  // No frame runs after this call, so the key, icons, label and hub flag must all change within
  // it.
  mode->Pressed();
  EXPECT_EQ(PrefKeys::joystick.get(s.prefs()), 1);
  EXPECT_TRUE(b->transform().child(1)->gameObject()->activeSelf());
  EXPECT_FALSE(b->transform().child(2)->gameObject()->activeSelf());
  EXPECT_NE(mode->textComp->text, tapRow);  // row 5 now, localized
  EXPECT_TRUE(s.findHub()->mobileJoystick);
}

// On opening, the label is filled from the stored 0, then the key is set to 1 and the object is
// hidden. The text therefore still says OFF while the key says on.
TEST(SettingsHushtime, ShowsTheOldStateButIsOnAndHiddenAfterCreation) {
  SettingsOver s("", [](tv::Preferences& p) { PrefKeys::hushtime.set(p, 0); });
  tv::GameObject* h = s.engine.find("SettingsCanvas/Panel")->transform().find("HushtimeSwitch")->gameObject();
  EXPECT_FALSE(h->activeSelf());
  EXPECT_EQ(h->transform().child(0)->gameObject()->getComponent<tv::Text>()->text, "HUSHTIME MODE: OFF");
  EXPECT_EQ(PrefKeys::hushtime.get(s.prefs()), 1);
  h->getComponent<Hushtime_script>()->ButtonPress();
  EXPECT_EQ(PrefKeys::hushtime.get(s.prefs()), 0);
  EXPECT_TRUE(s.engine.log().contains("hushtime: 0"));
}

TEST(SettingsSliders, ReadOutsShowMinimumMaximumAndValue) {
  SettingsOver s("");
  auto texts = s.engine.find(S + "ZoomSlider")->getComponentsInChildren<tv::Text>(true);
  // Stops the test before the indexes below could run past the end. Text 0 is the current value, 2
  // the minimum and 3 the maximum.
  ASSERT_GE(texts.size(), 4u);
  EXPECT_EQ(texts[2]->text, "6");
  EXPECT_EQ(texts[3]->text, "14");
  s.engine.find(S + "ZoomSlider")->getComponent<tv::Slider>()->setValue(8.5f);
  s.frames(1);
  EXPECT_EQ(texts[0]->text, "8.5");
}

TEST(SettingsPanel, MusicSoundAndNameFlips) {
  SettingsOver s("Level_1", [](tv::Preferences& p) {
    PrefKeys::BGM_volume.set(p, 0.5f);
    PrefKeys::name.set(p, "");
  });
  tv::GameObject* panelObj = s.engine.createObject("Panel");
  auto* panel = panelObj->addComponent<MainSettingScript>();
  s.frames(1);
  // The panel replaces an empty stored name when it starts, which is why a frame has to run first.
  EXPECT_EQ(PrefKeys::name.get(s.prefs()), "UNKNOWN");
  ASSERT_TRUE(panel->BGM_Source);
  EXPECT_FLOAT_EQ(panel->BGM_Source->volume, 0.5f);
  // The panel counts 0.5 as on, whereas the settings switch reads the same value as off.
  panel->PressBGM();  // any music above 0 goes off
  EXPECT_FLOAT_EQ(PrefKeys::BGM_volume.get(s.prefs()), 0);
  panel->PressBGM();
  EXPECT_FLOAT_EQ(PrefKeys::BGM_volume.get(s.prefs()), 0.3f);
  auto* listener = s.engine.findObjectOfType<tv::AudioListener>();
  // The volume is set on the listener directly. From a partial 0.5 the button goes up to full
  // volume instead of muting.
  listener->volume = 0.5f;
  panel->PressSoundButton();
  EXPECT_EQ(listener->volume, 1);
  EXPECT_FLOAT_EQ(PrefKeys::VolumeReverse.get(s.prefs()), 0);
  panel->SlowMo();
  EXPECT_EQ(PrefKeys::slowmo.get(s.prefs()), 1);
  // The hub's flag is the opposite of the key here: a stored 1 leaves the automatic slow motion
  // off.
  EXPECT_FALSE(s.findHub()->autoSlowMo);
  // This comes last because it empties the whole store, including the keys checked above.
  panel->DeleteLocalData();
  EXPECT_EQ(s.prefs().size(), 0u);
}
