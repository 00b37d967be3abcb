/*
 * Lays out a UTF-8 string as positioned glyphs inside a box. Rich-text tags are turned into
 * per-character style, then each paragraph is given directions and faces, shaped once to measure
 * it, wrapped if it is too wide, and shaped again line by line. Baselines and alignment come last,
 * because they need every line's size. Character indices refer to the text after tags and carriage
 * returns are removed. The shaping buffer and line breaker live in the font library and are
 * reused, so two layouts on one library must not run at the same time.
 */
#include "engine/text/TextLayout.h"

#include <fribidi.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/text/FontInternal.h"
#include "engine/text/TextServices.h"

namespace tv {

namespace {

// One visible character with its final style; tags have already been applied.
struct StyledChar {
  char32_t cp;
  bool bold, italic;
  Color color;
  float size;
};

// Reads #rgb, #rgba, #rrggbb or #rrggbbaa, with alpha 1 when it is absent. "#f80" gives 15/15,
// 8/15 and 0, and "#ff000080" gives red with alpha 128/255. The caller must have checked that the
// first character is '#'.
bool parseHexColor(const std::string& v, Color& out) {
  std::string h = v.substr(1);
  if (h.size() != 3 && h.size() != 4 && h.size() != 6 && h.size() != 8) return false;
  for (char c : h)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  auto nib = [&](size_t i) { return static_cast<float>(std::strtol(h.substr(i, 1).c_str(), nullptr, 16)) / 15.0f; };
  auto byte = [&](size_t i) { return static_cast<float>(std::strtol(h.substr(i, 2).c_str(), nullptr, 16)) / 255.0f; };
  if (h.size() <= 4)
    out = Color(nib(0), nib(1), nib(2), h.size() == 4 ? nib(3) : 1.0f);
  else
    out = Color(byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 1.0f);
  return true;
}

// Accepts a hex value or one of the names below, with or without matching quotes. Names compare
// exactly; parseRich has already lowered the tag, which makes them case-insensitive there.
bool parseColor(std::string v, Color& out) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  if (!v.empty() && v[0] == '#') return parseHexColor(v, out);
  struct Named {
    const char* name;
    Color c;
  };
  static const Named names[] = {{"white", {1, 1, 1}},         {"black", {0, 0, 0}},
                                {"red", {1, 0, 0}},           {"green", {0, 0.5f, 0}},
                                {"lime", {0, 1, 0}},          {"blue", {0, 0, 1}},
                                {"yellow", {1, 1, 0}},        {"cyan", {0, 1, 1}},
                                {"magenta", {1, 0, 1}},       {"grey", {0.5f, 0.5f, 0.5f}},
                                {"gray", {0.5f, 0.5f, 0.5f}}, {"orange", {1, 0.65f, 0}},
                                {"purple", {0.5f, 0, 0.5f}},  {"brown", {0.65f, 0.16f, 0.16f}}};
  for (const auto& n : names)
    if (v == n.name) {
      out = n.c;
      return true;
    }
  return false;
}

// Splits recognised tags off the text; anything that is not one of them stays as written.
std::vector<StyledChar> parseRich(const std::u32string& in, const TextSettings& s) {
  std::vector<StyledChar> out;
  out.reserve(in.size());
  bool baseBold = static_cast<int>(s.style) & 1, baseItalic = static_cast<int>(s.style) & 2;
  // Bold and italic are counted so nested tags close one at a time, while colours and sizes are
  // stacks whose top applies. None of them can switch off the base style from the settings.
  int bold = 0, italic = 0;
  std::vector<Color> colors;
  std::vector<float> sizes;
  for (size_t i = 0; i < in.size(); ++i) {
    char32_t c = in[i];
    if (s.richText && c == U'<') {
      size_t j = i + 1;
      std::string tag;
      bool ascii = true;
      // The search for '>' gives up after 47 characters, so a stray '<' in long text does not
      // cause a scan to the end for each one.
      while (j < in.size() && in[j] != U'>' && j - i < 48) {
        if (in[j] >= 0x80) {
          ascii = false;
          break;
        }
        tag.push_back(static_cast<char>(std::tolower(static_cast<int>(in[j]))));
        ++j;
      }
      if (ascii && j < in.size() && in[j] == U'>') {
        bool used = true;
        Color col;
        if (tag == "b")
          ++bold;
        else if (tag == "/b")
          bold = std::max(0, bold - 1);
        else if (tag == "i")
          ++italic;
        else if (tag == "/i")
          italic = std::max(0, italic - 1);
        else if (tag.rfind("color=", 0) == 0 && parseColor(tag.substr(6), col))
          colors.push_back(col);
        else if (tag == "/color") {
          if (!colors.empty()) colors.pop_back();
        } else if (tag.rfind("size=", 0) == 0 && std::atof(tag.c_str() + 5) > 0)
          sizes.push_back(static_cast<float>(std::atof(tag.c_str() + 5)));
        else if (tag == "/size") {
          if (!sizes.empty()) sizes.pop_back();
        } else
          used = false;
        if (used) {
          // Jumps to the '>', and the loop's own step moves past it.
          i = j;
          continue;
        }
      }
    }
    // Dropped so that "\r\n" ends a line once and leaves no stray glyph.
    if (c == U'\r') continue;
    out.push_back({c, baseBold || bold > 0, baseItalic || italic > 0, colors.empty() ? s.color : colors.back(),
                   sizes.empty() ? s.fontSize : sizes.back()});
  }
  return out;
}

// Covers the Hebrew and Arabic blocks and the Hebrew presentation forms. Arabic presentation forms
// lie outside, because text made of them is taken as already shaped and ordered.
bool isLogicalRtl(char32_t c) { return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFB4F); }
bool isSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x00A0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200B);
}
// True for characters that must stay with the one before them: combining marks, the two zero-width
// joiner controls and variation selectors.
bool attaches(char32_t c) {
  int8_t t = u_charType(static_cast<UChar32>(c));
  return t == U_NON_SPACING_MARK || t == U_ENCLOSING_MARK || t == U_COMBINING_SPACING_MARK || c == 0x200C ||
         c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
}

