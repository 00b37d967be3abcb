// The closing screens: the fake crash's log and reset bar, the credits pages and the words form
// (posted to a loopback server), the ending area's light and fade, and the doodle monitors.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "core/PrefKeys.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Web.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "story/Credits_snowFloor_script.h"
#include "story/EndingCredits.h"
#include "story/Ending_Fade.h"
#include "story/ErrorScreen_script.h"
#include "story/Pre_end_monitors.h"
#include "story/freedom_script.h"
#include "support/Clock.h"
#include "support/LevelWorld.h"
#include "support/Paths.h"

namespace {

// A bare engine with one scene, stepped by hand: time passes only when a test calls frames(), so
// counts of frames stand for exact spans of game time. Tests assemble their own objects in it.
struct World {
  std::string dataDir;
  tv::Engine engine;
  tv::Input* input;
  int loadsOfOne = 0;
  // The options are built in a lambda because the engine is constructed in the initializer list
  // and needs them complete there. The fixed seed keeps the engine's random sequence the same from
  // run to run.
  explicit World(const std::string& data = "")
      : dataDir(data), engine([&] {
          tv::EngineOptions o;
          o.seed = 11;
          o.dataDir = data;
          return o;
        }()) {
    input = tv::Input::install(engine);
    engine.scenes().createScene("Ending");
    // Loads are observed through the log: a line holding this text raises loadsOfOne, so a change
    // of the log's wording breaks the count. The sink keeps a pointer to this World, which must
    // therefore not be copied or moved while the engine lives.
    engine.log().addSink([this](tv::Log::Level, const std::string& line) {
      if (line.find("build index 1") != std::string::npos) ++loadsOfOne;
    });
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(tv::test::kDt);
  }
  // The button change is scripted for the next frame, not the current one, so it has no effect
  // until frames() runs at least once.
  void mouse(bool down) { input->script().mouseButton(engine.time().frameCount() + 1, 0, down); }
  tv::Text* uiText(const std::string& name, tv::GameObject* parent = nullptr) {
    tv::GameObject* g = parent ? engine.createObject(name, &parent->transform()) : engine.createObject(name);
    return g->addComponent<tv::Text>();
  }
};

}  // namespace

