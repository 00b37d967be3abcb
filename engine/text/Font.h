#pragma once
// Fonts by name, found through fontconfig, and the glyph atlas every UI text draws from.
//
//   "Arial", "Arial.ttf"                  -> Liberation Sans (fontconfig's metric alias)
//   "SpecialFonts/NotoSansThai-Regular"   -> Noto Sans Thai (by file or PostScript name)
//   anything unknown                       -> Liberation Sans, with a log line
//
// Glyphs a font lacks are taken from a fallback chain (Noto Sans Thai, Noto Sans Arabic,
// DejaVu Sans, Noto Sans), so Thai and Arabic always show whatever font a text asks for.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace tv {

class Log;
class FontLibrary;
struct FontFace;

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

class Font {
 public:
  const std::string& name() const { return name_; }      // as asked for
  const std::string& family() const { return family_; }  // as found
  const std::string& file() const;                       // the regular face's file
  bool found() const { return found_; }                  // false: the default font stands in
  bool hasGlyph(char32_t c, FontStyle style = FontStyle::Normal) const;
  // Vertical metrics for a font size, in the size's units (descender is negative).
  float ascender(float size) const;
  float descender(float size) const;
  float lineHeight(float size) const;

  // The face for a style; a style the family lacks is synthesised from the nearest face.
  FontFace* face(FontStyle style) const;
  FontLibrary& library() const { return *lib_; }

 private:
  friend class FontLibrary;
  FontLibrary* lib_ = nullptr;
  std::string name_, family_;
  bool found_ = false;
  std::string styleFiles_[4];
  int styleIndex_[4] = {0, 0, 0, 0};
  mutable FontFace* faces_[4] = {nullptr, nullptr, nullptr, nullptr};
  mutable bool resolved_[4] = {false, false, false, false};
};

// The glyph atlas as plain pixels (RGBA8, white, coverage in alpha, row 0 at the bottom). Text
// knows nothing of drawing: whoever draws from it uploads it again when its version changes.
struct GlyphAtlas {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  uint64_t version = 1;
  void resize(int w, int h);  // contents are cleared
};

class FontLibrary {
 public:
  explicit FontLibrary(Log* log = nullptr);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Never null: an unknown name gives the default font (and one log line per name).
  std::shared_ptr<Font> get(const std::string& name);
  std::shared_ptr<Font> defaultFont();
  // The chain searched for glyphs a text's own font lacks, in order.
  const std::vector<std::shared_ptr<Font>>& fallbacks();
  // Fonts shipped under this folder are found before fontconfig's.
  void setAssetDir(const std::string& dir);

  // The glyph atlas (white, coverage in alpha). Its size grows as glyphs arrive; when it is
  // full at its largest it is cleared and refilled by what is drawn next.
  const GlyphAtlas& atlas() const;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace tv
