// The maker's server pieces and the text art, against loopback servers: the picture that carries
// a name and a country, the flags, the encouraging figure, the survey station, the change log,
// the picture search scrape and the text-art conversion.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/PrefKeys.h"
#include "engine/core/Format.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "support/GridWorld.h"
#include "support/LoopbackServer.h"
#include "support/Paths.h"
#include "ui/ChangeLogScript.h"
#include "ui/CountryCodes.h"
#include "ui/Encouraging_Tovika.h"
#include "ui/Survey_Questions.h"
#include "ui/TextArt.h"
#include "ui/TovikaPicture.h"
#include "ui/Tovika_Image_From_Server.h"
#include "ui/WebToAscii.h"

namespace {

using tv::test::Asked;
using tv::test::LoopbackServer;
using tv::test::Reply;

// In the country column black reads as 1, green as 0, and white ends the number; grey is skipped.
// In row 0 green ends the name instead.
const tv::Color kGreen(0, 1, 0, 1), kBlack(0, 0, 0, 1), kWhite(1, 1, 1, 1), kGrey(0.5f, 0.5f, 0.5f, 1);

// A picture whose column 0 holds `column` from row 0 up and whose row 0 holds `name` from
// column 1 (red values), the rest grey.
tv::Texture picture(int w, int h, const std::vector<tv::Color>& column, const std::string& name, bool close = true) {
  tv::Texture t(w, h, kGrey);
  for (size_t y = 0; y < column.size(); ++y) t.setPixel(0, static_cast<int>(y), column[y]);
  // Each letter is stored in the red channel as its byte over 255, so 'A' (65) becomes about 0.255
  // and reads back as 65. The cast keeps bytes above 127 from turning negative.
  for (size_t i = 0; i < name.size(); ++i)
    t.setPixel(static_cast<int>(i) + 1, 0, tv::Color(static_cast<unsigned char>(name[i]) / 255.0f, 0.2f, 0.2f, 1));
  // The closing green is set only where a column is left for it: "ABC" in a picture 8 wide closes
  // at column 4. With `close` false the name has no end mark and the reader must stop at the edge.
  if (close && static_cast<int>(name.size()) + 1 < w) t.setPixel(static_cast<int>(name.size()) + 1, 0, kGreen);
  return t;
}

// The first character lands in row 0 and is the most significant digit, so "1001" is 9 and "10" is
// 2. With `white` false the number has no end mark.
std::vector<tv::Color> bits(const std::string& b, bool white = true) {
  std::vector<tv::Color> c;
  for (char x : b) c.push_back(x == '1' ? kBlack : kGreen);
  if (white) c.push_back(kWhite);
  return c;
}

std::string pngOf(const tv::Texture& t) {
  // The process id keeps test programs that run at the same time off each other's file. Calls
  // within one process share the name, which works because each call reads and removes its file
  // before it returns.
  const std::string path = tv::test::outPath("online-" + std::to_string(::getpid()) + ".png");
  EXPECT_TRUE(t.savePng(path));
  std::ifstream in(path, std::ios::binary);
  std::string b((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(path);
  return b;
}

struct World {
  tv::Engine e;
  std::vector<std::string> lines;
  // The sink keeps `this`, so a World must stay where it was built while its engine can still log.
  // The tests pass an empty base to run without a server.
  explicit World(const std::string& base) {
    e.log().addSink([this](tv::Log::Level, const std::string& l) { lines.push_back(l); });
    tv::test::pointHostsAt(e, base);
  }
  template <class T>
  tv::Ref<T> make(const std::string& name) {
    tv::GameObject* go = e.createObject(name);
    return tv::Ref<T>(go->addComponent<T>());
  }
  // Compares whole lines, so a logged line with any extra text does not count as a match.
  bool logged(const std::string& l) const { return std::find(lines.begin(), lines.end(), l) != lines.end(); }
  // Each frame first gives the web layer a chance to see a reply, since loopback answers arrive in
  // real time. Game time still moves by exactly 1/60 s a frame, however long the wait took.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      tv::Web::install(e)->waitForActivity(2);
      e.frame(1.0f / 60.0f);
    }
  }
};

}  // namespace