TEST(CrashScreen, TheLogIsTypedVerbatimAndOnlyThenTheHeldBarFillsIn1Point8Seconds) {
  // Binary mode keeps line endings as stored; a translated newline would break both the
  // byte-for-byte comparison and the size below, on which the expected typing time rests.
  std::ifstream f(TOVIKA_FIXTURE_DIR "/story/panic_log.txt", std::ios::binary);
  const std::string fixture((std::istreambuf_iterator<char>(f)), {});
  ASSERT_EQ(ErrorScreen_script::kLog, fixture);
  EXPECT_EQ(fixture.size(), 561u);

  World w;
  tv::GameObject* screen = w.engine.createObject("Crash");
  // The object stays inactive while its two texts are assigned, so the script first runs with both
  // in place. The other tests here that wire up a component by hand follow the same order.
  screen->setActive(false);
  auto* crash = screen->addComponent<ErrorScreen_script>();
  crash->bulk_errorMessage = w.uiText("Log", screen);
  crash->reboot_message = w.uiText("Reboot", screen);
  screen->setActive(true);
  EXPECT_FALSE(crash->reboot_message->enabled());
  // Holding during the typing does nothing.
  w.mouse(true);
  while (!crash->errorMessageFinished && w.engine.time().frameCount() < 1000) w.frames(1);
  // The 1000-frame cap keeps a typing routine that stalls from hanging the test; this comparison
  // then fails on the incomplete text.
  EXPECT_EQ(crash->bulk_errorMessage->text, fixture);
  // Integer division gives 561 / 5 = 112 frames; the tolerance of 4 takes in the last partial
  // group and the frames around start and finish.
  EXPECT_NEAR(w.engine.time().frameCount(), 561 / 5, 4) << "five characters a frame";
  w.mouse(false);
  w.frames(2);
  EXPECT_NEAR(crash->progress, 0, 0.01f) << "held during the typing, nothing filled";
  EXPECT_TRUE(crash->reboot_message->enabled());
  EXPECT_EQ(crash->reboot_message->text, "memory reset: IN PROGRESS\n");
  // A tap barely moves the bar: it drains at the rate it fills.
  w.mouse(true);
  // Six frames of filling need about six of draining, so 30 released frames leave ample room to
  // return to empty. The hold measured next depends on that: any remainder would shorten it.
  w.frames(6);
  w.mouse(false);
  w.frames(30);
  EXPECT_NEAR(crash->progress, 0, 0.01f);
  // A steady hold from empty reaches the override after 1.8 s, not before.
  w.mouse(true);
  // At 60 frames a second 1.8 s is 108 frames. After 107 the bar must still be short of 0.9, and
  // two more, 109 in all, must have started the override.
  w.frames(107);
  EXPECT_LT(crash->progress, 0.9f);
  EXPECT_FALSE(crash->loadingNextLevel);
  w.frames(2);
  EXPECT_TRUE(crash->loadingNextLevel);
  w.mouse(false);
  const std::string bar = crash->reboot_message->text;
  // rfind with position 0 can match only at the start of the string, so this is a starts-with
  // test; the whole bar is printed when it fails.
  EXPECT_EQ(bar.rfind("memory reset: OVERRIDE ", 0), 0u) << bar;
  EXPECT_EQ(std::count(bar.begin(), bar.end(), '*'), 91);
  // The override ignores input and loads build 8 through the loading scene 3 s later.
  w.frames(60 * 3 - 10);
  // 170 frames, about 2.8 s, have passed since the override was seen, so no load may have happened
  // yet. The next 15 make 185, just beyond the 180 of the full 3 s.
  EXPECT_EQ(w.loadsOfOne, 0);
  w.frames(15);
  EXPECT_EQ(w.loadsOfOne, 1);
  // The two checks belong together: the scene actually loaded is build index 1, while the level
  // wanted, 8, is handed over in the preferences.
  EXPECT_EQ(PrefKeys::SelectedLevel.get(w.engine.prefs()), 8);
  EXPECT_NEAR(crash->countdown, 0, 0.2f) << "the countdown shown has about run out";
}

namespace {

// The maker's server on loopback: answers posts to encouragement.php, failing the first `failFirst`.
struct MakerServer {
  httplib::Server http;
  std::thread thread;
  int port = 0;
  std::mutex m;
  std::vector<std::string> words;
  int failFirst = 0;
  MakerServer() {
    http.Post("/encouragement.php", [this](const httplib::Request& q, httplib::Response& r) {
      std::lock_guard<std::mutex> lock(m);
      // Words are recorded before the status is chosen, so refused posts count too. With failFirst
      // 1 the first post makes the size 1 and gets a 500; the second makes it 2 and gets the
      // normal reply.
      words.push_back(q.get_param_value("words"));
      if (static_cast<int>(words.size()) <= failFirst) r.status = 500;
      r.set_content("ok", "text/plain");
    });
    // Binding happens here rather than on the thread, so port is known when the constructor
    // returns and the test can build its address from it.
    port = http.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { http.listen_after_bind(); });
  }
  ~MakerServer() {
    // stop() makes the listening call return so that join() can finish. Destroying a std::thread
    // that is still joinable would terminate the program.
    http.stop();
    thread.join();
  }
  size_t count() {
    std::lock_guard<std::mutex> lock(m);
    return words.size();
  }
};

