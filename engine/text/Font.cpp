/*
 * Turns font names into FreeType and HarfBuzz faces and draws their glyphs into one shared atlas.
 * A name goes through resolve, which looks in the asset folder and then asks fontconfig; the Font
 * it gives holds only file paths until face() opens them through loadFace. glyph() then renders a
 * glyph at a pixel size, finds room for it with place() and remembers where it went. Opened faces
 * and resolved names are cached, failures included. Fonts and faces point back into the library
 * that made them, so they must not be used once it is destroyed.
 */
#include "engine/text/Font.h"

#include "engine/text/FontInternal.h"

#include FT_OUTLINE_H
#include <hb-ot.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace tv {

namespace {

constexpr const char* kDefaultFamily = "Liberation Sans";
// The order is the priority: layoutText takes the first of these that has the glyph.
constexpr const char* kFallbackFamilies[] = {"Noto Sans Thai", "Noto Sans Arabic", "DejaVu Sans", "Noto Sans",
                                             "WenQuanYi Micro Hei"};
constexpr int kAtlasStart = 512;
constexpr int kAtlasMax = 4096;

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "SpecialFonts/NotoSansThai-Regular.ttf" -> "NotoSansThai-Regular".
std::string baseName(const std::string& name) {
  std::string b = name;
  size_t slash = b.find_last_of("/\\");
  if (slash != std::string::npos) b = b.substr(slash + 1);
  for (const char* ext : {".ttf", ".otf", ".ttc"}) {
    size_t n = std::strlen(ext);
    if (b.size() > n && lower(b.substr(b.size() - n)) == ext) {
      b.resize(b.size() - n);
      break;
    }
  }
  return b;
}

// Copies the text out, because the pattern owns the string it hands back and callers destroy the
// pattern soon after.
std::string fcString(FcPattern* p, const char* object) {
  FcChar8* s = nullptr;
  if (FcPatternGetString(p, object, 0, &s) == FcResultMatch && s) return reinterpret_cast<const char*>(s);
  return {};
}

int fcInt(FcPattern* p, const char* object, int fallback) {
  int v = fallback;
  if (FcPatternGetInteger(p, object, 0, &v) == FcResultMatch) return v;
  return fallback;
}

Log& logOf(Log* log) { return log ? *log : logger(); }

}  // namespace

// ------------------------------------------------------------------ library

FcConfig* FontLibrary::Impl::config() {
  // The flag, not the pointer, marks the attempt, so a failed load is neither repeated nor logged
  // again.
  if (!fcTried) {
    fcTried = true;
    fc = FcInitLoadConfigAndFonts();
    if (!fc) logOf(log).error("fonts: fontconfig could not load its configuration; text will not show");
  }
  return fc;
}

// Opens a file once per path and index. The result is owned by `faces`, and a null entry records a
// failure, so a later call returns null without touching the file or logging again.
FontFace* FontLibrary::Impl::loadFace(const std::string& path, int index) {
  if (path.empty()) return nullptr;
  std::string key = path + "#" + std::to_string(index);
  auto it = faces.find(key);
  if (it != faces.end()) return it->second.get();
  if (!ft && FT_Init_FreeType(&ft) != 0) {
    ft = nullptr;
    logOf(log).error("fonts: FreeType did not start; text will not show");
    faces[key] = nullptr;
    return nullptr;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(ft, path.c_str(), index, &face) != 0 || !face) {
    logOf(log).warnf("fonts: cannot open {}", path);
    faces[key] = nullptr;
    return nullptr;
  }
  auto f = std::make_unique<FontFace>();
  f->path = path;
  f->index = index;
  f->ft = face;
  // The metrics below are divided by this value, so a face that reports none gets 1000 to keep the
  // divisor above zero.
  f->upem = face->units_per_EM > 0 ? static_cast<float>(face->units_per_EM) : 1000.0f;
  if (face->ascender != 0 || face->descender != 0) {
    f->ascender = face->ascender;
    f->descender = face->descender;
    // Some faces give a height smaller than their own extent; the larger wins. With height 1000,
    // ascender 900 and descender -300 the result is 1200, so neighbouring lines do not overlap.
    f->height = std::max<float>(face->height, face->ascender - face->descender);
  } else {
    f->ascender = f->upem * 0.8f;
    f->descender = -f->upem * 0.2f;
    f->height = f->upem * 1.2f;
  }
  f->bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  f->italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  // HarfBuzz objects are reference counted: the face keeps the blob and the font keeps the face,
  // so the local references are dropped as soon as the next object holds its own.
  hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
  hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(index));
  hb_blob_destroy(blob);
  f->hb = hb_font_create(hbFace);
  hb_face_destroy(hbFace);
  hb_ot_font_set_funcs(f->hb);
  int upem = static_cast<int>(f->upem);
  // With the scale set to the em size, shaping gives advances in font units, and the layout only
  // has to multiply by size / upem.
  hb_font_set_scale(f->hb, upem, upem);
  // The id is the face's position in faceById and becomes part of GlyphKey, so faces must not be
  // removed from that list.
  f->id = static_cast<int>(faceById.size());
  faceById.push_back(f.get());
  FontFace* raw = f.get();
  faces[key] = std::move(f);
  return raw;
}