TEST(ServerPictures, NameAndCountryFromThePixels) {
  // The column's number is first letter * 26 + second letter, counting from a = 0: 9 is "aj" and
  // 675 = 25 * 26 + 25 is "zz". 676 would need a 27th first letter, so the code is empty. 33 ones
  // do not fit in 32 bits and must also give an empty code, not a wrapped one. "EDGE" starts at
  // column 1 of a picture 4 wide, so there is room for "EDG" alone.
  struct Case {
    const char* what;
    tv::Texture tex;
    std::string name, code;
  } cases[] = {
      {"ABC then green", picture(8, 8, bits("0"), "ABC"), "ABC", "aa"},
      {"black green green black white: 9", picture(8, 8, bits("1001"), "X"), "X", "aj"},
      {"676 is past ZZ", picture(8, 16, bits("1010100100"), "X"), "X", ""},
      {"ZZ is 675", picture(8, 16, bits("1010100011"), "X"), "X", "zz"},
      {"a name to the right edge", picture(4, 4, bits("1"), "EDGE", false), "EDG", "ab"},
      {"no bit at all", picture(4, 4, {kWhite}, "Q"), "Q", ""},
      {"33 bits are past any index", picture(4, 40, bits(std::string(33, '1'), false), "Q"), "Q", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tovika_picture::ReadUserName(c.tex), c.name) << c.what;
    EXPECT_EQ(tovika_picture::ReadCountryCode(c.tex), c.code) << c.what;
  }
  // Other colours in the column are skipped; reading stops after the first white.
  tv::Texture t = picture(4, 8, {kBlack, kGrey, kGreen, kWhite, kBlack}, "Q");
  // Row 0 gives the 1, grey row 1 gives nothing and green row 2 gives the 0. White in row 3 ends
  // the number, so the black pixel in row 4 adds no digit.
  EXPECT_EQ(tovika_picture::ReadCountryBits(t), "10");
  EXPECT_EQ(CountryCodes::return_CountryNumber("AA"), 0);
  EXPECT_EQ(CountryCodes::return_CountryNumber("ZZ"), 675);
  // The table is in upper case and the lookup is exact, while ReadCountryCode returns lower case.
  // A code read from a picture therefore has to be raised before it is looked up here.
  EXPECT_EQ(CountryCodes::return_CountryNumber("aj"), -1);
  EXPECT_EQ(CountryCodes::Return_CountryCode(9), "AJ");
  EXPECT_EQ(CountryCodes().codes.size(), 676u);
}

TEST(ServerPictures, TheFigureShowsNameAndFlagWithOneUsFallback) {
  LoopbackServer server;
  // "de" has a flag; "aj" has none, so "us" stands in.
  for (const auto& [code, bitsOf] : {std::pair<std::string, std::string>{"de", "1010010"}, {"aj", "1001"}}) {
    server.answer("/tovika_image_fetch.php", Reply{200, pngOf(picture(64, 64, bits(bitsOf), "MIRA")), "image/png"});
    World w(server.base());
    auto fig = w.make<Encouraging_Tovika>("Figure");
    // Every image reference gets an object of its own, wired by hand because no scene is loaded
    // here.
    for (auto* r : {&fig->speechBox, &fig->imageBox_in_speechBox, &fig->flag_image}) {
      tv::GameObject* go = w.e.createObject("part");
      go->addComponent<tv::RectTransform>();
      *r = tv::Ref<tv::Image>(go->addComponent<tv::Image>());
    }
    fig->message = w.make<tv::Text>("Message");
    w.frames(1);
    fig->startRoutine(fig->FetchOnlineImg());
    // The flag is the signal to wait for, and the checks below run without another frame. The
    // name, the sprite and imageLoaded must therefore be set no later than the flag.
    ASSERT_TRUE(tv::test::pumpUntil(w.e, [&] { return fig->flag != nullptr; })) << code;
    EXPECT_TRUE(fig->imageLoaded);
    EXPECT_EQ(fig->message->text, "MIRA");
    // The log line carries the code read from the picture, even when the "us" flag is shown in its
    // place.
    EXPECT_TRUE(w.logged("country code: " + code));
    EXPECT_EQ(fig->flag->name, code == "de" ? "flags-mini/de" : "flags-mini/us");
    EXPECT_EQ(fig->imageBox_in_speechBox->sprite->texture->width(), 64);
  }
}

