/*
 * Checks the platform services an engine carries: layered settings, link opening and window facts,
 * and the score boards behind the game service. Settings are merged from a base text and a
 * persistent one, then read through typed getters that fall back to a default and log the reason.
 * The file-based tests write settings.json into a scratch data directory before the engine that
 * reads it is built, and remove the directory at the end. Game service calls only queue their
 * answers, so those tests must run a frame before looking at what a callback stored.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/FakeGameService.h"
#include "engine/platform/LocalGameService.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Web.h"
#include "support/Paths.h"

using namespace tv;

namespace {
constexpr float kDt = 1.0f / 60.0f;
}

TEST(Settings, ThePersistentFileOverridesKeyByKeyAndHostsMustBeHttp) {
  Log log;
  log.setEcho(false);
  Settings s;
  // The second text is laid over the first key by key: timeoutSeconds goes from 20 to 5, while
  // scoreWord, which it does not mention, survives. The slash ending the scoreServer address is
  // dropped on reading, so url() can join a path with or without a leading slash and still give
  // exactly one.
  s.loadText(R"J({"hosts": {"scoreServer": "https://scores.test/", "makerServer": "http://maker.test",
                           "bad": "javascript:alert(1)", "noHost": "https:///x", "spaced": "http://a b"},
                 "values": {"scoreWord": "abcdef"}, "web": {"timeoutSeconds": 20}})J",
             R"({"hosts": {"makerServer": ""}, "web": {"timeoutSeconds": 5}})", log);
  EXPECT_EQ(s.host("scoreServer"), "https://scores.test");
  EXPECT_EQ(s.url("scoreServer", "/php/?info=yes"), "https://scores.test/php/?info=yes");
  EXPECT_EQ(s.url("scoreServer", "survey.php"), "https://scores.test/survey.php");
  EXPECT_EQ(s.host("makerServer"), "") << "the override takes the host offline";
  EXPECT_EQ(s.url("makerServer", "/x"), "");
  EXPECT_EQ(s.value("scoreWord"), "abcdef") << "untouched keys survive the merge";
  EXPECT_EQ(s.getNumber("web.timeoutSeconds"), 5);
  for (const char* h : {"bad", "noHost", "spaced", "absent"}) EXPECT_EQ(s.host(h), "") << h;
  // One line each for the wrong scheme, the empty host name and the space. The absent key and the
  // deliberately emptied makerServer are ordinary offline hosts and log nothing.
  EXPECT_EQ(log.count("is not an http(s) address"), 3);

  // A broken override is logged and the base stands.
  Settings t;
  t.loadText(R"({"hosts": {"scoreServer": "http://a.test"}})", "{not json", log);
  EXPECT_EQ(t.host("scoreServer"), "http://a.test");
  EXPECT_TRUE(log.contains("persistent settings.json is not a JSON object"));
}

TEST(Settings, TheShippedFileLoadsAndEveryHostStartsOffline) {
  namespace fs = std::filesystem;
  fs::path data = tv::test::scratchDir("tovika-settings");
  EngineOptions o;
  o.dataDir = data.string();
  {
    // The inner scope destroys this engine before the player file is written, so the second engine
    // starts afresh on the same directory and must pick the file up from disk.
    Engine e(o);
    Settings* s = Settings::install(e);
    EXPECT_TRUE(s->has("hosts.scoreServer"));
    // The key exists but its host is empty, so url() gives an empty string rather than a bare
    // path.
    EXPECT_EQ(s->url("scoreServer", "/php/"), "");
    EXPECT_EQ(s->value("scoreWord").size(), 6u);
    EXPECT_EQ(s->value("encouragementKey").size(), 8u);
  }
  std::ofstream(data / "settings.json") << R"({"hosts": {"scoreServer": "http://127.0.0.1:9"}})";
  {
    Engine e(o);
    EXPECT_EQ(Settings::install(e)->host("scoreServer"), "http://127.0.0.1:9");
  }
  fs::remove_all(data);
}

TEST(Settings, ADeepOrBrokenPlayerFileIsSetAsideAndPlayGoesOnWithDefaults) {
  namespace fs = std::filesystem;
  fs::path data = tv::test::scratchDir("tovika-settings-bad");
  EngineOptions o;
  o.dataDir = data.string();
  // The first text is balanced but 200000 arrays deep, which could exhaust the stack of a parser
  // that recurses without a limit; the second simply breaks off.
  for (const std::string& bad : {std::string(200000, '[') + std::string(200000, ']'), std::string("{\"web\": ")}) {
    std::ofstream(data / "settings.json") << bad;
    Engine e(o);
    Settings* s = Settings::install(e);
    EXPECT_EQ(s->getNumber("web.timeoutSeconds"), 20) << "the shipped values stand";
    EXPECT_FALSE(fs::exists(data / "settings.json"));
    EXPECT_TRUE(fs::exists(data / "settings.json.damaged"));
    EXPECT_TRUE(e.log().contains("kept as " + (data / "settings.json.damaged").string()));
    // Cleared so that the next round's check for the damaged copy can only pass on a file that
    // round set aside itself.
    fs::remove(data / "settings.json.damaged");
  }
  fs::remove_all(data);
}

TEST(Settings, EachValueOfTheWrongTypeOrAbsurdIsRefusedByNameWithTheDefaultUsed) {
  namespace fs = std::filesystem;
  fs::path data = tv::test::scratchDir("tovika-settings-refused");
  // Every entry is well-formed JSON, so the file itself is accepted and each value is judged
  // separately when read. 1e300 is a number and fails on range; the others fail on type.
  std::ofstream(data / "settings.json") << R"({"web": {"timeoutSeconds": 1e300, "maxBodyBytes": "big"},
      "input": {"simulateMouseWithTouches": 1}, "values": {"scoreWord": ["x"]}, "hosts": {"makerServer": 7}})";
  EngineOptions o;
  o.dataDir = data.string();
  Engine e(o);
  Web* web = Web::install(e);
  Settings* s = Settings::install(e);
  EXPECT_EQ(web->defaultTimeoutSeconds, 20.0f);
  // 8 << 20 is 8388608, the same default the log line below spells out.
  EXPECT_EQ(web->defaultMaxBodyBytes, 8u << 20);
  EXPECT_TRUE(s->getBool("input.simulateMouseWithTouches", true));
  // The array has replaced the shipped word in the merge, so the fallback is the argument given
  // here.
  EXPECT_EQ(s->value("scoreWord", "tovika"), "tovika");
  EXPECT_EQ(s->host("makerServer"), "");
  for (const char* line : {
           "settings: \"web.timeoutSeconds\" is 1e+300, outside 0.1 .. 3600; using the default 20",
           "settings: \"web.maxBodyBytes\" is \"big\", not a number; using the default 8388608",
           "settings: \"input.simulateMouseWithTouches\" is 1, not true or false; using the default true",
           "settings: \"values.scoreWord\" is [\"x\"], not a text; using the default \"tovika\"",
           "settings: \"hosts.makerServer\" is 7, not a text; using the default \"\"",
       })
    EXPECT_EQ(e.log().count(line), 1) << line;
  // Said once, however often it is read.
  s->getNumberIn("web.timeoutSeconds", 20, 0.1, 3600);
  // Searching for the key alone also catches a second complaint in different words.
  EXPECT_EQ(e.log().count("web.timeoutSeconds"), 1);
  fs::remove_all(data);
}

TEST(Application, LinksOpenOnlyForHttpHttpsAndMailtoAsOneArgument) {
  Engine e;
  Application* app = Application::install(e, 800, 600);
  std::vector<std::string> got;
  // Stands in for the system's opener and records what reaches it, so the count of 3 below shows
  // that none of the refused links got through.
  app->urlOpener = [&](const std::string& u) {
    got.push_back(u);
    return true;
  };
  for (const char* ok :
       {"https://example.test/support?a=1&b=2", "HTTP://example.test", "mailto:help@example.test?subject=Hi"})
    EXPECT_TRUE(app->openURL(ok)) << ok;
  // Covers an empty text, schemes not on the list, option-like and bare words, a space or newline
  // that could smuggle in more arguments, and a mailto with no address. That makes 8 refusals,
  // each logged.
  for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "--help", "https://x.test/ --option",
                          "https://x.test/\nrm -rf", "mailto:", "xdg-open"})
    EXPECT_FALSE(app->openURL(bad)) << bad;
  EXPECT_EQ(got.size(), 3u);
  EXPECT_EQ(e.log().count("openURL: refused"), 8);

  // Headless runs never start a program.
  Application* fresh = Application::install(e);
  EXPECT_EQ(fresh, app) << "installed once";
  // Without a custom opener the built-in path runs; headless, it logs and still reports success.
  app->urlOpener = nullptr;
  EXPECT_TRUE(app->openURL("https://example.test"));
  EXPECT_TRUE(e.log().contains("headless run, not opening"));
}

TEST(Application, FactsAndControls) {
  Engine e;
  Application* app = Application::install(e, 800, 600);
  EXPECT_EQ(app->platform(), "Linux");
  EXPECT_FALSE(app->isMobile());
  app->mobileOverride = true;
  EXPECT_TRUE(app->isMobile());
  EXPECT_EQ(app->screenWidth(), 800);
  app->setResolution(1024, 768, false);
  EXPECT_EQ(app->screenHeight(), 768);
  // The size is refused as a whole, leaving both sides as they were.
  app->setResolution(0, -5, false);
  EXPECT_EQ(app->screenWidth(), 1024) << "a nonsense size is refused";
  EXPECT_EQ(app->graphicsDeviceName(), "Null Device");
  EXPECT_FALSE(app->deviceModel().empty());
  EXPECT_NE(app->operatingSystem().find("Linux"), std::string::npos);
  // Levels past the top are clamped, here 9 to 2.
  app->setQualityLevel(9);
  EXPECT_EQ(app->qualityLevel(), 2);
  EXPECT_FALSE(e.quitRequested());
  // Quitting only raises a request on the engine; the process carries on.
  app->quit();
  EXPECT_TRUE(e.quitRequested());
}

TEST(GameService, LocalBoardsKeepTheBestScoreAndAnswerNextFrame) {
  Engine e;
  // ":memory:" is SQLite's name for a database that lives only in memory, so no scores outlast the
  // test. The install takes ownership and hands back a plain pointer.
  auto* g = installGameService(e, std::make_unique<LocalGameService>(":memory:", e.log(), "Ana"));
  ASSERT_EQ(e.service<GameService>(), g);
  bool signedIn = false;
  std::vector<bool> reports;
  g->reportScore(100, "board.1", [&](bool ok) { reports.push_back(ok); });  // before sign-in: refused
  g->authenticate([&](bool ok) { signedIn = ok; });
  EXPECT_FALSE(signedIn) << "answers never come inside the call";
  e.frame(kDt);
  EXPECT_TRUE(signedIn);
  // The best time comes second, so 7000 must both replace 9000 and withstand the later 8000. A
  // report that does not improve the score is still answered with true.
  for (int64_t v : {9000, 7000, 8000}) g->reportScore(v, "board.1", [&](bool ok) { reports.push_back(ok); });
  g->reportScore(1, "board.2", nullptr);
  std::vector<GameScore> scores;
  std::vector<GameUser> users;
  // Delivers the report answers; the loads queued after it need a frame of their own.
  e.frame(kDt);
  g->loadScores("board.1", [&](std::vector<GameScore> s) { scores = std::move(s); });
  g->loadUsers({"local", "stranger"}, [&](std::vector<GameUser> u) { users = std::move(u); });
  e.frame(kDt);
  // The refused early report is answered too, with false, and answers keep the order of the calls.
  EXPECT_EQ(reports, (std::vector<bool>{false, true, true, true}));
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].value, 7000) << "lower times rank better and the best one stays";
  EXPECT_EQ(scores[0].rank, 1);
  EXPECT_EQ(scores[0].userId, g->localUser().id);
  // The unknown id "stranger" is left out rather than returned as an empty user.
  ASSERT_EQ(users.size(), 1u);
  EXPECT_EQ(users[0].userName, "Ana");
  // A board id with SQL in it is only a name.
  g->reportScore(5, "x'); DROP TABLE scores; --", nullptr);
  e.frame(kDt);
  // Had the id been pasted into a statement, its quote would have ended the string and the rest
  // run as SQL. The earlier row still loading shows it was stored as plain data.
  g->loadScores("board.1", [&](std::vector<GameScore> s) { scores = std::move(s); });
  e.frame(kDt);
  EXPECT_EQ(scores.size(), 1u);
}

TEST(GameService, TheFakeAnswersFromItsFieldsAndCallbacksOfDeadOwnersAreSkipped) {
  Engine e;
  auto fake = std::make_unique<FakeGameService>();
  // Taken before the move, because afterwards the unique_ptr is empty and the fake's fields could
  // not be reached.
  FakeGameService* f = fake.get();
  installGameService(e, std::move(fake));
  f->signInSucceeds = false;
  f->boards["b"] = {GameScore{"b", "u1", 42, "42", "", 1}};
  f->users = {GameUser{"u1", "Uno", false}};
  // Starts as true so that the false answer is a visible change.
  bool signedIn = true;
  int got = 0;
  GameObject* owner = e.createObject("panel");
  auto* panel = owner->addComponent<Behaviour>();
  f->authenticate([&](bool ok) { signedIn = ok; });
  // The wrapper ties the callback to the panel: the owner is destroyed after the call but before
  // the frame that would deliver the answer, so got stays 0.
  f->loadScores("b", whileAlive(panel, [&](std::vector<GameScore> s) { got = static_cast<int>(s.size()); }));
  f->reportScore(7, "b", nullptr);
  e.destroyImmediate(owner);
  e.frame(kDt);
  EXPECT_FALSE(signedIn);
  EXPECT_EQ(got, 0) << "the panel died before the answer";
  // The fake records reports even though sign-in was set to fail.
  EXPECT_EQ(f->reported, (std::vector<std::pair<std::string, int64_t>>{{"b", 7}}));
  // The same load without a dead owner gives 1, which shows the earlier 0 came from the skipped
  // callback and not from an empty board.
  f->loadScores("b", [&](std::vector<GameScore> s) { got = static_cast<int>(s.size()); });
  e.frame(kDt);
  EXPECT_EQ(got, 1);
  f->showLeaderboardUI();
  EXPECT_EQ(f->leaderboardShown, 1);
}
