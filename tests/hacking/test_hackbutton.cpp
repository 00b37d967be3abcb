// The hack input with auto-hack, its engage sound and images, the settings label and the hack
// device's particles.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiService.h"
#include "hacking/AutoHackButton.h"
#include "hacking/HackButtonOpacity.h"
#include "hacking/HackDevice_script.h"
#include "support/RobotWorld.h"
#include "ui/UI_script.h"

using namespace tv::test;

// Follows one sound through three stretches of the input: on from the start, off while a condition
// fails, and on again. The play position serves as the marker: the test moves it to 0.5, and only
// a new start puts it back to 0.
TEST(HackButton, HeldExactlyWhileTimeRunsAndTheAvatarLivesWithTheEngageSoundEachTimeItComesOn) {
  RobotWorld w;
  w.build();
  auto* engage = w.make("Engage")->addComponent<tv::AudioSource>();
  // With playOnAwake off, the button is what starts the source, so isPlaying below says something
  // about the button.
  engage->playOnAwake = false;
  engage->clip = tv::AudioClip::create("engage", 48000, 1, 48000);
  w.button->hackAuraEngage_sound = engage;
  w.frames(2);
  EXPECT_TRUE(w.button->autoHack);
  EXPECT_TRUE(w.button->pressed);
  EXPECT_TRUE(engage->isPlaying());
  engage->setTime(0.5f);  // marks this playing: a new start would rewind it
  w.frames(10);
  // The position does not advance with the frames in this world, so an exact 0.5 after ten frames
  // means no restart.
  EXPECT_FLOAT_EQ(engage->time(), 0.5f) << "once while it stays on";

  struct Case {
    const char* what;
    float scale;
    bool alive;
  };
  // Each case breaks one condition and leaves the other intact, so each is shown to switch the
  // input off by itself.
  for (auto c : {Case{"time stopped (pause, rewind, mini-game)", 0, true}, Case{"the avatar dead", 1, false}}) {
    w.e().time().setTimeScale(c.scale);
    w.avatar->alive = c.alive;
    w.frames(3);
    EXPECT_FALSE(w.button->pressed) << c.what;
    // Both conditions are put back whichever was broken, so one loop body serves both cases.
    w.e().time().setTimeScale(1);
    w.avatar->alive = true;
    // The marker is set while the input is still off. Set any later, it could overwrite the very
    // restart that is to be detected.
    engage->setTime(0.5f);
    w.frames(1);
    EXPECT_TRUE(w.button->pressed) << c.what << ": back on the first frame after";
    // The sound is given one frame more than the pressed flag, which must already be back on the
    // first.
    w.frames(1);
    EXPECT_FLOAT_EQ(engage->time(), 0) << c.what << ": the engage sound again";
  }
}

TEST(HackButton, ItsImagesHideWhilePausedAndTheFaceStaysHiddenWithAutoHack) {
  RobotWorld w;
  tv::UiService::install(w.e());
  tv::GameObject* hud = w.make("HUD", "UI");
  hud->addComponent<tv::Canvas>();
  auto* ui = hud->addComponent<UI_script>();
  tv::GameObject* b = w.make("HudHack", "Untagged", tv::Vec3(0), hud);
  b->addComponent<tv::RectTransform>();
  tv::GameObject* icon = w.make("Icon", "Untagged", tv::Vec3(0), b);
  icon->addComponent<tv::RectTransform>();
  auto* iconImg = icon->addComponent<tv::Image>();
  icon->addComponent<HackButtonOpacity>();
  tv::GameObject* face = w.make("Face", "Untagged", tv::Vec3(0), b);
  face->addComponent<tv::RectTransform>();
  auto* faceImg = face->addComponent<tv::Image>();
  auto* hb = b->addComponent<hackButton>();
  w.build();
  w.frames(2);
  EXPECT_FLOAT_EQ(iconImg->color.a, 0) << "the icon starts see-through";
  // Two ways of hiding are told apart: the icon stays enabled with alpha 0, while the face is
  // disabled outright. The pause check below therefore looks at enabled(), not at the colour.
  EXPECT_FALSE(faceImg->enabled());
  EXPECT_TRUE(iconImg->enabled());
  ui->paused = true;
  w.frames(1);
  EXPECT_FALSE(iconImg->enabled());
  ui->paused = false;
  w.frames(1);
  EXPECT_TRUE(iconImg->enabled());
  EXPECT_TRUE(hb->Toggle_Autohack());
}

TEST(HackButton, TheSettingsLabelReadsTrueAfterEveryClick) {
  RobotWorld w;
  tv::UiService::install(w.e());
  tv::GameObject* setting = w.make("AutoHack");
  setting->addComponent<tv::RectTransform>();
  auto* button = setting->addComponent<tv::Button>();
  tv::GameObject* label = w.make("Label", "Untagged", tv::Vec3(0), setting);
  label->addComponent<tv::RectTransform>();
  auto* text = label->addComponent<tv::Text>();
  text->text = "AUTOHACK";
  setting->addComponent<AutoHackButton>();
  w.build();
  w.frames(2);
  EXPECT_EQ(text->text, "AUTOHACK") << "the scene's words until the first click";
  // Three clicks in a row, because a setting that alternated would read differently on the second.
  // Comparing the whole text also shows that the state is not appended again each time.
  for (int i = 0; i < 3; ++i) {
    button->onClick.invoke();
    EXPECT_EQ(text->text, "AUTOHACK: TRUE");
  }
}

// Checks both ends of the level range, each in a world of its own so nothing carries over. The
// colours blend by level / 13: level 1 moves red from 0.2863 to about 0.341, and level 13 reaches
// the end colours. Both largest sizes fit 0.1 + 0.02 per level: 0.12 and 0.36.
TEST(HackDevice, ParticlesPlayWhileHeldAndGrowWithTheHackLevel) {
  struct Case {
    float level;
    float maxSize;
    tv::Color a, b;
  };
  for (auto c : {Case{1, 0.12f, tv::math::lerp(tv::Color(0.2863f, 0.8235f, 1, 1), tv::Color(1, 0.82f, 1, 1), 1 / 13.0f),
                      tv::math::lerp(tv::Color(1, 1, 0.84f, 1), tv::Color(1, 0.5f, 0.3f, 1), 1 / 13.0f)},
                 Case{13, 0.36f, tv::Color(1, 0.82f, 1, 1), tv::Color(1, 0.5f, 0.3f, 1)}}) {
    RobotWorld w;
    tv::GameObject* device = w.make("HackDevice");
    auto* ps = device->addComponent<tv::ParticleSystem>();
    ps->playOnAwake = false;
    device->addComponent<HackDevice_script>();
    w.build();
    w.player->getComponent<PlayerSkills>()->hackLevel = c.level;
    // The level was changed after the world was built, so the parameters are worked out again by
    // hand.
    device->getComponent<HackDevice_script>()->SetParticleParam();
    EXPECT_FLOAT_EQ(ps->startSize.min, 0.05f);
    EXPECT_NEAR(ps->startSize.max, c.maxSize, 1e-5f) << "level " << c.level;
    EXPECT_EQ(ps->startColor.min, c.a) << "level " << c.level;
    EXPECT_EQ(ps->startColor.max, c.b) << "level " << c.level;
    w.frames(3);
    EXPECT_TRUE(ps->isPlaying());
    w.e().time().setTimeScale(0);
    w.frames(2);
    EXPECT_FALSE(ps->isPlaying()) << "the input is off while time stands";
  }
}
