// The terminal overlay over the campaign and the start menu: what each case pauses and gives
// back, how it closes, the tabs and their sounds, the doodle return, and pictures of cases A
// and B.
#include <gtest/gtest.h>

#include "core/CameraControl.h"
#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/PrefKeys.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiService.h"
#include "story/Data_infoTerminal.h"
#include "support/LevelWorld.h"
#include "support/ShotWorld.h"
#include "ui/InfoStation_Canvas_script.h"
#include "ui/StartMenu_Cam.h"
#include "ui/startMenu_script.h"

using namespace tv::test;

namespace {

// Holds a level world with the overlay not yet loaded. The constructor opens the level, runs five
// frames and then writes the DoorTerminal key, 0 for a station or 1 for a hack, so open() must
// come after it.
struct Overlay {
  LevelWorld w;
  explicit Overlay(const std::string& level = "CombineTest", int doorTerminal = 0, tv::EngineOptions o = {}) : w(o) {
    EXPECT_TRUE(w.open(level));
    w.frames(5);
    PrefKeys::DoorTerminal.set(w.e().prefs(), doorTerminal);
  }
  // The load is additive: the level stays loaded underneath, so a test can look at the level's
  // camera, HUD and music while the overlay is up. Three frames pass before the caller checks
  // anything.
  void open() {
    w.e().scenes().loadScene("InfoTerminal", tv::LoadMode::Additive);
    w.frames(3);
  }
  bool loaded() { return w.e().scenes().isLoaded("InfoTerminal"); }
  InfoStation_Canvas_script* overlay() { return w.e().findObjectOfType<InfoStation_Canvas_script>(true); }
  tv::GameObject* cam() { return w.e().findWithTag("MainCamera"); }
  tv::AudioSource* music() {
    tv::GameObject* bgm = w.e().findWithTag("BGM");
    return bgm ? bgm->getComponent<tv::AudioSource>() : nullptr;
  }
  // If the tag lookup finds nothing, as with a HUD that a hack has switched off, the overlay's own
  // reference is used instead. That path dereferences overlay(), so it needs the overlay to be
  // loaded.
  tv::GameObject* hud() { return w.e().findWithTag("UI") ? w.e().findWithTag("UI") : overlay()->InGame_UI_obj.get(); }
  void key(const std::string& name, bool down) {
    // The event is scripted for frameCount() + 1, the very frame that the next line runs, so the
    // key has taken effect when key() returns. A key stays down until a second call passes false.
    w.e().service<tv::Input>()->script().key(w.e().time().frameCount() + 1, name, down);
    w.frames(1);
  }
  bool closeWithin(int frames) {
    // The limit is an upper bound and not a fixed wait: the loop ends on the first frame without
    // the scene. A false result means the overlay was still loaded after all the frames.
    for (int i = 0; i < frames && loaded(); ++i) w.frames(1);
    return !loaded();
  }
  // Gives the lowest index that is playing, or -1 for silence. A sound left over from an earlier
  // press can hide a newer one, so the tests stop them all before the press they want to measure.
  int playingSwitch() {
    auto& s = overlay()->categorySwitchingSounds;
    for (size_t i = 0; i < s.size(); ++i)
      if (s[i]->isPlaying()) return static_cast<int>(i);
    return -1;
  }
};

}  // namespace

