#pragma once
// The comma-separated word table: line 0 the language codes, line 1 each language's own name,
// then one word or sentence per line in every language, English first as the line's key.
// Rows are counted from 1 (row r is line r - 1). No quoting: a cell never holds a comma.
#include <string>
#include <vector>

class LocalizationManager {
 public:
  static constexpr const char* kWordTable = "tovika_localization";

  // The cell of row wordRow_Int_arg in the language's column; English when the table does not
  // know the language. A row outside the table gives "" (or "error" past the fourth column).
  static std::string LocalizeWord_ByInt(const std::string& language_arg, int wordRow_Int_arg);
  // The translation of an English key (the key's line, found without regard to case).
  static std::string LocalizeWord_ByWord(const std::string& language_arg, const std::string& word_arg);
  // The line (from 0) whose key is word_arg; 0 when none is.
  static int Return_WordRowNumber(const std::string& word_arg);

  // The table's lines split into cells, as they stand (empty when the table is missing).
  static const std::vector<std::vector<std::string>>& WordTable();
  // The column of a language code: the last header cell that equals it once trimmed; 0 if none.
  static int LanguageColumn(const std::string& language_arg);
};