std::string FontLibrary::Impl::matchFile(const std::string& family, bool bold, bool italic, std::string* gotFamily,
                                         int* gotIndex) {
  FcConfig* cfg = config();
  if (!cfg) return {};
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  // These two calls apply the configured aliases and fill in defaults; fontconfig expects both
  // before a match.
  FcConfigSubstitute(cfg, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(cfg, pat, &result);
  FcPatternDestroy(pat);
  if (!match) return {};
  std::string file = fcString(match, FC_FILE);
  if (gotFamily) *gotFamily = fcString(match, FC_FAMILY);
  if (gotIndex) *gotIndex = fcInt(match, FC_INDEX, 0);
  FcPatternDestroy(match);
  return file;
}

// Tries the asset folder, then an exact file or PostScript name, then a family match. A Font
// always comes back; found_ stays false when every step fails, and the caller decides what stands
// in for it.
std::shared_ptr<Font> FontLibrary::Impl::resolve(const std::string& name, FontLibrary& lib) {
  auto font = std::shared_ptr<Font>(new Font());
  font->lib_ = &lib;
  font->name_ = name;
  std::string base = baseName(name);

  // A font shipped with the game's assets wins.
  if (!assetDir.empty() && !name.empty()) {
    for (const char* ext : {"", ".ttf", ".otf"}) {
      std::string p = assetDir + "/" + name + ext;
      std::error_code ec;
      if (std::filesystem::is_regular_file(p, ec) && loadFace(p, 0)) {
        font->found_ = true;
        font->styleFiles_[0] = p;
        // The key repeats the "path#index" form that loadFace has just stored, so this entry
        // exists and is not null here.
        font->family_ = faces[p + "#0"]->ft->family_name ? faces[p + "#0"]->ft->family_name : base;
        return font;
      }
    }
  }

  FcConfig* cfg = base.empty() ? nullptr : config();
  if (cfg) {
    // By file or PostScript name ("NotoSansThai-Regular").
    FcPattern* any = FcPatternCreate();
    FcObjectSet* os = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_POSTSCRIPT_NAME, nullptr);
    FcFontSet* set = FcFontList(cfg, any, os);
    std::string want = lower(base);
    if (set) {
      for (int i = 0; i < set->nfont && !font->found_; ++i) {
        FcPattern* p = set->fonts[i];
        std::string file = fcString(p, FC_FILE);
        if (lower(baseName(file)) == want || lower(fcString(p, FC_POSTSCRIPT_NAME)) == want) {
          font->found_ = true;
          font->family_ = fcString(p, FC_FAMILY);
          font->styleFiles_[0] = file;
          font->styleIndex_[0] = fcInt(p, FC_INDEX, 0);
        }
      }
      FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(os);
    FcPatternDestroy(any);

    // By family, aliases included ("Arial" is Liberation Sans). fontconfig always answers with
    // something, so an answer that a made-up family also gets means "not installed".
    if (!font->found_) {
      std::string gotFamily, fallbackFamily;
      int index = 0;
      std::string file = matchFile(base, false, false, &gotFamily, &index);
      std::string nowhere = matchFile("tovika-no-such-family", false, false, &fallbackFamily);
      // An answer counts when the family is the one asked for, or when its file differs from what
      // the made-up family got. The first test matters when the wanted font is itself the one
      // fontconfig falls back on.
      if (!file.empty() && (lower(gotFamily) == want || file != nowhere)) {
        font->found_ = true;
        font->family_ = gotFamily;
        font->styleFiles_[0] = file;
        font->styleIndex_[0] = index;
      }
    }
  }
  return font;
}

// Packs glyphs left to right on shelves, each as tall as its tallest glyph, with one pixel between
// neighbours so that filtering does not mix them. When no shelf has room the atlas doubles, and at
// its largest it is emptied. From 512 that takes three doublings and one clearing, well inside the
// eight attempts.
bool FontLibrary::Impl::place(int w, int h, int& x, int& y) {
  if (atlas.pixels.empty()) atlas.resize(kAtlasStart, kAtlasStart);
  const int pad = 1;
  for (int attempt = 0; attempt < 8; ++attempt) {
    int W = atlas.width, H = atlas.height;
    // Only the current shelf is open: once a glyph does not fit its width, the space left on it is
    // given up.
    if (shelfX + w + pad > W) {
      shelfY += shelfH + pad;
      shelfX = 0;
      shelfH = 0;
    }
    if (shelfX + w + pad <= W && shelfY + h + pad <= H) {
      x = shelfX;
      y = shelfY;
      shelfX += w + pad;
      shelfH = std::max(shelfH, h);
      return true;
    }
    if (W < kAtlasMax) {
      // Grow: the old pixels keep their coordinates (row 0 is the bottom).
      std::vector<uint8_t> old = atlas.pixels;
      // resize clears the pixels, and rows get twice as long, so the saved copy must go back row
      // by row. Shelf positions and remembered glyphs stay valid.
      atlas.resize(W * 2, H * 2);
      auto& px = atlas.pixels;
      for (int row = 0; row < H; ++row)
        std::memcpy(&px[static_cast<size_t>(row) * static_cast<size_t>(W * 2) * 4],
                    &old[static_cast<size_t>(row) * static_cast<size_t>(W) * 4], static_cast<size_t>(W) * 4);
      ++atlas.version;
      continue;
    }
    // A glyph too big even for an empty atlas is refused here, before everything else is thrown
    // away for it.
    if (w + pad > W || h + pad > H) return false;
    logOf(log).info("fonts: glyph atlas full; starting it afresh");
    // Every AtlasGlyph pointer handed out earlier dies here, and old coordinates mean nothing.
    // Raising atlasGeneration lets holders of such coordinates notice.
    glyphs.clear();
    std::fill(atlas.pixels.begin(), atlas.pixels.end(), 0);
    shelfX = shelfY = shelfH = 0;
    ++atlasGeneration;
  }
  return false;
}

// Gives the glyph's place in the atlas, rendering it on first use. Null means no face or a size of
// zero or less; a blank or failed glyph gives an entry with zero width and height, cached so it is
// not tried again. The pointer holds until the atlas is next cleared, which another call may do.
const AtlasGlyph* FontLibrary::Impl::glyph(FontFace* face, uint32_t gid, int pixels, bool synthBold, bool synthItalic) {
  if (!face || !face->ft || pixels <= 0) return nullptr;
  // Clamping before the key is built makes all larger sizes share one entry, and keeps the value
  // within the key's 16 bits.
  pixels = std::min(pixels, 1024);
  GlyphKey key{face->id, gid, static_cast<uint16_t>(pixels),
               static_cast<uint8_t>((synthBold ? 1 : 0) | (synthItalic ? 2 : 0))};
  auto it = glyphs.find(key);
  if (it != glyphs.end()) return &it->second;

  FT_Face f = face->ft;
  AtlasGlyph g;
  if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixels)) == 0) {
    if (synthItalic) {
      FT_Matrix shear{0x10000, 0x3333, 0, 0x10000};  // about 11 degrees of slant
      FT_Set_Transform(f, &shear, nullptr);
    } else {
      FT_Set_Transform(f, nullptr, nullptr);
    }
    if (FT_Load_Glyph(f, gid, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) == 0) {
      FT_GlyphSlot slot = f->glyph;
      if (synthBold && slot->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_Embolden(&slot->outline, std::max<FT_Pos>(32, pixels * 64 / 24));
      if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bm = slot->bitmap;
        g.w = static_cast<int>(bm.width);
        g.h = static_cast<int>(bm.rows);
        g.left = static_cast<float>(slot->bitmap_left);
        g.top = static_cast<float>(slot->bitmap_top);
        if (g.w > 0 && g.h > 0 && place(g.w, g.h, g.x, g.y)) {
          auto& px = atlas.pixels;
          // Read the width only after place() has returned, since it may have enlarged the atlas.
          const int W = atlas.width;
          for (int j = 0; j < g.h; ++j) {
            const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(j) * bm.pitch;
            // For a glyph 5 rows high at y = 10, bitmap row 0 lands on atlas row 14 and row 4 on
            // row 10.
            int row = g.y + (g.h - 1 - j);  // bitmap rows run top-down, the atlas bottom-up
            uint8_t* dst = &px[(static_cast<size_t>(row) * static_cast<size_t>(W) + static_cast<size_t>(g.x)) * 4];
            for (int i = 0; i < g.w; ++i) {
              dst[i * 4 + 0] = 255;
              dst[i * 4 + 1] = 255;
              dst[i * 4 + 2] = 255;
              dst[i * 4 + 3] = src[i];
            }
          }
          ++atlas.version;
        } else {
          g.w = g.h = 0;
        }
      }
    }
    // The FT_Face is shared by all styles and sizes, so no slant may be left on it.
    FT_Set_Transform(f, nullptr, nullptr);
  }
  // Stored only now because place() may have emptied the map; the entry then belongs to the fresh
  // atlas.
  return &(glyphs[key] = g);
}