TEST(TerminalOverlay, OverALevelItPausesWhatItShouldAndGivesItAllBack) {
  // Each pass builds its own world, so nothing that the station visit leaves behind can reach the
  // hack.
  for (int door : {0, 1}) {
    SCOPED_TRACE(door == 1 ? "case C: a terminal hack" : "case B: an info station");
    Overlay o("CombineTest", door);
    ASSERT_TRUE(o.music()->isPlaying());
    o.open();
    ASSERT_TRUE(o.loaded());
    InfoStation_Canvas_script* ov = o.overlay();
    EXPECT_FLOAT_EQ(o.w.e().time().timeScale(), 0);
    EXPECT_FALSE(o.cam()->getComponent<Input_script>()->enabled());
    EXPECT_FALSE(o.cam()->getComponent<CameraControl>()->enabled());
    // The level camera's listener and the overlay camera's listener both end up off. Hearing rests
    // on the separate OverlayListener object under the main camera.
    EXPECT_FALSE(o.cam()->getComponent<tv::AudioListener>()->enabled());
    EXPECT_FALSE(ov->infoStationCamera->getComponent<tv::AudioListener>()->enabled());
    EXPECT_TRUE(o.w.e().find("Main Camera/OverlayListener")->getComponent<tv::AudioListener>()->enabled())
        << "the listener nothing switches off keeps the overlay heard";
    // The canvas is off in both cases, but only the hack deactivates the HUD object as well, so
    // the two states are checked apart.
    EXPECT_FALSE(o.hud()->getComponent<tv::Canvas>()->enabled());
    EXPECT_EQ(o.hud()->activeSelf(), door == 0) << "a hack hides the whole HUD";
    EXPECT_EQ(ov->survey_button_img->gameObject()->activeSelf(), door == 0) << "the grid plays without tabs";
    EXPECT_EQ(ov->dataUIImg_comp->enabled(), door == 0);
    if (door == 0) {
      EXPECT_FALSE(o.music()->isPlaying());
    } else {
      EXPECT_TRUE(o.music()->isPlaying());
      EXPECT_FLOAT_EQ(o.music()->pitch, 0.3f);
      EXPECT_FALSE(ov->readyToPlay) << "the camera glides first";
      // Three frames after the load the grid is not ready yet. Twenty-five more are enough for the
      // camera to arrive at its size of 12.
      o.w.frames(25);
      EXPECT_TRUE(ov->readyToPlay);
      EXPECT_FLOAT_EQ(o.cam()->getComponent<tv::Camera>()->orthographicSize, 12);
    }

    // The rewind button leaves only an info-station visit; Escape leaves either.
    o.key("left shift", true);
    o.key("left shift", false);
    if (door == 1) {
      // Ninety frames without closing show that the rewind button does nothing to a hack. Only the
      // Escape after it starts the closing that the assert below waits for.
      EXPECT_FALSE(o.closeWithin(90));
      o.key("escape", true);
    }
    ASSERT_TRUE(o.closeWithin(90));
    EXPECT_FLOAT_EQ(o.w.e().time().timeScale(), 1);
    // Looked up by tag first, because hud() would otherwise fall back on the overlay, which is
    // gone by now.
    ASSERT_TRUE(o.w.e().findWithTag("UI"));
    EXPECT_TRUE(o.cam()->getComponent<Input_script>()->enabled());
    EXPECT_TRUE(o.cam()->getComponent<CameraControl>()->enabled());
    EXPECT_TRUE(o.hud()->activeSelf());
    EXPECT_TRUE(o.hud()->getComponent<tv::Canvas>()->enabled());
    EXPECT_TRUE(o.music()->isPlaying());
    EXPECT_FLOAT_EQ(o.music()->pitch, 1);
  }
}

// From a station the grid's pieces (its texts, timer, board and the warp arrows two cells past the
// board) stand behind the data section's background: an opaque one, drawn after them, covering
// every piece that is drawn. Only the data section shows, in its window.
TEST(TerminalOverlay, FromAStationTheGridsPiecesStayHiddenBehindTheDataBackground) {
  Overlay o;
  o.open();
  o.w.frames(40);  // past the scale-up and the board's build
  InfoStation_Canvas_script* ov = o.overlay();
  ASSERT_TRUE(ov && ov->dataUIImg_comp);
  tv::Image* bg = ov->dataUIImg_comp.get();
  EXPECT_TRUE(bg->enabled());
  EXPECT_FLOAT_EQ(bg->color.a, 1) << "nothing shows through it";
  const tv::Rect cover = bg->rectTransform()->screenRect();
  int drawn = 0;
  for (const char* piece :
       {"Instructions", "InstructionHint", "InstructionGraphics", "TimerBlock", "TimerText", "Board"}) {
    tv::GameObject* g = o.w.e().find(std::string("InfoTerminal/") + piece);
    ASSERT_TRUE(g) << piece;
    // Among siblings the later one is painted over the earlier, so a smaller index puts the piece
    // under the background.
    EXPECT_LT(g->transform().siblingIndex(), bg->gameObject()->transform().siblingIndex()) << piece;
    for (tv::Graphic* gr : g->getComponentsInChildren<tv::Graphic>()) {
      // A disabled or fully transparent graphic puts nothing on the screen, so it may lie anywhere
      // and is not counted.
      if (!gr->enabled() || gr->color.a <= 0) continue;
      ++drawn;
      const tv::Rect r = gr->rectTransform()->screenRect();
      // Both rectangles are upright, so two opposite corners inside the background mean that the
      // whole graphic is inside.
      EXPECT_TRUE(cover.contains({r.x, r.y}) && cover.contains({r.x + r.width, r.y + r.height}))
          << piece << "/" << gr->gameObject()->name << " reaches out of the data background";
    }
  }
  // Without this count the test would also pass with nothing drawn, since the loop above would
  // skip every graphic.
  EXPECT_GT(drawn, 10) << "the board was built";
}