struct CharInfo {
  FontFace* face = nullptr;
  int level = 0;
  bool synthBold = false, synthItalic = false;
};

// A stretch of characters that can be shaped in one call. The range is half-open and counts from
// the start of the paragraph.
struct Run {
  int start, end;
  CharInfo info;
  float size;
};

// A shaped glyph, scaled to the text size. `cluster` is the paragraph index of the character it
// came from, which leads back to colour and width.
struct Shaped {
  uint32_t gid;
  int cluster;
  float adv, dx, dy;
};

// Wraps the library's HarfBuzz buffer, created on first use and freed by FontLibrary's destructor.
class Shaper {
 public:
  explicit Shaper(FontLibrary::Impl& impl) : impl_(impl) {
    if (!impl_.buffer) impl_.buffer = hb_buffer_create();
  }
  // Fills `out` with the run's glyphs in left-to-right drawing order, also for right-to-left runs.
  // A run without a usable face gives nothing.
  void shape(const Run& r, const std::u32string& para, bool visual, std::vector<Shaped>& out) {
    out.clear();
    FontFace* f = r.info.face;
    if (!f || !f->hb || r.end <= r.start) return;
    hb_buffer_t* buf = impl_.buffer;
    hb_buffer_clear_contents(buf);
    // The whole paragraph is passed with the run as a window into it, so letters at the run's
    // edges join according to their neighbours, and clusters come back as paragraph indices.
    hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(para.data()), static_cast<int>(para.size()),
                        static_cast<unsigned>(r.start), r.end - r.start);
    hb_buffer_set_direction(buf, (r.info.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    // Direction and script are set before the guess because it fills in only what is still unset.
    // The common script keeps pre-shaped text from going through Arabic joining a second time.
    if (visual) hb_buffer_set_script(buf, HB_SCRIPT_COMMON);
    hb_buffer_guess_segment_properties(buf);
    hb_shape(f->hb, buf, nullptr, 0);
    unsigned n = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
    float k = r.size / f->upem;
    out.reserve(n);
    for (unsigned i = 0; i < n; ++i)
      out.push_back({info[i].codepoint, static_cast<int>(info[i].cluster), pos[i].x_advance * k, pos[i].x_offset * k,
                     pos[i].y_offset * k});
  }

 private:
  FontLibrary::Impl& impl_;
};

// Line-start positions (code point indices) where the paragraph may wrap.
std::vector<int> breakOpportunities(FontLibrary::Impl& impl, const std::u32string& para) {
  std::vector<int> out;
  std::u16string u16;
  std::vector<int> toCp;
  for (size_t i = 0; i < para.size(); ++i) {
    // ICU works on UTF-16, so toCp maps each unit back to its code point. For three characters
    // whose middle one needs a surrogate pair it holds 0, 1, 1, 2, 3; a break at unit 3 becomes
    // index 2, and the last entry serves a break at the very end.
    char32_t c = para[i];
    if (c >= 0x10000) {
      u16.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      u16.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
      toCp.push_back(static_cast<int>(i));
      toCp.push_back(static_cast<int>(i));
    } else {
      u16.push_back(static_cast<char16_t>(c));
      toCp.push_back(static_cast<int>(i));
    }
  }
  toCp.push_back(static_cast<int>(para.size()));
  UErrorCode err = U_ZERO_ERROR;
  // Opening is tried once per library; after a failure each paragraph uses the space rule below.
  if (!impl.lineBreakerTried) {
    impl.lineBreakerTried = true;
    impl.lineBreaker = ubrk_open(UBRK_LINE, "", nullptr, 0, &err);
    if (U_FAILURE(err)) {
      logger().warn("text: no line-break rules; wrapping at spaces only");
      impl.lineBreaker = nullptr;
    }
  }
  if (impl.lineBreaker) {
    err = U_ZERO_ERROR;
    // ICU keeps pointing at this text rather than copying it, and u16 ends with the call, so the
    // breaker must be given new text before it is asked for boundaries again.
    ubrk_setText(impl.lineBreaker, reinterpret_cast<const UChar*>(u16.data()), static_cast<int32_t>(u16.size()), &err);
    if (U_SUCCESS(err)) {
      for (int32_t b = ubrk_following(impl.lineBreaker, 0); b != UBRK_DONE; b = ubrk_next(impl.lineBreaker))
        out.push_back(toCp[static_cast<size_t>(std::min<int32_t>(b, static_cast<int32_t>(u16.size())))]);
    }
  }
  if (out.empty()) {
    for (size_t i = 1; i < para.size(); ++i)
      if (isSpace(para[i - 1]) && !isSpace(para[i])) out.push_back(static_cast<int>(i));
  }
  // wrap() builds its segments from these positions, so the last one must be the paragraph's end
  // or the tail would be lost.
  if (out.empty() || out.back() != static_cast<int>(para.size())) out.push_back(static_cast<int>(para.size()));
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Greedy wrapping over break segments. From the end for visual right-to-left lines, whose
// first words are on the right.
std::vector<std::pair<int, int>> wrap(const std::vector<float>& adv, const std::u32string& para,
                                      const std::vector<int>& breaks, float maxW, bool fromEnd) {
  std::vector<std::pair<int, int>> segs;
  int prev = 0;
  for (int b : breaks) {
    if (b > prev) segs.emplace_back(prev, b);
    prev = b;
  }
  if (fromEnd) std::reverse(segs.begin(), segs.end());
  auto width = [&](int a, int b) {
    float w = 0;
    for (int i = a; i < b; ++i) w += adv[static_cast<size_t>(i)];
    return w;
  };
  // The part of a segment that shows at a line's edge (spaces there are not counted).
  auto inked = [&](int a, int b) {
    if (fromEnd)
      while (a < b && isSpace(para[static_cast<size_t>(a)])) ++a;
    else
      while (b > a && isSpace(para[static_cast<size_t>(b - 1)])) --b;
    return width(a, b);
  };
  std::vector<std::pair<int, int>> lines;
  const float eps = 0.01f;
  bool open = false;
  int ls = 0, le = 0;  // the line being filled
  float used = 0;
  for (auto [a, b] : segs) {
    float w = width(a, b), ink = inked(a, b);
    // An over-long word also passes this test, so the open line is closed first and the word
    // starts on a line of its own.
    if (open && used + ink > maxW + eps) {
      lines.emplace_back(ls, le);
      open = false;
    }
    if (!open && ink > maxW + eps) {
      // A word longer than the line: cut it between characters (marks stay with their letter).
      std::vector<int> cuts;
      float run = 0;
      int n = b - a;
      for (int k = 0; k < n; ++k) {
        int i = fromEnd ? b - 1 - k : a + k;
        float cw = adv[static_cast<size_t>(i)];
        // Going forward the cut falls before character i; going from the end it falls after it. In
        // both cases the character right of the cut must not be one that attaches to its left
        // neighbour.
        int boundary = fromEnd ? i + 1 : i;
        bool cuttable = fromEnd ? (i + 1 < b && !attaches(para[static_cast<size_t>(i + 1)]))
                                : (!attaches(para[static_cast<size_t>(i)]));
        // k > 0 leaves at least one character on each piece, so a box narrower than a letter still
        // makes progress. With a limit of 25 and five characters 10 wide, the cuts fall at 2 and
        // 4.
        if (k > 0 && cuttable && run + cw > maxW + eps) {
          cuts.push_back(boundary);
          run = 0;
        }
        run += cw;
      }
      int from = fromEnd ? b : a;
      for (int c : cuts) {
        lines.push_back(fromEnd ? std::make_pair(c, from) : std::make_pair(from, c));
        from = c;
      }
      // The last piece stays open, so the words that follow can share its line.
      ls = fromEnd ? a : from;
      le = fromEnd ? from : b;
      used = run;
      open = true;
      continue;
    }
    if (!open) {
      ls = a;
      le = b;
      used = 0;
      open = true;
    } else if (fromEnd) {
      // Segments arrive right to left here, so the line grows at its start instead of its end.
      ls = a;
    } else {
      le = b;
    }
    used += w;
  }
  if (open) lines.emplace_back(ls, le);
  return lines;
}

}  // namespace

// Glyph positions come out with y pointing up and the bottom of the box at 0.
TextLayout layoutText(Font& font, const std::string& utf8, const TextSettings& s) {
  TextLayout out;
  FontLibrary& lib = font.library();
  FontLibrary::Impl& impl = lib.impl();
  std::vector<StyledChar> chars = parseRich(text::toUtf32(utf8), s);
  out.plain.reserve(chars.size());
  for (const auto& c : chars) out.plain.push_back(c.cp);
  const auto& fallbacks = lib.fallbacks();
  Shaper shaper(impl);
  std::vector<Shaped> shaped;

  const float boxW = s.extents.x, boxH = s.extents.y;
  const bool wrapOn = s.horizontalOverflow == HorizontalWrapMode::Wrap && boxW > 0;

  // A line whose glyphs are placed relative to its own start and baseline; the final offset is
  // added once all lines are known.
  struct PendingLine {
    std::vector<LaidGlyph> glyphs;
    int start, end;
    float width;
    float size;
  };
  std::vector<PendingLine> pending;

  size_t p0 = 0;
  // The `<=` lets an empty text, or one ending in a newline, produce one more line without glyphs
  // that still takes up height.
  while (p0 <= chars.size()) {
    size_t p1 = p0;
    while (p1 < chars.size() && chars[p1].cp != U'\n') ++p1;
    const int n = static_cast<int>(p1 - p0);
    std::u32string para(out.plain.begin() + static_cast<std::ptrdiff_t>(p0),
                        out.plain.begin() + static_cast<std::ptrdiff_t>(p1));

    // Direction: logical right-to-left text is reordered; pre-shaped lines are drawn as given.
    bool logicalRtl = false, presentation = false;
    for (char32_t c : para) {
      logicalRtl = logicalRtl || isLogicalRtl(c);
      presentation = presentation || text::isPresentationForm(c);
    }
    const bool visualRtl = presentation && !logicalRtl;
    // Levels start at 0, plain left to right, and stay so for pre-shaped text or if fribidi fails.
    std::vector<CharInfo> info(static_cast<size_t>(n));
    if (logicalRtl && n > 0) {
      std::vector<FriBidiChar> str(para.begin(), para.end());
      std::vector<FriBidiCharType> types(static_cast<size_t>(n));
      std::vector<FriBidiBracketType> brackets(static_cast<size_t>(n));
      std::vector<FriBidiLevel> levels(static_cast<size_t>(n));
      fribidi_get_bidi_types(str.data(), n, types.data());
      fribidi_get_bracket_types(str.data(), n, types.data(), brackets.data());
      // The neutral type lets the paragraph's first strongly directional character choose the base
      // direction.
      FriBidiParType base = FRIBIDI_PAR_ON;
      if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()))
        for (int i = 0; i < n; ++i) info[static_cast<size_t>(i)].level = levels[static_cast<size_t>(i)];
    }