FontLibrary::FontLibrary(Log* log) : impl_(std::make_unique<Impl>()) { impl_->log = log; }

// Faces are closed before FreeType itself, which would otherwise free them first and leave
// FT_Done_Face with dead pointers.
FontLibrary::~FontLibrary() {
  if (impl_->buffer) hb_buffer_destroy(impl_->buffer);
  if (impl_->lineBreaker) ubrk_close(impl_->lineBreaker);
  impl_->fonts.clear();
  impl_->defaultFont.reset();
  impl_->fallbacks.clear();
  for (auto& [key, face] : impl_->faces) {
    if (!face) continue;
    if (face->hb) hb_font_destroy(face->hb);
    if (face->ft) FT_Done_Face(face->ft);
  }
  impl_->faces.clear();
  if (impl_->ft) FT_Done_FreeType(impl_->ft);
  if (impl_->fc) FcConfigDestroy(impl_->fc);
}

std::shared_ptr<Font> FontLibrary::defaultFont() {
  if (!impl_->defaultFont) {
    auto f = impl_->resolve(kDefaultFamily, *this);
    if (!f->found_) {
      logOf(impl_->log).warnf("fonts: {} is not installed; using fontconfig's sans-serif", kDefaultFamily);
      int index = 0;
      std::string fam;
      f->styleFiles_[0] = impl_->matchFile("sans-serif", false, false, &fam, &index);
      f->styleIndex_[0] = index;
      f->family_ = fam;
      // Without any sans-serif file found_ stays false, and the metric functions fall back on
      // fixed proportions of the size.
      f->found_ = !f->styleFiles_[0].empty();
    }
    impl_->defaultFont = f;
  }
  return impl_->defaultFont;
}

