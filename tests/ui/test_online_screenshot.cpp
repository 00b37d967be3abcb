// What a player sees of the online pieces, drawn offscreen: the end panel against the
// reference server and offline, the level panel with a loopback server and without one, the
// more-info page with the change log and the text art, and an answered survey.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/CubeMover.h"
#include "core/PrefKeys.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "support/GridWorld.h"
#include "support/LoopbackServer.h"
#include "support/ShotWorld.h"
#include "ui/InfoStation_Canvas_script.h"
#include "ui/Survey_Questions.h"
#include "ui/UI_script.h"
#include "ui/startMenu_script.h"

namespace {

using tv::test::Asked;
using tv::test::LoopbackServer;
using tv::test::Reply;

// Each row is five fields split by '~': time, name and three empty ones, so four '~' stand between
// a name and the next time and three end the string. Rows run from the quickest time to the
// slowest.
const char* kTopFive = "88.12~MIRA~~~~95.4~OSKAR~~~~101.25~JUN~~~~1234.5~AMARA~~~~2000~KAI~~~";

// Binary mode keeps the PNG bytes as they are. A file that cannot be opened gives an empty string,
// not an error.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The score and maker's server as the reference server answers.
void serve(LoopbackServer& s) {
  // One handler answers by the parameters present: "rank" is tested first, then "info", and a
  // request with neither gets the top five.
  s.on("/php/", [](const Asked& a) {
    if (a.params.count("rank")) return Reply{200, "12"};
    if (a.params.count("info"))
      return Reply{200,
                   "CHANGE LOG\n1.0  times per level, top five and ranks\n"
                   "0.9  the survey stations ask the community"};
    return Reply{200, kTopFive};
  });
  s.on("/survey.php", [](const Asked& a) {
    if (a.params.count("fetch")) return Reply{200, "5:WOULD YOU TRADE YOUR MEMORIES FOR SAFETY?:YES:NO-"};
    // Every request without "fetch" gets these same counts, whichever answer was pressed. 3 of 3 +
    // 1 votes is the 75% the survey tests expect.
    return Reply{200, "3:1"};
  });
  // A picture for the text art: a bright disc on a dark ground.
  tv::Texture pic(120, 90, tv::Color(0.05f, 0.05f, 0.1f, 1));
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 120; ++x) {
      // Distance from the centre in units of half the height, so d reaches 1 where the disc
      // touches the top and bottom edges. The colour falls from (1, 0.9, 0.5) at the centre
      // towards (0.2, 0.3, 0.5) at the rim, which gives the art a range of tones.
      const float d = std::hypot(x - 60.0f, y - 45.0f) / 45.0f;
      if (d < 1) pic.setPixel(x, y, tv::Color(1 - d * 0.8f, 0.9f - d * 0.6f, 0.5f, 1));
    }
  // The process id in the name keeps test processes running side by side from overwriting each
  // other's picture.
  const std::string path = tv::test::outPath("online-shot-" + std::to_string(::getpid()) + ".png");
  pic.savePng(path);
  // The bytes are held in memory before the file goes, and the server answers from that copy.
  const std::string png = fileBytes(path);
  std::filesystem::remove(path);
  const std::string base = s.base();
  // The base address is captured by value because the handler runs long after serve() has
  // returned. The link points back at this server, so the picture is fetched from the reply
  // registered below.
  s.on("/search", [base](const Asked&) { return Reply{200, "<i data-url=\"" + base + "/pic.png\">\n"}; });
  s.answer("/pic.png", Reply{200, png, "image/png"});
}

// Gives "" for a missing object as well as for one without a Text, so a wait can poll a path
// before its screen exists.
std::string text(tv::Engine& e, const std::string& path) {
  tv::GameObject* go = e.find(path);
  return go && go->getComponent<tv::Text>() ? go->getComponent<tv::Text>()->text : "";
}

// The start menu as on a return to it: the splash only fades out.
void openMenu(tv::test::ShotWorld& s) { s.openMenuPastSplash(); }

}  // namespace

