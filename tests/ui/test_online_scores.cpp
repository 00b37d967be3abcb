// The score-server client as the end panel and the level panel use it, against a loopback
// server: the signed post, the top-five rows and their cache, the rank, every way a request
// fails, and the platform leaderboard copies over the fake game service.
#include <gtest/gtest.h>

#include "core/CubeMover.h"
#include "core/PrefKeys.h"
#include "engine/core/Format.h"
#include "engine/platform/Digest.h"
#include "engine/platform/FakeGameService.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Graphic.h"
#include "support/LevelWorld.h"
#include "support/LoopbackServer.h"
#include "ui/LevelPanel_script.h"
#include "ui/MainSettingScript.h"
#include "ui/ScoreRows.h"
#include "ui/SocialScript.h"
#include "ui/UI_script.h"

namespace {

using tv::test::Asked;
using tv::test::LoopbackServer;
using tv::test::Reply;

using tv::test::closedPort;
using tv::test::SilentPort;

// Level 1 with its HUD, its hosts pointed at `base`.
struct Level : tv::test::LevelWorld {
  std::vector<std::string> lines;
  explicit Level(const std::string& base) {
    // The sink is added and the hosts are set before the level opens, so that whatever the level
    // asks or logs while starting is caught as well.
    engine.log().addSink([this](tv::Log::Level, const std::string& l) { lines.push_back(l); });
    tv::test::pointHostsAt(engine, base);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return from the function and cannot be
    // used in a constructor.
    EXPECT_TRUE(open("Level_1"));
    frames(2);
  }
  UI_script* hud() { return engine.findWithTag("UI")->getComponent<UI_script>(); }
  std::string row(const std::vector<tv::Ref<tv::GameObject>>& rows, size_t i) {
    return rows[i]->getComponent<tv::Text>()->text;
  }
  std::string rank() { return hud()->rankTextObj->getComponent<tv::Text>()->text; }
  // Ends the level as a run of `seconds`. The platform text is set by hand so that the post says
  // "android", and its hash stays the same, on whatever machine the tests run.
  void finish(float seconds) {
    hud()->platform = "Android OS 13 / API-33";
    findAvatar()->playerTimer = seconds;
    hud()->EndLevel();
  }
  // Looks for a part of a line, so a secret inside a longer message is found as well.
  bool logged(const std::string& part) const {
    for (const std::string& l : lines)
      if (tv::format::contains(l, part)) return true;
    return false;
  }
};

// Bare rows for the parser and the panel.
struct Rows {
  tv::Engine e;
  scoreboard::Rows names, scores;
  Rows() {
    for (int i = 0; i < 5; ++i) {
      for (auto* rows : {&names, &scores}) {
        tv::GameObject* go = e.createObject("row");
        // "old" marks a row nobody has written to, which lets the tests tell an untouched row from
        // one that was reset.
        go->addComponent<tv::Text>()->text = "old";
        rows->push_back(tv::Ref<tv::GameObject>(go));
      }
    }
  }
  std::string name(size_t i) { return names[i]->getComponent<tv::Text>()->text; }
  std::string score(size_t i) { return scores[i]->getComponent<tv::Text>()->text; }
};

}  // namespace

