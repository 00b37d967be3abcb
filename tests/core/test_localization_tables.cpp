/*
 * Checks the shipped language tables by asking for every row in every language and failing on a
 * missing or blank text. Each test builds an Engine before it touches a table. The language list
 * comes from the first line of the word table, so a language added there joins all these loops by
 * itself. The last test works the other way round: it gathers the row numbers that labels in
 * scenes and templates use, then looks each one up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "core/LocalizationJSONParser.h"
#include "core/LocalizationManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/scene/Resources.h"

using namespace tv;

// The game's own tables, as shipped in assets/.
namespace {

// Starts with one empty piece, so the result is never empty and front() and back() can be used on
// it. Neighbouring or trailing separators give empty pieces: "A(B)" split at "()" becomes "A", "B"
// and "".
std::vector<std::string> splitAny(const std::string& s, const std::string& seps) {
  std::vector<std::string> out(1);
  for (char c : s) {
    if (seps.find(c) != std::string::npos)
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// The first line of the word table holds the language codes, trimmed here so they compare exactly.
// An empty table gives an empty list, and loops over it run zero times.
std::vector<std::string> codes() {
  std::vector<std::string> out;
  const auto& t = LocalizationManager::WordTable();
  if (!t.empty())
    for (const auto& c : t[0]) out.push_back(format::trim(c));
  return out;
}

}  // namespace

TEST(LocalizationTables, EveryRowExistsInEveryLanguage) {
  Engine e;
  const std::vector<std::string> langs = codes();
  ASSERT_GE(langs.size(), 11u);
  for (const char* must : {"EN", "DE", "TR", "TH", "AR", "NB", "VN", "TW"})
    EXPECT_NE(std::find(langs.begin(), langs.end(), must), langs.end()) << must;
  EXPECT_EQ(langs[0], "EN");
  // A code that appears twice would shrink the set below the list.
  EXPECT_EQ(std::set<std::string>(langs.begin(), langs.end()).size(), langs.size());

  const int uiRows = LocalizationJSONParser::RowCount(LocalizationJSONParser::UI);
  const int storyRows = LocalizationJSONParser::RowCount(LocalizationJSONParser::Story);
  ASSERT_GE(uiRows, 91);  // the highest row the game reads by number is 90
  ASSERT_GE(storyRows, 20);
  const auto& words = LocalizationManager::WordTable();
  ASSERT_GE(words.size(), 92u);

  for (const std::string& lang : langs) {
    for (int r = 0; r < uiRows; ++r)
      EXPECT_NE(LocalizationJSONParser::Return_LocalizedText(LocalizationJSONParser::UI, r, lang), "ERROR")
          << lang << " UI row " << r;
    for (int r = 0; r < storyRows; ++r)
      EXPECT_NE(LocalizationJSONParser::Return_LocalizedText(LocalizationJSONParser::Story, r, lang), "ERROR")
          << lang << " story row " << r;
    // Word rows count from 1, unlike the UI and story rows, so the last valid row equals the table
    // size.
    for (int r = 1; r <= static_cast<int>(words.size()); ++r) {
      const std::string w = LocalizationManager::LocalizeWord_ByInt(lang, r);
      EXPECT_FALSE(format::trim(w).empty()) << lang << " word row " << r;
      EXPECT_NE(w, "error") << lang << " word row " << r;
    }
  }
  // The log has gathered every lookup above, so this also catches one that returned a text but
  // reported a problem.
  EXPECT_FALSE(e.log().contains("INDEX ERROR"));
  EXPECT_FALSE(e.log().contains("localization:"));
}

TEST(LocalizationTables, QuotedEnglishTextsAndNamesAreExact) {
  Engine e;
  using P = LocalizationJSONParser;
  EXPECT_EQ(P::Return_LocalizedText(P::UI, 65, "EN"), "NEW RECORD");
  EXPECT_EQ(P::Return_LocalizedText(P::UI, 87, "EN"), "UNDETECTED");
  EXPECT_EQ(P::Return_LocalizedText(P::UI, 0, "EN"), "ENGLISH");
  EXPECT_EQ(P::Return_LocalizedText(P::UI, 0, "TR"), "Türkçe");
  // Line 1 of the word table names each language in its own script.
  EXPECT_EQ(LocalizationManager::LocalizeWord_ByInt("DE", 2), "Deutsch");
  EXPECT_EQ(LocalizationManager::LocalizeWord_ByInt("TH", 2), "ไทย");
}

TEST(LocalizationTables, CaptionsThatCallersSplitKeepAWord) {
  Engine e;
  using P = LocalizationJSONParser;
  for (const std::string& lang : codes()) {
    const std::string lower = format::toLower(lang);
    const bool arOrCn = format::contains(lower, "ar") || format::contains(lower, "cn");
    // Zone doors keep the piece before "(" (after ")" for Arabic and Chinese).
    auto zone = splitAny(P::Return_LocalizedText(P::UI, 63, lower), "()");
    // Three pieces need two separators, and index 2 below relies on them.
    ASSERT_GE(zone.size(), 3u) << lang;
    EXPECT_FALSE(format::trim(zone[arOrCn ? 2 : 0]).empty()) << lang;
    // The endless record keeps its first word (its last for Arabic).
    auto record = splitAny(P::Return_LocalizedText(P::UI, 64, lang), "() ");
    // A space separates too, so a caption that starts with a separator, or for Arabic ends with
    // one, yields an empty piece and fails.
    const std::string word = format::contains(lower, "ar") ? record.back() : record.front();
    EXPECT_FALSE(format::trim(word).empty()) << lang;
  }
}

namespace {
// Walks the whole JSON tree, because labels can sit at any depth. A label whose manualNumberRow is
// absent or not an integer counts as row 0, and the set drops repeats.
void collectRows(const nlohmann::json& j, std::set<int>& rows) {
  if (j.is_object()) {
    auto type = j.find("type");
    if (type != j.end() && type->is_string() && *type == "UI_text_localization") {
      int row = 0;
      if (j.contains("fields") && j["fields"].is_object() && j["fields"].contains("manualNumberRow") &&
          j["fields"]["manualNumberRow"].is_number_integer())
        row = j["fields"]["manualNumberRow"].get<int>();
      rows.insert(row);
    }
    for (const auto& [k, v] : j.items()) collectRows(v, rows);
  } else if (j.is_array()) {
    for (const auto& v : j) collectRows(v, rows);
  }
}
}  // namespace

TEST(LocalizationTables, EveryLabelOfEveryShippedSceneHasItsRow) {
  Engine e;
  std::set<int> rows;
  // With exceptions off, broken JSON parses to a discarded value. That is not an object, so the
  // next check fails; in a scene or template, collectRows passes over it.
  auto build = nlohmann::json::parse(e.resources().loadText("build.json").value_or("{}"), nullptr, false);
  ASSERT_TRUE(build.is_object());
  for (const auto& s : build["scenes"])
    if (s.is_object() && s.contains("file"))
      if (auto text = e.resources().loadText(s["file"].get<std::string>()))
        collectRows(nlohmann::json::parse(*text, nullptr, false), rows);
  std::error_code ec;
  // The error code turns a missing directory into an empty loop instead of an exception.
  for (const auto& f : std::filesystem::directory_iterator(e.resources().assetDir() + "/templates", ec))
    if (auto text = Resources::readFile(f.path().string()))
      collectRows(nlohmann::json::parse(*text, nullptr, false), rows);
  // Without any collected row the loops below would pass with nothing checked.
  ASSERT_FALSE(rows.empty());
  for (const std::string& lang : codes())
    for (int r : rows)
      EXPECT_NE(LocalizationJSONParser::Return_LocalizedText(LocalizationJSONParser::UI, r, lang), "ERROR")
          << "UI row " << r << " in " << lang;
}