    // Fonts: the text's own where it has the glyph, else the first fallback that does.
    for (int i = 0; i < n; ++i) {
      const StyledChar& sc = chars[p0 + static_cast<size_t>(i)];
      FontStyle st = static_cast<FontStyle>((sc.bold ? 1 : 0) | (sc.italic ? 2 : 0));
      FontFace* primary = font.face(st);
      FontFace* chosen = nullptr;
      FontFace* prev = i > 0 ? info[static_cast<size_t>(i - 1)].face : nullptr;
      // Marks stay with the previous face even if it lacks them, since a mark shaped apart from
      // its letter cannot be placed on it. Spaces stay when that face has them, which avoids
      // splitting runs at each word.
      if (prev && (attaches(sc.cp) || (isSpace(sc.cp) && prev->glyphIndex(sc.cp)))) chosen = prev;
      if (!chosen && primary && primary->glyphIndex(sc.cp)) chosen = primary;
      if (!chosen) {
        for (const auto& fb : fallbacks) {
          FontFace* f = fb->face(st);
          if (f && f->glyphIndex(sc.cp)) {
            chosen = f;
            break;
          }
        }
      }
      // With no font holding the character, the text's own face draws its missing-glyph shape.
      if (!chosen) chosen = primary;
      CharInfo& ci = info[static_cast<size_t>(i)];
      ci.face = chosen;
      // Tested against the face actually chosen, so a fallback that has only a regular file is
      // thickened even when the main font has a real bold.
      ci.synthBold = sc.bold && chosen && !chosen->bold;
      ci.synthItalic = sc.italic && chosen && !chosen->italic;
    }

