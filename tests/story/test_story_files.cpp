// The story-file browser: the file grid from the saved finds, a locked file's lock, an unlocked
// file's text and audio log, stepping between files, and the log's seek bar.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/PrefKeys.h"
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
#include "story/Data_audio_slider.h"
#include "story/Data_infoTerminal.h"
#include "support/Clock.h"

namespace {

// Builds a file browser of twenty buttons on its own engine and drives it as a user would. The
// constructor stores the finds and the language first, then creates the canvas, and adds the
// terminal to the grid once all the buttons exist. press() selects a button and calls the
// terminal's handler, which changes the texts, the step buttons and the audio source that the
// tests read back. Captions and number change within the call, while the log's clip and the
// turning lock frames need further frames.
struct Browser {
  tv::Engine e;
  tv::UiService* ui = nullptr;
  Data_infoTerminal* files = nullptr;
  tv::Text* story = nullptr;
  tv::AudioSource* log = nullptr;
  tv::Text* number = nullptr;
  tv::Text* caption = nullptr;
  tv::Button *prev = nullptr, *next = nullptr;

  explicit Browser(std::initializer_list<int> found = {}, const std::string& language = "EN") {
    ui = tv::UiService::install(e, 1280, 720);
    e.scenes().createScene("startMenu");
    // Saved finds are numbered from 1, whereas buttons and currentFileNumber count from 0: a find
    // of 2 unlocks the file opened by press(1).
    for (int k : found) PrefKeys::fileFolder(k).set(e.prefs(), 1);
    PrefKeys::language.set(e.prefs(), language);
    tv::GameObject* canvas = e.createObject("Canvas");
    canvas->addComponent<tv::Canvas>();
    tv::GameObject* grid = e.createObject("Files", &canvas->transform());
    grid->addComponent<tv::RectTransform>();
    for (int i = 0; i < 20; ++i) {
      // The number in the name matters: the terminal rejects a selected object whose name carries
      // none, as the "Stray" case shows.
      tv::GameObject* b = e.createObject("FileButton (" + std::to_string(i) + ")", &grid->transform());
      b->addComponent<tv::RectTransform>();
      b->addComponent<tv::Image>();
      b->addComponent<tv::Button>();
      tv::GameObject* t = e.createObject("Text", &b->transform());
      t->addComponent<tv::RectTransform>();
      t->addComponent<tv::Text>();
    }
    auto text = [&](const std::string& name) {
      tv::GameObject* go = e.createObject(name, &canvas->transform());
      go->addComponent<tv::RectTransform>();
      return go->addComponent<tv::Text>();
    };
    auto button = [&](const std::string& name) {
      tv::GameObject* go = e.createObject(name, &canvas->transform());
      go->addComponent<tv::RectTransform>();
      return go->addComponent<tv::Button>();
    };
    story = text("Story");
    number = text("Number");
    caption = text("LogCaption");
    prev = button("Prev");
    next = button("Next");
    tv::GameObject* src = e.createObject("Log", &canvas->transform());
    log = src->addComponent<tv::AudioSource>();
    // Keeps the source silent until the terminal starts it, so isPlaying() reports only what a
    // choice of file brought about.
    log->playOnAwake = false;
    files = grid->addComponent<Data_infoTerminal>();
    files->story_uiText = story;
    files->textRect = story->getComponent<tv::RectTransform>();
    files->fileNumber_text = number;
    files->log_data_button_text = caption;
    files->prevButton = prev;
    files->nextButton = next;
    files->log_asource = log;
    files->lock_ascii_textFile = "text/lock_ascii";
    // By now every reference is assigned. This first frame lets the terminal start and fill the
    // grid before a test looks at it.
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.frame(tv::test::kDt);
  }
  tv::GameObject* fileButton(int i) { return files->buttons[i].get(); }
  // DataButtonPress takes no argument and works from the UI's current selection, so the button has
  // to be selected first. i counts from 0 and opens file i + 1.
  void press(int i) {
    ui->setSelectedGameObject(fileButton(i));
    files->DataButtonPress();
  }
  // A source without a clip gives an empty name, so a test can ask before any log has loaded.
  std::string logName() const { return log->clip ? log->clip->name : ""; }
};

}  // namespace

