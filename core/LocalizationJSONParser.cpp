#include "core/LocalizationJSONParser.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/scene/JsonText.h"
#include "engine/scene/Resources.h"
#include "engine/text/TextServices.h"

namespace {

using Json = nlohmann::json;

struct JsonTable {
  Json rows = Json::array();
};

// Each table is read and parsed once per engine; the tables are read-only, so every lookup
// gives what a fresh read would. A missing or broken table is reported once and reads as empty.
const Json& table(const std::string& path) {
  static const Json empty = Json::array();
  tv::Engine* e = tv::Engine::current();
  if (!e) return empty;
  std::shared_ptr<JsonTable> t = e->resources().cached<JsonTable>(path, [e](const std::string& p) {
    auto out = std::make_shared<JsonTable>();
    std::optional<std::string> text = e->resources().loadText(p);
    if (!text) {
      e->log().error("localization: missing table " + p);
      return out;
    }
    std::string why;
    Json j = tv::parseJsonText(*text, &why);
    if (j.is_discarded() || !j.is_array()) {
      e->log().error("localization: " + p + " is not a JSON array of rows" + (why.empty() ? "" : " (" + why + ")"));
      return out;
    }
    out->rows = std::move(j);
    return out;
  });
  return t ? t->rows : empty;
}

// The string at row / member, or "" for anything else (no row, no member, null, a number...).
std::string cell(const Json& rows, int row, const std::string& member) {
  if (row < 0 || static_cast<size_t>(row) >= rows.size()) return "";
  const Json& r = rows[static_cast<size_t>(row)];
  if (!r.is_object()) return "";
  auto it = r.find(member);
  if (it == r.end() || !it->is_string()) return "";
  return it->get<std::string>();
}

const char* pathOf(LocalizationJSONParser::Content c) {
  return c == LocalizationJSONParser::Story ? LocalizationJSONParser::kStoryTable : LocalizationJSONParser::kUiTable;
}

// The user-interface table's column of a lower-cased code.
std::string uiColumn(const std::string& key) {
  if (tv::format::contains(key, "tw")) return "tw";
  if (tv::format::contains(key, "vn")) return "vn";
  return key;
}

}  // namespace

std::string LocalizationJSONParser::KnownLanguage(const std::string& languageCode) {
  const Json& rows = table(kUiTable);
  if (rows.empty() || !rows[0].is_object()) return languageCode;  // nothing to judge by
  return rows[0].contains(uiColumn(tv::text::toLower(languageCode))) ? languageCode : "EN";
}

std::string LocalizationJSONParser::Return_LocalizedText(Content contentEnum_arg, int UI_code,
                                                         const std::string& languageCode) {
  using tv::format::contains;
  std::string key = tv::text::toLower(KnownLanguage(languageCode));
  if (contentEnum_arg == Story) {
    // The story table names Norwegian and Vietnamese by their standard codes.
    if (contains(key, "nb")) key = "no";
    if (contains(key, "vn")) key = "vi";
  }
  const Json& rows = table(pathOf(contentEnum_arg));

  std::string text = cell(rows, UI_code, key);
  if (contains(key, "tw")) text = cell(rows, UI_code, "tw");
  if (contains(key, "vn")) text = cell(rows, UI_code, "vn");
  if (contains(key, "ar")) text = tv::text::shapeArabic(text);

  if (text.empty()) return "ERROR";
  if (contentEnum_arg == Story || contains(key, "tr")) return text;  // Turkish keeps its own casing
  return tv::text::toUpper(text);
}

int LocalizationJSONParser::RowCount(Content content) { return static_cast<int>(table(pathOf(content)).size()); }