std::shared_ptr<Font> FontLibrary::get(const std::string& name) {
  auto it = impl_->fonts.find(name);
  if (it != impl_->fonts.end()) return it->second;
  auto f = impl_->resolve(name, *this);
  if (!f->found_) {
    auto d = defaultFont();
    logOf(impl_->log).warnf("fonts: font \"{}\" not found; using {}", name, d->family());
    f->family_ = d->family_;
    for (int i = 0; i < 4; ++i) {
      f->styleFiles_[i] = d->styleFiles_[i];
      f->styleIndex_[i] = d->styleIndex_[i];
    }
  }
  impl_->fonts[name] = f;
  return f;
}

const std::vector<std::shared_ptr<Font>>& FontLibrary::fallbacks() {
  if (!impl_->fallbacksResolved) {
    // Set before the search, so missing families are warned about once.
    impl_->fallbacksResolved = true;
    for (const char* family : kFallbackFamilies) {
      auto f = impl_->resolve(family, *this);
      if (f->found_)
        impl_->fallbacks.push_back(f);
      else
        logOf(impl_->log).warnf("fonts: fallback font {} is not installed", family);
    }
  }
  return impl_->fallbacks;
}

// Affects only names resolved from now on. Fonts already cached, the default and the fallbacks
// included, keep their files, so set this before the first lookup.
void FontLibrary::setAssetDir(const std::string& dir) { impl_->assetDir = dir; }