    // Groups neighbours that agree in face, level, synthesis and size. Colour is left out on
    // purpose of shaping: a colour change inside a word must not break its joins or ligatures, so
    // it is looked up per glyph later.
    auto runsOf = [&](int a, int b) {
      std::vector<Run> runs;
      for (int i = a; i < b; ++i) {
        const CharInfo& ci = info[static_cast<size_t>(i)];
        float size = chars[p0 + static_cast<size_t>(i)].size;
        if (!runs.empty()) {
          Run& r = runs.back();
          if (r.info.face == ci.face && r.info.level == ci.level && r.info.synthBold == ci.synthBold &&
              r.info.synthItalic == ci.synthItalic && r.size == size) {
            r.end = i + 1;
            continue;
          }
        }
        runs.push_back({i, i + 1, ci, size});
      }
      return runs;
    };

    // Advances per character, for wrapping.
    std::vector<float> adv(static_cast<size_t>(n), 0.0f);
    float paraWidth = 0;
    for (const Run& r : runsOf(0, n)) {
      shaper.shape(r, para, visualRtl, shaped);
      for (const Shaped& g : shaped) {
        // A glyph's whole advance is booked on its cluster's character. Others merged into that
        // cluster keep 0, so sums over a range still come out right.
        if (g.cluster >= 0 && g.cluster < n) adv[static_cast<size_t>(g.cluster)] += g.adv;
        paraWidth += g.adv;
      }
    }
    std::vector<std::pair<int, int>> ranges;
    if (wrapOn && paraWidth > boxW + 0.01f)
      ranges = wrap(adv, para, breakOpportunities(impl, para), boxW, visualRtl);
    else
      ranges.emplace_back(0, n);