// The credits screen with one page, the form and the web service. The canvas is switched on last,
// once the texts, field and button are assigned, and one frame is run so that tests begin with the
// script started.
struct CreditsWorld : World {
  tv::GameObject* canvas = nullptr;
  EndingCredits* credits = nullptr;
  tv::Text* page = nullptr;
  tv::InputField* field = nullptr;
  tv::Button* submit = nullptr;
  tv::Text* status = nullptr;
  tv::GameObject* form = nullptr;
  explicit CreditsWorld(const std::string& host, const std::string& file = "text/credits") {
    auto* settings = tv::Settings::install(engine);
    // The host is pasted into the JSON without escaping, so it must not contain quotes or
    // backslashes.
    settings->loadText(R"({"hosts": {"makerServer": ")" + host + R"("}})", "", engine.log());
    tv::Web::install(engine);
    canvas = engine.createObject("Credits");
    canvas->setActive(false);
    page = uiText("Page", canvas);
    page->text = "FIRST PAGE";
    form = engine.createObject("Form", &canvas->transform());
    field = form->addComponent<tv::InputField>();
    submit = engine.createObject("Submit", &form->transform())->addComponent<tv::Button>();
    status = uiText("Status", form);
    credits = canvas->addComponent<EndingCredits>();
    credits->textComps = {page};
    credits->textFile = file;
    credits->wordsOfEncouragement = {form};
    credits->inputField = field;
    credits->submitButton = submit;
    credits->onlineStateMsg = status;
    canvas->setActive(true);
    frames(1);
  }
  // Press and release each get a frame of their own, so two taps in a row are two separate presses
  // and not one long hold.
  void tap() {
    mouse(true);
    frames(1);
    mouse(false);
    frames(1);
  }
  // Calls SendTyped directly instead of pressing the button, so a disabled button does not stop
  // it. The tests that expect a send to be ignored therefore check the script's own refusal.
  void send(const std::string& s) {
    field->setText(s);
    credits->SendTyped();
  }
  // Runs until the post has ended or the frame limit is reached. The request travels in real time
  // while frames are simulated, so each round first waits on the web service; otherwise all 600
  // frames could pass before the server had answered.
  void settle(int maxFrames = 600) {
    for (int i = 0; i < maxFrames && credits->posting(); ++i) {
      engine.service<tv::Web>()->waitForActivity(10);
      frames(1);
    }
  }
};

}  // namespace

TEST(Credits, PagesAdvanceOnlyOnceTheFirstIsOpaqueThenTheFormReplacesThem) {
  CreditsWorld w("");
  EXPECT_FALSE(w.form->activeSelf());
  w.frames(60 * 3);  // alpha -0.5 + 1: not yet opaque
  w.tap();
  EXPECT_EQ(w.credits->pressCount, 0) << "a tap before the page is opaque does nothing";
  EXPECT_EQ(w.page->text, "FIRST PAGE");
  // Going from -0.5 to 0.5 in 3 s is a third per second, so the alpha reaches 1 after 4.5 s. These
  // two seconds bring the total to just over 5 s.
  w.frames(60 * 2);
  w.tap();
  EXPECT_EQ(w.credits->pressCount, 1);
  EXPECT_EQ(w.page->text, w.credits->lines[1]);
  // The second page appears at full alpha straight away; only the first has to fade in before taps
  // count.
  EXPECT_FLOAT_EQ(w.page->color.a, 1);
  w.tap();
  EXPECT_TRUE(w.form->activeSelf());
  // The page is hidden through its alpha once the form is up.
  EXPECT_FLOAT_EQ(w.page->color.a, 0);
}

TEST(Credits, ACreditsTextUnderTwoLinesGivesAnEmptySecondPage) {
  CreditsWorld w("", "text/no_such_credits");
  // The list still has two entries, so the tap that shows lines[1] has something to read. The
  // ASSERT stops the test here if that no longer holds.
  ASSERT_EQ(w.credits->lines.size(), 2u);
  w.frames(60 * 5);
  w.tap();
  EXPECT_EQ(w.page->text, "");
}

TEST(Credits, OfflineTheFormFailsAtOnceWithoutARequest) {
  CreditsWorld w("");
  w.send("hello");
  // No frame has run since send(), so the failure must be reported within the call itself. The
  // button stays usable for another try.
  EXPECT_FALSE(w.credits->posting());
  EXPECT_EQ(w.status->text, EndingCredits::kFailed);
  EXPECT_TRUE(w.submit->interactable);
  EXPECT_EQ(w.engine.service<tv::Web>()->activeCount(), 0u);
}