const GlyphAtlas& FontLibrary::atlas() const {
  // Gives a drawer a valid blank texture even before the first glyph; place() makes the same
  // check.
  if (impl_->atlas.pixels.empty()) impl_->atlas.resize(kAtlasStart, kAtlasStart);
  return impl_->atlas;
}

void GlyphAtlas::resize(int w, int h) {
  width = w;
  height = h;
  pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
}

// ------------------------------------------------------------------ font

const std::string& Font::file() const { return styleFiles_[0]; }

// Opens the face for a style on first use and remembers it. When no true bold or italic is found
// the regular face is returned, and the layout compares the face's own flags with the style wanted
// to decide what to synthesise.
FontFace* Font::face(FontStyle style) const {
  int s = static_cast<int>(style) & 3;
  if (resolved_[s]) return faces_[s];
  resolved_[s] = true;
  auto& impl = lib_->impl();
  if (s != 0 && styleFiles_[s].empty() && !family_.empty()) {
    // Ask fontconfig for the styled member of the family; a file that is not what was asked
    // for (a family without italics) leaves the style to be synthesised.
    bool bold = s & 1, italic = s & 2;
    std::string fam;
    int index = 0;
    std::string file = impl.matchFile(family_, bold, italic, &fam, &index);
    // fontconfig may answer with another family altogether; a slanted regular looks closer than a
    // foreign font, so such an answer is dropped.
    if (!file.empty() && lower(fam) == lower(family_)) {
      FontFace* f = impl.loadFace(file, index);
      if (f && (!bold || f->bold) && (!italic || f->italic)) {
        faces_[s] = f;
        return f;
      }
    }
    faces_[s] = face(FontStyle::Normal);
    return faces_[s];
  }
  faces_[s] = impl.loadFace(styleFiles_[s], styleIndex_[s]);
  if (!faces_[s] && s != 0) faces_[s] = face(FontStyle::Normal);
  return faces_[s];
}

// Looks at this font alone; the fallback chain is not consulted.
bool Font::hasGlyph(char32_t c, FontStyle style) const {
  FontFace* f = face(style);
  return f && f->glyphIndex(c) != 0;
}

float Font::ascender(float size) const {
  FontFace* f = face(FontStyle::Normal);
  // With ascender 1600 and an em of 2000, size 20 gives 16. A font that cannot be opened uses the
  // same 0.8 / 0.2 / 1.2 proportions that loadFace gives a face without metrics.
  return f ? f->ascender / f->upem * size : size * 0.8f;
}

float Font::descender(float size) const {
  FontFace* f = face(FontStyle::Normal);
  return f ? f->descender / f->upem * size : -size * 0.2f;
}

float Font::lineHeight(float size) const {
  FontFace* f = face(FontStyle::Normal);
  return f ? f->height / f->upem * size : size * 1.2f;
}

}  // namespace tv
