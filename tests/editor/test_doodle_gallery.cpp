// The doodle gallery over a data folder: a first visit makes the twenty placeholders, fixture
// doodles show and diagnose their own pixels, pictures of the wrong size or no picture at all
// stay blank, and an enlarged doodle shrinks back to where it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/LocalizationManager.h"
#include "core/PrefKeys.h"
#include "editor/Emotion_picker.h"
#include "editor/LocalDoodles_Canvas.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "support/LevelWorld.h"
#include "support/Paths.h"
#include "support/ShotWorld.h"

namespace fs = std::filesystem;

namespace {

// Runs the gallery scene over a data folder that each test prepares, then taps doodles and reads
// the sizes, texts and button states that result. The folder is emptied here, filled with fixtures
// if the test wants any, and handed to the engine through withData(); this has to happen before
// Gallery::open() loads the scene, because the gallery reads its pictures from there. Loading,
// enlarging, typing the diagnosis and shrinking are all spread over frames, so a tap or an opening
// is followed by enough frames for the effect to finish.
std::string freshDir(const std::string& name) {
  const fs::path p = tv::test::outPath(name);
  fs::remove_all(p);
  fs::create_directories(p);
  return p.string();
}

tv::EngineOptions withData(const std::string& dir) {
  tv::EngineOptions o;
  o.dataDir = dir;
  return o;
}

// Holds only a reference: the LevelWorld that owns the engine must outlive it. The canvas is
// looked up anew on each call, so nothing here goes stale, but open() has to come first.
struct Gallery {
  tv::Engine& e;
  void open() {
    ASSERT_TRUE(e.scenes().loadBuildList());
    // Set before the scene loads; the tests compare its captions with the "en" words.
    PrefKeys::language.set(e.prefs(), "en");
    e.scenes().loadScene("DoodleGallery");
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.frame(tv::test::kDt);
  }
  LocalDoodles_Canvas* g() { return e.findObjectOfType<LocalDoodles_Canvas>(); }
  bool clickable(int i) { return g()->buttonComps[static_cast<size_t>(i)]->interactable; }
  void tap(int i) { g()->buttonComps[static_cast<size_t>(i)]->press(); }
};

TEST(DoodleGallery, FirstVisitMakesPlaceholdersThenIsSilent) {
  const std::string dir = freshDir("doodles_first");
  // Each visit gets a new world, so only the files in dir carry over. The first finds nothing,
  // logs one error for each of the 20 doodles and writes the placeholders; the second finds those
  // files and has nothing to report, yet they still count as blank.
  for (int visit = 0; visit < 2; ++visit) {
    tv::test::LevelWorld w(withData(dir));
    Gallery gal{w.e()};
    gal.open();
    gal.frames(30);
    EXPECT_EQ(w.e().log().count("error: "), visit == 0 ? 20 : 0);
    for (int i = 0; i < 20; ++i) {
      EXPECT_FALSE(gal.clickable(i)) << i;
      EXPECT_TRUE(fs::exists(dir + "/doodles/" + std::to_string(i) + ".png"));
    }
    EXPECT_EQ(gal.g()->blankButtons.size(), 20u);
  }
}

TEST(DoodleGallery, BlankRuleAndDecoding) {
  tv::Texture t(256, 256, tv::Color(1, 1, 1, 1));
  EXPECT_TRUE(LocalDoodles_Canvas::Check_BlankPicture(t));
  // A value of 0.01 in each channel leaves the picture blank, while a single pixel of exact 0
  // among the 65,536 is enough to make it a doodle.
  t.setPixel(10, 10, tv::Color(0.01f, 0.01f, 0.01f, 1));
  EXPECT_TRUE(LocalDoodles_Canvas::Check_BlankPicture(t)) << "near-black is no ink";
  t.setPixel(20, 20, tv::Color(0, 0, 0, 1));
  EXPECT_FALSE(LocalDoodles_Canvas::Check_BlankPicture(t));

  struct Case {
    std::string bytes;
    // Two separate results: empty bytes give no picture and no reason either, while damaged ones
    // must say why.
    bool decodes, logged;
  };
  auto fixture = [](const char* n) {
    // A fixture that cannot be read becomes an empty string, which makes the first row fail
    // instead of passing unnoticed.
    return tv::Resources::readFile(std::string(TOVIKA_FIXTURE_DIR) + "/doodles/" + n).value_or("");
  };
  // The last row is 1,048,577 bytes, one more than 1 << 20, and none of it is a PNG.
  for (const Case& c :
       {Case{fixture("0.png"), true, false}, Case{"", false, false}, Case{fixture("3.png"), false, true},
        Case{fixture("5.png"), false, true}, Case{std::string((1 << 20) + 1, 'x'), false, true}}) {
    std::string why;
    EXPECT_EQ(LocalDoodles_Canvas::DecodeDoodle(c.bytes, why) != nullptr, c.decodes) << c.bytes.size();
    EXPECT_EQ(!why.empty(), c.logged) << why;
  }
}

TEST(DoodleGallery, FixturesShowDiagnoseAndShrinkBack) {
  const std::string dir = freshDir("doodles_fixtures");
  fs::create_directories(dir + "/doodles");
  // Doodle 1 and those from 6 up are left out on purpose, to have missing files beside the good
  // and the unusable ones.
  for (const char* n : {"0.png", "2.png", "3.png", "4.png", "5.png"})
    fs::copy_file(std::string(TOVIKA_FIXTURE_DIR) + "/doodles/" + n, dir + "/doodles/" + n);
  tv::test::LevelWorld w(withData(dir));
  Gallery gal{w.e()};
  gal.open();
  gal.frames(40);
  LocalDoodles_Canvas* g = gal.g();
  EXPECT_TRUE(gal.clickable(0));
  EXPECT_TRUE(gal.clickable(2)) << "one black pixel is a doodle";
  for (int i : {1, 3, 4, 5}) EXPECT_FALSE(gal.clickable(i)) << i;
  EXPECT_TRUE(w.e().log().contains("512 by 512"));
  // Twenty less the five copied. Pictures that exist but cannot be used are logged without this
  // prefix, so they do not add to the count.
  EXPECT_EQ(w.e().log().count("error: "), 15);  // 1 and 6..19 were missing

  // Doodle 2 (white around its one pixel): every red is 1, so entries 10, 20, ... 60.
  tv::RectTransform* rt = g->buttonRects[2].get();
  // Taken before the tap, as shrinking must restore exactly these values.
  const tv::Vec2 home = rt->anchoredPosition(), small = rt->sizeDelta;
  gal.tap(2);
  int steps = 0;  // t = 0.1 .. 0.9 in floats, then the end size: ten changes, a frame each
  // Twice as many frames as the ten changes need, so a movement that went on too long would be
  // counted as well.
  for (int f = 0; f < 20; ++f) {
    const tv::Vec2 was = rt->sizeDelta;
    gal.frames(1);
    steps += rt->sizeDelta != was;
  }
  EXPECT_EQ(steps, 10);
  // The diagnosis appears over time; the texts below are read only once it has had these frames to
  // complete.
  gal.frames(100);
  EXPECT_EQ(rt->sizeDelta, g->maxSize);
  EXPECT_EQ(rt->anchoredPosition(), tv::Vec2(-240, 0));
  EXPECT_FALSE(gal.clickable(0)) << "only the enlarged doodle answers";
  // A reference, not a copy: after doodle 0 is tapped further down, the same name reads the new
  // diagnosis.
  const std::string& text = g->diagnosisText->text;
  for (int i = 1; i <= 6; ++i)
    EXPECT_NE(text.find(g->mentalConditions_array[static_cast<size_t>(10 * i)] + ": "), std::string::npos) << i;
  EXPECT_EQ(g->percentageText->text, "\n\n100%\n100%\n100%\n100%\n100%\n100%\n");
  EXPECT_NE(text.find(LocalizationManager::LocalizeWord_ByInt("en", 49)), std::string::npos);
  // The panel shrinks it back home; the missing doodle stays off.
  g->Button_Click(-1);
  gal.frames(30);
  EXPECT_EQ(rt->sizeDelta, small);
  EXPECT_EQ(rt->anchoredPosition(), home);
  EXPECT_TRUE(gal.clickable(0));
  // Shrinking turns the buttons on again, but only those with a doodle to show.
  EXPECT_FALSE(gal.clickable(1));

  // Doodle 0: black in columns 1, 2, 4, 5, 6 of row 1, white in column 3.
  gal.tap(0);
  gal.frames(120);
  // Red 1 reads as 100% and red 0 as 0%, in column order, so the white third column is the only
  // full line.
  EXPECT_EQ(g->percentageText->text, "\n\n0%\n0%\n100%\n0%\n0%\n0%\n");
  EXPECT_NE(text.find(g->mentalConditions_array[30] + ": "), std::string::npos);
  EXPECT_NE(text.find(g->mentalConditions_array[10] + ": "), std::string::npos);
  gal.tap(0);
  gal.frames(30);
  EXPECT_EQ(g->buttonRects[0]->sizeDelta, small);
}

TEST(DoodleGallery, TapWhileLoadingLeavesUnreadDoodlesOffUntilTheLoaderResumes) {
  const std::string dir = freshDir("doodles_tap_early");
  fs::create_directories(dir + "/doodles");
  for (const char* n : {"0.png", "2.png"})
    fs::copy_file(std::string(TOVIKA_FIXTURE_DIR) + "/doodles/" + n, dir + "/doodles/" + n);
  tv::test::LevelWorld w(withData(dir));
  Gallery gal{w.e()};
  gal.open();
  // One frame is enough for doodle 0 and too few for doodle 2, which puts the tap in the middle of
  // loading.
  gal.frames(1);
  ASSERT_TRUE(gal.g()->Loaded(0));
  ASSERT_FALSE(gal.g()->Loaded(2));
  gal.tap(0);
  gal.frames(60);
  EXPECT_FALSE(gal.g()->Loaded(2)) << "the tap stopped the loader";
  // The second tap shrinks doodle 0 and lets the loader go on from where it stopped.
  gal.tap(0);
  // Checked frame by frame, because the danger is brief: buttons come back on while doodle 2 may
  // still be unread, and a single look at the end would miss it.
  for (int i = 0; i < 12; ++i) {
    gal.frames(1);
    if (!gal.g()->Loaded(2)) {
      EXPECT_FALSE(gal.clickable(2)) << "frame " << i;
    }
  }
  gal.frames(30);
  EXPECT_TRUE(gal.g()->Loaded(2));
  EXPECT_TRUE(gal.clickable(2));
}

TEST(DoodleGallery, EmotionCaptionCycles) {
  tv::test::LevelWorld w(withData(freshDir("doodles_emotion")));
  Gallery gal{w.e()};
  gal.open();
  gal.frames(2);
  auto* p = w.e().findObjectOfType<Emotion_picker>();
  ASSERT_TRUE(p);
  // Despite the method's name the pick goes round in order, 0, 1, 2, 0, so four picks pass all
  // three captions and the wrap. The words are 90 to 92.
  for (int k = 0; k < 4; ++k) {
    const int before = p->randomNum;
    p->PickRandomEmotion();
    EXPECT_EQ(p->randomNum, (before + 1) % 3);
    EXPECT_EQ(p->textComp->text, LocalizationManager::LocalizeWord_ByInt("en", 90 + p->randomNum));
  }
}

// The gallery as the player sees it: two doodles among blanks, one enlarged with its diagnosis.
TEST(DoodleGallery, Screenshots) {
  // The last argument 0 keeps a driver already chosen in the environment. Both are set before the
  // world starts, when SDL would read them.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::string dir = freshDir("doodles_shots");
  fs::create_directories(dir + "/doodles");
  for (const char* n : {"0.png", "2.png"})
    fs::copy_file(std::string(TOVIKA_FIXTURE_DIR) + "/doodles/" + n, dir + "/doodles/" + n);
  tv::EngineOptions o = withData(dir);
  // Reading pixels needs a renderer that really draws; without a context the test is skipped.
  o.headless = false;
  tv::test::LevelWorld w(o);
  auto* render = w.e().service<tv::RenderService>();
  if (!render || !render->drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  Gallery gal{w.e()};
  gal.open();
  gal.frames(40);
  tv::Texture shot;
  auto save = [&](const std::string& name) {
    // Within a lambda ASSERT_TRUE leaves only the lambda, so a failed read skips this picture and
    // the test goes on.
    ASSERT_TRUE(render->readPixels(shot));
    EXPECT_TRUE(shot.savePng(tv::test::outPath(name + ".png")));
  };
  save("gallery_home");
  gal.tap(0);
  gal.frames(120);
  save("gallery_diagnosis");
  gal.tap(0);
  gal.frames(30);
  save("gallery_shrunk");
}

}  // namespace
