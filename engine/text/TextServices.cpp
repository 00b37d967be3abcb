/*
 * Converts UTF-8 text to upper or lower case through ICU and puts right-to-left text into joined,
 * left-to-right drawing order through FriBidi. Input is first decoded to UTF-32, where broken
 * bytes become U+FFFD and are logged, and results leave through toUtf8. Casing takes a detour
 * through UTF-16, the form ICU works on. Shaping runs line by line, because direction is settled
 * per paragraph. The functions keep no state between calls.
 */
#include "engine/text/TextServices.h"

#include <fribidi.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <vector>

#include "engine/core/Log.h"

namespace tv::text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes UTF-8, replacing each malformed sequence with U+FFFD; returns how many were bad.
int decode(const std::string& s, std::u32string& out) {
  out.clear();
  // Each pass of the loop consumes at least one byte and adds one code point, so the byte count is
  // always enough room.
  out.reserve(s.size());
  int bad = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    unsigned char c = p[i];
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    int len = 0;
    char32_t cp = 0, min = 0;
    if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
      min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
      min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
      min = 0x10000;
    }
    // The length is checked before any trailing byte is read, so a sequence cut off at the end of
    // the string stays in bounds. A len of 0 means the byte cannot start a sequence, such as a
    // stray continuation byte. Example: E2 82 AC gives 0x02, then 0x82, then 0x20AC, the euro
    // sign.
    bool ok = len > 0 && i + static_cast<size_t>(len) <= n;
    for (int k = 1; ok && k < len; ++k) {
      unsigned char cc = p[i + static_cast<size_t>(k)];
      if ((cc & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are as broken as a cut sequence.
    if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (ok) {
      out.push_back(cp);
      i += static_cast<size_t>(len);
    } else {
      out.push_back(kReplacement);
      ++bad;
      // Skipping one byte, not len, keeps a good character that follows a broken lead byte: C3 41
      // gives U+FFFD and then "A".
      ++i;  // resynchronise on the next byte
    }
  }
  return bad;
}

void reportBad(int bad, const char* where) {
  if (bad > 0) logger().warnf("text: malformed UTF-8 in {} ({} bad sequence(s) replaced by U+FFFD)", where, bad);
}

std::u16string toUtf16(const std::u32string& s) {
  std::u16string out;
  out.reserve(s.size());
  for (char32_t c : s) {
    if (c >= 0x10000) {
      // Code points above U+FFFF need a surrogate pair. U+1F600 less 0x10000 is 0xF600; its upper
      // bits give D83D and its low ten bits DE00.
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::u32string fromUtf16(const char16_t* s, size_t n) {
  std::u32string out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    char32_t c = s[i];
    // Only a high surrogate directly followed by a low one is joined. A lone surrogate passes
    // through as it is, and toUtf8 later turns it into U+FFFD.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    out.push_back(c);
  }
  return out;
}

enum class Casing { Upper, Lower };

std::string changeCase(const std::string& utf8, Casing casing) {
  std::u32string cps;
  reportBad(decode(utf8, cps), casing == Casing::Upper ? "toUpper" : "toLower");
  std::u16string src = toUtf16(cps);
  if (src.empty()) return {};
  // Casing can grow the text ("ß" becomes "SS"); one retry with the size ICU asks for.
  std::u16string dst(src.size() + 8, u'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode err = U_ZERO_ERROR;
    const auto* in = reinterpret_cast<const UChar*>(src.data());
    auto* out = reinterpret_cast<UChar*>(dst.data());
    int32_t cap = static_cast<int32_t>(dst.size());
    int32_t srcLen = static_cast<int32_t>(src.size());
    int32_t len = casing == Casing::Upper ? u_strToUpper(out, cap, in, srcLen, "", &err)
                                          : u_strToLower(out, cap, in, srcLen, "", &err);
    if (err == U_BUFFER_OVERFLOW_ERROR) {
      // On overflow ICU still returns the full length it needs, so the second attempt gets a
      // buffer of that size plus one for the terminator.
      dst.assign(static_cast<size_t>(len) + 1, u'\0');
      continue;
    }
    if (U_FAILURE(err)) {
      logger().warnf("text: casing failed ({}); text left as it was", u_errorName(err));
      return toUtf8(cps);
    }
    return toUtf8(fromUtf16(dst.data(), static_cast<size_t>(len)));
  }
  return toUtf8(cps);
}

bool isRtl(char32_t c) {
  // A coarse test by block, not by letter: Hebrew, Arabic and neighbouring scripts, then their
  // presentation forms. It only decides whether shapeArabic has any work to do.
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// One paragraph (no line feeds): join and shape in logical order, then reorder for display.
void shapeParagraph(std::u32string& line) {
  if (line.empty()) return;
  const auto len = static_cast<FriBidiStrIndex>(line.size());
  std::vector<FriBidiChar> str(line.begin(), line.end());
  std::vector<FriBidiCharType> types(line.size());
  std::vector<FriBidiBracketType> brackets(line.size());
  std::vector<FriBidiLevel> levels(line.size());
  std::vector<FriBidiArabicProp> joining(line.size());
  // The order of these calls matters: bracket types are worked out from the bidi types, embedding
  // levels from both, and joining needs the levels. All arrays are indexed by logical position and
  // have the length of the line.
  fribidi_get_bidi_types(str.data(), len, types.data());
  fribidi_get_bracket_types(str.data(), len, types.data(), brackets.data());
  FriBidiParType base = FRIBIDI_PAR_ON;  // direction of the first strong letter
  // On failure the line is left in logical order, unshaped. On success base holds the resolved
  // direction, which the reordering below uses.
  if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, levels.data())) return;
  fribidi_get_joining_types(str.data(), len, joining.data());
  fribidi_join_arabic(types.data(), len, levels.data(), joining.data());
  const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
  // Shaping has to come before reordering, since levels and joining data still match the
  // characters by logical position. It also swaps mirrored characters such as brackets in
  // right-to-left runs.
  fribidi_shape(flags, levels.data(), len, joining.data(), str.data());
  (void)!fribidi_reorder_line(flags, types.data(), len, 0, base, levels.data(), str.data(), nullptr);
  line.clear();
  for (FriBidiChar c : str)
    if (c != 0xFEFF) line.push_back(c);  // the empty slot a lam-alef ligature leaves behind
}

}  // namespace

std::u32string toUtf32(const std::string& utf8) {
  std::u32string out;
  reportBad(decode(utf8, out), "text");
  return out;
}

std::string toUtf8(const std::u32string& s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) {
    // Surrogates and values past U+10FFFF have no valid UTF-8 form, so they are replaced to keep
    // the output well formed.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::string toUpper(const std::string& utf8) { return changeCase(utf8, Casing::Upper); }
std::string toLower(const std::string& utf8) { return changeCase(utf8, Casing::Lower); }

std::string shapeArabic(const std::string& utf8) {
  std::u32string cps;
  reportBad(decode(utf8, cps), "shapeArabic");
  bool any = false;
  for (char32_t c : cps) any = any || isRtl(c);
  // Text without right-to-left characters skips FriBidi, but it still comes back with malformed
  // bytes replaced.
  if (!any) return toUtf8(cps);
  std::u32string out, line;
  // The loop runs one step past the end so that the last line is flushed without a line feed after
  // it. Line feeds are copied outside shapeParagraph, so they keep their place between lines, and
  // empty lines stay empty.
  for (size_t i = 0; i <= cps.size(); ++i) {
    if (i == cps.size() || cps[i] == U'\n') {
      shapeParagraph(line);
      out += line;
      if (i < cps.size()) out.push_back(U'\n');
      line.clear();
    } else {
      line.push_back(cps[i]);
    }
  }
  return toUtf8(out);
}

// The second range ends at U+FEFC, so U+FEFF, which shapeParagraph drops, does not count as a
// shaped letter.
bool isPresentationForm(char32_t c) { return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC); }

}  // namespace tv::text