TEST(TerminalOverlay, AHackClosesWhenTheAvatarDiesAndExitDuringTheClosingIsIgnored) {
  Overlay o("CombineTest", 1);
  o.open();
  // The death alone starts the closing on the next frame; nothing here has called Exit() yet.
  o.w.findAvatar()->alive = false;
  o.w.frames(1);
  EXPECT_TRUE(o.overlay()->exiting);
  // The second call must not cancel the closing that is already under way: the overlay still has
  // to be gone within ninety frames.
  o.overlay()->Exit();  // again, while closing
  EXPECT_TRUE(o.closeWithin(90));

  // A tab pressed while it closes stops the closing: the overlay stays, and a later Exit closes.
  Overlay b;
  b.open();
  b.overlay()->Exit();
  // Two frames in, the closing has begun but not finished, so the tab press lands in the middle of
  // it.
  b.w.frames(2);
  b.overlay()->Top_Row_Section_Button(2);
  EXPECT_FALSE(b.overlay()->exiting);
  // Ninety frames are enough for the other closings in this test, so an overlay that is still
  // loaded after them has really called its closing off.
  EXPECT_FALSE(b.closeWithin(90));
  b.overlay()->Exit();
  EXPECT_TRUE(b.closeWithin(90));
}

TEST(TerminalOverlay, TabsSlideThePanelAndTheSwitchingSoundsTakeTurns) {
  Overlay o;
  o.open();
  o.w.frames(30);
  InfoStation_Canvas_script* ov = o.overlay();
  EXPECT_EQ(ov->movingPart_rect->anchoredPosition(), tv::Vec2(-2000, 59)) << "an info station opens on the data tab";
  EXPECT_EQ(ov->data_button_img->color, ov->activeColor);
  // The sound index expected for tabs 1 to 4. There are three sounds in turn, so the fourth press
  // wraps round to index 0.
  const int expected[] = {0, 1, 2, 0};
  for (int tab = 1; tab <= 4; ++tab) {
    // Silenced before each press: if sound 0 were still ringing when tab 2 is pressed,
    // playingSwitch() would answer 0 and not 1.
    for (auto& s : ov->categorySwitchingSounds) s->stop();
    ov->Top_Row_Section_Button(tab);
    EXPECT_EQ(o.playingSwitch(), expected[tab - 1]) << "tab " << tab;
  }
  o.w.frames(120);
  // Tab 4 was the last one pressed in the loop, and its panel rests at (-2400, 0). The slide may
  // stop a little short, so anything within one unit passes.
  EXPECT_LT(glm::distance(ov->movingPart_rect->anchoredPosition(), tv::Vec2(-2400, 0)), 1.0f);
  EXPECT_EQ(ov->survey_button_img->color, ov->activeColor) << "the doodle tab lights the survey button";
  ov->Top_Row_Section_Button(3);
  o.w.frames(120);
  EXPECT_EQ(ov->person_button_img->color, ov->activeColor);
  // Taken after 120 frames, when tab 3's slide has settled, so that any movement seen later could
  // only come from tab 7.
  const tv::Vec2 at = ov->movingPart_rect->anchoredPosition();
  for (auto& s : ov->categorySwitchingSounds) s->stop();
  ov->Top_Row_Section_Button(7);
  EXPECT_NE(o.playingSwitch(), -1);
  o.w.frames(10);
  EXPECT_LT(glm::distance(ov->movingPart_rect->anchoredPosition(), at), 0.01f) << "tab 7 only plays its sound";
  EXPECT_EQ(ov->person_button_img->color, ov->activeColor);
}

