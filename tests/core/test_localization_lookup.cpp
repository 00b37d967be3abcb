#include <gtest/gtest.h>

#include "core/LocalizationJSONParser.h"
#include "core/LocalizationManager.h"
#include "engine/core/Engine.h"
#include "engine/text/TextServices.h"

using namespace tv;

namespace {

EngineOptions fixture(const char* which) {
  EngineOptions o;
  o.assetDir = std::string(TOVIKA_FIXTURE_DIR) + "/localization/" + which;
  return o;
}

std::string ui(int row, const std::string& lang) {
  return LocalizationJSONParser::Return_LocalizedText(LocalizationJSONParser::UI, row, lang);
}
std::string story(int row, const std::string& lang) {
  return LocalizationJSONParser::Return_LocalizedText(LocalizationJSONParser::Story, row, lang);
}

}  // namespace

TEST(LocalizationJson, CasingFollowsTheLanguage) {
  Engine e(fixture("good"));
  struct Case {
    std::string lang;
    int row;
    std::string want;
  };
  for (const Case& c : {
           Case{"TR", 1, "istanbul ılık"},  // Turkish keeps the table's casing
           Case{"tr", 0, "Türkçe"},
           Case{"EN", 1, "STRASSE"},
           Case{"en", 0, "ENGLISH"},
           Case{"DE", 1, "STRASSE"},
           Case{"TH", 4, "แตะเพื่อเดิน"},
       })
    EXPECT_EQ(ui(c.row, c.lang), c.want) << c.lang << " row " << c.row;
  // Story paragraphs come back as written, in every language.
  EXPECT_EQ(story(0, "EN"), "The lab was quiet.");
}

TEST(LocalizationJson, SpecialCodesPickTheirColumns) {
  Engine e(fixture("good"));
  EXPECT_EQ(story(0, "NB"), "Laben var stille.");
  EXPECT_EQ(story(0, "VN"), "Phòng thí nghiệm yên tĩnh.");
  EXPECT_EQ(ui(1, "VN"), "CÀI ĐẶT");
  EXPECT_EQ(ui(1, "NB"), "INNSTILLINGER");
  for (const char* code : {"TW", "zh-tw", "twn", "xTWx"}) {
    EXPECT_EQ(ui(1, code), "設定") << code;
    EXPECT_EQ(story(0, code), "實驗室很安靜。") << code;
  }
}

TEST(LocalizationJson, ArabicIsShapedForDisplay) {
  Engine e(fixture("good"));
  const std::string raw = "سلام";
  const std::string got = ui(1, "AR");
  EXPECT_EQ(got, text::shapeArabic(raw));
  EXPECT_NE(got, raw);
  EXPECT_TRUE(text::isPresentationForm(text::toUtf32(got).front()));
  EXPECT_EQ(story(0, "ar"), text::shapeArabic("كان المختبر هادئا"));
}

TEST(LocalizationJson, AnythingMissingOrNotAStringReadsError) {
  Engine e(fixture("good"));
  struct Case {
    int row;
    std::string lang;
  };
  for (const Case& c : {
           Case{9999, "EN"}, Case{-1, "EN"},  // no such row
           Case{2, "EN"},                     // empty cell
           Case{2, "DE"},                     // null
           Case{2, "TR"},                     // a number
           Case{2, "TH"},                     // a list
           Case{2, "AR"},                     // an object, also after shaping
           Case{3, "EN"},                     // a row that is not an object
           Case{2, "NB"},                     // a language the row lacks
           Case{4, "TW"},                     // "tw" with no "tw" member
       })
    EXPECT_EQ(ui(c.row, c.lang), "ERROR") << c.row << " " << c.lang;
  EXPECT_EQ(story(5, "EN"), "ERROR");
}

TEST(LocalizationJson, ACodeTheTablesDoNotKnowReadsAsEnglish) {
  Engine e(fixture("good"));
  for (const char* code : {"XX", "FR", "", "english"}) {
    EXPECT_EQ(LocalizationJSONParser::KnownLanguage(code), "EN") << code;
    EXPECT_EQ(ui(0, code), "ENGLISH") << code;
    EXPECT_EQ(ui(1, code), ui(1, "EN")) << code;
    EXPECT_EQ(story(0, code), story(0, "EN")) << code;
  }
  for (const char* code : {"EN", "de", "TW", "VN", "AR"}) EXPECT_EQ(LocalizationJSONParser::KnownLanguage(code), code);
}