TEST(OnlineScreenshot, EndPanelWithAndWithoutTheServer) {
  // The reference server of tools/servers, holding one earlier time of another player.
  tv::test::ReferenceServer server;
  if (server.base.empty()) GTEST_SKIP() << "python3 could not start the reference server";
  for (bool online : {true, false}) {
    tv::test::ShotWorld s;
    if (!s.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
    tv::test::pointHostsAt(s.engine, online ? server.base : "");
    PrefKeys::name.set(s.engine.prefs(), "ZOE");
    // One row in the server's five-field form, stored for level 1. Offline the end panel has to
    // show this name in its first row.
    if (!online) PrefKeys::top5(1).set(s.engine.prefs(), "90.5~CACHED~~~");
    ASSERT_TRUE(s.engine.scenes().loadBuildList());
    s.engine.scenes().loadScene("Level_1");
    s.frames(30);
    // Set right before EndLevel() with no frame between, so the timer cannot run on past 95.4.
    s.engine.findWithTag("Player")->getComponent<CubeMover>()->playerTimer = 95.4f;
    UI_script* hud = s.engine.findWithTag("UI")->getComponent<UI_script>();
    hud->EndLevel();
    tv::Text* rank = hud->rankTextObj->getComponent<tv::Text>();
    // Offline the condition holds at once, so only the online pass waits for a rank. "#1" means
    // that the new time beat the one the server already held.
    EXPECT_TRUE(tv::test::pumpUntil(
        s.engine, [&] { return !online || rank->text == "#1"; }, 600));
    s.frames(20);
    tv::Texture shot;
    s.save(online ? "online_end_panel" : "online_end_panel_offline", shot);
    EXPECT_EQ(hud->WifiButtonImg->sprite, online ? hud->wifiOnSprite : hud->wifiOffSprite);
    EXPECT_EQ(hud->names[0]->getComponent<tv::Text>()->text, online ? "ZOE" : "CACHED");
  }
}

TEST(OnlineScreenshot, LevelPanelWithAndWithoutTheServer) {
  // The reference server with five times on level 1 from other devices.
  const std::string state = tv::test::outPath("online-state-" + std::to_string(::getpid()) + ".json");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the server below is started on it.
  std::ofstream(state) << R"({"times": {"1": [[88.12, "MIRA", "ios", "10.0.0.2"], [95.4, "OSKAR", "win", "10.0.0.3"],
      [101.25, "JUN", "android", "10.0.0.4"], [1234.5, "AMARA", "mac", "10.0.0.5"], [2000, "KAI", "win", "10.0.0.6"]]}})";
  tv::test::ReferenceServer server(state);
  if (server.base.empty()) GTEST_SKIP() << "python3 could not start the reference server";
  for (bool online : {true, false}) {
    tv::test::ShotWorld s;
    if (!s.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
    tv::test::pointHostsAt(s.engine, online ? server.base : "");
    PrefKeys::Game_Completed.set(s.engine.prefs(), 1);
    openMenu(s);
    auto* menu = s.engine.find("Menu")->getComponent<startMenu_script>();
    menu->PressPlayButton();
    s.frames(2);
    s.engine.find("StorySelectorCanvas/LevelScroll/Viewport/Content/1")->getComponent<tv::Button>()->press();
    // The result is not asserted, so a picture is saved even after a timeout. Offline the first
    // name row is expected to read "NO".
    tv::test::pumpUntil(
        s.engine,
        [&] {
          return text(s.engine, "StorySelectorCanvas/LevelPanelHolder/LevelPanel/Name0") == (online ? "MIRA" : "NO");
        },
        600);
    s.frames(24);
    tv::Texture shot;
    s.save(online ? "online_level_panel" : "online_level_panel_offline", shot);
    if (online) {
      // Rows count from 0, so this is OSKAR's time, the second best: 95.4 in the state file, shown
      // with two decimals.
      EXPECT_EQ(text(s.engine, "StorySelectorCanvas/LevelPanelHolder/LevelPanel/Score1"), "95.40");
    }
  }
}