TEST(ServerPictures, PlaceholderNamesAndPicturesWithoutACountry) {
  World w("");
  auto fig = w.make<Encouraging_Tovika>("Figure");
  // These three names count as no name and are replaced by eight lower-case letters. The letters
  // are not fixed, so the test checks just their count and range. The longest name has 15
  // characters and fits the 32 columns with its closing green.
  for (const char* n : {"", "uninitialized", "kelbrand0000000"}) {
    const std::string name = fig->DecryptUserName(picture(32, 4, bits("1"), n));
    EXPECT_EQ(name.size(), 8u) << n;
    for (char c : name) EXPECT_TRUE(c >= 'a' && c <= 'z') << n;
  }
  EXPECT_EQ(Encouraging_Tovika::FlagAddress("/data", "aj"), "jar:file:///data!/assets/flags-mini/aj.png");

  LoopbackServer server;
  // "1010100100" is 676, one past "zz". The name is readable, but a picture without a valid
  // country is turned down as a whole.
  server.answer("/tovika_image_fetch.php", Reply{200, pngOf(picture(16, 16, bits("1010100100"), "MIRA")), "image/png"});
  World w2(server.base());
  auto f2 = w2.make<Encouraging_Tovika>("Figure");
  f2->startRoutine(f2->FetchOnlineImg());
  tv::test::pumpUntil(w2.e, [&] { return !server.asked().empty(); });
  // The wait above ends once the server has been asked, which is before the reply is handled.
  // These frames give a wrongly accepted picture time to show itself.
  w2.frames(10);
  EXPECT_FALSE(f2->imageLoaded);
  EXPECT_FALSE(f2->flag);
}