TEST(TerminalOverlay, BackFromTheDoodlesItOpensOnTheDoodleTabWithTheSwitchingSound) {
  Overlay o;
  // Written before the load, because the overlay reads the key as it opens and puts it back to 0.
  // The return therefore counts for one opening, and the next is an ordinary one.
  PrefKeys::comingFromDoodles.set(o.w.e().prefs(), 1);
  o.open();
  InfoStation_Canvas_script* ov = o.overlay();
  EXPECT_EQ(PrefKeys::comingFromDoodles.get(o.w.e().prefs()), 0);
  EXPECT_FALSE(ov->startUp_sound->isPlaying());
  o.w.frames(120);
  // The same resting place that tab 4 reaches in the tab test.
  EXPECT_LT(glm::distance(ov->movingPart_rect->anchoredPosition(), tv::Vec2(-2400, 0)), 1.0f);
}

TEST(TerminalOverlay, OverTheStartMenuOnlyTheMusicPausesAndAFileOpensItsContent) {
  Overlay o("startMenu");
  o.w.frames(10);
  if (!o.music()) {
    // The music that came along from the title screen.
    tv::GameObject* bgm = o.w.e().createObject("BGM");
    bgm->tag = "BGM";
    auto* src = bgm->addComponent<tv::AudioSource>();
    // 44100 * 20 samples at 44100 a second make twenty seconds, long enough for the music not to
    // run out during the waits below.
    src->clip = tv::AudioClip::create("bed", 44100 * 20, 1, 44100);
    src->play();
  }
  // Remembered and not assumed to be 1: over the menu the overlay has to leave the time scale
  // exactly as it found it.
  const float scale = o.w.e().time().timeScale();
  // The menu camera loads the overlay itself here, so open() is not called.
  o.w.e().find("Main Camera")->getComponent<StartMenu_Cam>()->MoveToFiles();
  o.w.frames(30);
  ASSERT_TRUE(o.loaded());
  InfoStation_Canvas_script* ov = o.overlay();
  EXPECT_TRUE(ov->atStartMenuScene);
  EXPECT_FLOAT_EQ(o.w.e().time().timeScale(), scale);
  EXPECT_TRUE(o.music()->isPaused());
  EXPECT_EQ(ov->movingPart_rect->anchoredPosition(), tv::Vec2(-2000, 59));

  Data_infoTerminal* files = nullptr;  // the overlay's browser, not the menu's own
  // The menu and the overlay each hold a component of this type, so the name of the owning scene
  // decides between them.
  for (Data_infoTerminal* f : o.w.e().findObjectsOfType<Data_infoTerminal>())
    if (f->gameObject()->scene()->name == "InfoTerminal") files = f;
  ASSERT_TRUE(files);
  ASSERT_EQ(files->buttons.size(), 20u);
  // DataButtonPress() takes no argument and works from the button selected in the UI, so the
  // selection has to be set first.
  tv::UiService::of(o.w.e())->setSelectedGameObject(files->buttons[3].get());
  files->DataButtonPress();
  o.w.frames(90);
  // Opening a file adds 800 to the panel's y, from 59 in the list to 859. BackButton() brings it
  // down again.
  EXPECT_LT(glm::distance(ov->movingPart_rect->anchoredPosition(), tv::Vec2(-2000, 859)), 1.0f);
  files->BackButton();
  o.w.frames(90);
  EXPECT_LT(glm::distance(ov->movingPart_rect->anchoredPosition(), tv::Vec2(-2000, 59)), 1.0f);

  o.key("escape", true);
  // With the frame inside key() this makes three frames after Escape, far fewer than the ninety
  // allowed for a closing over a level.
  o.w.frames(2);
  EXPECT_FALSE(o.loaded());
  EXPECT_TRUE(o.music()->isPlaying());
}