TEST(Credits, AFailedPostThenASuccessfulOneLocksTheFormAndExtraPressesSendNothing) {
  MakerServer server;
  server.failFirst = 1;
  CreditsWorld w("http://127.0.0.1:" + std::to_string(server.port));
  const std::string words = "Danke, çok güzel — 谢谢";
  w.send(words);
  EXPECT_TRUE(w.credits->posting());
  w.send("pressed again mid-post");  // one post at a time
  w.settle();
  // One request arrived although send() was called twice: the second call came while the first
  // post was under way and was dropped, not queued.
  EXPECT_EQ(server.count(), 1u);
  EXPECT_EQ(w.status->text, EndingCredits::kFailed);
  EXPECT_TRUE(w.field->interactable);
  // The field has to be filled again, because the dropped call had already replaced its text.
  w.send(words);
  w.settle();
  ASSERT_EQ(server.count(), 2u);
  EXPECT_EQ(server.words[1], words) << "the words arrive as UTF-8";
  EXPECT_EQ(w.status->text, EndingCredits::kSent);
  EXPECT_FALSE(w.field->interactable);
  EXPECT_FALSE(w.submit->interactable);
  w.send("again");  // sent for good
  w.settle();
  EXPECT_EQ(server.count(), 2u);
  EXPECT_EQ(w.status->text, EndingCredits::kSent);
}

TEST(Credits, AMessageIsCutAt500Characters) {
  MakerServer server;
  CreditsWorld w("http://127.0.0.1:" + std::to_string(server.port));
  std::string longWords;
  // 600 characters of two bytes each make 1200 bytes. A cut at 500 characters leaves 1000 bytes,
  // whereas a cut at 500 bytes would leave 250 characters, so the size checked below tells the two
  // apart.
  for (int i = 0; i < 600; ++i) longWords += "é";
  // The routine is started directly, bypassing the input field, so the cut being tested is the one
  // made in SendToServer.
  w.credits->startRoutine(w.credits->SendToServer(longWords));
  w.settle();
  ASSERT_EQ(server.count(), 1u);
  EXPECT_EQ(server.words[0].size(), 1000u) << "500 two-byte characters";
}

TEST(EndingArea, LightGrowsWithNearnessAndTheWalkInFadesOnce) {
  World w;
  tv::GameObject* player = w.engine.createObject("Player");
  player->tag = "Player";
  auto* playerCol = player->addComponent<tv::BoxCollider>();
  tv::GameObject* camObj = w.engine.createObject("Camera");
  auto* bloom = camObj->addComponent<tv::BloomEffect>();
  bloom->setEnabled(false);
  tv::GameObject* area = w.engine.createObject("Area");
  area->setActive(false);
  area->addComponent<tv::BoxCollider>()->setIsTrigger(true);
  auto* fade = area->addComponent<Ending_Fade>();
  fade->bloom_comp = bloom;
  fade->whiteImg = w.engine.createObject("White")->addComponent<tv::Image>();
  fade->whiteImg->gameObject()->setActive(false);
  fade->endCredits = w.engine.createObject("Picture")->addComponent<tv::Image>();
  fade->endCredits->gameObject()->setActive(false);
  fade->end_exit = w.engine.createObject("Exit")->addComponent<tv::Button>();
  fade->end_exit->gameObject()->setActive(false);
  area->setActive(true);
  struct Case {
    float d, intensity;
  };
  // The expected values follow 1.5 * (10 - d) / 5, held between 0 and 1.5: at 7.5 that is 1.5 *
  // 2.5 / 5 = 0.75. Beyond 10 the bloom is enabled all the same, at intensity 0.
  for (Case c : {Case{12, 0}, Case{10, 0}, Case{7.5f, 0.75f}, Case{5, 1.5f}, Case{2, 1.5f}}) {
    player->transform().setPosition(tv::Vec3(c.d, 0, 0));
    w.frames(1);
    EXPECT_TRUE(bloom->enabled()) << c.d;
    EXPECT_NEAR(bloom->intensity, c.intensity, 1e-4f) << c.d;
  }
  fade->onTriggerEnter(*playerCol);
  w.frames(2);
  fade->onTriggerEnter(*playerCol);  // the collider is off: no second fade
  EXPECT_FALSE(area->getComponent<tv::BoxCollider>()->enabled());
  // Counted from the first entry this is frame 50, with the white still fading in and the picture
  // not yet shown. Four frames later the white is opaque and the picture is on.
  w.frames(48);
  EXPECT_TRUE(fade->whiteImg->gameObject()->activeSelf());
  EXPECT_FALSE(fade->endCredits->gameObject()->activeSelf());
  w.frames(4);
  EXPECT_NEAR(fade->whiteImg->color.a, 1, 1e-4f);
  EXPECT_TRUE(fade->endCredits->gameObject()->activeSelf());
  w.frames(60);
  // At frame 114 the exit button must still be hidden; by frame 234 it is there and the picture is
  // fully opaque.
  EXPECT_FALSE(fade->end_exit->gameObject()->activeSelf());
  w.frames(120);
  EXPECT_TRUE(fade->end_exit->gameObject()->activeSelf());
  EXPECT_NEAR(fade->endCredits->color.a, 1, 1e-4f);
}