TEST(ScoreServer, DigestAndPlatformCleanUp) {
  // The signed text is the whole seconds followed by the cleaned platform name. These first two
  // hashes are the ones the end panel must send for 95.4 and 95.999 seconds further down.
  EXPECT_EQ(tv::digest::md5Hex("95android"), "826fc90b185f811d56685385b359e0c7");
  EXPECT_EQ(tv::digest::md5Hex("96android"), "b22f8c24d3ef20e95c679dc170b44908");
  EXPECT_EQ(tv::digest::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  // A name that holds a known platform is replaced as a whole, and one that holds none is just
  // lowered, as with Linux. "MacDarwin" becomes "mac" at the first test, which leaves no "win" for
  // a later test to find.
  const std::pair<const char*, const char*> cases[] = {
      {"Mac OS X 10.15.7", "mac"},
      {"iPhone OS 17.1", "ios"},
      {"Android OS 13 / API-33", "android"},
      {"Windows 11 (10.0.22000)", "win"},
      {"iPadOS 16", "ipad"},
      {"Linux 6.1.0 x86_64", "linux 6.1.0 x86_64"},
      // Tests apply in order on the result: "darwin" holds "win" once "mac" is gone.
      {"MacDarwin", "mac"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(UI_script::CleanUpPlatform(in), out) << in;
}

TEST(ScoreServer, TopFiveParserAndRankTexts) {
  {
    Rows r;  // two records: rows 0 and 1, the rest untouched
    // A record is five fields: time, name and three that are not shown. The sixth field, 1234.5,
    // therefore starts the second record. Times are shown with two decimals and a comma for
    // thousands.
    scoreboard::parseTopFive("95.4~BOB~x~y~z~1234.5~EVE~~~", r.names, r.scores);
    EXPECT_EQ(r.score(0), "95.40");
    EXPECT_EQ(r.name(0), "BOB");
    EXPECT_EQ(r.score(1), "1,234.50");
    EXPECT_EQ(r.name(1), "EVE");
    EXPECT_EQ(r.score(2), "old");
    EXPECT_EQ(r.name(2), "old");
    EXPECT_EQ(r.names[1]->getComponent<tv::Text>()->color, tv::Color(1, 1, 1, 1));
  }
  {
    Rows r;  // empty reply: score row 0 only
    scoreboard::parseTopFive("", r.names, r.scores);
    EXPECT_EQ(r.score(0), "----------");
    EXPECT_EQ(r.name(0), "old");
  }
  {
    Rows r;  // an error page as a reply: no number, no markup
    // The first field is no number, so the score becomes dashes. The name is kept as it came, and
    // rich text is switched off so that its tags show as plain characters.
    scoreboard::parseTopFive("<b>oops</b>~<i>X</i>", r.names, r.scores);
    EXPECT_EQ(r.score(0), "----------");
    EXPECT_EQ(r.name(0), "<i>X</i>");
    EXPECT_FALSE(r.names[0]->getComponent<tv::Text>()->supportRichText);
  }
  {
    Rows r;  // seven records: five rows
    std::string seven;
    // Each record ends with its own "~", so the next one starts at a multiple of five fields.
    // Records six and seven have no row and must be dropped without reaching past the lists.
    for (int i = 1; i <= 7; ++i) seven += std::to_string(i) + "~P" + std::to_string(i) + "~~~~";
    scoreboard::parseTopFive(seven, r.names, r.scores);
    EXPECT_EQ(r.name(4), "P5");
    EXPECT_EQ(r.score(4), "5.00");
  }
  // 9999 is the last rank shown as a number, and from 10000 on the text is ">9999". A reply that
  // is not a number gives the dashes, so an error page never reaches the panel.
  const std::pair<const char*, const char*> ranks[] = {{"UNRANKED", "---"}, {"12", "#12"},  {"9999", "#9999"},
                                                       {"10000", ">9999"},  {"abc", "---"}, {"", "---"}};
  for (const auto& [reply, shown] : ranks) EXPECT_EQ(scoreboard::rankText(reply), shown) << reply;
  EXPECT_EQ(scoreboard::rankText(12000), ">9999");
}

TEST(ScoreServer, EndPanelPostsASignedTimeAndShowsTopFiveAndRank) {
  struct Case {
    float seconds;
    const char* time;
    const char* hash;
  } cases[] = {{95.4f, "95.4", "826fc90b185f811d56685385b359e0c7"},
               {95.999f, "96", "b22f8c24d3ef20e95c679dc170b44908"}};
  for (const Case& c : cases) {
    LoopbackServer server;
    server.answer("/php/", Reply{200, "95.4~BOB~~~~101.25~A&B C~~~"});
    // The score post and the rank request share one path and are told apart by the "rank"
    // parameter.
    server.on("/php/", [](const Asked& a) {
      return a.params.count("rank") ? Reply{200, "12"} : Reply{200, "95.4~BOB~~~~101.25~A&B C~~~"};
    });
    Level l(server.base());
    // The name holds everything that could break the post: the field separator, the parameter
    // separator, a space and a line end.
    PrefKeys::name.set(l.engine.prefs(), "A~&B C\n");
    l.finish(c.seconds);
    // The rank is asked for after the post has succeeded, so once it shows, the rows, the cache
    // and the wifi sign are due as well.
    ASSERT_TRUE(tv::test::pumpUntil(l.engine, [&] { return l.rank() == "#12"; })) << c.time;
    // The score requests (the HUD's debug switch asks the maker's page too).
    std::vector<Asked> asked = server.asked();
    std::erase_if(asked, [](const Asked& a) { return a.path.rfind("/php/", 0) != 0; });
    // Exactly two, in this order: the post, then the rank.
    ASSERT_EQ(asked.size(), 2u);
    // The name arrives as one field: "~" and the line end gone, "&" and the space encoded.
    const std::vector<std::string> fields = tv::format::split(asked[0].params.at("input"), '~');
    ASSERT_EQ(fields.size(), 6u) << asked[0].rawQuery;
    EXPECT_EQ(fields[0], c.time);
    EXPECT_EQ(fields[1], "A&B C");
    EXPECT_EQ(fields[2], "1");
    EXPECT_EQ(fields[3], "android");
    EXPECT_EQ(fields[4], c.hash);
    EXPECT_EQ(fields[5], "tovika");
    EXPECT_EQ(asked[0].rawQuery.find(' '), std::string::npos);
    EXPECT_EQ(asked[1].rawQuery, "rank=yes&ranklevel=1&rankid=");
    UI_script* hud = l.hud();
    EXPECT_EQ(l.row(hud->scores, 1), "101.25");
    EXPECT_EQ(l.row(hud->names, 1), "A&B C");
    EXPECT_EQ(hud->WifiButtonImg->sprite, hud->wifiOnSprite);
    // The cache keeps the reply as it came, under the level's number. The offline path can then
    // run it through the same parser.
    EXPECT_EQ(PrefKeys::top5(1).get(l.engine.prefs()), "95.4~BOB~~~~101.25~A&B C~~~");
    // The query holds the closing word: it is never logged.
    EXPECT_FALSE(l.logged("tovika~")) << c.time;
    EXPECT_FALSE(l.logged("input=")) << c.time;
  }
}

TEST(ScoreServer, EveryFailureTakesTheOfflinePath) {
  SilentPort silent;
  LoopbackServer server;
  // The error bodies are well-formed records, so a client that looked at the text and not at the
  // status would put "SHOULD NOT SHOW" in a row.
  server.answer("/404/php/", Reply{404, "95~SHOULD NOT SHOW~~~~"});
  server.answer("/500/php/", Reply{500, "95~SHOULD NOT SHOW~~~~"});
  struct Case {
    std::string what, base;
  } cases[] = {{"offline", ""},
               {"down", "http://127.0.0.1:" + std::to_string(closedPort())},
               {"never answers", "http://127.0.0.1:" + std::to_string(silent.port)},
               {"404", server.base() + "/404"},
               {"500", server.base() + "/500"}};
  for (const Case& c : cases) {
    Level l(c.base);
    // Shortens the wait for the port that accepts and stays silent. The other cases fail without
    // needing the timeout.
    tv::Web::install(l.engine)->defaultTimeoutSeconds = 0.3f;
    // Written before the level ends, because the failed post is what makes the panel read it.
    PrefKeys::top5(1).set(l.engine.prefs(), "80~CACHED~~~~");
    // A marker in place of a rank: any rank reply, or dashes for one, would overwrite it.
    l.hud()->rankTextObj->getComponent<tv::Text>()->text = "RANK";
    l.finish(95.4f);
    ASSERT_TRUE(tv::test::pumpUntil(l.engine, [&] { return l.row(l.hud()->names, 0) == "CACHED"; })) << c.what;
    // The cached rows come first; these frames leave time for a rank request that should not be
    // made.
    l.frames(3);
    EXPECT_EQ(l.hud()->WifiButtonImg->sprite, l.hud()->wifiOffSprite) << c.what;
    EXPECT_EQ(l.row(l.hud()->scores, 0), "80.00") << c.what;
    EXPECT_EQ(l.rank(), "RANK") << c.what;  // no rank request after a failed post
  }
  // With no cache and no connection: score row 0 shows the dashes.
  Level l("");
  // This level has its own fresh preferences, so nothing is cached for it.
  l.finish(95.4f);
  l.frames(3);
  EXPECT_EQ(l.row(l.hud()->scores, 0), "----------");
}

TEST(ScoreServer, TheTestsWebLayerRefusesOtherHosts) {
  tv::Engine e;
  tv::test::pointHostsAt(e, "");
  // Refused on the spot: the request is done, with an error, before any frame has run. No test can
  // reach a real host by mistake.
  auto r = tv::WebRequest::get("http://example.com/php/?info=yes");
  EXPECT_TRUE(r->isDone());
  EXPECT_NE(r->error.find("loopback"), std::string::npos);
}

TEST(ScoreServer, LevelPanelDropsAStaleReplyAndCachesByItsOwnNumber) {
  LoopbackServer server;
  server.on("/php/", [](const Asked& a) {
    if (a.params.count("rank")) return Reply{200, a.params.at("ranklevel") == "3" ? "1" : "UNRANKED"};
    // The last value holds the reply for level 3 back, so it arrives after the panel has moved on
    // to level 1.
    if (a.params.at("level") == "3") return Reply{200, "10~OLD~~~~", "text/plain", 400};
    return Reply{200, "20~NEW~~~~"};
  });
  tv::Engine e;
  tv::test::pointHostsAt(e, server.base());
  PrefKeys::name.set(e.prefs(), "ME & YOU");
  tv::GameObject* go = e.createObject("Panel");
  go->setActive(false);
  auto* panel = go->addComponent<LevelPanel_script>();
  for (int i = 0; i < 5; ++i)
    for (auto* list : {&panel->names, &panel->scores}) {
      tv::GameObject* row = e.createObject("row");
      row->addComponent<tv::Text>();
      list->push_back(tv::Ref<tv::GameObject>(row));
    }
  tv::GameObject* rankObj = e.createObject("Rank");
  tv::Text* rank = rankObj->addComponent<tv::Text>();
  panel->rankTextObj = tv::Ref<tv::GameObject>(rankObj);
  go->setActive(true);  // wakes (and hides itself, as the scene's panel does)
  go->setActive(true);
  // Both levels are chosen with no frame between them, so the requests for level 3 are still open
  // when level 1 replaces it.
  panel->level = 3;
  panel->UpdateToNewLevel();
  panel->level = 1;
  panel->UpdateToNewLevel();
  auto text = [](const tv::Ref<tv::GameObject>& o) { return o->getComponent<tv::Text>()->text; };
  // Four requests are the rows and the rank for each of the two levels. Waiting for all of them
  // makes sure that the level 3 requests really went out.
  ASSERT_TRUE(tv::test::pumpUntil(e, [&] { return text(panel->names[0]) == "NEW" && server.asked().size() >= 4; }));
  // Let the late reply for level 3 land: nothing may take it.
  for (int i = 0; i < 40; ++i) {
    tv::Web::install(e)->waitForActivity(20);
    e.frame(1.0f / 60.0f);
  }
  EXPECT_EQ(text(panel->names[0]), "NEW");
  // Level 1 answers "UNRANKED", shown as dashes. Had the reply for level 3 been taken, this would
  // read "#1".
  EXPECT_EQ(rank->text, "---");
  EXPECT_EQ(PrefKeys::top5(1).get(e.prefs()), "20~NEW~~~~");
  // The late reply is dropped altogether: it reaches neither the rows nor the cache of its own
  // level.
  EXPECT_EQ(PrefKeys::top5(3).get(e.prefs()), "");
  bool sawName = false;
  for (const Asked& a : server.asked())
    if (a.params.count("level") && a.params.at("level") == "1") {
      // The rank request carries "ranklevel" and not "level", so it is passed over here. The
      // player's name travels with the request for the rows, with its space and '&' encoded.
      sawName = a.rawQuery == "level=1&name_change=ME%20%26%20YOU&device=";
    }
  EXPECT_TRUE(sawName);
}

TEST(PlatformLeaderboards, IdentifiersByOwner) {
  // The HUD and the camera's client both use the HUD's level number (build index - 1).
  for (const auto& [scene, n] : {std::pair<std::string, int>{"Level_1", 1}, {"CombineTest", 2}}) {
    tv::test::LevelWorld w;
    ASSERT_TRUE(w.open(scene));
    // One frame lets the components start, and their board identifiers are set by then.
    w.frames(1);
    UI_script* hud = w.engine.findWithTag("UI")->getComponent<UI_script>();
    const std::string id = "com.kelbrand.quorel.level" + std::to_string(n);
    EXPECT_EQ(hud->LeaderboardID(), id) << scene;
    ASSERT_TRUE(hud->socialScript) << scene;
    EXPECT_EQ(hud->socialScript->gameCenterLeaderboardID, id) << scene;
  }
  // On the start menu the client names board -1 (it only logs it); the panel uses its own n.
  tv::test::LevelWorld m;
  ASSERT_TRUE(m.open("startMenu"));
  m.frames(1);
  const std::vector<SocialScript*> clients = m.engine.findObjectsOfType<SocialScript>();
  ASSERT_FALSE(clients.empty());
  // The start menu has build index 0, and 0 - 1 gives the -1.
  for (SocialScript* s : clients) EXPECT_EQ(s->gameCenterLeaderboardID, "com.kelbrand.quorel.level-1");
  // `true` includes inactive objects, which is needed because the level panel hides itself when it
  // wakes.
  for (LevelPanel_script* p : m.engine.findObjectsOfType<LevelPanel_script>(true)) {
    p->level = 4;
    EXPECT_EQ(p->LeaderboardID(), "com.kelbrand.quorel.level4");
  }
}

TEST(PlatformLeaderboards, RowsAndRanksOverTheGameService) {
  tv::test::LevelWorld w;
  // The engine owns the service; `fake` is a plain pointer for setting it up and looking into it.
  // It is installed before the scene opens, so the scene's clients find it when they start.
  auto* fake =
      static_cast<tv::FakeGameService*>(tv::installGameService(w.engine, std::make_unique<tv::FakeGameService>()));
  ASSERT_TRUE(w.open("Level_1"));  // build index 2
  w.frames(2);
  UI_script* hud = w.engine.findWithTag("UI")->getComponent<UI_script>();
  SocialScript* social = hud->socialScript.get();
  ASSERT_TRUE(social);

  // Six strangers rank 1 to 6, and the player comes seventh in the list with rank 12000. The
  // player is thus outside the five rows, and the rank has to be found by user id.
  std::vector<tv::GameScore> seven;
  for (int i = 0; i < 7; ++i) {
    tv::GameScore g;
    g.boardId = "com.kelbrand.quorel.level1";
    g.userId = i == 6 ? fake->user.id : "u" + std::to_string(i);
    g.formattedValue = std::to_string(10 + i) + ".00";
    g.rank = i == 6 ? 12000 : i + 1;
    seven.push_back(g);
    // A score carries a user id and no name, so the names come from this second list.
    fake->users.push_back({g.userId, i == 6 ? fake->user.userName : "N" + std::to_string(i), false});
  }
  fake->boards["com.kelbrand.quorel.level1"] = seven;

  hud->GameCenterReportAndReceive(4242);
  EXPECT_EQ(hud->rankTextObj->getComponent<tv::Text>()->text, "--");  // the dashes run
  w.frames(4);
  ASSERT_EQ(fake->reported.size(), 1u);
  EXPECT_EQ(fake->reported[0].first, "com.kelbrand.quorel.level1");
  EXPECT_FALSE(hud->loadingScoreboard);
  EXPECT_EQ(hud->rankTextObj->getComponent<tv::Text>()->text, ">9999");
  // Index 4 is the fifth score, 10 + 4 = 14, and the last one with a row.
  EXPECT_EQ(hud->scores[4]->getComponent<tv::Text>()->text, "14.00");
  EXPECT_EQ(hud->names[4]->getComponent<tv::Text>()->text, "N4");
  EXPECT_EQ(hud->myUserName, fake->user.userName);

  social->LoadScores();
  w.frames(4);
  // The camera's client keeps its own copy of the same five rows, apart from the texts of the HUD.
  EXPECT_EQ(social->scores_top5, (std::vector<std::string>{"10.00", "11.00", "12.00", "13.00", "14.00"}));
  EXPECT_EQ(social->names_top5, (std::vector<std::string>{"N0", "N1", "N2", "N3", "N4"}));
  EXPECT_TRUE(social->receivedSuccess);
  social->LoadLeaderboard();
  w.frames(2);
  // The client keeps the rank as a plain number. Cutting it to ">9999" is left to the panels that
  // show it.
  EXPECT_EQ(social->myRank, 12000);
  EXPECT_TRUE(social->myScoreSuccess);
  fake->reportSucceeds = false;
  social->ReportScore(5);
  w.frames(2);
  EXPECT_TRUE(social->sentSuccess);  // a failed report still counts as answered
}

using tv::test::ReferenceServer;

TEST(ScoreServer, TheReferenceServerAcceptsTheGamesPostAtTheEndOfALevel) {
  // The server refuses a post whose field count, hash, closing word or time form is wrong; the
  // row it answers with shows the time it kept.
  const struct {
    float finished;
    const char* name;
    const char* shown;
  } cases[] = {
      {95.4f, "ZOE & CO", "95.40"},
      {95.0f, "ANA", "95.00"},    // posted as 95
      {101.25f, "BO", "101.25"},  // two decimals kept
      {95.999f, "KIM", "96.00"},  // posted as 96 and signed with floor(96)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.finished);
    ReferenceServer server;
    // Without python3 the server has no base address, and the test is skipped rather than failed.
    if (server.base.empty()) GTEST_SKIP() << "python3 could not start the reference server";
    Level l(server.base);
    PrefKeys::name.set(l.engine.prefs(), c.name);
    l.finish(c.finished);
    // Each case starts a server of its own, so the time just posted is the only one on the board
    // and must rank first.
    ASSERT_TRUE(tv::test::pumpUntil(l.engine, [&] { return l.rank() == "#1"; }));
    // The name has gone through encoding, the server's store and the parser, and must come back
    // unchanged, '&' and space included.
    EXPECT_EQ(l.row(l.hud()->names, 0), c.name);
    EXPECT_EQ(l.row(l.hud()->scores, 0), c.shown);
    EXPECT_EQ(l.hud()->WifiButtonImg->sprite, l.hud()->wifiOnSprite);
  }
}

TEST(ScoreServer, DeleteSaysDeletedOnlyOnSuccess) {
  LoopbackServer server;
  server.answer("/php/", Reply{200, "deleted"});
  server.answer("/500/php/", Reply{500, "oops"});
  for (const auto& [base, line] : {std::pair<std::string, std::string>{server.base(), "successfully deleted"},
                                   {server.base() + "/500", "couldn't connect to delete"},
                                   {"", "couldn't connect to delete"}}) {
    tv::Engine e;
    std::vector<std::string> lines;
    e.log().addSink([&](tv::Log::Level, const std::string& l) { lines.push_back(l); });
    tv::test::pointHostsAt(e, base);
    auto* s = e.createObject("Settings")->addComponent<MainSettingScript>();
    s->startRoutine(s->DeleteOnlineData());
    auto said = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    // Waits for either message, so that a wrong one fails the checks below at once and not by
    // running out of time.
    ASSERT_TRUE(
        tv::test::pumpUntil(e, [&] { return said("successfully deleted") || said("couldn't connect to delete"); }));
    EXPECT_TRUE(said(line)) << base;
    EXPECT_FALSE(said(line == "successfully deleted" ? "couldn't connect to delete" : "successfully deleted")) << base;
  }
  EXPECT_EQ(server.asked()[0].rawQuery, "deleteDevice=");
}

TEST(ScoreServer, LoadingDashesCycleWhileTheFlagHolds) {
  Rows r;
  tv::GameObject* rankObj = r.e.createObject("Rank");
  tv::Text* rank = rankObj->addComponent<tv::Text>();
  // The routine has to see this flag change later, so it works on the variable itself, which must
  // outlive the routine.
  bool loading = true;
  tv::GameObject* owner = r.e.createObject("Owner");
  auto* b = owner->addComponent<tv::Behaviour>();  // the routine's owner
  r.e.frame(1.0f / 60.0f);
  b->startRoutine(scoreboard::IndicateLoading(loading, rank, r.names, r.scores));
  // No frame has run since the routine started: the first dashes are written in the call itself,
  // up to its first wait.
  EXPECT_EQ(rank->text, "--");
  EXPECT_EQ(r.score(4), "--");
  std::vector<std::string> seen;
  // A step lasts 0.3 s, or 18 frames at 60 a second. Five steps take 90 frames, and the 9 more put
  // the end halfway into the next step, so small rounding errors in the time cannot change the
  // count.
  for (int i = 0; i < 5 * 18 + 9; ++i) {  // 1.65 s: five steps after the first
    r.e.frame(1.0f / 60.0f);
    // Records a text only when it differs from the last one, so `seen` is the order of the steps.
    // The fifth step comes back to "--", which shows that the cycle has five texts.
    if (seen.empty() || seen.back() != rank->text) seen.push_back(rank->text);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"--", "----", "-----", "-------", "---------", "--"}));
  loading = false;
  // 0.31 s is just over a step, so each of these frames lets the routine take one. It finds the
  // flag down and ends, and the rank written afterwards must survive the last frame.
  r.e.frame(0.31f);
  r.e.frame(0.31f);
  rank->text = "#3";
  r.e.frame(0.31f);
  EXPECT_EQ(rank->text, "#3");  // ended at the first step without the flag
}

TEST(PlatformLeaderboards, ThePanelLoadsAfterAFailedSignInAndResetsOnAnEmptyBoard) {
  tv::Engine e;
  auto* fake = static_cast<tv::FakeGameService*>(tv::installGameService(e, std::make_unique<tv::FakeGameService>()));
  // The fake refuses every sign-in here. The panel has to go on and ask for the scores all the
  // same.
  fake->signInSucceeds = false;
  tv::GameObject* go = e.createObject("Panel");
  go->setActive(false);
  auto* panel = go->addComponent<LevelPanel_script>();
  auto* social = e.createObject("Canvas")->addComponent<SocialScript>();
  panel->socialScript = tv::Ref<SocialScript>(social);
  for (int i = 0; i < 5; ++i)
    for (auto* list : {&panel->names, &panel->scores}) {
      tv::GameObject* row = e.createObject("row");
      row->addComponent<tv::Text>()->text = "old";
      list->push_back(tv::Ref<tv::GameObject>(row));
    }
  tv::GameObject* rankObj = e.createObject("Rank");
  rankObj->addComponent<tv::Text>();
  panel->rankTextObj = tv::Ref<tv::GameObject>(rankObj);
  go->setActive(true);  // wakes and hides itself
  go->setActive(true);  // shown, as its level button does
  panel->level = 7;
  auto rowText = [&](size_t i) { return panel->names[i]->getComponent<tv::Text>()->text; };

  panel->startRoutine(panel->GameCenterReceive());
  for (int i = 0; i < 6; ++i) e.frame(1.0f / 60.0f);
  EXPECT_EQ(fake->signIns, 2);  // the first opening, then again as it is still signed out
  // One load, for the board of the panel's own level 7.
  ASSERT_EQ(fake->scoreLoads, (std::vector<std::string>{"com.kelbrand.quorel.level7"}));
  EXPECT_EQ(rowText(0), "----------");  // an empty board resets the rows
  EXPECT_FALSE(panel->loadingScoreboard);

  // The player is now the single entry on the board: its place in the list puts it in row 0, while
  // the text beside it comes from its rank of 12000.
  tv::GameScore mine;
  mine.userId = fake->user.id;
  mine.formattedValue = "1:02.00";
  mine.rank = 12000;
  fake->boards["com.kelbrand.quorel.level7"] = {mine};
  fake->users = {fake->user};
  // Called directly, without the sign-in step, and the rows that were reset above are filled
  // again.
  panel->LoadLeaderboard();
  for (int i = 0; i < 4; ++i) e.frame(1.0f / 60.0f);
  EXPECT_EQ(panel->rankTextObj_text->text, ">9999");
  EXPECT_EQ(rowText(0), fake->user.userName);
  EXPECT_EQ(panel->myUserName, fake->user.userName);
}
