/*
 * Looks words up in a comma-separated table whose first row names the languages and whose first
 * column holds the keys. The parsed table is cached in the engine's resources, and the lookups
 * combine a column from LanguageColumn with a row given by number or found by word. An unknown
 * language or word falls back to index 0, while a column beyond the row's cells yields "error".
 */
#include "core/LocalizationManager.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/scene/Resources.h"
#include "engine/text/TextServices.h"

namespace {

using Lines = std::vector<std::vector<std::string>>;

struct WordTableData {
  Lines lines;
};

Lines parse(std::string text) {
  // A table saved with a final line break or Windows line ends means the same table.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  Lines lines;
  for (std::string& line : tv::format::split(text, '\n')) {
    // Left in place, the carriage return would end up in the last column's text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Quotes have no special meaning here: a comma inside a text shifts the cells after it.
    lines.push_back(tv::format::split(line, ','));
  }
  return lines;
}

// Applied to both sides of a comparison, so case and outer spaces do not matter.
std::string key(const std::string& s) { return tv::text::toLower(tv::format::trim(s)); }

// The last matching row wins. Without a match the result is 0, which a caller cannot tell from a
// match in the first row.
int findRow(const Lines& lines, const std::string& word) {
  const std::string want = key(word);
  int row = 0;
  for (size_t i = 0; i < lines.size(); ++i)
    if (!lines[i].empty() && key(lines[i][0]) == want) row = static_cast<int>(i);
  return row;
}

}  // namespace

const Lines& LocalizationManager::WordTable() {
  static const Lines empty;
  tv::Engine* e = tv::Engine::current();
  if (!e) return empty;
  // Read and split once per engine: the upgrade screen looks words up fifty times a second.
  auto t = e->resources().cached<WordTableData>(kWordTable, [e](const std::string& p) {
    auto out = std::make_shared<WordTableData>();
    if (std::optional<std::string> text = e->resources().loadText(p))
      out->lines = parse(*text);
    else
      e->log().error(std::string("localization: missing word table ") + p);
    return out;
  });
  // The reference is good only while the engine's cache holds the table, since t goes out of scope
  // here.
  return t ? t->lines : empty;
}

// Only the header cell is trimmed; the language itself must match exactly, case included.
int LocalizationManager::LanguageColumn(const std::string& language_arg) {
  const Lines& lines = WordTable();
  int column = 0;
  if (!lines.empty())
    for (size_t i = 0; i < lines[0].size(); ++i)
      if (tv::format::trim(lines[0][i]) == language_arg) column = static_cast<int>(i);
  return column;
}

std::string LocalizationManager::LocalizeWord_ByInt(const std::string& language_arg, int wordRow_Int_arg) {
  const Lines& lines = WordTable();
  const size_t column = static_cast<size_t>(LanguageColumn(language_arg));

  // Outside the table the lookup carries on with a blank row of four cells.
  static const std::vector<std::string> standBy(4);
  const std::vector<std::string>* cells = &standBy;
  // Row numbers count from 1, so 1 is the header row and 2 is lines[1].
  if (wordRow_Int_arg >= 1 && static_cast<size_t>(wordRow_Int_arg) <= lines.size()) {
    cells = &lines[static_cast<size_t>(wordRow_Int_arg - 1)];
  } else {
    tv::logger().warn("localization: no word row " + std::to_string(wordRow_Int_arg));
  }
  // For a row outside the table, columns 0 to 3 read as blank and column 4 onwards gives "error".
  if (column >= cells->size()) {
    tv::logger().warn("INDEX ERROR AT WORD ROW: " + std::to_string(wordRow_Int_arg));
    return "error";
  }
  return (*cells)[column];
}

std::string LocalizationManager::LocalizeWord_ByWord(const std::string& language_arg, const std::string& word_arg) {
  const Lines& lines = WordTable();
  // findRow returns 0 for an empty table too, so indexing without this check would read past the
  // end.
  if (lines.empty()) return "";
  const size_t column = static_cast<size_t>(LanguageColumn(language_arg));
  const int row = findRow(lines, word_arg);
  const std::vector<std::string>& cells = lines[static_cast<size_t>(row)];
  if (column >= cells.size()) {
    tv::logger().warn("INDEX ERROR AT WORD ROW: " + std::to_string(row + 1));
    return "error";
  }
  return cells[column];
}

// Counts from 0, one less than the number LocalizeWord_ByInt takes for the same row.
int LocalizationManager::Return_WordRowNumber(const std::string& word_arg) { return findRow(WordTable(), word_arg); }
