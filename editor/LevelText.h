#pragma once
// The custom-level text stored under the level's name: five sections of position lines
// "(x, y, z)" with one decimal, each closed by a line "!", then one facing per line in up to 7
// significant digits. Numbers always use "." whatever the machine's locale.
//
// The reader takes what it can from damaged text: missing sections stay empty, a position line
// without three whole finite numbers at items 0, 2 and 4 is skipped, lists stop at the grid's
// cell count and the facings are fitted to the turrets. What it dropped is counted so the
// caller can say so in one line.
#include <string>

#include "editor/LevelLayout.h"

class LevelText {
 public:
  static constexpr char kSeparator = '!';

  struct Report {
    int sections = 0;        // pieces the text split into at "!" (at most one: an empty level)
    int droppedEntries = 0;  // position lines that were not three numbers
    int droppedNumbers = 0;  // facing lines that were not a number
    int overCap = 0;         // entries beyond the cell count
    int fittedAngles = 0;    // facings added (as 0) or cut to match the turrets
    bool Clean() const { return droppedEntries == 0 && droppedNumbers == 0 && overCap == 0 && fittedAngles == 0; }
    // "dropped 2 entries, 1 numbers; fitted 1 facings" style summary; empty when clean.
    std::string Summary() const;
  };

  // Texts up to this size go to the log whole; a full grid's is a few KB.
  static constexpr size_t kLogLimit = 16 * 1024;

  static std::string Write(const LevelLayout& level);
  // The log's form of a level text: the text itself up to kLogLimit, else one line with the
  // level's name, the text's size and what the reader dropped (`read`).
  static std::string LogForm(const std::string& name, const std::string& text, const Report& read);
  // Appends what the text holds to `level` (the editor starts from empty lists).
  static Report Parse(const std::string& text, LevelLayout& level);

  // One coordinate with one decimal ("-12.0"), one facing in general notation ("90", "-45.5").
  static std::string Coordinate(float v);
  static std::string Number(float v);
  // A whole, finite C-locale float ("1e3", "-0", ".5"); false for "nan", "1e39", "1,5", "".
  static bool ReadFloat(const std::string& s, float& out);
};