TEST(DoodleMonitors, OnlyADoodleWithPureBlackShowsAndTheNextChangeStillComes) {
  const std::string data = tv::test::scratchDir("doodle_monitors");
  std::filesystem::create_directories(data + "/doodles");
  tv::Texture drawn(256, 256, tv::Color(1, 1, 1, 1));
  // A single black pixel on white is enough for a doodle to count as drawn. The second picture is
  // dark grey throughout, which shows that exact black is looked for and not mere darkness.
  drawn.setPixel(10, 10, tv::Color(0, 0, 0, 1));
  tv::Texture pale(256, 256, tv::Color(0.2f, 0.2f, 0.2f, 1));
  ASSERT_TRUE(drawn.savePng(data + "/doodles/0.png"));
  ASSERT_TRUE(pale.savePng(data + "/doodles/1.png"));
  std::ofstream(data + "/doodles/2.png").close();                    // empty
  std::ofstream(data + "/doodles/3.png") << "not a picture at all";  // undecodable
  World w(data);
  tv::GameObject* monitor = w.engine.createObject("Monitor");
  monitor->setActive(false);
  tv::GameObject* screen = w.engine.createObject("Screen", &monitor->transform());
  auto* mr = screen->addComponent<tv::MeshRenderer>();
  auto* mon = monitor->addComponent<Pre_end_monitors>();
  monitor->setActive(true);
  struct Case {
    int n;
    bool shows;
  };
  // The order matters: the first case lights the screen, so the second proves that a rejected
  // doodle turns it dark again. Number 7 was never written and stands for a missing file.
  for (Case c : {Case{0, true}, Case{1, false}, Case{2, false}, Case{3, false}, Case{7, false}}) {
    EXPECT_EQ(mon->ShowDoodle(c.n, true), c.shows) << c.n;
    const tv::Color col = mon->newMat->color;
    if (c.shows) {
      EXPECT_FLOAT_EQ(col.r, 0.5f) << c.n;
      EXPECT_EQ(mon->newMat->shader, "Toon/Basic");
      EXPECT_EQ(mon->newMat->getTexture("_MainTex"), mon->tex);
    } else {
      EXPECT_FLOAT_EQ(col.r, 0) << c.n;
      EXPECT_FLOAT_EQ(col.a, 1) << c.n;
    }
    EXPECT_EQ(mr->sharedMaterialPtr(), mon->newMat);
  }
  // A dark screen still changes after 3 s and then every 3 to 6 s.
  mon->timer = 0;
  // The last case left the screen dark. After 3 s and two frames the timer must have restarted,
  // leaving about 0.03 s on it, and a new interval must have been drawn.
  mon->interval = 3;
  w.frames(60 * 3 + 2);
  EXPECT_LT(mon->timer, 0.1f);
  EXPECT_GE(mon->interval, 3);
  EXPECT_LE(mon->interval, 6);
}