TEST(StoryFiles, TheGridShowsFoundFilesByNumberAndLockedOnesAsADash) {
  Browser b({1, 7});
  ASSERT_EQ(b.files->buttons.size(), 20u);
  auto captionOf = [&](int i) {
    return b.fileButton(i)->transform().child(0)->gameObject()->getComponent<tv::Text>()->text;
  };
  EXPECT_EQ(captionOf(0), "1");
  EXPECT_EQ(captionOf(6), "7");
  EXPECT_EQ(captionOf(1), "-");
  // The only sign of the lock besides the dash is the colour: the image is painted with the
  // button's disabled colour although the button still reacts.
  auto* locked = b.fileButton(1);
  EXPECT_TRUE(locked->getComponent<tv::Button>()->interactable) << "a locked file opens to show its lock";
  EXPECT_EQ(locked->getComponent<tv::Image>()->color, locked->getComponent<tv::Button>()->colors.disabledColor);
}

TEST(StoryFiles, AnUnlockedFileShowsItsStoryAndPlaysItsLogALockedOneItsLockAndNoSound) {
  Browser b({2});
  b.press(1);
  EXPECT_EQ(b.number->text, "2");
  EXPECT_EQ(b.caption->text, "AUDIO LOG - 2");
  EXPECT_EQ(b.story->text.rfind("Log 2.", 0), 0u) << b.story->text;
  EXPECT_EQ(b.story->text.substr(b.story->text.size() - 2), "\n\n");
  EXPECT_EQ(b.story->alignment, tv::TextAnchor::UpperLeft);
  // The log arrives some frames after the choice, so its clip and playback are checked only after
  // these.
  b.frames(2);
  EXPECT_EQ(b.logName(), "logs_1") << "file 2 plays the log numbered 1";
  EXPECT_TRUE(b.log->isPlaying());

  // A locked file: its lock frames turn every 0.1 s, and the log falls silent.
  b.press(4);
  EXPECT_EQ(b.number->text, "5");
  EXPECT_EQ(b.caption->text, "AUDIO LOG - 5");
  // Checked before any frame runs: the old log must stop within the press itself, not when the
  // next file's loading is done.
  EXPECT_FALSE(b.log->isPlaying());
  b.frames(1);
  const std::string first = b.story->text;
  EXPECT_NE(first.find("##"), std::string::npos);
  EXPECT_EQ(b.story->font, b.files->asciiFont);
  // Seven frames are 0.117 s, just over the 0.1 s that one lock frame stays up, so the picture
  // must have changed once.
  b.frames(7);
  EXPECT_NE(b.story->text, first);
  // Half a second more, time enough for a load to finish. The clip is still null, so the locked
  // file did not fetch its log.
  b.frames(30);
  EXPECT_EQ(b.log->clip, nullptr);

  // Arabic text stands to the right.
  Browser ar({3}, "ar");
  ar.press(2);
  EXPECT_EQ(ar.story->alignment, tv::TextAnchor::UpperRight);
}