TEST(TerminalOverlayScreenshot, CaseAOverTheMenuAndCaseBOverTheFrozenBlurredLevel) {
  ShotWorld s;
  // Without a drawing context there is no picture to save, so the test is skipped and does not
  // fail.
  if (!s.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  ASSERT_TRUE(s.engine.scenes().loadBuildList());
  // Files 1, 2 and 4 are marked as found and 3 is left out. Button index 2 stands for file 3,
  // which makes it the locked one pressed further down.
  for (int k : {1, 2, 4}) PrefKeys::fileFolder(k).set(s.engine.prefs(), 1);
  PrefKeys::DoorTerminal.set(s.engine.prefs(), 0);
  PrefKeys::language.set(s.engine.prefs(), "EN");
  tv::Texture shot;

  // Case B: the station beside the first checkpoint.
  s.engine.scenes().loadScene("CombineTest");
  s.frames(30);
  tv::GameObject* player = s.engine.findWithTag("Player");
  tv::GameObject* station = s.engine.find("Stations/InfoTerminal (0)");
  ASSERT_TRUE(player && station);
  s.save("campaign_station", shot);
  // Putting the player right at the station sets off the visit, without steering there. The loop
  // below then allows up to sixty frames for the overlay to load.
  player->transform().setPosition(station->transform().position() + tv::Vec3(0, 0.3f, 0.3f));
  for (int i = 0; i < 60 && !s.engine.scenes().isLoaded("InfoTerminal"); ++i) s.frames(1);
  ASSERT_TRUE(s.engine.scenes().isLoaded("InfoTerminal"));
  s.frames(40);
  s.save("overlay_case_b", shot);
  auto* files = s.engine.findObjectOfType<Data_infoTerminal>();
  ASSERT_TRUE(files);
  tv::UiService::of(s.engine)->setSelectedGameObject(files->buttons[0].get());
  files->DataButtonPress();
  s.frames(60);
  s.save("overlay_case_b_file", shot);
  tv::UiService::of(s.engine)->setSelectedGameObject(files->buttons[2].get());
  files->DataButtonPress();
  s.frames(20);
  s.save("overlay_case_b_locked", shot);
  // Escape: the overlay shrinks away and the level plays on.
  s.engine.service<tv::Input>()->script().key(s.engine.time().frameCount() + 1, "escape", true);
  for (int i = 0; i < 120 && s.engine.scenes().isLoaded("InfoTerminal"); ++i) s.frames(1);
  EXPECT_FALSE(s.engine.scenes().isLoaded("InfoTerminal"));
  EXPECT_FLOAT_EQ(s.engine.time().timeScale(), 1);
  s.frames(10);
  s.save("overlay_case_b_closed", shot);

  // Case A: the menu's files station, from the loader page as the player goes there. As on a
  // return to the menu, the splash only fades out.
  tv::GameObject* seen = s.engine.createObject("LoadedCheck");
  seen->tag = "LoadedCheck";
  // Loading startMenu replaces the level and the objects in it, so the marker has to be kept
  // across the load for the menu to find it.
  s.engine.dontDestroyOnLoad(seen);
  s.engine.scenes().loadScene("startMenu");
  s.frames(40);
  s.engine.find("Menu")->getComponent<startMenu_script>()->PressLoaderButton();
  s.frames(30);
  s.engine.find("Main Camera")->getComponent<StartMenu_Cam>()->MoveToFiles();
  s.frames(60);
  ASSERT_TRUE(s.engine.scenes().isLoaded("InfoTerminal"));
  s.save("overlay_case_a", shot);

  // The menu's own browser at the file-content station: a choice glides the camera there.
  s.engine.find("Main Camera")->getComponent<StartMenu_Cam>()->MoveToFiles();  // closes the overlay
  s.frames(10);
  Data_infoTerminal* menuFiles = nullptr;
  // Here the menu's own browser is wanted, so the scene name is matched the other way round from
  // the overlay test over the start menu.
  for (Data_infoTerminal* f : s.engine.findObjectsOfType<Data_infoTerminal>())
    if (f->gameObject()->scene()->name == "startMenu") menuFiles = f;
  ASSERT_TRUE(menuFiles);
  tv::UiService::of(s.engine)->setSelectedGameObject(menuFiles->buttons[1].get());
  menuFiles->DataButtonPress();
  s.frames(120);
  s.save("menu_file_content", shot);
  // Button index 1 shows the number 2, since the files are counted from one.
  EXPECT_EQ(menuFiles->fileNumber_text->text, "2");
}