TEST(ServerPictures, AReplyThatIsNoPictureFailsLikeATransportError) {
  // The decoder's placeholder is a checker whose left column reads 1111, "AP": neither reader may
  // take it for a picture.
  struct Case {
    const char* what;
    std::string body;
    int limit;  // the web pictures' size limit while it runs
  };
  // The oversized picture holds a valid name and the code "aj", so it would pass if it were
  // decoded; at 64 wide against a limit of 32 its size is the sole reason to refuse it.
  const Case cases[] = {
      {"junk", "<html>an error page</html>", 4096},
      {"nothing", "", 4096},
      {"wider than the decoder accepts", pngOf(picture(64, 16, bits("1001"), "MIRA")), 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoopbackServer server;
    server.answer("/tovika_image_fetch.php", Reply{200, c.body, "image/png"});
    // The limit belongs to the whole program and not to one engine, so it is set before the
    // requests start and put back at the end of the case.
    tv::setWebImageLimit(c.limit, c.limit);
    World w(server.base());
    auto fig = w.make<Encouraging_Tovika>("Figure");
    fig->startRoutine(fig->FetchOnlineImg());
    auto test = w.make<Tovika_Image_From_Server>("Test");
    test->url = "tovika_image_fetch.php?random=3";
    test->startRoutine(test->GetImage_ParseCountryCode());
    // Taken before any frame runs, so no reply can have changed it yet. It is the value a failed
    // fetch has to leave alone.
    const std::string preset = test->country_code;
    ASSERT_FALSE(preset.empty());
    // Both readers ask the same path, so two requests mean that both are under way. The frames
    // after that let both replies be handled.
    tv::test::pumpUntil(w.e, [&] { return server.asked().size() >= 2; });
    w.frames(10);
    EXPECT_TRUE(w.logged("error loading img"));
    EXPECT_FALSE(fig->imageLoaded);
    EXPECT_FALSE(fig->tex);
    // The line must be missing altogether: a reader that took the placeholder would log its 1111,
    // which is 15 or "ap".
    for (const std::string& l : w.lines) EXPECT_EQ(l.find("country code:"), std::string::npos) << l;
    EXPECT_EQ(test->country_code, preset) << "the preset random code stays";
    EXPECT_NE(test->country_code, "ap");
    EXPECT_TRUE(std::any_of(w.lines.begin(), w.lines.end(),
                            [](const std::string& l) { return l.find("is not a picture") != std::string::npos; }));
    tv::setWebImageLimit(4096, 4096);
  }
}

namespace {
// A survey on bare texts and buttons, its hosts at `base`.
struct Survey : World {
  tv::Ref<Survey_Questions> s;
  explicit Survey(const std::string& base, int station, bool answeredBefore = false) : World(base) {
    // The station and its mark are written before the survey wakes, because it reads them when it
    // starts.
    PrefKeys::surveyStationNum.set(e.prefs(), station);
    if (answeredBefore) PrefKeys::stationAnswered(station).set(e.prefs(), 1);
    tv::GameObject* go = e.createObject("Survey");
    // The object stays inactive while its references are filled in. Otherwise the survey could
    // start with empty texts and buttons.
    go->setActive(false);
    s = tv::Ref<Survey_Questions>(go->addComponent<Survey_Questions>());
    for (auto* t : {&s->q_ui, &s->a1_ui, &s->a2_ui, &s->a1_percent_text, &s->a2_percent_text, &s->onlineStatus_text})
      *t = make<tv::Text>("text");
    s->survey_percent_image = make<tv::Image>("bar");
    s->a1_button = make<tv::Button>("a1");
    s->a2_button = make<tv::Button>("a2");
    go->setActive(true);
  }
  int points() { return PrefKeys::surveyPoints.get(e.prefs()); }
  // Reads the mark of the station the survey itself holds, so a survey that took the wrong station
  // number would fail here too.
  bool marked() { return PrefKeys::stationAnswered(s->surveyStationNum).get(e.prefs()) == 1; }
};
}  // namespace

TEST(SurveyStation, SharesOfAResult) {
  struct Case {
    // A reply is "count1:count2". 3:1 gives 3 / 4 = 0.75, and 1:7 gives 12.5 and 87.5 percent,
    // shown as 12 and 88 so that the sum stays 100. 0:0 has no total to divide by and is refused,
    // as are negative counts and any number of fields other than two.
    const char* reply;
    bool ok;
    float r;
    int p1, p2;
  } cases[] = {{"3:1", true, 0.75f, 75, 25}, {"1:7", true, 0.125f, 12, 88}, {"1:1", true, 0.5f, 50, 50},
               {"0:0", false, 0, 0, 0},      {"abc", false, 0, 0, 0},       {"5", false, 0, 0, 0},
               {"-1:3", false, 0, 0, 0},     {"2:3:4", false, 0, 0, 0}};
  for (const Case& c : cases) {
    float r = 0;
    int p1 = 0, p2 = 0;
    EXPECT_EQ(Survey_Questions::Shares(c.reply, r, p1, p2), c.ok) << c.reply;
    if (!c.ok) continue;
    EXPECT_FLOAT_EQ(r, c.r) << c.reply;
    EXPECT_EQ(p1, c.p1) << c.reply;
    EXPECT_EQ(p2, c.p2) << c.reply;
  }
}

TEST(SurveyStation, AFirstVisitAnswersOnceForOnePoint) {
  LoopbackServer server;
  server.on("/survey.php", [](const Asked& a) {
    // Entries are separated by '-' and their fields by ':', in the order number, question, first
    // answer, second answer. The last value delays the reply, so that the early presses below come
    // before the question.
    if (a.params.count("fetch")) return Reply{200, "5:FIRST?:YES:NO-6:SECOND?:LEFT:RIGHT-", "text/plain", 150};
    return Reply{200, "3:1"};
  });
  Survey w(server.base(), 1);
  EXPECT_EQ(w.s->q_ui->text, "LOADING QUESTION...");
  // Pressed before the question came: one point, nothing sent, the buttons stay.
  w.s->Answer_Button_Press(1);
  w.s->Answer_Button_Press(2);
  EXPECT_EQ(w.points(), 1);
  EXPECT_TRUE(w.s->a1_button->interactable);
  ASSERT_TRUE(tv::test::pumpUntil(w.e, [&] { return w.s->questionFetched; }));
  // Station 1 picks the second entry, since stations count from 0. The number sent with the answer
  // is the entry's own first field, 6, and not the station.
  EXPECT_EQ(w.s->questionNum, 6);
  EXPECT_EQ(w.s->q_ui->text, "SECOND?");
  EXPECT_EQ(w.s->a2_ui->text, "RIGHT");
  EXPECT_EQ(w.s->q_n_a.size(), 2u);  // the trailing '-' adds no entry
  // The answering press sends its choice, dims the other answer and earns no second point.
  w.s->Answer_Button_Press(2);
  EXPECT_EQ(w.points(), 1);
  EXPECT_FALSE(w.s->a1_button->interactable);
  EXPECT_FLOAT_EQ(w.s->a1_ui->color.a, 0.3f);
  // The station is marked once the result is in, not at the press. The percent texts are checked
  // right after, so they must be filled by the time the mark is written.
  ASSERT_TRUE(tv::test::pumpUntil(w.e, [&] { return w.marked(); }));
  EXPECT_EQ(w.s->a1_percent_text->text, "75%");
  EXPECT_EQ(w.s->a2_percent_text->text, "25%");
  EXPECT_FLOAT_EQ(w.s->survey_percent_image->fillAmount, 0.75f);
  EXPECT_EQ(w.s->onlineStatus_text->text, "OTHER EMPLOYEES ANSWERED...");
  const std::vector<Asked> asked = server.asked();
  // One request for the list and one for the answer. The two early presses must not have sent
  // anything.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].rawQuery, "question_num=6&choice_num=2");
}

TEST(SurveyStation, NothingToShareMarksNothing) {
  struct Case {
    const char* what;
    std::string list, result;
    int station;
    bool answeredBefore;
    // No button is pressed in this test. A station not answered before asks for the list alone;
    // one answered before also asks for the result, which makes two requests.
    size_t requests;
  } cases[] = {
      {"no entry for the station", "5:A?:B:C-", "3:1", 4, false, 1},
      {"fewer than four fields", "5:A?:B-", "3:1", 0, false, 1},
      {"number field not a number", "x:A?:B:C-", "3:1", 0, false, 1},
      {"both counts 0", "5:A?:B:C-", "0:0", 0, true, 2},
      {"a result that is not two counts", "5:A?:B:C-", "<html>", 0, true, 2},
  };
  for (const Case& c : cases) {
    LoopbackServer server;
    const std::string list = c.list, result = c.result;
    server.on("/survey.php", [list, result](const Asked& a) {
      return Reply{200, a.params.count("fetch") ? list : result};
    });
    Survey w(server.base(), c.station, c.answeredBefore);
    w.frames(1);
    // The survey has already read the mark as 1. Clearing it now makes a later write visible,
    // which a mark still at 1 would hide.
    if (c.answeredBefore) PrefKeys::stationAnswered(c.station).set(w.e.prefs(), 0);  // is it written again?
    tv::test::pumpUntil(w.e, [&] { return server.asked().size() >= c.requests; });
    // The extra frames give an unwanted further request or a late write time to happen before the
    // exact checks.
    w.frames(30);
    EXPECT_EQ(server.asked().size(), c.requests) << c.what;
    EXPECT_FALSE(w.marked()) << c.what;
    EXPECT_EQ(w.s->a1_percent_text->text, "") << c.what;
    EXPECT_EQ(w.points(), 0) << c.what;
  }
}

TEST(SurveyStation, OfflineShowsTheConnectionError) {
  Survey w("", 0);
  // With no host the question never arrives, so its text and the answers keep their starting
  // values and the status line alone reports the failure.
  w.frames(12);
  EXPECT_EQ(w.s->onlineStatus_text->text, "CONNECTION ERROR - UNABLE TO RETRIEVE COMMUNITY CONSENSUS");
  EXPECT_EQ(w.s->q_ui->text, "LOADING QUESTION...");
  EXPECT_EQ(w.s->a1_ui->text, "--");
}

TEST(ChangeLog, PlainTextOnSuccessAFixedMessageOnError) {
  LoopbackServer server;
  // The two bases share one server: adding "/bad" to the base turns the script's request into
  // "/bad/php/", which answers with status 500.
  server.answer("/php/", Reply{200, "1.1 <b>fixed</b> doors"});
  server.answer("/bad/php/", Reply{500, "oops"});
  for (const auto& [base, shown] :
       {std::pair<std::string, std::string>{server.base(), "1.1 <b>fixed</b> doors"},
        {server.base() + "/bad", "server error - server may be experiencing issues. or your internet is broken."}}) {
    World w(base);
    tv::GameObject* go = w.e.createObject("ChangeLog");
    // The script writes into the Text on its own object, so the Text is added first.
    tv::Text* t = go->addComponent<tv::Text>();
    go->addComponent<ChangeLogScript>();
    ASSERT_TRUE(tv::test::pumpUntil(w.e, [&] { return !t->text.empty(); }));
    EXPECT_EQ(t->text, shown);
    // The good reply starts with '1' and the error message does not. Rich text has to be off so
    // that "<b>" in the reply is shown as typed and not taken as markup.
    if (shown[0] == '1') {
      EXPECT_FALSE(t->supportRichText);
    } else {
      EXPECT_TRUE(w.logged("error sending"));
    }
  }
  EXPECT_EQ(server.asked()[0].rawQuery, "info=yes");
}

TEST(TextArt, SizesCapsAndGlyphs) {
  struct Case {
    int w, h, width, cap;
    size_t glyphs, lines;
  } cases[] = {{200, 100, 100, 13000, 5000, 50},    // 100 by 50
               {100, 200, 100, 13000, 13000, 130},  // 200 rows, cut at 13000 glyphs
               {100, 200, 150, 15000, 15000, 100},  // the story browser's grid
               {300, 1, 100, 13000, 100, 1}};       // never less than one row
  for (const Case& c : cases) {
    const std::string art = textart::Convert(tv::Texture(c.w, c.h, kWhite), c.width, c.cap);
    // The cap counts glyphs without line ends, so the two are counted apart. Every row, the last
    // one included, ends with a newline.
    const size_t newlines = static_cast<size_t>(std::count(art.begin(), art.end(), '\n'));
    EXPECT_EQ(art.size() - newlines, c.glyphs) << c.w << "x" << c.h;
    EXPECT_EQ(newlines, c.lines) << c.w << "x" << c.h;
  }
  // Brighter means denser: white gives '#', black a space, and middle grey a sign in between.
  EXPECT_EQ(textart::Glyph(1, 1, 1), '#');
  EXPECT_EQ(textart::Glyph(0, 0, 0), ' ');
  EXPECT_EQ(textart::Glyph(0.5f, 0.5f, 0.5f), '-');
  // Read from the top row down and right to left: the top-right pixel comes first.
  tv::Texture t(2, 2, kBlack);
  t.setPixel(1, 1, kWhite);
  EXPECT_EQ(textart::Convert(t, 2, 100), "# \n  \n");
}

TEST(TextArt, SearchPageScrape) {
  std::string page =
      "<a href=\"x\">\n"
      "<div class=\"https://img/first.png\" data-url=\"https://img/1.png\">\n"  // another quoted value first: taken
      "<div data-url=\"http://img/2.jpg\" x>\n"
      "<div data-url=\"file:///etc/passwd\">\n"
      "<div data-url=\"javascript:alert(1)\">\n"
      "<div data-url=nothing>\n";
  // From a line that holds data-url the first quoted value is taken, whichever attribute it
  // belongs to, and kept if it is an http or https address. The line with just an href, the file
  // and javascript addresses and the unquoted value give nothing.
  EXPECT_EQ(WebToAscii::ScrapeImageAddresses(page),
            (std::vector<std::string>{"https://img/first.png", "http://img/2.jpg"}));
  std::string many;
  for (int i = 0; i < 60; ++i) many += "<i data-url=\"http://img/" + std::to_string(i) + ".png\">\n";
  const auto urls = WebToAscii::ScrapeImageAddresses(many);
  // 60 lines go in and the list stops at 50, keeping page order, so the last entry is number 49.
  ASSERT_EQ(urls.size(), 50u);
  EXPECT_EQ(urls.back(), "http://img/49.png");
}

TEST(TextArt, ThePanelShowsFetchedPicturesInTurn) {
  LoopbackServer server;
  const std::string base = server.base();
  server.on("/search", [base](const Asked& a) {
    EXPECT_EQ(a.params.at("q"), "war & peace");
    // The second address has no answer set on the server. It still counts among the panel's
    // pictures, since that list holds what the search found and not what could be loaded.
    return Reply{200, "<i data-url=\"" + base + "/p/0.png\">\n<i data-url=\"" + base + "/p/missing.png\">\n"};
  });
  server.answer("/p/0.png", Reply{200, pngOf(tv::Texture(200, 100, kWhite)), "image/png"});
  World w(base);
  tv::GameObject* go = w.e.createObject("Art");
  go->setActive(false);
  auto* art = go->addComponent<WebToAscii>();
  art->hashTag = "war & peace";
  tv::GameObject* img = w.e.createObject("Picture");
  img->addComponent<tv::RectTransform>();
  art->imgComp = tv::Ref<tv::Image>(img->addComponent<tv::Image>());
  art->imgComp->setEnabled(false);  // as the menu has it until a picture comes: no blank box
  art->textComp = w.make<tv::Text>("Text");
  go->setActive(true);
  ASSERT_TRUE(tv::test::pumpUntil(w.e, [&] { return !art->textComp->text.empty(); }));
  EXPECT_TRUE(art->imgComp->enabled());
  EXPECT_EQ(art->pictures.size(), 2u);
  // The 200 by 100 picture is shown at 1.5 times its size, with its 2:1 shape kept.
  EXPECT_EQ(art->imgComp->sprite->texture->width(), 300);
  EXPECT_EQ(art->imgComp->sprite->texture->height(), 150);
  // The 2:1 shape at 100 glyphs a row gives 50 rows.
  EXPECT_EQ(std::count(art->textComp->text.begin(), art->textComp->text.end(), '\n'), 50);
  // The '&' in the search words has to be sent as %26. Left bare it would end the parameter, and
  // the server would see "war " alone.
  EXPECT_NE(server.asked()[0].rawQuery.find("q=war%20%26%20peace&"), std::string::npos);
}

TEST(SurveyStation, TheOverlaysSurveyReadsTheStationBeforeTheGridMarksIt) {
  LoopbackServer server;
  server.on("/survey.php", [](const Asked& a) {
    return Reply{200, a.params.count("fetch") ? "5:A?:B:C-6:D?:E:F-7:G?:H:I-" : "3:1"};
  });
  tv::test::GridWorld w;
  tv::test::pointHostsAt(w.e(), server.base());
  PrefKeys::DoorTerminal.set(w.prefs(), 0);
  // Both preferences are set before the level opens, because the grid and the survey read them as
  // they start.
  PrefKeys::surveyStationNum.set(w.prefs(), 2);
  w.level();
  w.e().scenes().loadScene("InfoTerminal", tv::LoadMode::Additive);
  w.frames(2);
  auto* survey = w.e().findObjectOfType<Survey_Questions>(true);
  ASSERT_TRUE(survey);
  EXPECT_EQ(survey->gameObject()->transform().parent()->gameObject()->name, "SurveySection");
  // The grid marked the station visited in its own start; the survey had read it first.
  EXPECT_EQ(PrefKeys::stationAnswered(2).get(w.prefs()), 1);
  // Had the survey started after the grid, it would have found the mark at 1, taken the station as
  // answered and given no point for the press below.
  EXPECT_FALSE(survey->previouslyAnswered);
  ASSERT_TRUE(tv::test::pumpUntil(w.e(), [&] { return survey->questionFetched; }));
  // Station 2 is the third entry of the list, again counting from 0.
  EXPECT_EQ(survey->q_ui->text, "G?");
  survey->Answer_Button_Press(1);
  ASSERT_TRUE(tv::test::pumpUntil(w.e(), [&] { return survey->a1_percent_text->text == "75%"; }));
  EXPECT_EQ(PrefKeys::surveyPoints.get(w.prefs()), 1);
}