TEST(StoryFiles, PrevAndNextStopAtTheEndsAndANewerChoiceWinsTheLog) {
  Browser b({1, 2, 19, 20});
  b.press(0);
  // File 1 has nothing before it, so only stepping forward is offered. File 20, opened further
  // down with press(19), is the mirror image.
  EXPECT_FALSE(b.prev->interactable);
  EXPECT_TRUE(b.next->interactable);
  b.files->SwitchText("next");
  EXPECT_EQ(b.number->text, "2");
  EXPECT_TRUE(b.prev->interactable);
  b.press(19);
  EXPECT_TRUE(b.prev->interactable);
  EXPECT_FALSE(b.next->interactable);
  b.files->SwitchText("prev");
  // 18 counts from 0 and the caption from 1, so both name file 19.
  EXPECT_EQ(b.files->currentFileNumber, 18);
  EXPECT_EQ(b.caption->text, "AUDIO LOG - 19");

  // Two choices before the first log arrived: only the second one plays.
  b.press(0);
  b.press(1);
  // The frames give both requests time to arrive. Had the first choice won, the name would not be
  // logs_1, which belongs to file 2.
  b.frames(3);
  EXPECT_EQ(b.logName(), "logs_1");

  // A button without a number, a missing story row and a missing log: a line, no sound.
  tv::GameObject* odd = b.e.createObject("Stray");
  b.ui->setSelectedGameObject(odd);
  b.files->DataButtonPress();
  EXPECT_TRUE(b.e.log().contains("names no file"));
  // Still file 2 from the last valid press: a rejected selection leaves the current file as it
  // was.
  EXPECT_EQ(b.files->currentFileNumber, 1);
  // The twenty files have indices 0 to 19, so 20 is the first one past the end. It yields an error
  // text in the usual form, closed by two line breaks.
  EXPECT_EQ(b.files->ParseTextFile_returnSection(20), "ERROR\n\n");
  b.frames(2);
  EXPECT_TRUE(b.e.log().contains("no audio log at"));
  EXPECT_FALSE(b.log->isPlaying());
}

TEST(StoryFiles, TheSeekBarFollowsAndSeeksTheLogAndLetGoAtTheEndDoesNotRestart) {
  Browser b;
  tv::GameObject* go = b.e.createObject("Seek");
  auto* slider = go->addComponent<tv::Slider>();
  auto* seek = go->addComponent<Data_audio_slider>();
  seek->asource = b.log;
  seek->slider = slider;
  b.log->clip = tv::AudioClip::create("log", 44100 * 10, 1, 44100);
  b.log->play();
  b.frames(60);
  // The slider runs from 0 to 1 and the clip lasts 10 s, so after about one second it should stand
  // near 0.1.
  EXPECT_NEAR(slider->value(), b.log->time() / 10, 0.01f);

  tv::PointerEvent ev;
  seek->onPointerDown(ev);
  // Paused so that the position read after the next frame comes from the slider alone: 0.5 x 10 s
  // = 5 s. The value is set between pointer down and pointer up because that is when the bar seeks
  // instead of following.
  b.log->pause();
  slider->setValue(0.5f);
  b.frames(1);
  EXPECT_NEAR(b.log->time(), 5, 0.01f);
  seek->onPointerUp(ev);
  EXPECT_TRUE(b.log->isPlaying());
  EXPECT_NEAR(b.log->time(), 5, 0.05f) << "playback goes on from the chosen time";

  seek->onPointerDown(ev);
  b.log->stop();
  // Full right would be 10 s, exactly the clip's end. The seek has to land a little before it.
  slider->setValue(1);
  b.frames(1);
  EXPECT_LT(b.log->time(), 10) << "a seek stays inside the clip";
  seek->onPointerUp(ev);
  EXPECT_FALSE(b.log->isPlaying()) << "let go at the far right, the log does not start over";
}

// The browser's text art is the shared conversion on its wider grid: 150 columns, 15000 glyphs.
TEST(StoryFiles, TheBrowsersTextArtUsesItsWiderGrid) {
  // Created without an engine or a game object, which works because the conversion needs only the
  // texture passed to it.
  Data_infoTerminal browser;
  const std::string art = browser.ConvertImageToASCII(tv::Texture(100, 200, tv::Color::white()));
  const size_t lines = static_cast<size_t>(std::count(art.begin(), art.end(), '\n'));
  EXPECT_EQ(lines, 100u);
  // 100 rows of 150 columns make 15000 glyphs of one byte each, with the line breaks taken off.
  // The picture is twice as high as it is wide, but the grid keeps its size.
  EXPECT_EQ(art.size() - lines, 15000u);
}