TEST(SnowScene, TheWalkerIsCarriedByItsWalkToTheTargetAndTheFloorDarkensWhileTimeStands) {
  tv::test::LevelWorld w;
  ASSERT_TRUE(w.open("snowTest"));
  tv::GameObject* walker = w.engine.find("Walker");
  tv::GameObject* target = w.engine.find("WalkerTarget");
  ASSERT_TRUE(walker && target);
  // The starting distance is measured from a fixed point, not from the walker's current position,
  // so it has to be kept in step with where the scene places the walker.
  const float before = tv::math::distance(tv::Vec3(3, 0.3f, -12), target->transform().position());
  w.frames(60 * 8);
  const float after = tv::math::distance(walker->transform().position(), target->transform().position());
  EXPECT_LT(after, before - 5) << "the walk clip carries the figure along the agent's plan";
  auto* floor = w.engine.findObjectOfType<Credits_snowFloor_script>();
  ASSERT_TRUE(floor);
  // The grey is shown before it is clamped, so it may stand a frame's step past either end.
  EXPECT_NEAR(floor->mat->color.r, 1, 0.05f);
  w.engine.time().setTimeScale(0);
  // Frames continue with game time at a standstill, so the floor's fade cannot depend on scaled
  // time. If the full change takes 0.5 s, one frame moves the grey by 1/30, about 0.033, which the
  // 0.05 tolerance covers.
  w.frames(32);
  EXPECT_NEAR(floor->mat->color.r, 0, 0.05f) << "black within half a second of stopped time";
  w.engine.time().setTimeScale(1);
  w.frames(32);
  EXPECT_NEAR(floor->mat->color.r, 1, 0.05f);
}

// World text reads from its -z side, left to right along its +x: from the ending's camera, at the
// start and with the avatar under the sign.
TEST(FreedomSign, ReadsTheRightWayRoundFromTheEndingsCamera) {
  tv::test::LevelWorld w;
  ASSERT_TRUE(w.open("Ending"));
  tv::GameObject* words = w.e().find("FreedomSign/Words");
  tv::GameObject* cam = w.e().findWithTag("MainCamera");
  ASSERT_TRUE(words && cam && w.findPlayer());
  for (float z : {-14.0f, 12.0f}) {
    w.findPlayer()->transform().setPosition({0, 0.3f, z});
    // The camera is read half a second after the avatar is moved, which gives it time to follow.
    w.frames(30);
    const tv::Transform& t = words->transform();
    const tv::Transform& c = cam->transform();
    EXPECT_LT(tv::math::dot(c.position() - t.position(), t.forward()), 0) << "the camera faces its front, z " << z;
    // A mirrored sign would give a negative product. The limit of 0.3 accepts a camera turned up
    // to about 72 degrees from the sign's own right.
    EXPECT_GT(tv::math::dot(t.right(), c.right()), 0.3f) << "its letters run left to right, z " << z;
  }
}

TEST(FreedomSign, ShowsFreedomAboutHalfTheTimeAndOtherwiseALineOfItsText) {
  struct Case {
    const char* asset;
    std::set<std::string> lines;
  };
  // An empty set means the lines are not compared, so for the first text just the share of FREEDOM
  // and the capitals are checked.
  for (const Case& c : {Case{"text/freedom_lines", {}}, Case{"text/dream_words", {"REMEMBER DRIFT SLEEP"}}}) {
    World w;
    tv::GameObject* g = w.engine.createObject("Sign");
    g->setActive(false);
    auto* t = g->addComponent<tv::Text>();
    auto* sign = g->addComponent<freedom_script>();
    sign->textFile = c.asset;
    g->setActive(true);
    int freedom = 0;
    std::set<std::string> others;
    for (int i = 0; i < 400; ++i) {
      sign->Choose_RandomText();
      if (t->text == "FREEDOM")
        ++freedom;
      else
        others.insert(t->text);
    }
    // With an even chance 400 draws give 200 on average with a standard deviation of 10, so these
    // limits lie five deviations out on each side.
    EXPECT_GT(freedom, 150) << c.asset;
    EXPECT_LT(freedom, 250) << c.asset;
    if (!c.lines.empty()) {
      EXPECT_EQ(others, c.lines) << "a one-line text alternates with FREEDOM";
    }
    // Upper-casing a line that is already in capitals changes nothing, so equality shows that the
    // sign displays its lines in capitals.
    for (const std::string& o : others) EXPECT_EQ(o, tv::format::toUpper(o));
  }
}
