#pragma once
// Localized text of the two JSON tables (user-interface rows and story paragraphs), by row and
// language code. Never fails loudly: anything missing reads as "ERROR".
#include <string>

class LocalizationJSONParser {
 public:
  enum Content { UI = 0, Story = 1 };

  static constexpr const char* kUiTable = "Localization/localization_json";
  static constexpr const char* kStoryTable = "Localization/story_json";

  // Row UI_code of the table in the language; UI rows come back upper-cased unless the language
  // is Turkish, story rows as written; Arabic is shaped for display. Never empty.
  static std::string Return_LocalizedText(Content contentEnum_arg, int UI_code, const std::string& languageCode);
  // The code as given when the user-interface table has its column, else "EN": a stored code the
  // tables do not know reads as English wherever text is localized (never as "ERROR" for good).
  static std::string KnownLanguage(const std::string& languageCode);
  // Number of rows the table holds (0 when it is missing or broken).
  static int RowCount(Content content);
};
