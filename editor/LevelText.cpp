/*
 * Converts a LevelLayout to text and back. Write emits the five position lists in a fixed order, a
 * separator after each, then the facings one per line; Parse cuts at the separators and reads the
 * sections in that same order. Bad entries are skipped and counted in the Report rather than
 * failing the whole text, and Summary and LogForm put those counts into words.
 */
#include "editor/LevelText.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// Pieces of s between any of the given characters, empty pieces included.
template <class Fn>
void splitAny(std::string_view s, std::string_view seps, Fn&& fn) {
  // A table, not a search of `seps` per character: the reader walks every byte of the text.
  bool isSep[256] = {};
  for (char c : seps) isSep[static_cast<unsigned char>(c)] = true;
  size_t start = 0;
  // Runs one step past the end so the last piece is delivered too; an empty input still gives one
  // empty piece.
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || isSep[static_cast<unsigned char>(s[i])]) {
      fn(s.substr(start, i - start));
      start = i + 1;
    }
  }
}

std::string_view trimBlanks(std::string_view s) {
  const char* blanks = " \t\r\v\f";
  const size_t a = s.find_first_not_of(blanks);
  if (a == std::string_view::npos) return {};
  return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

bool readFloat(std::string_view s, float& out) {
  if (s.empty()) return false;
  float v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // The whole piece must be a finite number, so "1.5x" and "inf" fail; out is left untouched on
  // failure.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

void appendCapped(std::vector<tv::Vec3>& list, const tv::Vec3& p, LevelText::Report& r) {
  if (list.size() >= LevelLayout::kMaxEntries)
    ++r.overCap;
  else
    list.push_back(p);
}

void parsePositions(std::string_view section, std::vector<tv::Vec3>& list, LevelText::Report& r) {
  splitAny(section, "\n()", [&](std::string_view piece) {
    if (piece.find(',') == std::string_view::npos) return;  // blank pieces and stray words
    std::string_view items[5];
    int n = 0;
    // Comma and space each separate, so "-2.0, 0.8, 4.0" splits into "-2.0", "", "0.8", "", "4.0"
    // and the numbers sit at 0, 2 and 4. "1,2,3" has only three pieces and is dropped; pieces past
    // the fifth are ignored.
    splitAny(piece, ", ", [&](std::string_view item) {
      if (n < 5) items[n] = item;
      ++n;
    });
    tv::Vec3 p;
    if (n < 5 || !readFloat(items[0], p.x) || !readFloat(items[2], p.y) || !readFloat(items[4], p.z)) {
      ++r.droppedEntries;
      return;
    }
    appendCapped(list, p, r);
  });
}

void parseNumbers(std::string_view section, std::vector<float>& list, LevelText::Report& r) {
  splitAny(section, "\n()", [&](std::string_view piece) {
    const std::string_view t = trimBlanks(piece);
    if (t.empty()) return;
    float v = 0;
    if (!readFloat(t, v))
      ++r.droppedNumbers;
    else if (list.size() >= LevelLayout::kMaxEntries)
      ++r.overCap;
    else
      list.push_back(v);
  });
}

}  // namespace

namespace {
// Appends without a temporary string: a full level is a few hundred numbers.
void appendCoordinate(std::string& out, float v) {
  // Tenths as an integer: a float times 10 is exact in a double, so rounding it (halves to even)
  // is the correctly rounded one-decimal text, as the general formatter would give it, at a
  // fraction of its cost. Huge or odd values take the general path.
  const double tenths = std::nearbyint(static_cast<double>(v) * 10.0);
  // The limit keeps the cast to long long in range and the digits within the buffer; NaN fails the
  // test and takes the general path.
  if (std::fabs(tenths) < 1e15) {
    char buf[32];
    char* end = buf + sizeof buf;
    char* p = end;
    // Digits are written from the end backwards. For -1.25 the tenths round from -12.5 to -12, so
    // "2", ".", "1" and "-" go in and the text reads "-1.2".
    long long t = static_cast<long long>(std::fabs(tenths));
    *--p = static_cast<char>('0' + t % 10);
    *--p = '.';
    t /= 10;
    do {
      *--p = static_cast<char>('0' + t % 10);
      t /= 10;
    } while (t > 0);
    // The sign is taken from the rounded double because the integer has lost it: -0.04 rounds to
    // negative zero and is written "-0.0".
    if (std::signbit(tenths)) *--p = '-';
    out.append(p, end);
    return;
  }
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
  out.append(buf, res.ptr);
}
void appendNumber(std::string& out, float v) {
  char buf[64];
  // At most seven significant digits, without trailing zeros: 90 is written as "90".
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
  out.append(buf, res.ptr);
}
}  // namespace

std::string LevelText::Coordinate(float v) {
  std::string s;
  appendCoordinate(s, v);
  return s;
}

std::string LevelText::Number(float v) {
  std::string s;
  appendNumber(s, v);
  return s;
}

bool LevelText::ReadFloat(const std::string& s, float& out) { return readFloat(s, out); }

std::string LevelText::Write(const LevelLayout& level) {
  std::string out;
  // Only an estimate to avoid regrowth; a longer text still fits.
  out.reserve(32 * (level.obstacles.size() + level.terminals.size() + level.robots.size() + level.drones.size() +
                    level.turrets.size()) +
              16 * level.angles.size() + 16);
  for (const auto* list : {&level.obstacles, &level.terminals, &level.robots, &level.drones, &level.turrets}) {
    for (const tv::Vec3& p : *list) {
      out += '(';
      appendCoordinate(out, p.x);
      out += ", ";
      appendCoordinate(out, p.y);
      out += ", ";
      appendCoordinate(out, p.z);
      out += ")\n";
    }
    // Written even after an empty list, so each section keeps its place for Parse.
    out += kSeparator;
    out += '\n';
  }
  for (float a : level.angles) {
    appendNumber(out, a);
    out += '\n';
  }
  return out;
}

LevelText::Report LevelText::Parse(const std::string& text, LevelLayout& level) {
  Report r;
  std::vector<std::string_view> pieces;
  splitAny(text, std::string_view(&kSeparator, 1), [&](std::string_view p) { pieces.push_back(p); });
  r.sections = static_cast<int>(pieces.size());
  if (pieces.size() <= 1) return r;  // no separator at all: a level never saved
  std::vector<tv::Vec3>* lists[5] = {&level.obstacles, &level.terminals, &level.robots, &level.drones, &level.turrets};
  // Entries are added to whatever the layout already holds, and a text with fewer sections leaves
  // the remaining lists as they were.
  for (size_t i = 0; i < pieces.size() && i < 5; ++i) parsePositions(pieces[i], *lists[i], r);
  if (pieces.size() > 5) parseNumbers(pieces[5], level.angles, r);
  // Measured before FitAngles evens out the sizes: 3 turrets with 1 facing count as 2.
  r.fittedAngles =
      static_cast<int>(level.angles.size() > level.turrets.size() ? level.angles.size() - level.turrets.size()
                                                                  : level.turrets.size() - level.angles.size());
  level.FitAngles();
  return r;
}

std::string LevelText::LogForm(const std::string& name, const std::string& text, const Report& read) {
  if (text.size() <= kLogLimit) return text;
  return "level \"" + name + "\": a text of " + std::to_string(text.size()) + " bytes, too long to log; the reader " +
         (read.Clean() ? std::string("dropped nothing") : "dropped " + read.Summary());
}

std::string LevelText::Report::Summary() const {
  if (Clean()) return {};
  std::string s;
  auto add = [&](int n, const char* what) {
    // Zero counts are left out, so only what actually happened is listed.
    if (n == 0) return;
    if (!s.empty()) s += ", ";
    s += std::to_string(n) + " " + what;
  };
  add(droppedEntries, "position entries skipped");
  add(droppedNumbers, "facings skipped");
  add(overCap, "entries over the grid's cell count dropped");
  add(fittedAngles, "facings fitted to the turrets");
  return s;
}