TEST(OnlineScreenshot, MoreInfoPage) {
  tv::test::ReferenceServer server;  // its change log, search page and pictures
  if (server.base.empty()) GTEST_SKIP() << "python3 could not start the reference server";
  tv::test::ShotWorld s;
  if (!s.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  tv::test::pointHostsAt(s.engine, server.base);
  openMenu(s);
  s.engine.find("Menu")->getComponent<startMenu_script>()->PressLoaderButton();
  s.frames(60);
  s.engine.find("LoaderCanvas/LoaderPage/ToMoreInfo")->getComponent<tv::Button>()->press();
  // The art is the wait's only condition; the change log has the frames below to arrive before it
  // is checked.
  ASSERT_TRUE(tv::test::pumpUntil(
      s.engine, [&] { return !text(s.engine, "MoreInfoCanvas/Page/WebArt/Art").empty(); }, 600));
  s.frames(120);
  tv::Texture shot;
  s.save("online_more_info", shot);
  // Searching backwards from position 0 can match only at the very start, so 0 means that the text
  // begins with "CHANGE LOG".
  EXPECT_EQ(text(s.engine, "MoreInfoCanvas/Page/ChangeLog").rfind("CHANGE LOG", 0), 0u);
  // Behind the page: the station with the encouraging figure.
  s.engine.find("MoreInfoCanvas/Page")->setActive(false);
  s.frames(2);
  s.save("online_more_info_station", shot);
}

TEST(OnlineScreenshot, AnsweredSurvey) {
  // Declared before the world, so it is destroyed after it and still answers while the engine
  // shuts down.
  LoopbackServer server;
  serve(server);
  tv::test::ShotWorld s;
  if (!s.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  tv::test::pointHostsAt(s.engine, server.base());
  // Chosen before the station is created; the wait on stationAnswered(0) further down relies on
  // the same number.
  PrefKeys::surveyStationNum.set(s.engine.prefs(), 0);
  tv::GameObject* canvas = s.engine.createObject("Overlay");
  canvas->addComponent<tv::RectTransform>();
  canvas->addComponent<tv::Canvas>();
  auto* scaler = canvas->addComponent<tv::CanvasScaler>();
  scaler->uiScaleMode = tv::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = tv::Vec2(818, 460);
  // A match of 1 scales by height alone, so the layout is 460 units tall at any width; a screen
  // 920 pixels high would give a scale of 2.
  scaler->matchWidthOrHeight = 1;
  auto* back = s.engine.createObject("Backdrop");
  back->transform().setParent(&canvas->transform(), false);
  auto* br = back->addComponent<tv::RectTransform>();
  // Anchors on opposite corners with a zero sizeDelta stretch the backdrop over the whole canvas.
  // It is added before the section, so it is drawn behind it.
  br->anchorMin = tv::Vec2(0, 0);
  br->anchorMax = tv::Vec2(1, 1);
  br->sizeDelta = tv::Vec2(0, 0);
  back->addComponent<tv::Image>()->color = tv::Color(0.01f, 0.04f, 0.05f, 0.94f);
  tv::GameObject* section = s.engine.createObject("SurveySection");
  section->transform().setParent(&canvas->transform(), false);
  section->addComponent<tv::RectTransform>()->sizeDelta = tv::Vec2(390, 340);  // the overlay's window
  tv::GameObject* station = s.engine.instantiate("surveyStation", &section->transform());
  ASSERT_TRUE(station);
  auto* q = station->getComponent<Survey_Questions>();
  s.frames(2);
  tv::Texture shot;
  s.save("online_survey_intro", shot);
  s.engine.find("Overlay/SurveySection/surveyStation/Intro/Begin")->getComponent<tv::Button>()->press();
  // The answer button is pressed only once the question has arrived, as the reply fills in what is
  // being answered.
  ASSERT_TRUE(tv::test::pumpUntil(
      s.engine, [&] { return q->questionFetched; }, 600));
  s.engine.find("Overlay/SurveySection/surveyStation/Content/Answer1")->getComponent<tv::Button>()->press();
  ASSERT_TRUE(tv::test::pumpUntil(
      s.engine, [&] { return PrefKeys::stationAnswered(0).get(s.engine.prefs()) == 1; }, 600));
  s.frames(4);
  s.save("online_survey", shot);
  EXPECT_EQ(q->a1_percent_text->text, "75%");
  EXPECT_EQ(PrefKeys::surveyPoints.get(s.engine.prefs()), 1);
}

TEST(OnlineScreenshot, SurveyTabOfTheOverlay) {
  LoopbackServer server;
  serve(server);
  tv::test::GridWorld w(11, true);
  if (!w.render || !w.render->drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  tv::test::pointHostsAt(w.e(), server.base());
  // A station visited before: the overlay opens unlocked and the survey shows the shares.
  PrefKeys::DoorTerminal.set(w.prefs(), 0);
  PrefKeys::surveyStationNum.set(w.prefs(), 0);
  // Marks the station chosen above as answered before the level is built, so the shares appear
  // without pressing Begin or an answer.
  PrefKeys::stationAnswered(0).set(w.prefs(), 1);
  w.level();
  w.open();
  // Passing true includes inactive objects, as the survey's tab is not selected until the next
  // step.
  auto* survey = w.e().findObjectOfType<Survey_Questions>(true);
  ASSERT_TRUE(survey);
  if (InfoStation_Canvas_script* o = w.overlay()) o->Top_Row_Section_Button(1);
  // A timeout does not stop the test here: the picture is still saved, and the same text is
  // checked at the end.
  tv::test::pumpUntil(
      w.e(), [&] { return survey->a1_percent_text->text == "75%"; }, 600);
  w.seconds(2);
  tv::Texture shot;
  ASSERT_TRUE(w.render->readPixels(shot));
  EXPECT_TRUE(shot.savePng(tv::test::outPath("online_survey_overlay.png")));
  EXPECT_EQ(survey->a1_percent_text->text, "75%");
}