    for (auto [a, b] : ranges) {
      // Edge spaces are left out of drawing and width, so they do not shift centred or
      // right-aligned lines. The line's start and end below still include them.
      int da = a, db = b;
      while (db > da && isSpace(para[static_cast<size_t>(db - 1)])) --db;
      if (visualRtl)
        while (da < db && isSpace(para[static_cast<size_t>(da)])) ++da;
      std::vector<Run> runs = runsOf(da, db);
      // Visual order of the runs: reverse every stretch at or above each odd level.
      int maxLevel = 0, minOdd = 1000;
      for (const Run& r : runs) {
        maxLevel = std::max(maxLevel, r.info.level);
        if (r.info.level & 1) minOdd = std::min(minOdd, r.info.level);
      }
      // Example: runs A B C D with levels 0 1 2 1. Level 2 reverses C alone, level 1 reverses B C
      // D, and the order becomes A D C B. Without an odd level minOdd stays at 1000 and the loop
      // does not run.
      for (int lvl = maxLevel; lvl >= minOdd && lvl > 0; --lvl) {
        for (size_t i = 0; i < runs.size();) {
          if (runs[i].info.level < lvl) {
            ++i;
            continue;
          }
          size_t j = i;
          while (j < runs.size() && runs[j].info.level >= lvl) ++j;
          std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(j));
          i = j;
        }
      }
      PendingLine line;
      line.start = static_cast<int>(p0) + a;
      line.end = static_cast<int>(p0) + b;
      line.size = s.fontSize;
      float pen = 0;
      for (const Run& r : runs) {
        // Starts from the base size, so a larger size tag makes the line taller but a smaller one
        // never shrinks it.
        line.size = std::max(line.size, r.size);
        shaper.shape(r, para, visualRtl, shaped);
        for (const Shaped& g : shaped) {
          LaidGlyph lg;
          lg.face = r.info.face;
          lg.glyph = g.gid;
          lg.pen = {pen + g.dx, g.dy};
          lg.size = r.size;
          lg.synthBold = r.info.synthBold;
          lg.synthItalic = r.info.synthItalic;
          int ci = std::clamp(g.cluster, 0, std::max(0, n - 1));
          lg.color = n > 0 ? chars[p0 + static_cast<size_t>(ci)].color : s.color;
          lg.charIndex = static_cast<int>(p0) + ci;
          pen += g.adv;
          // Spaces move the pen but leave no glyph to draw.
          if (!isSpace(para[static_cast<size_t>(ci)])) line.glyphs.push_back(lg);
        }
      }
      line.width = pen;
      pending.push_back(std::move(line));
    }
    if (p1 >= chars.size()) break;
    p0 = p1 + 1;
  }

  // Lines top to bottom; truncation keeps the lines that fit, and always the first.
  const float spacing = s.lineSpacing;
  std::vector<float> baselines;
  float y = 0;
  size_t keep = pending.size();
  for (size_t k = 0; k < pending.size(); ++k) {
    float size = pending[k].size;
    // y runs downward from 0 at the top of the text. With ascender 16, descender -4 and line
    // height 24 at spacing 1, the baselines are -16 and -40 and the second line's bottom is 44, so
    // a truncating box of height 40 keeps only the first. Metrics come from the text's own font,
    // even for lines drawn with fallbacks.
    y = k == 0 ? -font.ascender(size) : y - font.lineHeight(size) * spacing;
    float bottom = -y - font.descender(size);
    if (s.verticalOverflow == VerticalWrapMode::Truncate && boxH > 0 && k > 0 && bottom > boxH + 0.5f) {
      keep = k;
      break;
    }
    baselines.push_back(y);
  }
  // Keeps the lines matched one to one with `baselines`.
  pending.resize(keep);
  float totalH = 0;
  if (!pending.empty()) totalH = -baselines.back() - font.descender(pending.back().size);

  // The alignment value counts across the columns, then down the rows: 5 is column 2, row 1, which
  // is right and middle.
  int col = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
  float top = totalH;
  // This is the height of the text's top edge. For a box of 100 and text of 44, the top row gives
  // 100, the middle 72, and the bottom 44, which puts the lower edge at 0.
  if (boxH > 0) top = row == 0 ? boxH : (row == 1 ? (boxH + totalH) * 0.5f : totalH);
  float widest = 0;
  for (size_t k = 0; k < pending.size(); ++k) {
    PendingLine& pl = pending[k];
    // Lines wider than the box get a negative offset when centred or right-aligned and stick out
    // on the left. With a box width of 0, they are centred on, or end at, x = 0.
    float x0 = 0;
    if (col == 1)
      x0 = (boxW - pl.width) * 0.5f;
    else if (col == 2)
      x0 = boxW - pl.width;
    float base = top + baselines[k];
    for (LaidGlyph& g : pl.glyphs) {
      g.pen.x += x0;
      g.pen.y += base;
      out.glyphs.push_back(g);
    }
    out.lines.push_back({pl.start, pl.end, base, x0, x0 + pl.width});
    widest = std::max(widest, pl.width);
  }
  // The size is that of the kept text, not of the box.
  out.size = {widest, totalH};
  return out;
}

namespace text {
// Runs a full layout and keeps only its size. Tags are measured as literal text, newlines still
// start new lines, and settings not assigned here keep their defaults.
Vec2 measure(const std::string& utf8, Font& font, float size, FontStyle style) {
  TextSettings s;
  s.fontSize = size;
  s.style = style;
  s.richText = false;
  return layoutText(font, utf8, s).size;
}
}  // namespace text

}  // namespace tv