TEST(LocalizationJson, BrokenOrMissingTablesReadErrorAndSayWhy) {
  Engine e(fixture("broken"));
  EXPECT_EQ(ui(0, "EN"), "ERROR");     // malformed JSON
  EXPECT_EQ(story(0, "EN"), "ERROR");  // an object where the rows should be
  EXPECT_EQ(ui(0, "EN"), "ERROR");
  EXPECT_EQ(e.log().count("localization_json is not a JSON array of rows"), 1);  // said once
  EXPECT_EQ(e.log().count("story_json is not a JSON array of rows"), 1);
  EXPECT_EQ(LocalizationJSONParser::RowCount(LocalizationJSONParser::UI), 0);
  // The word table is missing here altogether.
  EXPECT_EQ(LocalizationManager::LocalizeWord_ByInt("EN", 3), "");
  EXPECT_EQ(LocalizationManager::LocalizeWord_ByWord("EN", "Hello"), "");
  EXPECT_TRUE(e.log().contains("missing word table tovika_localization"));
}

TEST(LocalizationWords, RowsFromOneInTheLanguagesColumn) {
  Engine e(fixture("good"));
  using LM = LocalizationManager;
  struct Case {
    std::string lang;
    int row;
    std::string want;
  };
  for (const Case& c : {
           Case{"TR", 1, "TR"},      // row 1 is the code line
           Case{"TR", 2, "Türkçe"},  // row 2 the language's own name
           Case{"TH", 3, "สวัสดี"},
           Case{"DE", 3, " Hallo"},  // cells as they stand; the code matched trimmed
           Case{"FR", 3, "Hello"},   // unknown code: English
           Case{"tr", 3, "Hello"},   // codes are compared exactly
           Case{"DE", 4, ""},        // an empty cell is no error
           Case{"AR", 4, "نقاط"},
       })
    EXPECT_EQ(LM::LocalizeWord_ByInt(c.lang, c.row), c.want) << c.lang << " row " << c.row;
  EXPECT_FALSE(e.log().contains("INDEX ERROR"));
}

TEST(LocalizationWords, RowsOutsideTheTableOrCellsPastTheLineEnd) {
  Engine e(fixture("good"));
  using LM = LocalizationManager;
  // Past the end (or below 1) the lookup goes on with four blank cells.
  for (int row : {7, 100, 0, -3}) {
    e.log().clear();
    EXPECT_EQ(LM::LocalizeWord_ByInt("EN", row), "") << row;
    EXPECT_EQ(LM::LocalizeWord_ByInt(" DE ", row), "") << row;     // column 0: " DE " is no header
    EXPECT_EQ(LM::LocalizeWord_ByInt("DE", row), "") << row;       // column 3, still blank
    EXPECT_EQ(LM::LocalizeWord_ByInt("AR", row), "error") << row;  // column 4
    EXPECT_TRUE(e.log().contains("no word row " + std::to_string(row)));
    EXPECT_EQ(e.log().count("INDEX ERROR AT WORD ROW: " + std::to_string(row)), 1);
  }
  // A short line: the Thai column is beyond its cells.
  e.log().clear();
  EXPECT_EQ(LM::LocalizeWord_ByInt("TH", 5), "error");
  EXPECT_TRUE(e.log().contains("INDEX ERROR AT WORD ROW: 5"));
  EXPECT_EQ(LM::LocalizeWord_ByInt("TR", 5), "kısa");
}

TEST(LocalizationWords, LookupByEnglishKey) {
  Engine e(fixture("good"));
  using LM = LocalizationManager;
  EXPECT_EQ(LM::Return_WordRowNumber("skill points"), 3);
  EXPECT_EQ(LM::Return_WordRowNumber("  Hello "), 5);  // the last matching line wins
  EXPECT_EQ(LM::Return_WordRowNumber("nothing"), 0);
  EXPECT_EQ(LM::LocalizeWord_ByWord("TR", "HELLO"), "Selam");
  EXPECT_EQ(LM::LocalizeWord_ByWord("TH", "Skill Points"), "คะแนน");
  EXPECT_EQ(LM::LocalizeWord_ByWord("TR", "nothing"), "TR");  // line 0: the code itself
  EXPECT_EQ(LM::LocalizeWord_ByWord("TH", "short"), "error");
}
